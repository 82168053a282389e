#include "Form.h"

#include "Keys.h"
#include "RadioGroup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTextDocument>
#include <QTimer>
#include <QWindow>
#include <vector>

Form::Form(QWidget *owner)
    : QDialog(owner)
{
    // Caption bar with the close box; no help button and no resizing.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
}

void Form::Close()
{
    close();
}

void Form::FormClose(TCloseAction &)
{
}

void Form::closeEvent(QCloseEvent *event)
{
    TCloseAction action = TCloseAction::caHide;
    FormClose(action);
    if (action == TCloseAction::caNone) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
    if (action == TCloseAction::caFree && !m_scopedOwned)
        deleteLater();
}

void Form::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the window the way its close box does, through FormClose.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    if (IsPlainEnter(event) && m_defaultButton) {
        if (m_defaultButton->isVisible() && m_defaultButton->isEnabled())
            m_defaultButton->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

KeyboardReturn::KeyboardReturn()
    : m_window(QApplication::activeWindow())
{
}

KeyboardReturn::~KeyboardReturn()
{
    if (m_window && m_window->isVisible())
        m_window->activateWindow();
}

void ChainTabOrder(std::initializer_list<QWidget *> controls)
{
    std::vector<QWidget *> chain;
    for (QWidget *control : controls) {
        if (auto *group = qobject_cast<RadioGroup *>(control)) {
            for (int i = 0; group->Button(i); ++i)
                chain.push_back(group->Button(i));
        } else {
            chain.push_back(control);
        }
    }
    for (size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    if (!chain.empty())
        chain.front()->setFocus();
}

void SetMemoLook(QPlainTextEdit *memo)
{
    memo->document()->setDocumentMargin(1);
    QFont font = memo->font();
    font.setHintingPreference(QFont::PreferFullHinting);
    memo->setFont(font);
}

namespace {

// Where the top-left corner of a frame of `frame` size goes to sit in the middle of the
// screen's available area.
QPoint CentredTopLeft(const QWidget *window, QSize frame)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return window->frameGeometry().topLeft();
    const QRect area = screen->availableGeometry();
    return {area.x() + (area.width() - frame.width()) / 2, area.y() + (area.height() - frame.height()) / 2};
}

// Keeps a shown window's frame in the middle of the screen while the window system
// frames it. The window manager adds its frame some time after the window is shown and
// need not send the window any move or paint when it does, so this looks on a timer. It
// reads the frame from the native window (the widget's own copy of the frame lags) and
// places the frame by its absolute position, which later or repeated looks cannot
// overshoot. It ends once the frame has stayed centred for a few looks, when the window
// is hidden, or after a time limit (a window system that draws no frame, or one that
// will not move the window).
class RecentreWhenFramed : public QObject
{
public:
    static constexpr const char *Name = "qcd-recentre-when-framed";

    explicit RecentreWhenFramed(QWidget *window) : QObject(window), m_window(window)
    {
        setObjectName(QLatin1String(Name));
        m_timer.setInterval(LookMs);
        connect(&m_timer, &QTimer::timeout, this, &RecentreWhenFramed::Look);
    }

    // Starts (or starts again, when the window is shown once more) watching.
    void Watch()
    {
        m_looks = 0;
        m_moves = 0;
        m_centredLooks = 0;
        m_timer.start();
    }

private:
    static constexpr int LookMs = 50;
    static constexpr int CentredLooksToEnd = 6;
    static constexpr int MaxLooks = 10'000 / LookMs;
    static constexpr int MaxMoves = 40;

    void Look()
    {
        QWindow *native = m_window->windowHandle();
        if (!m_window->isVisible() || ++m_looks > MaxLooks) {
            m_timer.stop();
            return;
        }
        if (!native || native->frameMargins().isNull())
            return; // not framed yet
        const QRect frame = native->frameGeometry();
        const QPoint target = CentredTopLeft(m_window, frame.size());
        if ((target - frame.topLeft()).manhattanLength() <= 1) {
            if (++m_centredLooks >= CentredLooksToEnd)
                m_timer.stop();
            return;
        }
        m_centredLooks = 0;
        if (++m_moves > MaxMoves)
            m_timer.stop(); // the window manager keeps it where it wants it
        else
            native->setFramePosition(target);
    }

    QWidget *const m_window;
    QTimer m_timer;
    int m_looks = 0;
    int m_moves = 0;
    int m_centredLooks = 0;
};

} // namespace

void CentreOnScreen(QWidget *window)
{
    window->move(CentredTopLeft(window, window->frameGeometry().size()));
    // One watcher per window, started again on each showing.
    QObject *found = window->findChild<QObject *>(QLatin1String(RecentreWhenFramed::Name),
                                                  Qt::FindDirectChildrenOnly);
    auto *watch = found ? static_cast<RecentreWhenFramed *>(found) : new RecentreWhenFramed(window);
    watch->Watch();
}

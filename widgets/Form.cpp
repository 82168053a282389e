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
#include <QTimer>
#include <QTextDocument>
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

// Once the window system has framed the window, moves it by however far its real frame
// lies from the middle of the screen; a move by a difference holds whichever way the
// window manager reads positions. The window system's reports of a new frame lag behind
// (at first a frame of one pixel, then places from before the last move), so it looks
// again after each move or paint, shortly after a move report that no paint may follow,
// and once more a while after the frame seemed centred; it gives up after a few looks.
// (A window that is never framed keeps this small watcher.)
class RecentreWhenFramed : public QObject
{
public:
    explicit RecentreWhenFramed(QWidget *window) : QObject(window), m_window(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Move || event->type() == QEvent::Paint)
            Look(event->type() == QEvent::Paint);
        return false;
    }

private:
    void Look(bool mayMove)
    {
        const QRect frame = m_window->frameGeometry();
        if (frame.size() == m_window->size() || frame.width() < m_window->width()
            || frame.height() < m_window->height())
            return; // not framed yet
        const QPoint off = CentredTopLeft(m_window, frame.size()) - frame.topLeft();
        if (++m_looks > 12) {
            Stop();
        } else if (off.manhattanLength() <= 1) {
            if (m_confirmed)
                Stop();
            else
                LookLater(300, true);
        } else if (mayMove) {
            m_confirmed = false;
            m_window->move(m_window->pos() + off);
        } else {
            LookLater(100, false);
        }
    }

    // One look `ms` from now; `confirming`: it ends the watch if the frame is still centred.
    void LookLater(int ms, bool confirming)
    {
        if (m_lookPending)
            return;
        m_lookPending = true;
        QTimer::singleShot(ms, this, [this, confirming] {
            m_lookPending = false;
            m_confirmed = confirming;
            Look(true);
        });
    }

    void Stop()
    {
        m_window->removeEventFilter(this);
        deleteLater();
    }

    QWidget *const m_window;
    int m_looks = 0;
    bool m_lookPending = false;
    bool m_confirmed = false;
};

} // namespace

void CentreOnScreen(QWidget *window)
{
    window->move(CentredTopLeft(window, window->frameGeometry().size()));
    new RecentreWhenFramed(window);
}

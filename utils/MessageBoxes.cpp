#include "MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <deque>

void SimpleMessageBox(const QString &text, const QString &caption)
{
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, QApplication::activeWindow());
    box.setObjectName("SimpleMessageBox");
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

QString ErrorBoxText(const QString &message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void ShowErrorBoxNow(const QString &message)
{
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), ErrorBoxText(message),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.setObjectName("ErrorBox");
    box.setTextFormat(Qt::PlainText); // messages may name the disc's files
    box.exec();
}

namespace {

std::deque<QString> &PendingErrors()
{
    static std::deque<QString> pending;
    return pending;
}

bool g_errorBoxShowing = false;

void ShowPendingErrors()
{
    if (g_errorBoxShowing)
        return;
    g_errorBoxShowing = true;
    while (!PendingErrors().empty()) {
        const QString message = PendingErrors().front();
        PendingErrors().pop_front();
        ShowErrorBoxNow(message);
    }
    g_errorBoxShowing = false;
}

} // namespace

void QueueErrorBox(const QString &message)
{
    PendingErrors().push_back(message);
    if (PendingErrors().size() == 1 && !g_errorBoxShowing)
        QMetaObject::invokeMethod(qApp, &ShowPendingErrors, Qt::QueuedConnection);
}

void ShowOpenFailedNotice(const QString &target)
{
    auto *box = new QMessageBox(QMessageBox::Warning, QApplication::applicationDisplayName(),
                                QStringLiteral("The desktop could not open \u201C%1\u201D: no program is set up to open it.").arg(target),
                                QMessageBox::Ok, nullptr);
    box->setTextFormat(Qt::PlainText); // the target is a path on the disc
    // Owned by a visible window, so it takes input beside a modal one and never counts as
    // a window of its own that keeps the program running. A window that has just closed
    // itself (an "Open" handler) is about to be destroyed and cannot own it: then any
    // other visible window does, the main window in practice.
    QWidget *owner = QApplication::activeWindow();
    if (!owner || !owner->isVisible()) {
        owner = nullptr;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->isVisible() && !qobject_cast<QMessageBox *>(window)) {
                owner = window;
                break;
            }
    }
    if (owner)
        box->setParent(owner, box->windowFlags());
    box->setObjectName("OpenFailedNotice");
    // A notice is no reason to keep the program running once its main window has gone.
    box->setAttribute(Qt::WA_QuitOnClose, false);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

#include "Application.h"

#include "DiscLook.h"
#include "MessageBoxes.h"

#include <exception>

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Quorrin CD"));
    setApplicationDisplayName(QStringLiteral("Quorrin CD"));
    ApplyDiscLook(*this);
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // The box is shown once this dispatch has unwound, not inside it.
        QueueErrorBox(ExceptionMessage(std::current_exception()));
        return false;
    }
}

QString ExceptionMessage(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

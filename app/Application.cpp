#include "Application.h"

#include "Accessibility.h"
#include "DiscLook.h"
#include "LeakCheck.h"
#include "MessageBoxes.h"
#include "ProgramFiles.h"
#include "RuntimeFolder.h"

#include <exception>

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Quorrin CD"));
    setApplicationDisplayName(QStringLiteral("Quorrin CD"));
    ApplyDiscLook(*this);
    InstallAccessibility(); // after QApplication has installed Qt's own factory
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

int RunProgram(int &argc, char **argv, const std::function<std::unique_ptr<QWidget>()> &makeMainWindow)
{
    std::unique_ptr<Application> app;
    try {
        PrepareRuntimeFolder();
        app = std::make_unique<Application>(argc, argv);
        const std::unique_ptr<QWidget> mainWindow = makeMainWindow();
        mainWindow->show();
        ReadProgramFilesAhead(); // the code of windows opened later is then in memory
        Application::exec();
    } catch (...) {
        if (app)
            ShowErrorBoxNow(ExceptionMessage(std::current_exception()));
    }
    KeepLibrariesLoadedForLeakCheck(); // before the application object goes
    return 0;
}

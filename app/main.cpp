// Entry point: the application object, the main window, the message loop. Takes no
// command-line arguments; the exit code is always 0.

#include "Application.h"
#include "Main.h"
#include "MessageBoxes.h"

#include <memory>

int main(int argc, char **argv)
{
    std::unique_ptr<Application> app;
    try {
        app = std::make_unique<Application>(argc, argv);
        TForm1 form;
        Form1 = &form;
        form.show();
        Application::exec();
        Form1 = nullptr;
    } catch (...) {
        Form1 = nullptr;
        if (app)
            ShowErrorBoxNow(ExceptionMessage(std::current_exception()));
    }
    return 0;
}

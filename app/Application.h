#pragma once
// The application object: title "Quorrin CD", the disc's look, and one place where an
// exception that escapes an event handler or a window's construction is caught and shown
// in the standard error box, after which the program goes on.

#include <QApplication>

class Application : public QApplication
{
public:
    Application(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};

// The message an escaped exception is reported with.
QString ExceptionMessage(std::exception_ptr error);

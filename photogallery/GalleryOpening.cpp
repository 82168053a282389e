#include "GalleryOpening.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace {

// Shared by the waiting window thread and the reading thread, which may outlive it.
struct Reading {
    std::mutex lock;
    std::string stage; // what is being read
    std::unique_ptr<GalleryContent> content;
    bool done = false;
    std::atomic<bool> cancel{false};
};

void Read(const std::shared_ptr<Reading> &reading)
{
    std::unique_ptr<GalleryContent> content;
    try {
        content = ReadGalleryContent(&reading->cancel, [&reading](const std::string &stage) {
            const std::lock_guard lock(reading->lock);
            reading->stage = stage;
        });
    } catch (...) { // out of memory, say: the error box says so, as for any other
        content = std::make_unique<GalleryContent>();
        content->error = std::current_exception();
    }
    const std::lock_guard lock(reading->lock);
    reading->content = std::move(content);
    reading->done = true;
}

// The busy cursor while the gallery's files are read.
class BusyCursor
{
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::BusyCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

QString StageText(const std::string &stage)
{
    return QStringLiteral("Reading %1 from the disc\u2026").arg(QString::fromLocal8Bit(stage));
}

} // namespace

std::unique_ptr<GalleryContent> ReadGalleryContentWhileWaiting(QWidget *opener)
{
    auto reading = std::make_shared<Reading>();
    std::thread(Read, reading).detach();

    const BusyCursor busy;
    QEventLoop loop;
    QTimer tick; // wakes the loop to look at the reading
    tick.start(15);
    QElapsedTimer waited;
    waited.start();
    std::unique_ptr<QProgressDialog> progress;
    for (;;) {
        std::string stage;
        {
            const std::lock_guard lock(reading->lock);
            if (reading->done)
                return std::move(reading->content);
            stage = reading->stage;
        }
        if (!progress && waited.elapsed() >= kGalleryProgressAfterMs) {
            progress = std::make_unique<QProgressDialog>(StageText(stage), QStringLiteral("Cancel"), 0, 0, opener);
            progress->setObjectName("GalleryProgress");
            progress->setWindowTitle(QStringLiteral("Photo Gallery"));
            progress->setWindowModality(Qt::ApplicationModal);
            progress->setAutoReset(false);
            progress->setAutoClose(false);
            progress->setMinimumDuration(0);
            progress->setMinimumWidth(340); // room for its title and the longest file name
            progress->show();
        }
        if (progress) {
            if (progress->wasCanceled()) {
                reading->cancel = true;
                return nullptr;
            }
            progress->setLabelText(StageText(stage));
        }
        // Until the progress window shows, the opener takes no input; the input is kept,
        // and then goes to whichever window is modal.
        loop.processEvents((progress ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents)
                           | QEventLoop::WaitForMoreEvents);
    }
}

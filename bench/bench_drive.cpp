// The Photo Gallery on a disc read as a 24x drive reads it: slow-drive (a FUSE file system,
// started here) at 3.6 MB/s, 0.1 s a seek, one request at a time, spinning down after 5 s
// without requests and taking 2 s to spin up. Each run mounts the drive afresh, so that
// nothing is in memory. The disc: 40 photographs of about 5 MB, named in the index in
// capitals and on the disc in lower case, in a folder of 50,000 files.
//
//  - BM_ReadingPace: Down pressed every 2.5 s (the first 2.5 s after the first photograph
//    shows), not waiting for the decodes, through 12
//    photographs: from each press to the new photograph painted (p50_ms, max_ms), and the
//    longest time the window's thread did not answer (stall_ms).
//  - BM_HoldDown: Down held, repeating 30 times a second, through the 40 photographs:
//    stall_ms, and release_ms from the last repeat to the last photograph painted.
//  - BM_OpenSpunDown: the gallery opened from the main window 7 s after the last read,
//    as the Photos button opens it: stall_ms while its files are read, content_ms to the
//    files read, first_ms to the first photograph painted, and what the drive spent the
//    time on (from its log): spin_up_s, folders_s (first readings and name lookups),
//    texts_s (the lists and the index), photo_s.
//  - BM_CloseDuringRead: the gallery closed while the chosen photograph waits for the
//    drive to spin up: close_ms, from the close to the window destroyed.
//
//   bench_drive SLOW_DRIVE [--benchmark options]
//
// Needs FUSE (/dev/fuse and fusermount3) and about 300 MB in the temporary folder.

#include "GalleryBench.h"
#include "GalleryFixture.h"
#include "GalleryOpening.h"
#include "JpegMaking.h"
#include "PhotoGallery.h"
#include "DiscPath.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <QKeyEvent>
#include <QProcess>
#include <QThread>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <thread>

#include <unistd.h>

namespace {

using namespace bench;
constexpr int kPhotographs = 40;
constexpr int kDistinctFiles = 10;
constexpr int kFolderFiles = 50'000;

QString g_driveTool;

// The disc's folder, made once: the index, the lists, and the photo folder.
class DriveDisc
{
public:
    DriveDisc()
    {
        m_root = m_dir.path().toStdString() + "/disc/";
        std::string index = "FILENAME;STATION;...\r\n";
        for (int i = 0; i < kPhotographs; ++i)
            index += QStringLiteral("F%1.JPG;st-1;mPv;Blue Lake;North;Photograph %1.;Ann;0;0;0;fold;till\r\n")
                         .arg(i)
                         .toStdString();
        const QString gallery = QString::fromStdString(m_root + kGallery);
        QDir().mkpath(gallery);
        for (std::size_t i = 0; i < kListFiles.size(); ++i)
            Write(gallery + kListFiles[i], QByteArray::fromStdString(kLists[i]));
        Write(gallery + "photo_gallery.txt", QByteArray::fromStdString(index));
        const QString photos = QString::fromStdString(m_root + kPhotos);
        // Photographs of 12 megapixels, each file under four names (a read each on the drive).
        for (int file = 0; file < kDistinctFiles; ++file) {
            const QByteArray jpeg = CompressJpeg(FieldPhotograph({4000, 3000}, unsigned(file + 1)));
            m_bytes += jpeg.size();
            WriteUnderNames(photos, jpeg, file, kDistinctFiles, kPhotographs);
        }
        for (int i = kPhotographs; i < kFolderFiles; ++i)
            std::ofstream(QFile::encodeName(photos + QStringLiteral("other_%1.jpg").arg(i)).toStdString());
    }
    const std::string &Root() const { return m_root; }
    double AverageMegabytes() const { return double(m_bytes) / kDistinctFiles / 1e6; }

private:
    static void Write(const QString &path, const QByteArray &bytes)
    {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            std::fprintf(stderr, "bench_drive: cannot write %s\n", qPrintable(path));
    }
    QTemporaryDir m_dir;
    std::string m_root;
    qint64 m_bytes = 0;
};

const DriveDisc *g_disc = nullptr;

// The disc mounted through the drive, and CdRoot() pointed at the mount.
class Drive
{
public:
    Drive()
    {
        m_mount = m_dir.path() + "/cd";
        QDir().mkpath(m_mount);
        m_log = m_dir.path() + "/drive.log";
        m_process.start(g_driveTool, {"--rate", "3600000", "--seek", "0.1", "--spin-up", "2", "--idle", "5", "--log",
                                      m_log, QString::fromStdString(g_disc->Root()), m_mount});
        for (int i = 0; i < 100 && !Mounted(); ++i)
            QThread::msleep(50);
        if (!Mounted())
            std::fprintf(stderr, "bench_drive: the drive did not mount: %s\n", m_process.readAllStandardError().constData());
        OverrideExecutablePathForTesting(m_mount.toStdString() + "/quorrin-cd");
    }
    ~Drive()
    {
        OverrideExecutablePathForTesting({});
        QProcess::execute("fusermount3", {"-u", "-z", m_mount});
        m_process.terminate();
        m_process.waitForFinished(5000);
    }

    // Seconds the drive spent, from now on, by what it did: spinning up, reading folders
    // (first readings and name lookups), reading the gallery's text files, reading
    // photographs.
    struct Spent {
        double spinUp = 0, folders = 0, texts = 0, photographs = 0;
    };
    void StartCounting() { m_counted = LogLines(); }
    Spent Counted() const
    {
        Spent spent;
        std::ifstream log(m_log.toStdString());
        std::string what, path;
        long long offset, size;
        double waited;
        for (long line = 0; log >> what >> path >> offset >> size >> waited; ++line) {
            if (line < m_counted)
                continue;
            if (what == "spin-up")
                spent.spinUp += waited;
            else if (what == "lookup" || what == "readdir")
                spent.folders += waited;
            else if (what == "read")
                (path.ends_with(".txt") ? spent.texts : spent.photographs) += waited;
        }
        return spent;
    }

private:
    long LogLines() const
    {
        std::ifstream log(m_log.toStdString());
        long lines = 0;
        for (std::string line; std::getline(log, line);)
            ++lines;
        return lines;
    }
    bool Mounted() const
    {
        std::ifstream mounts("/proc/mounts");
        std::string line;
        while (std::getline(mounts, line))
            if (line.find(" " + m_mount.toStdString() + " fuse") != std::string::npos)
                return true;
        return false;
    }
    QTemporaryDir m_dir;
    QString m_mount;
    QString m_log;
    long m_counted = 0;
    QProcess m_process;
};

// Takes the window's events for `ms` milliseconds as the program's own loop does
// (QTest::qWait sleeps up to 10 ms at a time between them, which a probe would count).
void TakeEvents(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The gallery window on the drive, shown, its first photograph painted.
struct Gallery : ShownGallery {
    Gallery()
    {
        while (window->PhotoAwaited())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QTest::qWait(50);
    }
};

void BM_ReadingPace(benchmark::State &state)
{
    for (auto _ : state) {
        const Drive drive;
        Gallery gallery;
        std::vector<double> steps;
        TakeEvents(2500); // the first photograph is looked at
        gallery.probe.Restart();
        for (int line = 1; line <= 12; ++line) {
            const qint64 before = gallery.ShownKey();
            const Clock::time_point pressed = Clock::now();
            QTest::keyClick(gallery.List(), Qt::Key_Down);
            const Clock::time_point painted = gallery.watch->PaintedOtherThan(before, [] { return true; });
            steps.push_back(Milliseconds(painted - pressed));
            TakeEvents(std::max(0, 2500 - int(Milliseconds(Clock::now() - pressed))));
        }
        state.counters["p50_ms"] = Percentile(steps, 0.5);
        state.counters["max_ms"] = Percentile(steps, 1.0);
        state.counters["stall_ms"] = Milliseconds(gallery.probe.Longest());
    }
}

void BM_HoldDown(benchmark::State &state)
{
    for (auto _ : state) {
        const Drive drive;
        Gallery gallery;
        const HeldThrough held = HoldDownThrough(gallery, kPhotographs);
        state.counters["stall_ms"] = held.stallMs;
        state.counters["release_ms"] = held.releaseMs;
    }
}

void BM_OpenSpunDown(benchmark::State &state)
{
    for (auto _ : state) {
        Drive drive;
        QWidget opener;
        opener.show();
        if (!QTest::qWaitForWindowExposed(&opener))
            std::fprintf(stderr, "bench_drive: the opening window was not shown\n");
        QTest::qWait(7000); // the drive spins down
        Probe probe;
        drive.StartCounting();
        const Clock::time_point clicked = Clock::now();
        std::unique_ptr<GalleryContent> content = ReadGalleryContentWhileWaiting(&opener);
        const Clock::time_point read = Clock::now();
        const double stall = Milliseconds(probe.Longest());
        TPhotoForm window(std::move(content));
        window.show();
        while (window.PhotoAwaited() || window.ui.ImageAspect1->Picture().isNull())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
        state.counters["stall_ms"] = stall;
        state.counters["content_ms"] = Milliseconds(read - clicked);
        state.counters["first_ms"] = Milliseconds(Clock::now() - clicked);
        const Drive::Spent spent = drive.Counted();
        state.counters["spin_up_s"] = spent.spinUp;
        state.counters["folders_s"] = spent.folders;
        state.counters["texts_s"] = spent.texts;
        state.counters["photo_s"] = spent.photographs;
    }
}

void BM_CloseDuringRead(benchmark::State &state)
{
    for (auto _ : state) {
        const Drive drive;
        auto gallery = std::make_unique<Gallery>();
        QTest::qWait(6000); // the drive spins down
        // A photograph that is neither kept nor decoded ahead: its read waits for the drive.
        gallery->window->ui.jpgListBox->SetItemIndex(20);
        gallery->window->jpgListBoxClick();
        QTest::qWait(100);
        const Clock::time_point closing = Clock::now();
        gallery->window->close();
        gallery.reset();
        state.counters["close_ms"] = Milliseconds(Clock::now() - closing);
    }
}

BENCHMARK(BM_ReadingPace)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HoldDown)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSpunDown)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloseDuringRead)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "Usage: bench_drive SLOW_DRIVE [--benchmark options]\n");
        return 2;
    }
    g_driveTool = QString::fromLocal8Bit(argv[1]);
    const DriveDisc disc;
    g_disc = &disc;
    std::printf("40 photographs of 12 megapixels, %.1f MB a file on average, in a folder of %d files\n",
                disc.AverageMegabytes(), kFolderFiles);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Browsing the Photo Gallery with the keyboard through 40 photographs of 12 to 24
// megapixels, driving the real window with key presses, in the gallery's two forms:
// decoding each photograph on the window's thread when it is chosen, as the gallery first
// did ("background:0"), and decoding in the background, with the next photographs decoded
// ahead and the last eight kept ("background:1").
//
//  - BM_StepAtReadingPace: Down pressed once the window is idle, photograph after
//    photograph; from the key press to the new photograph painted: median, 95th
//    percentile and longest, in milliseconds.
//  - BM_HoldDown: Down held, the key repeating 30 times a second, through the 40
//    photographs. stall_ms: the longest time the window's thread did not answer (an event
//    posted every 2 ms from another thread waits that long); release_ms: from the last
//    repeat, when the key is let go, to the last photograph painted; kept and kept_MB: the
//    pictures kept at the end; stopped: the decodes stopped before their end; peak_MB: how far the resident peak rose above the resident
//    memory before the window was made. Memory freed by earlier runs in the process is
//    used again, so compare the peaks of the two forms run each in a process of its own:
//
//   bench_gallery_keys [--benchmark options]
//   bench_gallery_keys --benchmark_filter='BM_HoldDown/background:0'   (then :1)
//
// The photographs are made on a disc in a temporary folder first: 10 files of 12, 16, 20
// and 24 megapixels, each under 4 names, about 10 seconds.

#include "GalleryBench.h"
#include "GalleryFixture.h"
#include "JpegMaking.h"
#include "PhotoGallery.h"
#include "PictureLoader.h"
#include "ProcessUsage.h"
#include "QtBenchMain.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QTest>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

using namespace bench;
constexpr int kPhotographs = 40;
constexpr int kDistinctFiles = 10;

// The disc: one station listing the 40 photographs.
class KeysDisc
{
public:
    KeysDisc()
    {
        const QSize sizes[] = {{4000, 3000}, {4608, 3456}, {5472, 3648}, {6000, 4000}};
        std::string index = "FILENAME;STATION;...\r\n";
        for (int i = 0; i < kPhotographs; ++i)
            index += QStringLiteral("f%1.jpg;st-1;mPv;Blue Lake;North;Photograph %1.;Ann;0;0;0;fold;till\r\n")
                         .arg(i)
                         .toStdString();
        AddGallery(m_disc, index);
        const QString folder = QString::fromStdString(m_disc.Root() + kPhotos);
        QDir().mkpath(folder);
        for (int file = 0; file < kDistinctFiles; ++file) {
            const QByteArray jpeg = CompressJpeg(FieldPhotograph(sizes[file % 4], unsigned(file + 1)));
            m_bytes += jpeg.size();
            WriteUnderNames(folder, jpeg, file, kDistinctFiles, kPhotographs);
        }
    }
    double AverageMegabytes() const { return double(m_bytes) / kDistinctFiles / 1e6; }

private:
    FixtureDisc m_disc;
    qint64 m_bytes = 0;
};

// Takes the window's events until no picture is awaited or decoded, then `idleMs` more.
void Settle(const TPhotoForm &window, int idleMs)
{
    while (window.PhotoAwaited() || window.Pictures().Busy())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QTest::qWait(idleMs);
}

// The loader's form while it lives; the gallery's own form again after.
struct LoaderForm {
    explicit LoaderForm(bool background)
    {
        PictureLoader::SetForm(background ? PictureLoader::Form::Background : PictureLoader::Form::OnCallingThread);
    }
    ~LoaderForm() { PictureLoader::SetForm(PictureLoader::Form::Background); }
};

// The window in the form asked for (set before it is made), its first photograph shown
// and the decodes ahead done.
struct Gallery : LoaderForm, ShownGallery {
    explicit Gallery(bool background)
        : LoaderForm(background)
    {
        Settle(*window, 200);
    }
};

void BM_StepAtReadingPace(benchmark::State &state)
{
    for (auto _ : state) {
        Gallery gallery(state.range(0) != 0);
        std::vector<double> steps;
        for (int line = 1; line < kPhotographs; ++line) {
            Settle(*gallery.window, 100); // read the photograph; the next one is decoded
            const qint64 before = gallery.ShownKey();
            const Clock::time_point pressed = Clock::now();
            QTest::keyClick(gallery.List(), Qt::Key_Down);
            const Clock::time_point painted = gallery.watch->PaintedOtherThan(before, [] { return true; });
            steps.push_back(Milliseconds(painted - pressed));
        }
        state.counters["p50_ms"] = Percentile(steps, 0.50);
        state.counters["p95_ms"] = Percentile(steps, 0.95);
        state.counters["max_ms"] = Percentile(steps, 1.0);
    }
}

void BM_HoldDown(benchmark::State &state)
{
    for (auto _ : state) {
        // The peak counts from before the window is made: the window, its pictures kept
        // and the decodes under way.
        const long residentBefore = ResetPeakResident() ? ResidentKb() : -1;
        Gallery gallery(state.range(0) != 0);
        const HeldThrough held = HoldDownThrough(gallery, kPhotographs);
        state.counters["stall_ms"] = held.stallMs;
        state.counters["release_ms"] = held.releaseMs;
        const TPhotoForm &window = *gallery.window;
        state.counters["kept"] = double(window.Pictures().KeptCount());
        state.counters["kept_MB"] = double(window.Pictures().KeptBytes()) / 1e6;
        state.counters["stopped"] = double(window.Pictures().Stopped());
        state.counters["peak_MB"] = residentBefore < 0 ? -1.0 : double(PeakResidentKb() - residentBefore) / 1024;
    }
}

BENCHMARK(BM_StepAtReadingPace)->ArgName("background")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HoldDown)->ArgName("background")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    std::unique_ptr<KeysDisc> disc;
    return RunWindowBenchmarks(argc, argv, [&disc] {
        disc = std::make_unique<KeysDisc>();
        std::printf("40 photographs of 12 to 24 megapixels, %.1f MB a file on average\n", disc->AverageMegabytes());
    });
}

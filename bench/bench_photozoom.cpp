// Looking closer at a 24-megapixel photograph (6000 x 4000) in the real gallery window:
// a wheel notch over the fitted photograph, then
//  - first_paint_ms: to the first zoomed paint (the fitted picture drawn larger);
//  - detail_ms: to the first paint from the full-resolution detail, decoded in the
//    background;
//  - stall_ms: the longest the window's thread did not answer meanwhile;
//  - decode_ms: the yardstick, the same file decoded at full size alone in the same run
//    (what detail_ms is made of, beside the hand-over and the paint);
//  - pan_paint_ms: one drag step's paint over the detail, the slowest of 20.

#include "GalleryBench.h"
#include "GalleryFixture.h"
#include "JpegMaking.h"
#include "PhotoGallery.h"
#include "PictureFile.h"
#include "QtBenchMain.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <benchmark/benchmark.h>

namespace {

using namespace bench;

class ZoomDisc
{
public:
    ZoomDisc()
    {
        AddGallery(m_disc, "FILENAME;STATION;...\r\nbig.jpg;st-1;mPv;Blue Lake;North;A large photograph.;Ann;0;0;0;fold;till\r\n");
        const QString folder = QString::fromStdString(m_disc.Root() + kPhotos);
        QDir().mkpath(folder);
        m_path = folder + QStringLiteral("big.jpg");
        QFile out(m_path);
        const QByteArray jpeg = CompressJpeg(FieldPhotograph({6000, 4000}, 3));
        if (!out.open(QIODevice::WriteOnly) || out.write(jpeg) != jpeg.size())
            std::fprintf(stderr, "the photograph was not written\n");
        m_megabytes = double(jpeg.size()) / 1e6;
    }
    const QString &Path() const { return m_path; }
    double Megabytes() const { return m_megabytes; }

private:
    FixtureDisc m_disc;
    QString m_path;
    double m_megabytes = 0;
};

ZoomDisc *g_disc = nullptr;

// Takes the window's events until `done` holds after a paint of the picture area.
template <class Done>
Clock::time_point PaintedWhen(TImageAspect *area, Done done)
{
    bool painted = false;
    struct Filter : QObject {
        bool *painted;
        explicit Filter(bool *p) : painted(p) {}
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                *painted = true;
            return false;
        }
    } filter(&painted);
    area->installEventFilter(&filter);
    for (;;) {
        painted = false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (painted && done())
            break;
    }
    area->removeEventFilter(&filter);
    return Clock::now();
}

void BM_FirstZoomedDetail(benchmark::State &state)
{
    double firstPaintMs = 0, detailMs = 0, stallMs = 0, decodeMs = 0, panMs = 0;
    for (auto _ : state) {
        ShownGallery gallery;
        while (gallery.window->PhotoAwaited())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QTest::qWait(200);
        TImageAspect *area = gallery.window->ui.ImageAspect1;
        gallery.probe.Restart();
        const QPointF at(area->width() / 3.0, area->height() / 3.0);
        QWheelEvent wheel(at, area->mapToGlobal(at), {}, {0, 120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        const Clock::time_point zoomed = Clock::now();
        QApplication::sendEvent(area, &wheel);
        const Clock::time_point first = PaintedWhen(area, [] { return true; });
        const Clock::time_point detailed = PaintedWhen(area, [area] { return area->HasDetail(); });
        firstPaintMs = Milliseconds(first - zoomed);
        detailMs = Milliseconds(detailed - zoomed);
        stallMs = Milliseconds(gallery.probe.Longest());

        double slowest = 0;
        for (int step = 0; step < 20; ++step) {
            const Clock::time_point start = Clock::now();
            QMouseEvent press(QEvent::MouseButtonPress, at, area->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(area, &press);
            const QPointF to = at + QPointF(step % 2 ? 25 : -25, 10);
            QMouseEvent move(QEvent::MouseMove, to, area->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(area, &move);
            QMouseEvent release(QEvent::MouseButtonRelease, to, area->mapToGlobal(to), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(area, &release);
            area->repaint();
            slowest = std::max(slowest, Milliseconds(Clock::now() - start));
        }
        panMs = slowest;

        const Clock::time_point decodeStart = Clock::now();
        const QImage full = LoadPictureFile(g_disc->Path().toStdString(), QSize(), 1.0);
        decodeMs = Milliseconds(Clock::now() - decodeStart);
        if (full.size() != QSize(6000, 4000))
            state.SkipWithError("the photograph did not decode at full size");
    }
    state.counters["first_paint_ms"] = firstPaintMs;
    state.counters["detail_ms"] = detailMs;
    state.counters["stall_ms"] = stallMs;
    state.counters["decode_ms"] = decodeMs;
    state.counters["pan_paint_ms"] = panMs;
}
BENCHMARK(BM_FirstZoomedDetail)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    std::unique_ptr<ZoomDisc> disc;
    return RunWindowBenchmarks(argc, argv, [&disc] {
        disc = std::make_unique<ZoomDisc>();
        g_disc = disc.get();
        std::printf("one photograph of 6000 x 4000 pixels, %.1f MB\n", disc->Megabytes());
    });
}

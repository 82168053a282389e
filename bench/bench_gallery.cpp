// Opening the Photo Gallery window on the staged sample disc until its first photograph
// is drawn: reading the index and lookup lists, building the window, decoding the first
// photograph and painting it (offscreen). And long lists on a disc made here: choosing a
// flag category that lists 50,000 or 1,000,000 photographs until the list is shown with
// its first photograph, with the resident memory the list then holds, beside a list of
// one item a line (how the list box held its lines before).
//
//   bench_gallery [--benchmark options]   (the disc staged by the build, or QCD_DISC)

#include "DiscPath.h"
#include "DiscLook.h"
#include "PhotoGallery.h"
#include "ProcessUsage.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QListWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Takes the window's events until the chosen photograph, decoded in the background, is
// shown (or has failed to load).
void WaitForPhoto(const TPhotoForm &window)
{
    while (window.PhotoAwaited())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void BM_OpenGalleryUntilFirstPhotoDrawn(benchmark::State &state)
{
    std::size_t records = 0;
    for (auto _ : state) {
        TPhotoForm window;
        window.show();
        WaitForPhoto(window);
        // Paints the window, the picture area with its smooth scale included.
        const QImage drawn = window.grab().toImage();
        benchmark::DoNotOptimize(drawn.constBits());
        if (window.ui.ImageAspect1->Picture().isNull()) {
            state.SkipWithError("no photograph was shown");
            return;
        }
        records = window.Catalogue().RecordCount();
    }
    state.counters["records"] = double(records);
}
BENCHMARK(BM_OpenGalleryUntilFirstPhotoDrawn)->Unit(benchmark::kMillisecond);

std::string g_sampleDisc; // the executable path of the sample disc's program

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::fprintf(stderr, "bench_gallery: cannot write %s\n", qPrintable(path));
}

// A disc whose index lists `photographs` photographs, every one of them scenery; only
// the first exists (a small JPEG), so that the list shows with a photograph drawn.
class LongListDisc
{
public:
    explicit LongListDisc(int photographs)
    {
        const QString gallery = m_dir.filePath("data/gis_projects/esri/hyperlinks/photos/photo_gallery/");
        for (const char *list : PhotoCatalogue::ListFiles)
            WriteFile(gallery + list, "x\r\n");
        QByteArray index = "HEADER\r\n";
        index.reserve(photographs * 40);
        for (int i = 0; i < photographs; ++i)
            index += QByteArray("p") + QByteArray::number(i).rightJustified(7, '0') + ".jpg;s;u;n;t;d;p;1;0;0;x;y\r\n";
        WriteFile(gallery + "photo_gallery.txt", index);
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter(&buffer, "jpeg").write(picture);
        WriteFile(m_dir.filePath("data/gis_projects/esri/hyperlinks/photos/p0000000.jpg"), jpeg);
        OverrideExecutablePathForTesting(m_dir.filePath("quorrin-cd").toStdString());
    }
    ~LongListDisc() { OverrideExecutablePathForTesting(g_sampleDisc); }

private:
    QTemporaryDir m_dir;
};

// Choosing "Scenery" (the eighth category) until the list and its first photograph are
// painted; the resident memory after, against before, once.
void BM_ChooseCategoryOfManyPhotographs(benchmark::State &state)
{
    const int photographs = int(state.range(0));
    const LongListDisc disc(photographs);
    TPhotoForm window;
    window.show();
    window.grab();
    TrimFreeMemory();
    const long before = ResidentKb();
    long after = 0;
    for (auto _ : state) {
        state.PauseTiming();
        window.ui.CatGroup->SetItemIndex(0);
        WaitForPhoto(window);
        window.grab();
        state.ResumeTiming();
        window.ui.CatGroup->SetItemIndex(7);
        WaitForPhoto(window);
        benchmark::DoNotOptimize(window.grab().toImage().constBits());
        if (after == 0) {
            TrimFreeMemory();
            after = ResidentKb();
        }
    }
    if (window.ui.jpgListBox->Count() != photographs || window.ui.ImageAspect1->Picture().isNull())
        state.SkipWithError("the list or its photograph was not shown");
    state.counters["lines"] = double(window.ui.jpgListBox->Count());
    state.counters["list_MB"] = double(after - before) / 1024.0;
}
BENCHMARK(BM_ChooseCategoryOfManyPhotographs)->Arg(50'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The same number of lines as one item a line, shown: the way the list box held its lines.
void BM_ListOfItems(benchmark::State &state)
{
    const int lines = int(state.range(0));
    QListWidget list;
    list.setUniformItemSizes(true);
    list.show();
    TrimFreeMemory();
    const long before = ResidentKb();
    long after = 0;
    for (auto _ : state) {
        list.clear();
        for (int i = 0; i < lines; ++i)
            list.addItem(QStringLiteral("P%1.JPG").arg(i, 7, 10, QChar('0')));
        list.setCurrentRow(0);
        benchmark::DoNotOptimize(list.grab().toImage().constBits());
        if (after == 0) {
            TrimFreeMemory();
            after = ResidentKb();
        }
    }
    state.counters["list_MB"] = double(after - before) / 1024.0;
}
BENCHMARK(BM_ListOfItems)->Arg(50'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ApplyDiscLook(app);
    const QByteArray disc = qEnvironmentVariableIsSet("QCD_DISC") ? qgetenv("QCD_DISC") : QByteArray(QCD_SAMPLE_DISC);
    if (!QDir(QString::fromLocal8Bit(disc)).exists()) {
        std::fprintf(stderr, "bench_gallery: no disc at %s (build the 'disc' target first)\n", disc.constData());
        return 1;
    }
    g_sampleDisc = QDir(QString::fromLocal8Bit(disc)).absoluteFilePath("quorrin-cd").toStdString();
    OverrideExecutablePathForTesting(g_sampleDisc);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

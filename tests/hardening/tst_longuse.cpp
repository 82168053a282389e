// Long use in one process: each window opened from the main window and closed a thousand
// times, with a little use each time, and a plot turned ten thousand steps. Nothing may
// pile up: the process's widgets come back to what they were, resident memory stays
// flat after warming up, and under LeakSanitizer nothing is left unfreed at exit.

#include "Application.h"
#include "Database.h"
#include "FixtureDisc.h"
#include "JpegMaking.h"
#include "Main.h"
#include "MessageBoxCatcher.h"
#include "ObjectCount.h"
#include "PhotoGallery.h"
#include "PhotoWaiting.h"
#include "ProcessUsage.h"
#include "Publications.h"
#include "ShellRecorder.h"
#include "Txyzplot.h"
#include "WindowDriving.h"
#include "about.h"
#include "iMaps.h"

#include <QElapsedTimer>
#include <QtTest>

#include <cmath>
#include <functional>
#include <vector>

namespace {

constexpr int kOpenings = 1000;
constexpr int kWarmUpOpenings = 100; // counted in kOpenings
constexpr int kPlotSteps = 10000;
constexpr int kWarmUpSteps = 500;    // counted in kPlotSteps
constexpr long kMaxGrowthKb = 2048;

// A small gallery: three photographs of one station, one of them also "Scenery".
void StageGallery(FixtureDisc &disc)
{
    const std::string photos = "data/gis_projects/esri/hyperlinks/photos/";
    const std::string gallery = photos + "photo_gallery/";
    for (const char *list : {"statnum.txt", "mapunit.txt", "unitnames.txt", "terranes.txt", "structure.txt",
                             "surficial.txt", "photographers.txt"})
        disc.AddFile(gallery + list, "st-1\r\nst-2\r\n");
    disc.AddFile(gallery + "photo_gallery.txt",
                 "FILENAME;STATION;...\r\n"
                 "red.jpg;st-1;mPv;Blue Lake;North;Red outcrop.;Ann;0;0;0;fold;till\r\n"
                 "green.jpg;st-1;mPv;Blue Lake;North;Green moss.;Ann;1;0;0;fold;till\r\n"
                 "blue.jpg;st-2;Tk;Red Hill;South;Blue lake.;Bo;0;0;0;fault;sand\r\n");
    disc.AddFile(photos + "red.jpg", CompressJpeg(PlainPicture(Qt::red, {640, 480})).toStdString());
    disc.AddFile(photos + "green.jpg", CompressJpeg(PlainPicture(Qt::green, {480, 640})).toStdString());
    disc.AddFile(photos + "blue.jpg", CompressJpeg(PlainPicture(Qt::blue, {320, 240})).toStdString());
}

// Presses `button` of the main window; once the modal window of type W it opens is up,
// runs `use` on it and closes it with its close box. False when no such window came up.
template <class W>
bool OpenUseClose(QAbstractButton *button, const std::function<void(W &)> &use)
{
    bool seen = false;
    const auto whenShown = OnceModalShows([&] {
        auto *window = qobject_cast<W *>(QApplication::activeModalWidget());
        if (!window)
            return;
        seen = true;
        use(*window);
        window->close();
    });
    button->click();
    return seen;
}

// A surface of 21 x 21 points, a saddle.
std::vector<TXYZPoint> Saddle()
{
    std::vector<TXYZPoint> points;
    for (int row = 0; row <= 20; ++row)
        for (int column = 0; column <= 20; ++column) {
            const double x = column / 10.0 - 1, y = row / 10.0 - 1;
            points.emplace_back(x, y, x * x - y * y);
        }
    return points;
}

long TrimmedResidentKb()
{
    TrimFreeMemory();
    return ResidentKb();
}

void CheckGrowth(long beforeKb, long afterKb)
{
    if (kAddressSanitizer)
        return; // shadow memory and the quarantine make the figure meaningless
    QVERIFY2(afterKb - beforeKb < kMaxGrowthKb,
             qPrintable(QString("resident memory grew by %1 KiB").arg(afterKb - beforeKb)));
}

} // namespace

class TestLongUse : public QObject
{
    Q_OBJECT
private slots:
    void windowsOpenedAndClosed_data();
    void windowsOpenedAndClosed();
    void plotTurned();
};

void TestLongUse::windowsOpenedAndClosed_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("requestsEach"); // desktop requests made by each opening's use
    QTest::newRow("Maps") << "Maps" << 0;
    QTest::newRow("Databases") << "Databases" << 0;
    QTest::newRow("Publications") << "Publications" << 0;
    QTest::newRow("Photo Gallery") << "Photo Gallery" << 0;
    QTest::newRow("About, with its read-me") << "About" << 1;
}

void TestLongUse::windowsOpenedAndClosed()
{
    QFETCH(QString, window);
    QFETCH(int, requestsEach);

    FixtureDisc disc;
    StageGallery(disc);
    ShellRecorder shell;
    MessageBoxCatcher boxes;
    TForm1 form;
    ShowWindow(form);

    // Each opening is used a little: a choice made, a photograph shown, the read-me asked for.
    std::function<bool()> openOnce;
    int photosShown = 0;
    int requests = 0;
    if (window == "Maps")
        openOnce = [&] {
            return OpenUseClose<TInteractiveMaps>(form.ui.MapsButton,
                                                  [](TInteractiveMaps &w) { w.ui.MapGroup->SetItemIndex(4); });
        };
    else if (window == "Databases")
        openOnce = [&] {
            return OpenUseClose<TDatabaseForm>(form.ui.DatabaseButton,
                                               [](TDatabaseForm &w) { w.ui.DatabaseGroup->SetItemIndex(1); });
        };
    else if (window == "Publications")
        openOnce = [&] {
            return OpenUseClose<TPublicationForm>(form.ui.PublicationButton,
                                                  [](TPublicationForm &w) { w.ui.PDFGroup->SetItemIndex(2); });
        };
    else if (window == "Photo Gallery")
        openOnce = [&] {
            return OpenUseClose<TPhotoForm>(form.ui.PhotoButton, [&](TPhotoForm &w) {
                // Opens on the red photograph; "Scenery" shows the green one.
                photosShown += PhotoSettles(w) && !w.ui.ImageAspect1->Picture().isNull();
                w.ui.CatGroup->SetItemIndex(7);
                photosShown += w.ui.jpgListBox->Count() == 1 && PhotoSettles(w)
                               && w.ShownPhotoPath().ends_with("green.jpg");
            });
        };
    else
        openOnce = [&] {
            return OpenUseClose<TAboutBox>(form.ui.AboutButton, [&](TAboutBox &w) {
                w.ui.CloseButton->click(); // "ReadMe"
                // Counted and let go, so the record of requests does not grow.
                requests += int(shell.Requests().size());
                shell.Clear();
            });
        };

    QElapsedTimer clock;
    clock.start();
    int opened = 0;
    for (int i = 0; i < kWarmUpOpenings; ++i)
        opened += openOnce();
    const int widgetsBefore = int(QApplication::allWidgets().size());
    const ObjectCount applicationBefore = CountUnder(qApp), windowBefore = CountUnder(&form);
    const long residentBefore = TrimmedResidentKb();
    for (int i = kWarmUpOpenings; i < kOpenings; ++i)
        opened += openOnce();
    const long residentAfter = TrimmedResidentKb();
    // A figure that cannot be read (-1) would make the difference pass its bound.
    QVERIFY2(residentBefore >= 0 && residentAfter >= 0, "the resident memory cannot be read from /proc");
    qInfo("%s: %d openings in %lld ms; resident memory %ld KiB after %d openings, %ld KiB after %d",
          qPrintable(window), opened, clock.elapsed(), residentBefore, kWarmUpOpenings, residentAfter, kOpenings);

    QCOMPARE(opened, kOpenings);
    if (window == "Photo Gallery")
        QCOMPARE(photosShown, 2 * kOpenings);
    QCOMPARE(requests + int(shell.Requests().size()), requestsEach * kOpenings);
    QVERIFY(boxes.Boxes().empty());
    QCOMPARE(int(QApplication::allWidgets().size()), widgetsBefore);
    const ObjectCount applicationAfter = CountUnder(qApp), windowAfter = CountUnder(&form);
    QCOMPARE(applicationAfter.objects, applicationBefore.objects);
    QCOMPARE(applicationAfter.connections, applicationBefore.connections);
    QCOMPARE(windowAfter.objects, windowBefore.objects);
    QCOMPARE(windowAfter.connections, windowBefore.connections);
    QVERIFY(!QApplication::activeModalWidget());
    CheckGrowth(residentBefore, residentAfter);
}

void TestLongUse::plotTurned()
{
    std::vector<TXYZPoint> points = Saddle();
    TXYZPointSet surface;
    surface.Points = points.data();
    surface.Columns = 21;
    surface.Rows = 21;
    surface.Count = int(points.size());
    surface.Style = dsSurface;
    surface.PenColor = 0x000000;
    surface.BrushColor = 0x00C0FF;
    std::vector<TXYZPoint> path(points.begin(), points.begin() + 21);
    TXYZPointSet line;
    line.Points = path.data();
    line.Columns = 21;
    line.Rows = 1;
    line.Count = 21;
    line.Style = dsMarkersAndPolyline;
    line.PenColor = 0x0000FF;

    TXYZPlot plot;
    plot.resize(320, 240);
    plot.PointSets << &surface << &line;
    plot.SetAutoScale(true);
    plot.SetPerspectiveOn(true);
    plot.SetMouseControl(true);
    plot.SetMouseFunction(mfRotate);
    ShowWindow(plot);
    const QImage start = plot.Bitmap().copy();

    // Each step turns the plot a little and redraws it: most by an angle setter (turn and
    // tilt in turn), every tenth by the mouse (a drag of a few pixels, the button held).
    QElapsedTimer clock;
    clock.start();
    long residentBefore = 0;
    QPoint mouse(160, 120);
    for (int step = 0; step < kPlotSteps; ++step) {
        if (step == kWarmUpSteps)
            residentBefore = TrimmedResidentKb();
        if (step % 10 == 9) {
            QTest::mousePress(&plot, Qt::LeftButton, {}, mouse);
            mouse.rx() = 100 + (step / 10) % 120;
            QTest::mouseMove(&plot, mouse);
            QTest::mouseRelease(&plot, Qt::LeftButton, {}, mouse);
        } else if (step % 2 == 0) {
            plot.SetPhi(plot.Phi() + 0.01);
        } else {
            plot.SetTheta(0.5 + 0.4 * std::sin(step / 100.0));
        }
    }
    QCoreApplication::processEvents();
    const long residentAfter = TrimmedResidentKb();
    QVERIFY2(residentBefore >= 0 && residentAfter >= 0, "the resident memory cannot be read from /proc");
    qInfo("plot: %d steps in %lld ms; resident memory %ld KiB after %d steps, %ld KiB after %d", kPlotSteps,
          clock.elapsed(), residentBefore, kWarmUpSteps, residentAfter, kPlotSteps);

    // It did turn: the picture is no longer the first one.
    QCOMPARE(plot.Bitmap().size(), start.size());
    QVERIFY(plot.Bitmap() != start);
    CheckGrowth(residentBefore, residentAfter);
}

int main(int argc, char **argv)
{
    Application app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    TestLongUse test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_longuse.moc"

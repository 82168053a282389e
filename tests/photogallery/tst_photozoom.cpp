// Looking closer at the gallery's photograph through the real window: zoomed to full
// resolution its pixels are the file's own, decoded in the background (the window does
// not wait for them); another photograph comes fitted; the keys.

#include "GalleryFixture.h"
#include "JpegMaking.h"
#include "PhotoGallery.h"
#include "PhotoWaiting.h"
#include "PictureFile.h"
#include "ShellRecorder.h"
#include "WindowDriving.h"

#include <QtTest>

namespace {

// A photograph whose every pixel differs from its neighbours, 1600 x 1200: at full
// resolution a pixel out of place shows.
QByteArray FinePhotograph()
{
    QImage picture(1600, 1200, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb((x * 7 + y * 3) & 0xFF, ((x * 13) ^ (y * 5)) & 0xFF, (y * 11 + x) & 0xFF));
    return CompressJpeg(picture);
}

// The standard gallery whose first photograph (and, when asked, the next station's) is
// FinePhotograph's.
void AddFinePhotos(FixtureDisc &disc, bool nextStationToo = false)
{
    AddGallery(disc);
    AddStandardPhotos(disc);
    disc.AddFile(kPhotos + "Red.JPG", FinePhotograph().toStdString());
    if (nextStationToo)
        disc.AddFile(kPhotos + "BLUE.jpg", FinePhotograph().toStdString());
}

// The gallery on such a disc, shown with its first photograph.
struct ZoomGallery {
    FixtureDisc disc;
    std::unique_ptr<TPhotoForm> window;

    // False when the first photograph did not come.
    [[nodiscard]] bool Open(bool nextStationToo = false)
    {
        AddFinePhotos(disc, nextStationToo);
        window = std::make_unique<TPhotoForm>();
        ShowWindow(*window);
        return PhotoSettles(*window);
    }
};

void Wheel(QWidget *widget, QPointF at, int notches)
{
    QWheelEvent wheel(at, widget->mapToGlobal(at), {}, {0, 120 * notches}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
}

} // namespace

class TestPhotoZoom : public QObject
{
    Q_OBJECT
private slots:
    void fullResolutionIsTheFilesPixels_data();
    void fullResolutionIsTheFilesPixels();
    void anotherPhotographComesFitted();
    void keys();
};

void TestPhotoZoom::fullResolutionIsTheFilesPixels_data()
{
    QTest::addColumn<QPointF>("at");
    QTest::newRow("near the top-left corner") << QPointF(20, 15);
    QTest::newRow("in the middle") << QPointF(200, 150);
    QTest::newRow("off the middle") << QPointF(333, 97);
}

void TestPhotoZoom::fullResolutionIsTheFilesPixels()
{
    QFETCH(QPointF, at);
    ZoomGallery gallery;
    QVERIFY(gallery.Open());
    TPhotoForm &window = *gallery.window;
    TImageAspect *area = window.ui.ImageAspect1;
    QCOMPARE(area->Zoom().FullSize(), QSize(1600, 1200));
    QVERIFY(area->Picture().width() < 1600);

    Wheel(area, at, 40);
    QCOMPARE(area->Zoom().Percent(), 100.0);
    QCOMPARE(QApplication::focusWidget(), area); // the wheel gave it the keyboard
    // The detail is decoded away from the window's thread: not there yet.
    QVERIFY(!area->HasDetail());
    QTRY_VERIFY_WITH_TIMEOUT(area->HasDetail(), 10000);

    const QImage full = LoadPictureFile(window.ShownPhotoPath(), QSize(), 1.0);
    QCOMPARE(full.size(), QSize(1600, 1200));
    const QImage shown = area->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint origin = area->Zoom().Origin().toPoint();
    QCOMPARE(QPointF(origin), area->Zoom().Origin());
    int compared = 0;
    for (int y = 0; y < shown.height(); y += 3)
        for (int x = 0; x < shown.width(); x += 5, ++compared)
            if (shown.pixel(x, y) != full.pixel(x - origin.x(), y - origin.y()))
                QFAIL(qPrintable(QString("pixel %1,%2 of the area differs from the file's %3,%4")
                                     .arg(x).arg(y).arg(x - origin.x()).arg(y - origin.y())));
    QVERIFY(compared > 1000);
}

void TestPhotoZoom::anotherPhotographComesFitted()
{
    ZoomGallery gallery;
    QVERIFY(gallery.Open(true));
    TPhotoForm &window = *gallery.window;
    TImageAspect *area = window.ui.ImageAspect1;
    Wheel(area, {100, 100}, 3);
    QVERIFY(area->Zoom().Zoomed());
    QTRY_VERIFY_WITH_TIMEOUT(area->HasDetail(), 10000);
    // The next station's photograph, which was not decoded ahead.
    window.ui.SubTypesListBox->SetItemIndex(1);
    window.SubTypesListBoxClick();
    QVERIFY(window.PhotoAwaited());
    QVERIFY(!area->Zoom().Zoomed()); // at once, before the new photograph is there
    QVERIFY(PhotoSettles(window));
    QVERIFY(!area->Zoom().Zoomed());
    QVERIFY(!area->HasDetail());
    QVERIFY(window.ShownPhotoPath().ends_with("BLUE.jpg"));
    // Zoomed again: the new photograph's own detail.
    Wheel(area, {100, 100}, 3);
    QTRY_VERIFY_WITH_TIMEOUT(area->HasDetail(), 10000);
}

// Ctrl+plus zooms, Escape fits and leaves the window open; Escape on the fitted picture
// closes the window as before. A double click on a zoomed picture opens nothing.
void TestPhotoZoom::keys()
{
    ZoomGallery gallery;
    QVERIFY(gallery.Open());
    TPhotoForm &window = *gallery.window;
    TImageAspect *area = window.ui.ImageAspect1;
    area->setFocus();
    QTest::keyClick(area, Qt::Key_Plus, Qt::ControlModifier);
    QVERIFY(area->Zoom().Zoomed());
    ShellRecorder shell;
    QTest::mouseDClick(area, Qt::LeftButton, {}, QPoint(50, 50));
    QVERIFY(shell.Requests().empty());
    QTest::keyClick(area, Qt::Key_Escape);
    QVERIFY(!area->Zoom().Zoomed());
    QVERIFY(window.isVisible());
    QTest::keyClick(area, Qt::Key_Escape);
    QVERIFY(!window.isVisible());
}

QTEST_MAIN(TestPhotoZoom)
#include "tst_photozoom.moc"

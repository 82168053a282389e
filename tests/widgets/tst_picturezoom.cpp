// The zoomed view of a picture area: the geometry (the point under the pointer stays,
// limits at the fitted size and at full resolution, panning within the picture, device
// pixels), and the picture area driven by wheel, keys and drag.

#include "ImageAspect.h"
#include "PictureZoom.h"

#include <QtTest>

// Qt Test runs each private slot as a test of its own; a slot whose name ends in _data fills the
// table for the slot it is named after. The first two tests work on PictureZoom alone, the last
// two go through a TImageAspect.
class TestPictureZoom : public QObject
{
    Q_OBJECT
private slots:
    void zoomAbout_data();
    void zoomAbout();
    void panStaysOnThePicture_data();
    void panStaysOnThePicture();
    void areaAnswersWheelKeysAndDrag();
    void newPictureIsFitted();
};

void TestPictureZoom::zoomAbout_data()
{
    // Each row streams its values in the order of these addColumn calls and with the same types,
    // so a new column has to be added to every row in the same place.
    QTest::addColumn<QSize>("full");
    QTest::addColumn<QSize>("area");
    QTest::addColumn<double>("dpr");
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<double>("factor");
    QTest::addColumn<double>("percent"); // after the zoom
    QTest::addColumn<bool>("keepsPoint"); // the picture point under `at` stays there
    // 4000 x 3000 in 400 x 300: fitted at 10 %.
    QTest::newRow("twice, in the middle") << QSize(4000, 3000) << QSize(400, 300) << 1.0 << QPointF(200, 150) << 2.0
                                          << 20.0 << true;
    QTest::newRow("twice, near a corner") << QSize(4000, 3000) << QSize(400, 300) << 1.0 << QPointF(30, 270) << 2.0
                                          << 20.0 << true;
    // 10 % times 50 would be 500 %, so the limit at 100 % decides. The point must hold here too,
    // which means the origin has to follow the limited factor and not the requested one.
    QTest::newRow("past full resolution: stops at 100 %") << QSize(4000, 3000) << QSize(400, 300) << 1.0
                                                          << QPointF(123, 77) << 50.0 << 100.0 << true;
    QTest::newRow("out past fitted: fitted") << QSize(4000, 3000) << QSize(400, 300) << 1.0 << QPointF(200, 150) << 0.5
                                             << 10.0 << false;
    // With two device pixels to a unit, 100 % is reached at a scale of 0.5, where the picture
    // measures 2000 x 1500 in the widget's own units.
    QTest::newRow("a screen of ratio 2: a picture pixel a device pixel") << QSize(4000, 3000) << QSize(400, 300) << 2.0
                                                                         << QPointF(200, 150) << 100.0 << 100.0 << true;
    // Fitting enlarges this one to 200 %, already beyond full resolution. It has to stay at 200 %
    // and not drop back to the 100 % limit.
    QTest::newRow("a picture smaller than its area does not zoom") << QSize(200, 100) << QSize(400, 300) << 1.0
                                                                   << QPointF(50, 50) << 2.0 << 200.0 << false;
    // Still narrower than the area: it keeps to the left edge, so only its height zooms
    // about the point.
    QTest::newRow("a tall picture, left-anchored") << QSize(1000, 4000) << QSize(400, 300) << 1.0 << QPointF(30, 150)
                                                   << 4.0 << 30.0 << false;
}

void TestPictureZoom::zoomAbout()
{
    QFETCH(QSize, full);
    QFETCH(QSize, area);
    QFETCH(double, dpr);
    QFETCH(QPointF, at);
    QFETCH(double, factor);
    QFETCH(double, percent);
    QFETCH(bool, keepsPoint);
    PictureZoom zoom;
    zoom.Reset(full, area, dpr);
    // Taking off the origin and dividing by the scale turns a point of the area into a point of
    // the picture. Near the corner, (30, 270) at a scale of 0.1 is picture point (300, 2700); at
    // 0.2 the origin must become (-30, -270) to keep it there.
    const QPointF before = (at - zoom.Origin()) / zoom.Scale();
    zoom.ZoomAbout(at, factor);
    QVERIFY2(qAbs(zoom.Percent() - percent) < 1e-9, qPrintable(QString::number(zoom.Percent())));
    const QPointF after = (at - zoom.Origin()) / zoom.Scale();
    // The distance is in picture pixels, so it is multiplied by the scale and the device pixel
    // ratio before it is compared with half a device pixel.
    if (keepsPoint) {
        // Within a device pixel: at full resolution the corner lies on one.
        QVERIFY2(QLineF(before, after).length() * zoom.Scale() * dpr <= 0.5 + 1e-9,
                 qPrintable(QString("%1,%2 -> %3,%4").arg(before.x()).arg(before.y()).arg(after.x()).arg(after.y())));
    }
    // The picture covers the area wherever it is larger, and stays at its left and top
    // edges where it is smaller.
    const QRectF picture = zoom.PictureRect();
    // Width and height are judged separately. The tall picture at 30 % is 300 x 1200 in an area of
    // 400 x 300: its left edge must be at 0 while its height has to cover the area.
    if (picture.width() >= area.width())
        QVERIFY(picture.left() <= 0 && picture.right() >= area.width() - 1e-9);
    else
        QCOMPARE(picture.left(), 0.0);
    if (picture.height() >= area.height())
        QVERIFY(picture.top() <= 0 && picture.bottom() >= area.height() - 1e-9);
    else
        QCOMPARE(picture.top(), 0.0);
    // At full resolution the origin must fall on a whole device pixel, hence the multiplication by
    // dpr before rounding.
    if (zoom.AtFullResolution()) {
        QCOMPARE(zoom.Origin().x() * dpr, std::round(zoom.Origin().x() * dpr));
        QCOMPARE(zoom.Origin().y() * dpr, std::round(zoom.Origin().y() * dpr));
    }
}

void TestPictureZoom::panStaysOnThePicture_data()
{
    QTest::addColumn<QPointF>("delta");
    QTest::addColumn<QPointF>("origin"); // from the zoom at 100 % about the middle: (-1800, -1350)
    QTest::newRow("a little right and down") << QPointF(30, 20) << QPointF(-1770, -1330);
    QTest::newRow("past the left and top edges") << QPointF(5000, 5000) << QPointF(0, 0);
    // The lower limit is the area's size less the picture's: 400 - 4000 = -3600 and 300 - 3000 =
    // -2700.
    QTest::newRow("past the right and bottom edges") << QPointF(-5000, -5000) << QPointF(-3600, -2700);
}

void TestPictureZoom::panStaysOnThePicture()
{
    QFETCH(QPointF, delta);
    QFETCH(QPointF, origin);
    PictureZoom zoom;
    zoom.Reset({4000, 3000}, {400, 300}, 1.0);
    // Ten times the fitted 10 % is 100 %. Picture point (2000, 1500) stays under (200, 150), so
    // the origin is (200 - 2000, 150 - 1500).
    zoom.ZoomAbout({200, 150}, 10);
    QCOMPARE(zoom.Origin(), QPointF(-1800, -1350));
    zoom.Pan(delta);
    QCOMPARE(zoom.Origin(), origin);
}

void TestPictureZoom::areaAnswersWheelKeysAndDrag()
{
    TImageAspect area;
    area.resize(400, 300);
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    // The image handed over is just 400 x 300; the third argument gives the full size, and
    // percentages and limits count from that. The picture therefore starts at 10 % and has room to
    // zoom.
    area.SetPicture(picture, {}, {4000, 3000});
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QSignalSpy changes(&area, &TImageAspect::ZoomChanged);

    // An angle delta of 240 is two wheel notches of 120. They arrive in one event, so the zoom
    // takes two steps of 1.25 but is announced once.
    QWheelEvent wheel(QPointF(100, 100), area.mapToGlobal(QPointF(100, 100)), {}, {0, 240}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&area, &wheel);
    QVERIFY(qAbs(area.Zoom().Percent() - 10 * 1.25 * 1.25) < 1e-9); // two notches
    QCOMPARE(changes.size(), 1);

    QTest::keyClick(&area, Qt::Key_Plus, Qt::ControlModifier);
    QVERIFY(qAbs(area.Zoom().Percent() - 10 * 1.25 * 1.25 * 1.25) < 1e-9);
    QTest::keyClick(&area, Qt::Key_Minus, Qt::ControlModifier);
    QVERIFY(qAbs(area.Zoom().Percent() - 10 * 1.25 * 1.25) < 1e-9);

    const QPointF before = area.Zoom().Origin();
    QTest::mousePress(&area, Qt::LeftButton, {}, QPoint(200, 150));
    // The move names the left button as held, which makes it a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(170, 140), area.mapToGlobal(QPointF(170, 140)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&area, &move);
    QTest::mouseRelease(&area, Qt::LeftButton, {}, QPoint(170, 140));
    // The picture follows the pointer from (200, 150) to (170, 140). At 15.625 % it is 625 x
    // 468.75, so neither this move nor the arrow key below reaches a limit that would shorten it.
    QCOMPARE(area.Zoom().Origin(), before + QPointF(-30, -10));

    // Right moves the view to the right, so the picture itself goes 50 to the left.
    QTest::keyClick(&area, Qt::Key_Right);
    QCOMPARE(area.Zoom().Origin(), before + QPointF(-30 - 50, -10));

    QTest::keyClick(&area, Qt::Key_0, Qt::ControlModifier);
    QVERIFY(!area.Zoom().Zoomed());
    // Zooms in again so that Escape has a zoom to undo.
    area.ZoomBy(2);
    QTest::keyClick(&area, Qt::Key_Escape);
    QVERIFY(!area.Zoom().Zoomed());
    // Escape on a fitted picture is left to the window.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The event is made by hand because its accepted flag is the result being checked.
    QApplication::sendEvent(&area, &escape);
    QVERIFY(!escape.isAccepted());
}

void TestPictureZoom::newPictureIsFitted()
{
    TImageAspect area;
    area.resize(400, 300);
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    area.SetPicture(picture, {}, {4000, 3000});
    area.ZoomBy(3);
    // A detail image must have exactly the full size given to SetPicture, here 4000 x 3000.
    QImage detail(4000, 3000, QImage::Format_RGB32);
    detail.fill(Qt::red);
    area.SetDetail(detail);
    QVERIFY(area.HasDetail());
    area.SetDetail(QImage(100, 100, QImage::Format_RGB32)); // not the picture's size: ignored
    QCOMPARE(area.Zoom().FullSize(), QSize(4000, 3000));
    // Created this late, the spy leaves out the earlier zoom and counts what the new picture
    // causes.
    QSignalSpy changes(&area, &TImageAspect::ZoomChanged);
    // Same image and proportions but another full size: that is a new picture, so both the zoom
    // and the detail of the previous one must go, with a single ZoomChanged.
    area.SetPicture(picture, {}, {2000, 1500});
    QVERIFY(!area.Zoom().Zoomed());
    QVERIFY(!area.HasDetail());
    QCOMPARE(changes.size(), 1);
}

// Supplies main() with a QApplication. The moc file is included after it because the Q_OBJECT
// class is declared in this .cpp and not in a header.
QTEST_MAIN(TestPictureZoom)
#include "tst_picturezoom.moc"

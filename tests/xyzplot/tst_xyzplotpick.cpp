// The plot's values under the pointer: PointAt against the one-point projection over
// turned, perspective and zoomed views (and, run again on a scaled screen, at that
// ratio), the point nearest the viewer where two share a place, no redraw for a pick;
// the tooltip's text; the click on a point.

#include "PlotSets.h"
#include "Txyzplot.h"

#include <QSignalSpy>
#include <QtTest>

#include <vector>

namespace {

// A plot with a cloud of markers and a polyline, shown, turned as the row says.
struct PickPlot : CloudAndLine {
    TXYZPlot plot;

    PickPlot()
        : CloudAndLine(dsMarkersAndPolyline)
    {
        plot.resize(360, 280);
        plot.PointSets = {&markers, &polyline};
        plot.SetAutoScale(true);
    }

    // Where point `index` of set `set` was drawn, in widget pixels (the middle of the
    // widget pixel that holds its device pixel).
    QPoint DrawnAt(int set, int index) const
    {
        const double ratio = plot.devicePixelRatioF();
        const QSize device = plot.Bitmap().size();
        const TPixel px = plot.Geometry().Projector(device.width(), device.height()).Pixel(
            plot.PointSets[set]->Points[index]);
        return QPoint(int(px.X / ratio), int(px.Y / ratio));
    }
};

void Show(TXYZPlot &plot)
{
    plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plot));
}

} // namespace

class TestXYZPlotPick : public QObject
{
    Q_OBJECT
private slots:
    void pointAtDrawnPlace_data();
    void pointAtDrawnPlace();
    void largeSetsInBatchesAndParts();
    void nearestToTheViewerWins();
    void nothingFarFromPointsAndNoRedraw();
    void pointText_data();
    void pointText();
    void clickOnAPoint();
};

void TestXYZPlotPick::pointAtDrawnPlace_data()
{
    QTest::addColumn<double>("phi");
    QTest::addColumn<double>("theta");
    QTest::addColumn<double>("psi");
    QTest::addColumn<bool>("perspective");
    QTest::addColumn<double>("zoom"); // the ranges shrunk about their middles by this
    QTest::newRow("as made") << 5.3 << 0.0 << 0.2 << true << 1.0;
    QTest::newRow("turned, flat") << 1.1 << 0.4 << 0.9 << false << 1.0;
    QTest::newRow("from below, in perspective") << 2.5 << 0.3 << -0.8 << true << 1.0;
    QTest::newRow("zoomed in") << 5.3 << 0.0 << 0.2 << true << 0.5;
    QTest::newRow("zoomed out, flat") << 0.7 << 0.0 << 0.4 << false << 3.0;
}

// Every point of both sets is found where the one-point projection put it, unless another
// point drawn in reach is nearer the viewer.
void TestXYZPlotPick::pointAtDrawnPlace()
{
    QFETCH(double, phi);
    QFETCH(double, theta);
    QFETCH(double, psi);
    QFETCH(bool, perspective);
    QFETCH(double, zoom);
    PickPlot p;
    p.plot.SetAutoRedraw(false);
    p.plot.SetPhi(phi);
    p.plot.SetTheta(theta);
    p.plot.SetPsi(psi);
    p.plot.SetPerspectiveOn(perspective);
    if (zoom != 1.0) {
        const TXYZGeometry &g = p.plot.Geometry();
        const double xc = (g.XMin + g.XMax) / 2, yc = (g.YMin + g.YMax) / 2, zc = (g.ZMin + g.ZMax) / 2;
        const double xh = (g.XMax - g.XMin) / 2 * zoom, yh = (g.YMax - g.YMin) / 2 * zoom, zh = (g.ZMax - g.ZMin) / 2 * zoom;
        p.plot.SetAutoScale(false);
        p.plot.SetXMin(xc - xh), p.plot.SetXMax(xc + xh);
        p.plot.SetYMin(yc - yh), p.plot.SetYMax(yc + yh);
        p.plot.SetZMin(zc - zh), p.plot.SetZMax(zc + zh);
    }
    p.plot.SetAutoRedraw(true);
    Show(p.plot);
    int found = 0, shadowed = 0;
    for (int set = 0; set < 2; ++set) {
        for (int i = 0; i < p.plot.PointSets[set]->Columns; ++i) {
            const QPoint at = p.DrawnAt(set, i);
            if (!p.plot.rect().contains(at))
                continue;
            const std::optional<TPickedPoint> picked = p.plot.PointAt(at);
            QVERIFY2(picked, qPrintable(QString("set %1 point %2 at %3,%4").arg(set).arg(i).arg(at.x()).arg(at.y())));
            if (*picked == TPickedPoint{set, i}) {
                ++found;
                continue;
            }
            // Another point in reach: it must be nearer the viewer than this one.
            const TXYZGeometry &g = p.plot.Geometry();
            const double mine = g.TransformPoint(p.plot.PointSets[set]->Points[i]).Y;
            const double other = g.TransformPoint(p.plot.PointSets[picked->Set]->Points[picked->Index]).Y;
            QVERIFY2(other >= mine, qPrintable(QString("set %1 point %2 lost to a farther point").arg(set).arg(i)));
            ++shadowed;
        }
    }
    // Most points in view are found themselves (the rest checked above).
    QVERIFY2(found > 20 && found >= 2 * shadowed / 3, qPrintable(QString("%1 found, %2 behind others").arg(found).arg(shadowed)));
}

// A set of 200,000 points is searched in batches, on two threads: its points are found
// where they were drawn, the last of them too.
void TestXYZPlotPick::largeSetsInBatchesAndParts()
{
    std::vector<TXYZPoint> points;
    for (std::int64_t i = 0; i < 200000; ++i)
        points.push_back({double(i * 7919 % 1000) / 1000.0, double(i * 104729 % 997) / 997.0, double(i * 1299709 % 991) / 991.0});
    TXYZPointSet set{points.data(), 0, 0, int(points.size()), 1, int(points.size()), dsMarkers};
    TXYZPlot plot;
    plot.resize(400, 300);
    plot.PointSets = {&set};
    plot.SetAutoScale(true);
    Show(plot);
    const QSize device = plot.Bitmap().size();
    const TProjector proj = plot.Geometry().Projector(device.width(), device.height());
    const double ratio = plot.devicePixelRatioF();
    for (const int i : {0, 2047, 2048, 99999, 100000, 199999}) {
        const TPixel px = proj.Pixel(points[std::size_t(i)]);
        const std::optional<TPickedPoint> picked = plot.PointAt(QPoint(int(px.X / ratio), int(px.Y / ratio)));
        QVERIFY2(picked, qPrintable(QString("point %1").arg(i)));
        // The one picked is drawn within reach of point i, and no farther from the viewer.
        const TPixel there = proj.Pixel(points[std::size_t(picked->Index)]);
        QVERIFY2(std::abs(there.X - px.X) <= 8 && std::abs(there.Y - px.Y) <= 8,
                 qPrintable(QString("point %1 at %2,%3; picked %4 at %5,%6").arg(i).arg(px.X).arg(px.Y)
                                .arg(picked->Index).arg(there.X).arg(there.Y)));
        const TXYZGeometry &g = plot.Geometry();
        QVERIFY(g.TransformPoint(points[std::size_t(picked->Index)]).Y >= g.TransformPoint(points[std::size_t(i)]).Y);
    }
}

// Two points on one line of sight: the nearer is picked, whichever set draws last.
void TestXYZPlotPick::nearestToTheViewerWins()
{
    for (const bool nearerFirst : {true, false}) {
        TXYZPlot plot;
        plot.resize(300, 240);
        plot.SetPerspectiveOn(false);
        const TXYZGeometry &g = plot.Geometry();
        // The direction towards the viewer, in data units: the turned Y axis.
        const TXYZPoint c = g.Center;
        const auto turnedY = [&g, c](double dx, double dy, double dz) {
            return g.TransformPoint({c.X + dx, c.Y + dy, c.Z + dz}).Y;
        };
        const TXYZPoint toViewer{turnedY(1, 0, 0), turnedY(0, 1, 0), turnedY(0, 0, 1)};
        TXYZPoint far{0.4, 0.5, 0.5};
        TXYZPoint nearPoint{far.X + 0.2 * toViewer.X, far.Y + 0.2 * toViewer.Y, far.Z + 0.2 * toViewer.Z};
        TXYZPoint corners[2] = {{0, 0, 0}, {1, 1, 1}};
        TXYZPointSet a{nearerFirst ? &nearPoint : &far, 0, 0, 1, 1, 1, dsMarkers};
        TXYZPointSet b{nearerFirst ? &far : &nearPoint, 0, 0, 1, 1, 1, dsMarkers};
        TXYZPointSet frame{corners, 0, 0, 2, 1, 2, dsMarkers};
        plot.SetAutoScale(false);
        plot.PointSets = {&frame, &a, &b};
        Show(plot);
        const QSize device = plot.Bitmap().size();
        const TProjector proj = g.Projector(device.width(), device.height());
        QCOMPARE(proj.Pixel(nearPoint), proj.Pixel(far));
        const TPixel px = proj.Pixel(far);
        const double ratio = plot.devicePixelRatioF();
        const std::optional<TPickedPoint> picked = plot.PointAt(QPoint(int(px.X / ratio), int(px.Y / ratio)));
        QVERIFY(picked);
        QCOMPARE(picked->Set, nearerFirst ? 1 : 2);
    }
}

void TestXYZPlotPick::nothingFarFromPointsAndNoRedraw()
{
    PickPlot p;
    QVERIFY(!p.plot.PointAt({10, 10})); // before any redraw
    Show(p.plot);
    QSignalSpy redraws(&p.plot, &TXYZPlot::PlotUpdated);
    QVERIFY(!p.plot.PointAt({1, 1}));
    QVERIFY(!p.plot.PointAt({-50, 400}));
    QVERIFY(p.plot.PointAt(p.DrawnAt(0, 3)));
    // A point a few pixels off is still found; one well away is not.
    const QPoint at = p.DrawnAt(0, 3);
    QVERIFY(p.plot.PointAt(at + QPoint(3, -3)));
    QCOMPARE(redraws.size(), 0);
}

void TestXYZPlotPick::pointText_data()
{
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("precision");
    QTest::addColumn<QString>("text");
    QTest::newRow("named, general") << 0 << int(sffGeneral) << 4 << "Samples\nx = 3.7\ny = 5.3\nz = 7.1";
    QTest::newRow("unnamed, fixed") << 1 << int(sffFixed) << 2 << "Set 2\nx = 0.80\ny = 9.30\nz = 6.00";
}

void TestXYZPlotPick::pointText()
{
    QFETCH(int, set);
    QFETCH(int, format);
    QFETCH(int, precision);
    QFETCH(QString, text);
    PickPlot p;
    p.plot.setLocale(QLocale::c());
    for (auto setter : {&TXYZPlot::SetXLabelFormat, &TXYZPlot::SetYLabelFormat, &TXYZPlot::SetZLabelFormat})
        (p.plot.*setter)(TStringFloatFormat(format));
    for (auto setter : {&TXYZPlot::SetXLabelPrecision, &TXYZPlot::SetYLabelPrecision, &TXYZPlot::SetZLabelPrecision})
        (p.plot.*setter)(precision);
    QCOMPARE(p.plot.PointText({set, 1}), text);
}

// A click on a point tells which; a drag from one does not.
void TestXYZPlotPick::clickOnAPoint()
{
    PickPlot p;
    Show(p.plot);
    QSignalSpy clicks(&p.plot, &TXYZPlot::PointClicked);
    const QPoint at = p.DrawnAt(1, 4);
    const std::optional<TPickedPoint> there = p.plot.PointAt(at);
    QVERIFY(there);
    QTest::mouseClick(&p.plot, Qt::LeftButton, {}, at);
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(clicks[0][0].toInt(), there->Set);
    QCOMPARE(clicks[0][1].toLongLong(), qint64(there->Index));
    QCOMPARE(p.plot.PickedPoint(), there);
    // A drag that starts on the point turns the plot; it is no click.
    QTest::mousePress(&p.plot, Qt::LeftButton, {}, at);
    QTest::mouseMove(&p.plot, at + QPoint(40, 30));
    QTest::mouseRelease(&p.plot, Qt::LeftButton, {}, at + QPoint(40, 30));
    QCOMPARE(clicks.size(), 1);
    QTest::mouseClick(&p.plot, Qt::LeftButton, {}, {2, 2}); // nowhere near a point
    QCOMPARE(clicks.size(), 1);
    // The sets change under the point picked: it is no longer read out, nor read past
    // the end of the new set.
    TXYZPoint one{1, 1, 1};
    TXYZPointSet small{&one, 0, 0, 1, 1, 1, dsMarkers};
    p.plot.PointSets = {&small, &small};
    p.plot.UpdatePlot();
    QCOMPARE(p.plot.PointText(*there), there->Index == 0 ? p.plot.PointText({there->Set, 0}) : QString());
    QVERIFY(!p.plot.PlotDescription().contains(QStringLiteral("Picked")) || there->Index == 0);
}

QTEST_MAIN(TestXYZPlotPick)
#include "tst_xyzplotpick.moc"

// TXYZPlot's drawing: what each stage draws (through a recording canvas), and the
// exact pixels of the image drawing, the fast paths in each processor form and thread
// form compared with element-by-element drawing.

#include "CpuForm.h"
#include "PlotRender.h"
#include "PlotSets.h"
#include "RecordingCanvas.h"
#include "TwoThreads.h"
#include "Txyzplot.h"

#include <QTest>
#include <cmath>
#include <random>
#include <vector>

namespace {

// Draws at a size passed in, not the widget's own, and returns every call with its coordinates. A
// test that computes expected pixels must build its projector for the same width and height, 200 x
// 150 unless it says otherwise.
QStringList Record(TXYZPlot& plot, int w = 200, int h = 150)
{
    RecordingCanvas canvas;
    plot.RenderTo(canvas, w, h);
    return canvas.Ops;
}

// Draws at the widget's own size and keeps only the kind of each call, so coordinates drop out
// while colours and label texts stay, as in "pen 255" or "text 1". That suits tests of the order
// of drawing, which should not depend on the projection.
QStringList Kinds(TXYZPlot& plot)
{
    RecordingCanvas canvas;
    plot.RenderTo(canvas, plot.width(), plot.height());
    return canvas.Kinds();
}

// A plot that draws only its point sets: no box, axes, labels or origin.
void Bare(TXYZPlot& plot)
{
    plot.SetAutoRedraw(false);
    plot.SetAxisStyle(asNone);
    plot.SetShowLabels(false);
    plot.SetShowOrigin(false);
}

}   // namespace

// Each test with a _data partner runs once per row of that table. Tests of order compare recorded
// calls, tests of pixels compare rendered images, and those on point sets and markers repeat the
// check with the fast paths off and on, so that both ways of drawing answer to the same
// expectation.
class TestXYZPlotDrawing : public QObject {
    Q_OBJECT

private slots:
    void stages_data();
    void stages();
    void stageFacesAndAxesPositions();
    void labelsOfNewControl();
    void boxAndPlaneFillsFarFaces();
    void zeroExtentDrawsBackgroundOnly_data();
    void zeroExtentDrawsBackgroundOnly();
    void degenerateWindowDrawsBackgroundOnly();
    void pointSetStyles_data();
    void pointSetStyles();
    void markerPixels_data();
    void markerPixels();
    void surfaceCellOrder_data();
    void surfaceCellOrder();
    void fastPathsDrawSamePixels_data();
    void fastPathsDrawSamePixels();
};

void TestXYZPlotDrawing::stages_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QStringList>("back");    // after the background
    QTest::addColumn<QStringList>("front");   // after the origin cross

    // The pen is set once for three outlined faces. The planes below differ in that each sets its
    // pen again before its polyline, so the two lists cannot be swapped.
    const QStringList faces{"pen 0", "polyline", "polyline", "polyline"};
    // Colours have red in the lowest byte: 255 is red, 32768 (0x008000) is green and 16711680
    // (0xFF0000) is blue.
    const QStringList axes{"pen 255", "move", "line", "pen 32768", "move", "line", "pen 16711680", "move", "line"};
    QStringList labels;
    // Each axis sets its font and background brush, then writes its maximum before its minimum.
    // "brush C" is a placeholder, because the plot's colour is known only once stages() has a
    // plot.
    for (int axis = 0; axis < 3; ++axis)
        labels << "font" << "brush C" << "text 1" << "text 0";
    const QStringList planes{"pen 0", "polyline", "pen 0", "polyline", "pen 0", "polyline"};

    QTest::newRow("box: far faces, axes, labels; near faces") << int(asBox) << faces + axes + labels << faces;
    // Brush 65535 is 0x00FFFF, yellow. The fill belongs to the far faces only; filled near faces
    // would cover the points drawn before them.
    QTest::newRow("box and plane: filled far faces, outlined near faces")
        << int(asBoxAndPlane)
        << QStringList{"pen 0", "brush 65535", "polygon", "polygon", "polygon"} + axes + labels << faces;
    // The front stage sets its pen even when it has no face to draw, so a lone "pen 0" is expected
    // here and in the rows below.
    QTest::newRow("xyz plane: all planes at far corner 0, none at 6")
        << int(asXYZPlane) << planes + axes + labels << QStringList{"pen 0"};
    QTest::newRow("xyz: axes and labels only") << int(asXYZ) << axes + labels << QStringList{"pen 0"};
    QTest::newRow("none: labels only") << int(asNone) << labels << QStringList{"pen 0"};
}

void TestXYZPlotDrawing::stages()
{
    QFETCH(int, style);
    QFETCH(QStringList, back);
    QFETCH(QStringList, front);
    TXYZPlot plot;
    plot.SetAutoRedraw(false);
    plot.SetAxisStyle(T3DAxisStyle(style));
    const QString brushC = QStringLiteral("brush %1").arg(plot.Color());
    // Puts the real background colour in place of the placeholder. Other brush entries carry a
    // number after "brush " and so do not match.
    back.replaceInStrings(QStringLiteral("brush C"), brushC);
    // The fixed frame of a pass: background, back stage, origin cross (one pen and two strokes),
    // front stage. The table supplies only the two stages that vary with the axis style.
    const QStringList expected = QStringList{brushC, "fill"} + back +
                                 QStringList{"pen 0", "move", "line", "move", "line"} + front;
    QCOMPARE(Kinds(plot), expected);
    QCOMPARE(plot.ViewCorner(), 6);   // left at the near corner
}

void TestXYZPlotDrawing::stageFacesAndAxesPositions()
{
    TXYZPlot plot;
    plot.SetAutoRedraw(false);
    const QStringList ops = Record(plot);
    // Expected pixels come from the plot's own geometry, so this test checks which corners are
    // joined and in what order, not the projection itself. The projector's size has to be the one
    // Record draws at.
    const TXYZGeometry& g = plot.Geometry();
    const TProjector proj = g.Projector(200, 150);
    // Projects a list of box corners and formats them as the recording canvas does, so whole calls
    // can be compared as text. A closed outline must name its first corner again at the end, as in
    // 0, 1, 5, 4, 0.
    const auto pixels = [&](std::initializer_list<int> corners) {
        std::vector<TPixel> p;
        for (int c : corners)
            p.push_back(proj.Pixel(g.Corners[c]));
        return RecordingCanvas::Points(p.data(), int(p.size()));
    };
    const QStringList polylines = ops.filter(QRegularExpression("^polyline "));
    QCOMPARE(polylines.size(), 6);
    // Far corner 0: F1, F2, F3; near corner 6: the same faces from there.
    QCOMPARE(polylines[0], "polyline " + pixels({0, 1, 5, 4, 0}));
    QCOMPARE(polylines[1], "polyline " + pixels({0, 3, 7, 4, 0}));
    QCOMPARE(polylines[2], "polyline " + pixels({0, 1, 2, 3, 0}));
    QCOMPARE(polylines[3], "polyline " + pixels({6, 7, 3, 2, 6}));
    QCOMPARE(polylines[4], "polyline " + pixels({6, 5, 1, 2, 6}));
    QCOMPARE(polylines[5], "polyline " + pixels({6, 7, 4, 5, 6}));
    // The axes run from corner 0's pixel, and the origin cross is centred on it.
    const TPixel c0 = proj.Pixel(g.Corners[0]);
    // The first "pen 255" opens the first axis, and the two calls after it are its move and line,
    // from corner 0 to corner 1.
    const int x = ops.indexOf("pen 255");
    QCOMPARE(ops.mid(x + 1, 2), (QStringList{"move " + RecordingCanvas::Xy(c0.X, c0.Y),
                                             "line " + pixels({1})}));
    const TScreenPoint s = proj.ToScreen(proj.Project({0, 0, 0}));
    // The labels belong to the back stage and the cross follows it directly, so the call after the
    // last text is the cross's pen. The pattern covers the whole entry because a string list looks
    // for exact matches.
    const int origin = ops.lastIndexOf(QRegularExpression("text .*")) + 1;   // after the far labels
    QCOMPARE(ops[origin], "pen 0");
    // Each arm's end is truncated after the 4 is added or taken away, not before. With s.X at 99.5
    // the arm runs from 95 to 103.
    QCOMPARE(ops.mid(origin + 1, 4),
             (QStringList{"move " + RecordingCanvas::Xy(int(s.X - 4), int(s.Y)),
                          "line " + RecordingCanvas::Xy(int(s.X + 4), int(s.Y)),
                          "move " + RecordingCanvas::Xy(int(s.X), int(s.Y - 4)),
                          "line " + RecordingCanvas::Xy(int(s.X), int(s.Y + 4))}));
    // Holds because the default ranges start at 0, which puts the world's origin in box corner 0.
    QCOMPARE(RecordingCanvas::Xy(int(s.X), int(s.Y)), RecordingCanvas::Xy(c0.X, c0.Y));
}

void TestXYZPlotDrawing::labelsOfNewControl()
{
    TXYZPlot plot;
    plot.SetAutoRedraw(false);
    const QStringList texts = Record(plot).filter(QRegularExpression("^text "));
    const TXYZGeometry& g = plot.Geometry();
    const TProjector proj = g.Projector(200, 150);
    const auto at = [&](double x, double y, double z, const char* text) {
        const TPixel p = proj.Pixel({x, y, z});
        return "text " + RecordingCanvas::Xy(p.X, p.Y) + ' ' + text;
    };
    // The positions are world coordinates for the default ranges of 0 to 1. X and Y labels stand a
    // tenth in from either end, while the Z maximum stands at the very top, z = 1.
    QCOMPARE(texts, (QStringList{at(0.9, 0, 0.05, "1"), at(0.1, 0, 0.05, "0"),   // X max, min
                                 at(0, 0.9, 0.05, "1"), at(0, 0.1, 0.05, "0"),   // Y
                                 at(0, 0.05, 1, "1"), at(0, 0.05, 0.1, "0")}));  // Z
}

void TestXYZPlotDrawing::boxAndPlaneFillsFarFaces()
{
    TXYZPlot plot;
    plot.SetAutoRedraw(false);
    plot.SetAxisStyle(asBoxAndPlane);
    // With labels off no text can cover the sampled pixel, and the white background below means
    // that yellow there can come only from the filled face.
    plot.SetShowLabels(false);
    plot.SetColor(0xFFFFFF);
    const QImage image = Render(plot);
    // The middle of the bottom face (z = ZMin) is seen from above: yellow.
    const TPixel mid = plot.Geometry().Projector(200, 150).Pixel({0.5, 0.5, 0});
    QCOMPARE(image.pixel(mid.X, mid.Y), qRgb(255, 255, 0));
}

void TestXYZPlotDrawing::zeroExtentDrawsBackgroundOnly_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<double>("value");
    // Each value equals the default at the other end of its range, 0 for a minimum and 1 for a
    // maximum, so changing one property is enough to close the range.
    QTest::newRow("XMax = XMin") << "XMax" << 0.0;
    QTest::newRow("YMin = YMax") << "YMin" << 1.0;
    QTest::newRow("ZMax = ZMin") << "ZMax" << 0.0;
}

void TestXYZPlotDrawing::zeroExtentDrawsBackgroundOnly()
{
    QFETCH(QString, property);
    QFETCH(double, value);
    std::vector<TXYZPoint> points = Grid(2, 2);
    TXYZPointSet set = SetOf(points, 2, 2, dsMarkers);
    TXYZPlot plot;
    plot.SetAutoRedraw(false);
    // The set gives the pass something to draw, so a missing "rect" shows that the point sets are
    // skipped too. The list holds the set's address, and the set is declared before the plot so
    // that it outlives it.
    plot.PointSets.append(&set);
    plot.setProperty(property.toLatin1().constData(), value);
    QCOMPARE(Kinds(plot), (QStringList{QStringLiteral("brush %1").arg(plot.Color()), "fill"}));
}

void TestXYZPlotDrawing::degenerateWindowDrawsBackgroundOnly()
{
    // A tiny vanishing distance puts every corner at or behind the eye, so
    // all project to (0, 0) and the window has no width.
    TXYZPlot plot;
    plot.SetAutoRedraw(false);
    plot.SetPhi(0);
    plot.SetPsi(0);
    plot.SetVanishingPoint(1e-9);
    plot.SetYMin(0.6);   // the centre stays at y 0.5: every corner is in front
    plot.SetYMax(2);
    QCOMPARE(Kinds(plot), (QStringList{QStringLiteral("brush %1").arg(plot.Color()), "fill"}));
    // Read after Kinds has drawn, so the answer belongs to the view just set up.
    QVERIFY(plot.Geometry().WindowIsDegenerate());
    plot.SetColor(0x00FF00);
    const QImage image = Render(plot);
    // The first and the last pixel of the image together show that the fill reaches both opposite
    // corners.
    QCOMPARE(image.pixel(0, 0), qRgb(0, 255, 0));
    QCOMPARE(image.pixel(199, 149), qRgb(0, 255, 0));
}

void TestXYZPlotDrawing::pointSetStyles_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("markers") << 0 << 2 << 2 << QStringList{"rect", "rect", "rect", "rect"};
    // One move to the first point and a line to each later one: four points give three lines.
    QTest::newRow("polyline") << 1 << 2 << 2 << QStringList{"move", "line", "line", "line"};
    QTest::newRow("polyline without points") << 1 << 0 << 1 << QStringList{};
    // A point's marker comes before the line that reaches it, so each segment is drawn over the
    // markers at both its ends.
    QTest::newRow("markers and polyline")
        << 2 << 2 << 2 << QStringList{"rect", "move", "rect", "line", "rect", "line", "rect", "line"};
    QTest::newRow("markers and polyline without points") << 2 << 0 << 0 << QStringList{};
    // Every point makes two moves, one for the edge down and one for the edge right, and a line
    // follows only where that neighbour exists. Four points give eight moves and four lines, one
    // for each edge of the square.
    QTest::newRow("mesh 2 x 2")
        << 3 << 2 << 2
        << QStringList{"move", "line", "move", "line",   // (0,0): down, right
                       "move", "line", "move",           // (1,0): down only
                       "move", "move", "line",           // (0,1): right only
                       "move", "move"};                  // (1,1)
    // A surface has (columns - 1) x (rows - 1) cells, so 2 x 2 points make one polygon, and a
    // single column or row makes none.
    QTest::newRow("surface 2 x 2: one cell") << 4 << 2 << 2 << QStringList{"polygon"};
    QTest::newRow("surface 1 column: nothing") << 4 << 1 << 3 << QStringList{};
    QTest::newRow("surface 1 row: nothing") << 4 << 3 << 1 << QStringList{};
    // Styles run from 0 to 4. A number outside them must draw nothing, though the set's colours
    // are still applied.
    QTest::newRow("style 7: nothing") << 7 << 2 << 2 << QStringList{};
}

void TestXYZPlotDrawing::pointSetStyles()
{
    QFETCH(int, style);
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(QStringList, expected);
    // The grid is at least 1 x 1, while the set below keeps the row's own counts. A set with zero
    // columns or rows therefore still refers to a buffer that is not empty.
    std::vector<TXYZPoint> points = Grid(std::max(columns, 1), std::max(rows, 1));
    TXYZPointSet set = SetOf(points, columns, rows, style);
    for (const bool fast : {false, true}) {
        TXYZPlot plot;
        Bare(plot);
        plot.SetFastPaths(fast);
        plot.PointSets.append(&set);
        const QStringList head{QStringLiteral("brush %1").arg(plot.Color()), "fill"};
        // Colours are set even when the style draws nothing; the front
        // stage's box pen closes the pass.
        const QStringList colours{"pen 255", "brush 16711680"};
        QCOMPARE(Kinds(plot), head + colours + expected + QStringList{"pen 0"});
    }
}

void TestXYZPlotDrawing::markerPixels_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("size 1: 2 x 2 of pen") << 1;
    QTest::newRow("size 3: 6 x 6, pen ring round brush") << 3;
    QTest::newRow("size 10: 20 x 20") << 10;
}

void TestXYZPlotDrawing::markerPixels()
{
    QFETCH(int, size);
    std::vector<TXYZPoint> points{{0.5, 0.5, 0.5}};
    TXYZPointSet set = SetOf(points, 1, 1, dsMarkers);
    for (const bool fast : {false, true}) {
        TXYZPlot plot;
        Bare(plot);
        plot.SetFastPaths(fast);
        plot.SetColor(0xFFFFFF);
        plot.SetPhi(0);
        plot.SetPsi(0);
        plot.SetPerspectiveOn(false);
        plot.SetPointSize(size);
        plot.PointSets.append(&set);
        const QImage image = Render(plot);
        // The point is the middle of the box, which lands on ((200 - 1) / 2, (150 - 1) / 2) =
        // (99.5, 74.5), truncated to (99, 74).
        const int px = 99, py = 74;   // the centre's pixel in a flat 200 x 150 view
        const QRgb pen = qRgb(255, 0, 0), brush = qRgb(0, 0, 255), white = qRgb(255, 255, 255);
        int covered = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // The square is half open, reaching size pixels before the point's pixel and size
                // - 1 after it. Size 3 covers columns 96 to 101 and rows 71 to 76. At size 1 every
                // pixel lies on the edge, so no brush colour shows.
                const bool inside = x >= px - size && x < px + size && y >= py - size && y < py + size;
                const bool edge = x == px - size || x == px + size - 1 || y == py - size || y == py + size - 1;
                const QRgb want = !inside ? white : (edge ? pen : brush);
                if (image.pixel(x, y) != want)
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2 (fast %3)").arg(x).arg(y).arg(fast)));
                covered += inside;
            }
        // Shows that the whole square lay within the image, so no part of it went unchecked: size
        // 3 gives 36 pixels.
        QCOMPARE(covered, 4 * size * size);
    }
}

void TestXYZPlotDrawing::surfaceCellOrder_data()
{
    QTest::addColumn<double>("phi");
    QTest::addColumn<int>("farBase");
    QTest::addColumn<int>("nextFarBase");
    QTest::addColumn<QStringList>("cells");   // "c,r" in drawing order
    // In these rows the far base tells where drawing starts: 1 reverses the columns, 2 the rows, 3
    // both. The next far base differs from it by 1 or by 2, and that tells which loop is inner: by
    // 1, columns run inside rows; by 2, rows run inside columns. F2 S0 differs by 2, so it starts
    // at cell 0,1 and steps through the rows first: 0,1 then 0,0. This numbering is not that of
    // the box corners, where 0, 1, 2, 3 go round the face.
    QTest::newRow("F0 S1 rows outer") << -0.3 << 0 << 1 << QStringList{"0,0", "1,0", "0,1", "1,1"};
    QTest::newRow("tie keeps lower index: F0 S1") << 0.0 << 0 << 1 << QStringList{"0,0", "1,0", "0,1", "1,1"};
    QTest::newRow("F0 S2 columns outer") << -1.2 << 0 << 2 << QStringList{"0,0", "0,1", "1,0", "1,1"};
    QTest::newRow("F1 S0 rows outer, columns reversed") << 0.3 << 1 << 0 << QStringList{"1,0", "0,0", "1,1", "0,1"};
    QTest::newRow("F1 S3 columns outer, reversed") << 1.2 << 1 << 3 << QStringList{"1,0", "1,1", "0,0", "0,1"};
    QTest::newRow("F2 S3 rows outer, rows reversed") << M_PI + 0.3 << 2 << 3 << QStringList{"0,1", "1,1", "0,0", "1,0"};
    QTest::newRow("F2 S0 columns outer, rows reversed") << M_PI + 1.2 << 2 << 0 << QStringList{"0,1", "0,0", "1,1", "1,0"};
    QTest::newRow("F3 S2 rows outer, both reversed") << M_PI - 0.3 << 3 << 2 << QStringList{"1,1", "0,1", "1,0", "0,0"};
    QTest::newRow("F3 S1 columns outer, both reversed") << M_PI - 1.2 << 3 << 1 << QStringList{"1,1", "1,0", "0,1", "0,0"};
}

void TestXYZPlotDrawing::surfaceCellOrder()
{
    QFETCH(double, phi);
    QFETCH(int, farBase);
    QFETCH(int, nextFarBase);
    QFETCH(QStringList, cells);
    // Three by three points make two by two cells, the fewest that show both which loop is outer
    // and which way each one runs.
    std::vector<TXYZPoint> points = Grid(3, 3);
    TXYZPointSet set = SetOf(points, 3, 3, dsSurface);
    for (const bool fast : {false, true}) {
        TXYZPlot plot;
        Bare(plot);
        plot.SetFastPaths(fast);
        plot.SetPhi(phi);
        plot.SetPsi(0);
        plot.PointSets.append(&set);
        const QStringList polygons = Record(plot, 400, 300).filter(QRegularExpression("^polygon "));
        QCOMPARE(plot.FarBase(), farBase);
        QCOMPARE(plot.NextFarBase(), nextFarBase);
        const TProjector proj = plot.Geometry().Projector(400, 300);
        QStringList got;
        for (const QString& polygon : polygons) {
            // A polygon that matches no cell keeps the name "?", so the comparison below fails and
            // shows where.
            QString name = "?";
            for (int r = 0; r < 2; ++r)
                for (int c = 0; c < 2; ++c) {
                    // k is the cell's first corner in a grid three points wide, and the corners go
                    // round the cell, not row by row. Cell 1,1 has k = 4 and corners 4, 5, 8, 7.
                    const int k = c + 3 * r;
                    const TPixel p[4] = {proj.Pixel(points[k]), proj.Pixel(points[k + 1]),
                                         proj.Pixel(points[k + 4]), proj.Pixel(points[k + 3])};
                    if (polygon == "polygon " + RecordingCanvas::Points(p, 4))
                        name = QStringLiteral("%1,%2").arg(c).arg(r);
                }
            got << name;
        }
        QCOMPARE(got, cells);
    }
}

void TestXYZPlotDrawing::fastPathsDrawSamePixels_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<double>("phi");
    QTest::addColumn<bool>("perspective");
    QTest::addColumn<double>("vanishingPoint");
    QTest::addColumn<QSize>("grid");   // columns x rows of a mesh or surface
    const QSize small(60, 45);
    // Enough cell corners for a surface's batch to be split into two bands of rows.
    const QSize large(200, 170);
    QTest::newRow("markers size 1") << 0 << 1 << 5.3 << true << 2.5 << small;
    QTest::newRow("markers size 3") << 0 << 3 << 2.0 << true << 2.5 << small;
    QTest::newRow("markers size 1, parallel") << 0 << 1 << 0.7 << false << 2.5 << small;
    QTest::newRow("markers, many at and behind the eye") << 0 << 1 << 5.3 << true << 0.3 << small;
    QTest::newRow("polyline") << 1 << 1 << 4.0 << true << 2.5 << small;
    QTest::newRow("markers and polyline size 2") << 2 << 2 << 1.0 << true << 2.5 << small;
    QTest::newRow("mesh") << 3 << 1 << 5.3 << true << 2.5 << small;
    QTest::newRow("mesh from another side") << 3 << 1 << 2.5 << false << 2.5 << small;
    QTest::newRow("mesh, large") << 3 << 1 << 5.3 << true << 2.5 << large;
    QTest::newRow("surface") << 4 << 1 << 5.3 << true << 2.5 << small;
    QTest::newRow("surface from another side") << 4 << 1 << 2.5 << true << 2.5 << small;
    QTest::newRow("surface close to the eye") << 4 << 1 << 2.5 << true << 0.6 << small;
    QTest::newRow("surface in two bands") << 4 << 1 << 5.3 << true << 2.5 << large;
    QTest::newRow("surface in two bands, from above") << 4 << 1 << 0.4 << false << 2.5 << large;
}

// The picture drawn element by element on one thread, and again with the fast paths
// in every processor form this machine can run, each on one thread and split in two.
void TestXYZPlotDrawing::fastPathsDrawSamePixels()
{
    QFETCH(int, style);
    QFETCH(int, pointSize);
    QFETCH(double, phi);
    QFETCH(bool, perspective);
    QFETCH(double, vanishingPoint);
    QFETCH(QSize, grid);
    std::vector<TXYZPoint> gridPoints = Grid(grid.width(), grid.height());
    // Scatter partly outside the box, so clipping at the image edge counts.
    std::vector<TXYZPoint> scatter;
    // A fixed seed keeps the points the same from run to run. The comparison itself needs only
    // that all drawings share one set of points, which is why they are generated once, before any
    // drawing.
    std::mt19937 rng(7);
    std::normal_distribution<double> d(0.5, 0.4);
    // 20001 is 8 x 2500 + 1, so one point is left over whether points are taken in twos, fours or
    // eights.
    for (int i = 0; i < 20001; ++i)   // odd: a tail after the packed forms
        scatter.emplace_back(d(rng), d(rng), d(rng));
    // Only mesh and surface give columns and rows a meaning as neighbours. The lower styles take
    // the scatter as one long row, and the table's grid size does not matter to them.
    const bool gridded = style >= dsMesh;
    std::vector<TXYZPoint>& points = gridded ? gridPoints : scatter;
    TXYZPointSet set = gridded ? SetOf(points, grid.width(), grid.height(), style)
                               : SetOf(points, int(points.size()), 1, style);

    // The processor and thread forms are settings outside the plot, so they are chosen before it
    // draws and put back afterwards. Without that, later drawings and tests would run in whatever
    // form came last. The box, axes and labels stay on here, so they are compared as well.
    const auto draw = [&](bool fast, TCpuForm form, TThreadForm threads) {
        SetCpuForm(form);
        SetThreadForm(threads);
        TXYZPlot plot;
        plot.SetAutoRedraw(false);
        plot.resize(640, 480);
        plot.SetFastPaths(fast);
        plot.SetPhi(phi);
        plot.SetPerspectiveOn(perspective);
        plot.SetVanishingPoint(vanishingPoint);
        plot.SetPointSize(pointSize);
        plot.PointSets.append(&set);
        QImage image = Render(plot);
        SetCpuForm(BestCpuForm());
        SetThreadForm(TThreadForm::Auto);
        return image;
    };
    const QImage plain = draw(false, TCpuForm::Plain, TThreadForm::OneThread);
    // Two empty images would compare equal, so the reference is first shown to have the full size.
    QCOMPARE(plain.size(), QSize(640, 480));
    // Indexed by the form's numeric value, so the names must keep the order of the enumeration.
    const char* formNames[] = {"plain", "SSE2", "AVX", "AVX-512"};
    for (const TCpuForm form : {TCpuForm::Plain, TCpuForm::Sse2, TCpuForm::Avx, TCpuForm::Avx512}) {
        // Relies on the forms being ordered from the plainest to the most demanding: a form above
        // the best one here is passed over, not counted as a failure.
        if (form > BestCpuForm())
            continue;
        for (const TThreadForm threads : {TThreadForm::OneThread, TThreadForm::TwoThreads}) {
            const QImage fast = draw(true, form, threads);
            if (fast != plain)
                QFAIL(qPrintable(QStringLiteral("fast paths in the %1 form on %2 draw other pixels")
                                     .arg(QLatin1String(formNames[int(form)]),
                                          threads == TThreadForm::OneThread ? "one thread" : "two threads")));
        }
    }
}

QTEST_MAIN(TestXYZPlotDrawing)
#include "tst_xyzplotdrawing.moc"

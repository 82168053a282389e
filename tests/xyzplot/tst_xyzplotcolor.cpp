// TXYZPlot coloured and sized by value: the colour maps, the colour of known values at
// known pixels in each style, per-point marker sizes, the same pixels element by element,
// on one thread and on two, and the colour bar with its ticks.

#include "ColorBar.h"
#include "FloatFormat.h"
#include "PlotRender.h"
#include "PlotSets.h"
#include "RecordingCanvas.h"
#include "TwoThreads.h"
#include "Txyzplot.h"
#include "ValueColors.h"

#include <QFontMetrics>
#include <QMap>
#include <QRegularExpression>
#include <QTest>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

QRgb Rgb(TColor c)
{
    return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// A plot of only its sets, seen flat from the front over 0..1 in each axis, so that a
// point's pixel is plain to work out.
void FlatBare(TXYZPlot& plot, int pointSize = 2)
{
    plot.SetAutoRedraw(false);
    plot.SetAxisStyle(asNone);
    plot.SetShowLabels(false);
    plot.SetShowOrigin(false);
    plot.SetColor(0xFFFFFF);
    plot.SetPhi(0);
    plot.SetPsi(0);
    plot.SetPerspectiveOn(false);
    plot.SetPointSize(pointSize);
    plot.resize(200, 150);
}

TPixel PixelOf(const TXYZPlot& plot, const TXYZPoint& p, int width = 200, int height = 150)
{
    return plot.Geometry().Projector(width, height).Pixel(p);
}

QRgb At(const QImage& image, TPixel p, int dx = 0, int dy = 0)
{
    return image.pixel(p.X + dx, p.Y + dy);
}

}   // namespace

class TestXYZPlotColor : public QObject {
    Q_OBJECT

private slots:
    void colorMaps_data();
    void colorMaps();
    void valueColors_data();
    void valueColors();
    void automaticRange_data();
    void automaticRange();
    void markersTakeTheirValuesColour_data();
    void markersTakeTheirValuesColour();
    void rangeFollowsValuesChangedInPlace();
    void linesAndFacetsTakeTheirColours();
    void everyCellTakesItsCornersMean();
    void markerSizesPerPoint();
    void twoThreadsDrawAsOne_data();
    void twoThreadsDrawAsOne();
    void colorBarTicks_data();
    void colorBarTicks();
    void colorBarBesideTheBox();
};

void TestXYZPlotColor::colorMaps_data()
{
    QTest::addColumn<int>("map");
    QTest::addColumn<double>("t");
    QTest::addColumn<QRgb>("expected");
    QTest::newRow("viridis low end") << int(cmViridis) << 0.0 << qRgb(0x44, 0x01, 0x54);
    QTest::newRow("viridis high end") << int(cmViridis) << 1.0 << qRgb(0xFD, 0xE7, 0x25);
    QTest::newRow("viridis second stop") << int(cmViridis) << 1.0 / 9 << qRgb(0x48, 0x28, 0x78);
    QTest::newRow("viridis halfway between two stops")
        << int(cmViridis) << 0.5 / 9 << qRgb(0x46, 0x15, 0x66);
    QTest::newRow("below 0 clamps") << int(cmViridis) << -3.0 << qRgb(0x44, 0x01, 0x54);
    QTest::newRow("above 1 clamps") << int(cmMagma) << 7.0 << qRgb(0xFC, 0xFD, 0xBF);
    QTest::newRow("cividis low end") << int(cmCividis) << 0.0 << qRgb(0x00, 0x20, 0x4D);
    QTest::newRow("magma low end") << int(cmMagma) << 0.0 << qRgb(0x00, 0x00, 0x04);
    QTest::newRow("inferno high end") << int(cmInferno) << 1.0 << qRgb(0xFC, 0xFF, 0xA4);
    QTest::newRow("plasma middle stop") << int(cmPlasma) << 5.0 / 9 << qRgb(0xD8, 0x57, 0x6B);
    QTest::newRow("ramp from blue to red, middle") << int(cmRamp) << 0.5 << qRgb(128, 0, 128);
}

void TestXYZPlotColor::colorMaps()
{
    QFETCH(int, map);
    QFETCH(double, t);
    QFETCH(QRgb, expected);
    QCOMPARE(Rgb(ColorMapAt(TColorMap(map), t, 0xFF0000, 0x0000FF)), expected);
    QCOMPARE(ColorMapByName(ColorMapName(TColorMap(map))), std::optional(TColorMap(map)));
    QCOMPARE(ColorMapByName("jet"), std::nullopt);
}

void TestXYZPlotColor::valueColors_data()
{
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("t");   // where on the map; NaN: the colour for no value
    const double nan = std::nan("");
    QTest::newRow("low end") << 10.0 << 20.0 << 10.0 << 0.0;
    QTest::newRow("high end") << 10.0 << 20.0 << 20.0 << 1.0;
    QTest::newRow("a step inside") << 0.0 << 255.0 << 51.0 << 0.2;
    // Between two samples: the nearest, the upper from halfway.
    QTest::newRow("just below halfway up") << 0.0 << 255.0 << 51.49 << 0.2;
    QTest::newRow("halfway up") << 0.0 << 255.0 << 51.5 << 52.0 / 255;
    QTest::newRow("halfway to the last") << 0.0 << 255.0 << 254.5 << 1.0;
    QTest::newRow("infinite over a range without extent") << 5.0 << 5.0 << HUGE_VAL << 0.5;
    QTest::newRow("below the range") << 10.0 << 20.0 << -1e300 << 0.0;
    QTest::newRow("above the range") << 10.0 << 20.0 << 1e300 << 1.0;
    QTest::newRow("infinite above") << 10.0 << 20.0 << HUGE_VAL << 1.0;
    QTest::newRow("no value") << 10.0 << 20.0 << nan << nan;
    QTest::newRow("range without extent: the middle") << 5.0 << 5.0 << 5.0 << 0.5;
    QTest::newRow("reversed range") << 255.0 << 0.0 << 204.0 << 0.2;
}

void TestXYZPlotColor::valueColors()
{
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(double, value);
    QFETCH(double, t);
    const TColor noValue = 0x123456;
    const TValueColors colors(cmViridis, 0, 0, min, max, noValue);
    QCOMPARE(Rgb(colors(value)), Rgb(std::isnan(t) ? noValue : ColorMapAt(cmViridis, t)));
}

// Markers in a flat view: each marker's middle pixel in the colour of its value.
void TestXYZPlotColor::automaticRange_data()
{
    QTest::addColumn<double>("rest");              // the value of the other points
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<QList<int>>("at");          // where each value stands among the points
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("byZ");
    QTest::addColumn<QList<double>>("range");   // empty: none
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    QTest::newRow("least and greatest") << 0.5 << QList<double>{-3, 7} << QList<int>{2, 5} << 9 << false
                                        << QList<double>{-3, 7};
    QTest::newRow("by z") << 0.5 << QList<double>{-3, 7} << QList<int>{2, 5} << 9 << true << QList<double>{-3, 7};
    QTest::newRow("in the tail of every fourth") << 0.5 << QList<double>{-3, 7} << QList<int>{8, 7} << 9 << false
                                                 << QList<double>{-3, 7};
    QTest::newRow("NaN and infinities left out") << 0.5 << QList<double>{nan, -inf, inf, 2} << QList<int>{0, 1, 2, 3} << 5
                                                 << false << QList<double>{0.5, 2};
    QTest::newRow("nothing finite: none") << 0.5 << QList<double>{nan, inf, -inf} << QList<int>{0, 1, 2} << 3 << false
                                          << QList<double>{};
    // 0 and -0 are equal: the first met is kept, wherever it stands (here the first in a
    // later one of every fourth than the second).
    QTest::newRow("-0 met first") << 0.5 << QList<double>{-0.0, 0.0, 1} << QList<int>{3, 4, 1} << 9 << false
                                  << QList<double>{-0.0, 1};
    QTest::newRow("0 met first") << 0.5 << QList<double>{0.0, -0.0, 1} << QList<int>{3, 4, 1} << 9 << false
                                 << QList<double>{0.0, 1};
    QTest::newRow("-0 the greatest") << -1.0 << QList<double>{-0.0, 0.0, -2} << QList<int>{3, 4, 0} << 9 << false
                                     << QList<double>{-2, -0.0};
    // Over two parts on two threads.
    QTest::newRow("200,000, both ends late") << 0.5 << QList<double>{-5, 9} << QList<int>{199'998, 150'001} << 200'000
                                             << false << QList<double>{-5, 9};
    QTest::newRow("200,000, -0 in the second half only") << 0.5 << QList<double>{-0.0, 2} << QList<int>{150'000, 3}
                                                         << 200'000 << false << QList<double>{-0.0, 2};
}

// ValueRange with the range automatic: the least and greatest finite value, and of 0
// and -0 the one met first, however the values are looked through.
void TestXYZPlotColor::automaticRange()
{
    QFETCH(double, rest);
    QFETCH(QList<double>, values);
    QFETCH(QList<int>, at);
    QFETCH(int, count);
    QFETCH(bool, byZ);
    QFETCH(QList<double>, range);
    std::vector<double> v(static_cast<size_t>(count), rest);
    for (int k = 0; k < values.size(); ++k)
        v[size_t(at[k])] = values[k];
    std::vector<TXYZPoint> points(static_cast<size_t>(count));
    for (size_t i = 0; i < points.size(); ++i)
        points[i] = {0, 0, v[i]};
    TXYZPointSet set = SetOf(points, count, 1, dsMarkers);
    set.ColorBy = byZ ? cbZ : cbValue;
    set.Values = v.data();
    for (const TThreadForm form : {TThreadForm::OneThread, TThreadForm::TwoThreads}) {
        SetThreadForm(form);
        const auto found = ValueRange(set);
        SetThreadForm(TThreadForm::Auto);
        QCOMPARE(found.has_value(), !range.isEmpty());
        if (!found)
            continue;
        for (int end = 0; end < 2; ++end) {
            QCOMPARE((*found)[size_t(end)], range[end]);
            QCOMPARE(std::signbit((*found)[size_t(end)]), std::signbit(range[end]));
        }
    }
}

void TestXYZPlotColor::markersTakeTheirValuesColour_data()
{
    QTest::addColumn<int>("colorBy");
    QTest::addColumn<double>("min");   // NaN: automatic
    QTest::addColumn<double>("max");
    // Where each point's colour lies on the map: the map's nearest of its 256 samples.
    QTest::addColumn<QList<double>>("t");
    const double nan = std::nan("");
    // Values 0, 51 and 255 (z 0, 0.2, 1 with the range 0..1 in z).
    QTest::newRow("by value, automatic range") << int(cbValue) << nan << nan << QList<double>{0, 0.2, 1};
    QTest::newRow("by value, range set") << int(cbValue) << 0.0 << 510.0 << QList<double>{0, 0.1, 0.5};
    QTest::newRow("by value, minimum set, maximum automatic") << int(cbValue) << -255.0 << nan
                                                              << QList<double>{0.5, 0.6, 1};
    QTest::newRow("by z") << int(cbZ) << nan << nan << QList<double>{0, 0.2, 1};
    QTest::newRow("by z beyond the range set") << int(cbZ) << 0.25 << 0.5 << QList<double>{0, 0, 1};
}

void TestXYZPlotColor::markersTakeTheirValuesColour()
{
    QFETCH(int, colorBy);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(QList<double>, t);
    std::vector<TXYZPoint> points{{0.2, 0.5, 0.0}, {0.5, 0.5, 0.2}, {0.8, 0.5, 1.0}};
    std::vector<double> values{0, 51, 255};
    TXYZPointSet set = SetOf(points, 3, 1, dsMarkers);
    set.ColorBy = TColorBy(colorBy);
    set.Values = values.data();
    set.ValueMin = min;
    set.ValueMax = max;
    set.ColorMap = cmMagma;
    TXYZPlot plot;
    FlatBare(plot);
    plot.PointSets.append(&set);
    // The markers well inside the picture.
    plot.SetXMin(0), plot.SetXMax(1), plot.SetYMin(0), plot.SetYMax(1), plot.SetZMin(-1), plot.SetZMax(2);
    // Drawn one by one, and as a large batch is drawn: split in two, however small.
    for (const TThreadForm form : {TThreadForm::Auto, TThreadForm::TwoThreads}) {
        SetThreadForm(form);
        const QImage image = Render(plot);
        SetThreadForm(TThreadForm::Auto);
        for (int i = 0; i < 3; ++i) {
            const TPixel p = PixelOf(plot, points[size_t(i)]);
            // The whole 4 x 4 marker in one colour: no outline in the pen.
            for (const auto& [dx, dy] : {std::pair{0, 0}, {-2, -2}, {1, 1}, {-2, 1}})
                QCOMPARE(At(image, p, dx, dy), Rgb(ColorMapAt(cmMagma, std::round(t[i] * 255) / 255)));
        }
    }
}

// The caller owns the values: changed in place between redraws, the automatic range
// and the colours and the description follow them.
void TestXYZPlotColor::rangeFollowsValuesChangedInPlace()
{
    std::vector<TXYZPoint> points{{0.2, 0.5, 0.0}, {0.5, 0.5, 0.2}, {0.8, 0.5, 1.0}};
    std::vector<double> values{0, 51, 255};
    TXYZPointSet set = SetOf(points, 3, 1, dsMarkers);
    set.ColorBy = cbValue;
    set.Values = values.data();
    set.ColorMap = cmViridis;
    TXYZPlot plot;
    FlatBare(plot);
    plot.PointSets.append(&set);
    plot.SetXMin(0), plot.SetXMax(1), plot.SetYMin(0), plot.SetYMax(1), plot.SetZMin(-1), plot.SetZMax(2);
    const QImage before = Render(plot);
    const TPixel middle = PixelOf(plot, points[1]);
    QCOMPARE(At(before, middle), Rgb(ColorMapAt(cmViridis, 51.0 / 255)));
    QVERIFY(plot.accessibleDescription().contains(QStringLiteral(" to 255")));
    values[2] = 510;
    QCOMPARE(At(Render(plot), middle), Rgb(ColorMapAt(cmViridis, 26.0 / 255)));   // 51 of 510: step 25.5, half up
    QVERIFY2(plot.accessibleDescription().contains(QStringLiteral(" to 510")), qPrintable(plot.accessibleDescription()));
}

// A line takes the colour of the point it runs to; a surface cell that of its corners'
// mean value; a mesh line that of the point it runs to.
void TestXYZPlotColor::linesAndFacetsTakeTheirColours()
{
    std::vector<TXYZPoint> points{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    std::vector<double> values{0, 51, 204, 255};
    const auto colour = [](double t) { return QString::number(ColorMapAt(cmViridis, t)); };
    TXYZPlot plot;
    FlatBare(plot);
    for (const auto style : {dsPolyline, dsSurface, dsMesh}) {
        TXYZPointSet set = SetOf(points, 2, 2, style);
        set.ColorBy = cbValue;
        set.Values = values.data();
        set.ValueMin = 0;
        set.ValueMax = 255;
        plot.PointSets = {&set};
        RecordingCanvas canvas;
        plot.RenderTo(canvas, 200, 150);
        QStringList ops;
        for (const QString& op : canvas.Ops)
            if (op.startsWith("pen ") || op.startsWith("brush ") || op.startsWith("line") || op.startsWith("polygon"))
                ops << op.section(' ', 0, op.startsWith("pen") || op.startsWith("brush") ? 1 : 0);
        // From the set's own pen to the front stage's (the box colour, 0).
        ops = ops.mid(ops.indexOf("pen " + QString::number(set.PenColor)));
        if (style == dsPolyline) {
            QCOMPARE(ops, (QStringList{"pen 255", "brush 16711680", "pen " + colour(0), "pen " + colour(0.2), "line",
                                       "pen " + colour(0.8), "line", "pen " + colour(1), "line", "pen 0"}));
        } else if (style == dsSurface) {
            // (0 + 51 + 204 + 255) / 4 = 127.5: the table's step 128 of 255.
            QCOMPARE(ops, (QStringList{"pen 255", "brush 16711680", "brush " + colour(128.0 / 255), "polygon", "pen 0"}));
        } else {
            // From point 0 down to 2 and right to 1; from 1 down to 3; from 2 right to 3.
            QCOMPARE(ops, (QStringList{"pen 255", "brush 16711680", "pen " + colour(0.8), "line", "pen " + colour(0.2),
                                       "line", "pen " + colour(1), "line", "pen " + colour(1), "line", "pen 0"}));
        }
    }
}

// A turned surface of many cells with a value of its own at each corner: every cell
// is drawn once, filled with the colour of its own corners' mean (not a neighbour's),
// however the cells are ordered and batched.
void TestXYZPlotColor::everyCellTakesItsCornersMean()
{
    const int columns = 12, rows = 9;
    std::vector<TXYZPoint> points;
    std::vector<double> values;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            points.emplace_back(double(c) / (columns - 1), double(r) / (rows - 1), 0.2 * std::sin(c + 2.0 * r));
            values.push_back(double((37 * (c + columns * r)) % 256));
        }
    TXYZPointSet set = SetOf(points, columns, rows, dsSurface);
    set.ColorBy = cbValue;
    set.Values = values.data();
    const TValueColors colors = *ValueColorsOf(set);
    for (const bool fast : {true, false}) {
        TXYZPlot plot;
        plot.SetAutoRedraw(false);
        plot.SetFastPaths(fast);
        plot.PointSets = {&set};
        RecordingCanvas canvas;
        plot.RenderTo(canvas, 400, 300);
        const TProjector proj = plot.Geometry().Projector(400, 300);
        QMap<QString, TColor> fillOf;   // each cell's polygon and its colour
        for (int r = 0; r + 1 < rows; ++r)
            for (int c = 0; c + 1 < columns; ++c) {
                const int k = c + columns * r;
                const int corners[4] = {k, k + 1, k + 1 + columns, k + columns};
                TPixel p[4];
                for (int i = 0; i < 4; ++i)
                    p[i] = proj.Pixel(points[size_t(corners[i])]);
                fillOf.insert("polygon " + RecordingCanvas::Points(p, 4),
                              colors((values[size_t(k)] + values[size_t(k + 1)] + values[size_t(k + 1 + columns)] +
                                      values[size_t(k + columns)]) / 4));
            }
        QCOMPARE(fillOf.size(), (columns - 1) * (rows - 1));   // no two cells alike
        TColor brush = 0;
        int drawn = 0;
        for (const QString& op : canvas.Ops) {
            if (op.startsWith("brush "))
                brush = op.section(' ', 1, 1).toUInt();
            else if (const auto cell = fillOf.constFind(op); cell != fillOf.cend()) {
                QVERIFY2(brush == *cell, qPrintable(op));
                ++drawn;
            }
        }
        QCOMPARE(drawn, (columns - 1) * (rows - 1));
    }
}

void TestXYZPlotColor::markerSizesPerPoint()
{
    std::vector<TXYZPoint> points{{0.2, 0.5, 0.5}, {0.5, 0.5, 0.5}, {0.8, 0.5, 0.5}};
    std::vector<double> sizes{0, 1, 3.4};
    TXYZPointSet set = SetOf(points, 3, 1, dsMarkers);
    set.Sizes = sizes.data();
    TXYZPlot plot;
    FlatBare(plot, 9);   // PointSize is not used for sized markers
    plot.PointSets.append(&set);
    plot.SetXMin(0), plot.SetXMax(1), plot.SetYMin(0), plot.SetYMax(1), plot.SetZMin(0), plot.SetZMax(1);
    for (const bool byValue : {false, true}) {
        std::vector<double> values{1, 1, 1};
        set.ColorBy = byValue ? cbValue : cbNone;
        set.Values = values.data();
        const QImage image = Render(plot);
        const QRgb white = qRgb(255, 255, 255);
        const QRgb fill = byValue ? Rgb(ColorMapAt(cmViridis, 0.5)) : qRgb(0, 0, 255);
        const QRgb ring = byValue ? fill : qRgb(255, 0, 0);
        const TPixel none = PixelOf(plot, points[0]), small = PixelOf(plot, points[1]), big = PixelOf(plot, points[2]);
        QCOMPARE(At(image, none), white);
        // Half-size 1: a 2 x 2 square, all outline (the view's x runs right to left).
        QCOMPARE(At(image, small, -1, -1), ring);
        QCOMPARE(At(image, small), ring);
        QCOMPARE(At(image, small, 1, 0), white);
        // Half-size 3.4: side 7 (6.8 rounded), lead 3; brush inside its outline.
        QCOMPARE(At(image, big, -3, -3), ring);
        QCOMPARE(At(image, big, 3, 3), ring);
        QCOMPARE(At(image, big), fill);
        QCOMPARE(At(image, big, 4, 0), white);
        QCOMPARE(At(image, big, -4, 0), white);
    }
}

// Overlapping markers and cells of many colours: two threads give the one thread's picture.
void TestXYZPlotColor::twoThreadsDrawAsOne_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<bool>("sized");   // each marker its own size
    QTest::newRow("200,000 markers, 2 pixels") << int(dsMarkers) << 1 << false;
    QTest::newRow("200,000 markers, 4 pixels") << int(dsMarkers) << 2 << false;
    QTest::newRow("200,000 markers, 6 pixels") << int(dsMarkers) << 3 << false;
    QTest::newRow("200,000 markers of 1 to 4 pixels") << int(dsMarkers) << 1 << true;
    QTest::newRow("surface of 300 x 300") << int(dsSurface) << 1 << false;
}

void TestXYZPlotColor::twoThreadsDrawAsOne()
{
    QFETCH(int, style);
    QFETCH(int, pointSize);
    QFETCH(bool, sized);
    std::vector<TXYZPoint> points;
    std::vector<double> values, sizes;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0, 1);
    int columns = 200'000, rows = 1;
    if (style == dsSurface) {
        columns = rows = 300;
        points = Grid(columns, rows);
        for (size_t i = 0; i < points.size(); ++i)
            values.push_back(unit(random));
    } else {
        // Some beyond the ranges and the picture's edges, some without a value.
        std::normal_distribution<double> around(0.5, 0.4);
        for (int i = 0; i < columns; ++i) {
            points.emplace_back(around(random), around(random), around(random));
            values.push_back(i % 97 == 0 ? std::nan("") : unit(random));
            sizes.push_back(0.5 + 1.5 * unit(random));
        }
    }
    TXYZPointSet set = SetOf(points, columns, rows, style);
    set.ColorBy = cbValue;
    set.Values = values.data();
    if (sized)
        set.Sizes = sizes.data();
    TXYZPlot plot;
    plot.SetAutoRedraw(false);
    plot.SetPointSize(pointSize);
    plot.resize(400, 300);
    plot.SetAutoScale(false);
    plot.SetXMin(0), plot.SetXMax(1), plot.SetYMin(0), plot.SetYMax(1), plot.SetZMin(0), plot.SetZMax(1);
    plot.PointSets.append(&set);
    SetThreadForm(TThreadForm::OneThread);
    plot.SetFastPaths(false);
    const QImage inOrder = Render(plot);   // element by element
    plot.SetFastPaths(true);
    const QImage one = Render(plot);
    SetThreadForm(TThreadForm::TwoThreads);
    const QImage two = Render(plot);
    SetThreadForm(TThreadForm::Auto);
    QVERIFY(one == inOrder);
    QVERIFY(two == inOrder);
}

void TestXYZPlotColor::colorBarTicks_data()
{
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<int>("height");
    QTest::addColumn<QList<double>>("ends");   // the first and last tick
    QTest::newRow("0 to 10") << 0.0 << 10.0 << 200 << QList<double>{0, 10};
    QTest::newRow("reversed") << 10.0 << 0.0 << 200 << QList<double>{0, 10};
    QTest::newRow("elevations") << 1234.5 << 1870.0 << 300 << QList<double>{1300, 1800};
    QTest::newRow("no extent: one label") << 3.0 << 3.0 << 200 << QList<double>{3, 3};
}

// The bar's ticks: nice values in the range, at least two, their labels clear of each
// other, each at its place on the bar (the low end at the bottom unless the range is
// reversed), labelled by the caller's rules.
void TestXYZPlotColor::colorBarTicks()
{
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(int, height);
    QFETCH(QList<double>, ends);
    const TValueColors colors(cmViridis, 0, 0, min, max, 0);
    TColorBarLook look;
    look.Font.setPixelSize(12);
    look.Label = [](double v, const TTicks&) { return QStringLiteral("<%1>").arg(v); };
    const TColorBarLayout bar = LayOutColorBar(colors, look, 500, 20, height);
    QVERIFY(!bar.Values.empty());
    QCOMPARE(bar.Values.front(), ends[0]);
    QCOMPARE(bar.Values.back(), ends[1]);
    QVERIFY(bar.Bar.left() > 500 && bar.Bar.top() >= 20 && bar.Bar.bottom() < 20 + height);
    QVERIFY(bar.Width > bar.LabelX - 500);
    const int textHeight = QFontMetrics(look.Font).height();
    for (size_t i = 1; i < bar.Values.size(); ++i)
        QVERIFY(std::abs(bar.TickY[i] - bar.TickY[i - 1]) >= textHeight);
    for (size_t i = 0; i < bar.Values.size(); ++i) {
        QCOMPARE(bar.Texts[i], QStringLiteral("<%1>").arg(bar.Values[i]));
        const double t = min != max ? (bar.Values[i] - min) / (max - min) : 0.5;
        QVERIFY(std::abs(bar.TickY[i] - (bar.Bar.bottom() - t * (bar.Bar.height() - 1))) <= 0.5);
    }
}

// With the bar on, the box is fitted into the rest of the width, the bar runs from the
// low end's colour at the bottom to the high end's at the top, and its labels follow the
// z axis's label rules. Without a set coloured by value it changes nothing.
void TestXYZPlotColor::colorBarBesideTheBox()
{
    std::vector<TXYZPoint> points = Grid(20, 20);
    TXYZPointSet set = SetOf(points, 20, 20, dsSurface);
    TXYZPlot plot;
    plot.SetAutoRedraw(false);
    plot.SetColor(0xFFFFFF);
    plot.SetShowLabels(false);
    plot.resize(300, 200);
    plot.PointSets.append(&set);
    plot.SetZLabelFormat(sffFixed);
    plot.SetZLabelPrecision(3);

    const QImage plain = Render(plot);
    plot.SetShowColorBar(true);
    QVERIFY(Render(plot) == plain);   // nothing coloured by value: no bar

    set.ColorBy = cbZ;
    set.ValueMin = 0;
    set.ValueMax = 1;
    set.ColorMap = cmInferno;
    const QImage barless = [&] {
        plot.SetShowColorBar(false);
        return Render(plot);
    }();
    plot.SetShowColorBar(true);
    const QImage image = Render(plot);

    TColorBarLook look;
    look.Font = plot.font();
    look.Label = [&](double v, const TTicks&) { return FloatToStrF(v, sffFixed, 3, 3, plot.locale()); };
    const TColorBarLayout probe = LayOutColorBar(TValueColors(cmInferno, 0, 0, 0, 1, 0), look, 0, 0, 200);
    const int stripLeft = 300 - probe.Width;
    const int barX = stripLeft + probe.Bar.center().x();
    QCOMPARE(image.pixel(barX, probe.Bar.bottom()), Rgb(ColorMapAt(cmInferno, 0)));
    QCOMPARE(image.pixel(barX, probe.Bar.top()), Rgb(ColorMapAt(cmInferno, 1)));
    QCOMPARE(image.pixel(barX, probe.Bar.bottom() + 1), qRgb(0, 0, 0));   // its outline
    // The plot's ink stays left of the strip: the strip's margin before the bar is
    // blank, where the plot without the bar has ink.
    const auto inkIn = [](const QImage& picture, int left, int right) {
        int ink = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = left; x < right; ++x)
                ink += picture.pixel(x, y) != qRgb(255, 255, 255);
        return ink;
    };
    const int marginRight = stripLeft + probe.Bar.left() - 1;   // the bar's outline
    QCOMPARE(inkIn(image, stripLeft, marginRight), 0);
    QVERIFY(inkIn(barless, stripLeft, marginRight) > 0);

    // Its labels in the z axis's rules: fixed, 3 decimals.
    RecordingCanvas canvas;
    plot.RenderTo(canvas, 300, 200);
    QVERIFY2(canvas.Ops.filter(QRegularExpression("^text \\S+ 0\\.000$")).size() == 1, qPrintable(canvas.Ops.join('\n')));
    QVERIFY(canvas.Ops.filter(QRegularExpression("^text \\S+ 1\\.000$")).size() == 1);
}

QTEST_MAIN(TestXYZPlotColor)
#include "tst_xyzplotcolor.moc"

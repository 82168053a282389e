// TXYZPlot on high-density screens: a redraw at a device-pixel ratio draws
// the picture of ratio 1 at ratio times the pixels. Markers, the origin
// cross and line widths grow with the ratio, labels keep their logical
// place, and the widget's own image is exactly that drawing.

#include "ImageCanvas.h"
#include "PlotSets.h"
#include "TwoThreads.h"
#include "Txyzplot.h"

#include <QTest>
#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr QRgb White = 0xFFFFFFFFu;
constexpr QRgb Red = 0xFFFF0000u;    // TColor 0x0000FF: pen
constexpr QRgb Blue = 0xFF0000FFu;   // TColor 0xFF0000: brush
constexpr QRgb Black = 0xFF000000u;

// A 200 x 150 plot looking straight at the box (x to the left, z up, no
// perspective) that draws only its point sets, on white.
void FlatBare(TXYZPlot& plot)
{
    plot.SetAutoRedraw(false);
    plot.resize(200, 150);
    plot.SetColor(0xFFFFFF);
    plot.SetPhi(0);
    plot.SetTheta(0);
    plot.SetPsi(0);
    plot.SetPerspectiveOn(false);
    plot.SetAxisStyle(asNone);
    plot.SetShowLabels(false);
    plot.SetShowOrigin(false);
}

// A redraw as UpdatePlot makes it: an image of the widget's size times the
// ratio, drawn at that ratio.
QImage RenderAt(TXYZPlot& plot, double ratio)
{
    QImage image(int(std::lround(plot.width() * ratio)), int(std::lround(plot.height() * ratio)),
                 QImage::Format_RGB32);
    image.fill(Qt::gray);
    TImageCanvas canvas(image);
    plot.RenderTo(canvas, image.width(), image.height(), ratio);
    return image;
}

// The bounding box of the pixels of one colour, and how many there are.
struct ColourArea {
    QRect Box;
    int Count = 0;
};

ColourArea AreaOf(const QImage& image, QRgb color)
{
    ColourArea area;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == color) {
                area.Box |= QRect(x, y, 1, 1);
                ++area.Count;
            }
    return area;
}

// The image canvas, noting the label texts' positions and font sizes on the way.
class LabelProbe : public TPlotCanvas {
public:
    explicit LabelProbe(QImage& image) : Image(image) {}

    struct Label {
        QString Text;
        QPoint At;
        int FontPixels;
    };
    std::vector<Label> Labels;

    void SetPenColor(TColor c) override { Image.SetPenColor(c); }
    void SetBrushColor(TColor c) override { Image.SetBrushColor(c); }
    void SetPenWidth(int w) override { Image.SetPenWidth(w); }
    void SetFont(const QFont& font, TColor c) override
    {
        FontPixels = font.pixelSize();
        Image.SetFont(font, c);
    }
    void FillRect(int l, int t, int r, int b) override { Image.FillRect(l, t, r, b); }
    void MoveTo(int x, int y) override { Image.MoveTo(x, y); }
    void LineTo(int x, int y) override { Image.LineTo(x, y); }
    void Polyline(const TPixel* p, int n) override { Image.Polyline(p, n); }
    void Polygon(const TPixel* p, int n) override { Image.Polygon(p, n); }
    void Rectangle(int l, int t, int r, int b) override { Image.Rectangle(l, t, r, b); }
    void TextOut(int x, int y, const QString& text) override
    {
        Labels.push_back({text, {x, y}, FontPixels});
        Image.TextOut(x, y, text);
    }

private:
    TImageCanvas Image;
    int FontPixels = 0;
};

std::vector<LabelProbe::Label> LabelsAt(TXYZPlot& plot, double ratio)
{
    QImage image(int(std::lround(plot.width() * ratio)), int(std::lround(plot.height() * ratio)),
                 QImage::Format_RGB32);
    LabelProbe probe(image);
    plot.RenderTo(probe, image.width(), image.height(), ratio);
    return probe.Labels;
}

}   // namespace

class TestXYZPlotHiDpi : public QObject {
    Q_OBJECT

private slots:
    void markerScales_data();
    void markerScales();
    void originCrossScales_data();
    void originCrossScales();
    void lineWidthScales_data();
    void lineWidthScales();
    void labelsKeepLogicalPlace_data();
    void labelsKeepLogicalPlace();
    void widgetImageIsTheDrawingAtItsRatio();
    void fastPathsDrawSamePixels_data();
    void fastPathsDrawSamePixels();
    void farPointsDrawNothing_data();
    void farPointsDrawNothing();
};

void TestXYZPlotHiDpi::markerScales_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<QRect>("marker");   // device pixels
    QTest::addColumn<int>("inside");     // brush pixels within the pen's ring
    // The point lands on ((W - 1) / 2, (H - 1) / 2) truncated: (99, 74) at
    // 200 x 150, (149, 112) at 300 x 225, (199, 149) at 400 x 300. The side
    // is 2 x PointSize x ratio rounded half up, half of it (rounded down) lies
    // before the point's pixel, and the ring is the ratio rounded half up
    // wide (1, 2, 2).
    QTest::newRow("ratio 1, PointSize 1") << 1.0 << 1 << QRect(98, 73, 2, 2) << 0;
    QTest::newRow("ratio 1, PointSize 3") << 1.0 << 3 << QRect(96, 71, 6, 6) << 4 * 4;
    QTest::newRow("ratio 1, PointSize 10") << 1.0 << 10 << QRect(89, 64, 20, 20) << 18 * 18;
    QTest::newRow("ratio 1.5, PointSize 1") << 1.5 << 1 << QRect(148, 111, 3, 3) << 0;
    QTest::newRow("ratio 1.5, PointSize 3") << 1.5 << 3 << QRect(145, 108, 9, 9) << 5 * 5;
    QTest::newRow("ratio 1.5, PointSize 10") << 1.5 << 10 << QRect(134, 97, 30, 30) << 26 * 26;
    QTest::newRow("ratio 2, PointSize 1") << 2.0 << 1 << QRect(197, 147, 4, 4) << 0;
    QTest::newRow("ratio 2, PointSize 3") << 2.0 << 3 << QRect(193, 143, 12, 12) << 8 * 8;
    QTest::newRow("ratio 2, PointSize 10") << 2.0 << 10 << QRect(179, 129, 40, 40) << 36 * 36;
}

// The marker covers 2 x PointSize logical pixels on a side, that is ratio
// times as many device pixels, around the point's pixel.
void TestXYZPlotHiDpi::markerScales()
{
    QFETCH(double, ratio);
    QFETCH(int, pointSize);
    QFETCH(QRect, marker);
    QFETCH(int, inside);
    std::vector<TXYZPoint> points{{0.5, 0.5, 0.5}};
    TXYZPointSet set = SetOf(points, 1, 1, dsMarkers);
    TXYZPlot plot;
    FlatBare(plot);
    plot.SetPointSize(pointSize);
    plot.PointSets.append(&set);
    const QImage image = RenderAt(plot, ratio);

    const ColourArea pen = AreaOf(image, Red), brush = AreaOf(image, Blue);
    QCOMPARE(pen.Box, marker);
    QCOMPARE(brush.Count, inside);
    QCOMPARE(pen.Count + brush.Count, marker.width() * marker.height());
    QCOMPARE(AreaOf(image, White).Count, image.width() * image.height() - marker.width() * marker.height());
}

void TestXYZPlotHiDpi::originCrossScales_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QRect>("cross");   // device pixels
    QTest::addColumn<int>("count");
    // The origin lands on ((W - 1) / 2, (H - 1) / 2) as doubles: (99.5, 74.5),
    // (149.5, 112), (199.5, 149.5). Each arm reaches 4 x ratio either way,
    // truncated after the addition, the far end undrawn; the pen is 1, 2, 2
    // wide, the two arms sharing width x width pixels.
    QTest::newRow("ratio 1") << 1.0 << QRect(95, 70, 8, 8) << 8 + 8 - 1;
    QTest::newRow("ratio 1.5") << 1.5 << QRect(143, 106, 12, 12) << 2 * 12 * 2 - 4;
    QTest::newRow("ratio 2") << 2.0 << QRect(191, 141, 16, 16) << 2 * 16 * 2 - 4;
}

void TestXYZPlotHiDpi::originCrossScales()
{
    QFETCH(double, ratio);
    QFETCH(QRect, cross);
    QFETCH(int, count);
    TXYZPlot plot;
    FlatBare(plot);
    plot.SetShowOrigin(true);
    plot.SetXMin(-1);
    plot.SetYMin(-1);
    plot.SetZMin(-1);
    plot.SetFitToScreen(true);   // centre on the ranges: the origin in the middle
    const QImage image = RenderAt(plot, ratio);

    const ColourArea black = AreaOf(image, Black);
    QCOMPARE(black.Box, cross);
    QCOMPARE(black.Count, count);
}

void TestXYZPlotHiDpi::lineWidthScales_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<QRect>("line");   // device pixels, all in the pen colour
    // Across: from x = 0.8 to 0.2 (x runs to the left), pixels (W - 1) x 0.2
    // and (W - 1) x 0.8 truncated, the second undrawn, on row (H - 1) / 2.
    // Up: from z = 0.2 to 0.8, rows (H - 1) x 0.8 and (H - 1) x 0.2, in
    // column (W - 1) / 2. The pen is 1, 2, 2 wide, from half a width (rounded
    // down) before the pixel.
    QTest::newRow("ratio 1, across the screen") << 1.0 << true << QRect(39, 74, 120, 1);
    QTest::newRow("ratio 1, up the screen") << 1.0 << false << QRect(99, 30, 1, 90);
    QTest::newRow("ratio 1.5, across the screen") << 1.5 << true << QRect(59, 111, 180, 2);
    QTest::newRow("ratio 1.5, up the screen") << 1.5 << false << QRect(148, 45, 2, 135);
    QTest::newRow("ratio 2, across the screen") << 2.0 << true << QRect(79, 148, 240, 2);
    QTest::newRow("ratio 2, up the screen") << 2.0 << false << QRect(198, 60, 2, 180);
}

// A polyline segment is the pen width thick across its direction, and along
// it runs from the first point's pixel up to, not including, the last one's:
// ratio times its logical length.
void TestXYZPlotHiDpi::lineWidthScales()
{
    QFETCH(double, ratio);
    QFETCH(bool, horizontal);
    QFETCH(QRect, line);
    std::vector<TXYZPoint> points;
    if (horizontal)
        points = {{0.8, 0.5, 0.5}, {0.2, 0.5, 0.5}};
    else
        points = {{0.5, 0.5, 0.2}, {0.5, 0.5, 0.8}};
    TXYZPointSet set = SetOf(points, 2, 1, dsPolyline);
    TXYZPlot plot;
    FlatBare(plot);
    plot.PointSets.append(&set);
    const QImage image = RenderAt(plot, ratio);

    const ColourArea red = AreaOf(image, Red);
    QCOMPARE(red.Box, line);
    QCOMPARE(red.Count, line.width() * line.height());
}

void TestXYZPlotHiDpi::labelsKeepLogicalPlace_data()
{
    QTest::addColumn<double>("ratio");
    QTest::newRow("ratio 1.5") << 1.5;
    QTest::newRow("ratio 2") << 2.0;
}

// Each label's top-left corner divided by the ratio lies within one logical
// pixel of where ratio 1 puts it, and its font is ratio times as large.
void TestXYZPlotHiDpi::labelsKeepLogicalPlace()
{
    QFETCH(double, ratio);
    TXYZPlot plot;
    plot.SetAutoRedraw(false);
    plot.resize(240, 180);
    const auto base = LabelsAt(plot, 1.0);
    const auto scaled = LabelsAt(plot, ratio);
    QCOMPARE(base.size(), size_t(6));
    QCOMPARE(scaled.size(), base.size());
    for (size_t i = 0; i < base.size(); ++i) {
        QCOMPARE(scaled[i].Text, base[i].Text);
        const QPointF at = QPointF(scaled[i].At) / ratio;
        QVERIFY2(std::abs(at.x() - base[i].At.x()) <= 1 && std::abs(at.y() - base[i].At.y()) <= 1,
                 qPrintable(QStringLiteral("label %1 at %2,%3 against %4,%5")
                                .arg(i).arg(at.x()).arg(at.y()).arg(base[i].At.x()).arg(base[i].At.y())));
        QCOMPARE(scaled[i].FontPixels, int(std::lround(base[i].FontPixels * ratio)));
    }
}

// The widget's redraw is the drawing above at its own device-pixel ratio
// (the ratio of the screen the test runs on).
void TestXYZPlotHiDpi::widgetImageIsTheDrawingAtItsRatio()
{
    std::vector<TXYZPoint> points{{0.2, 0.3, 0.4}, {0.7, 0.6, 0.5}, {0.5, 0.9, 0.1}};
    TXYZPointSet set = SetOf(points, 3, 1, dsMarkersAndPolyline);
    TXYZPlot plot;
    plot.SetAutoRedraw(false);
    plot.resize(180, 130);
    plot.SetPointSize(3);
    plot.PointSets.append(&set);
    plot.SyncBitmapSize();
    plot.UpdatePlot();
    const double ratio = plot.devicePixelRatioF();
    QCOMPARE(plot.Bitmap().size(), QSize(int(std::lround(180 * ratio)), int(std::lround(130 * ratio))));
    QCOMPARE(plot.Bitmap(), RenderAt(plot, ratio));
}

void TestXYZPlotHiDpi::fastPathsDrawSamePixels_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("pointSize");
    const char* names[] = {"markers", "polyline", "markers and polyline", "mesh", "surface"};
    for (const double ratio : {1.5, 2.0})
        for (int style = dsMarkers; style <= dsSurface; ++style)
            for (const int size : {1, 2})
                QTest::addRow("ratio %g, %s, PointSize %d", ratio, names[style], size) << ratio << style << size;
}

// The batched drawing (two threads for large batches, wide pens) draws the
// pixels of the element-by-element drawing at these ratios too.
void TestXYZPlotHiDpi::fastPathsDrawSamePixels()
{
    QFETCH(double, ratio);
    QFETCH(int, style);
    QFETCH(int, pointSize);
    std::vector<TXYZPoint> points;
    int columns, rows;
    if (style >= dsMesh) {
        columns = 150;
        rows = 120;
        points = Grid(columns, rows);
    } else {
        // Partly outside the box, so clipping at the image edge counts.
        std::mt19937 rng(4);
        std::normal_distribution<double> d(0.5, 0.4);
        columns = style == dsMarkers ? 70000 : 3000;
        rows = 1;
        for (int i = 0; i < columns; ++i)
            points.emplace_back(d(rng), d(rng), d(rng));
    }
    TXYZPointSet set = SetOf(points, columns, rows, style);
    QImage images[2];
    for (const bool fast : {false, true}) {
        TXYZPlot plot;
        plot.SetAutoRedraw(false);
        plot.resize(320, 240);
        plot.SetFastPaths(fast);
        plot.SetVanishingPoint(2.5);
        plot.SetPointSize(pointSize);
        plot.PointSets.append(&set);
        images[fast] = RenderAt(plot, ratio);
    }
    QCOMPARE(images[1].size(), QSize(int(320 * ratio), int(240 * ratio)));
    QVERIFY(images[0] == images[1]);
}

void TestXYZPlotHiDpi::farPointsDrawNothing_data()
{
    QTest::addColumn<bool>("fast");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<bool>("inTwo");   // the batch split in two, however small
    QTest::newRow("batched") << true << 10 << false;
    QTest::newRow("batched, all pen, in two") << true << 1 << true;
    QTest::newRow("element by element") << false << 10 << false;
}

// Points whose pixels are pinned at the ends of the pixel range (NaN, huge
// coordinates) with the largest markers at ratio 2: their squares lie far
// outside the image, and nothing of them may wrap round into it.
void TestXYZPlotHiDpi::farPointsDrawNothing()
{
    QFETCH(bool, fast);
    QFETCH(int, pointSize);
    QFETCH(bool, inTwo);
    const double huge = 1e300;
    std::vector<TXYZPoint> points{{std::nan(""), 0.5, 0.5}, {0.5, 0.5, std::nan("")}, {huge, 0.5, 0.5},
                                  {-huge, 0.5, 0.5}, {0.5, 0.5, huge}, {0.5, 0.5, -huge}};
    TXYZPointSet set = SetOf(points, int(points.size()), 1, dsMarkers);
    TXYZPlot plot;
    FlatBare(plot);
    plot.SetFastPaths(fast);
    plot.SetPointSize(pointSize);
    plot.PointSets.append(&set);
    SetThreadForm(inTwo ? TThreadForm::TwoThreads : TThreadForm::Auto);
    const QImage image = RenderAt(plot, 2.0);
    SetThreadForm(TThreadForm::Auto);
    QCOMPARE(AreaOf(image, White).Count, image.width() * image.height());
}

QTEST_MAIN(TestXYZPlotHiDpi)
#include "tst_xyzplothidpi.moc"

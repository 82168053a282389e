// Pixel rules of the image canvas: lines without their end pixel,
// rectangles with exclusive right and bottom edges, filled polygons, opaque
// text, wide pens, and clipping that never changes which pixels are drawn.
// The batch operations (drawn on two threads when large) must draw what the
// single operations draw. Last, a whole plot drawn from plain data: this
// program links the drawing library alone, without the widget.

#include "ImageCanvas.h"
#include "PlotSets.h"
#include "XYZPlotDrawing.h"

#include <QFontMetrics>
#include <QTest>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <vector>

namespace {

constexpr QRgb White = 0xFFFFFFFFu;
constexpr QRgb Red = 0xFFFF0000u;    // TColor 0x0000FF
constexpr QRgb Blue = 0xFF0000FFu;   // TColor 0xFF0000

QImage Blank(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(White);
    return image;
}

using PixelSet = std::set<std::pair<int, int>>;

PixelSet PixelsOf(const QImage& image, QRgb color)
{
    PixelSet out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == color)
                out.insert({x, y});
    return out;
}

}   // namespace

class TestXYZCanvas : public QObject {
    Q_OBJECT

private slots:
    void colourEncoding();
    void lineLeavesEndPixel_data();
    void lineLeavesEndPixel();
    void clippingKeepsPixels_data();
    void clippingKeepsPixels();
    void farCoordinates_data();
    void farCoordinates();
    void rectangleEdgesExclusive_data();
    void rectangleEdgesExclusive();
    void polygonFillAndOutline();
    void textOnOpaqueBackground();
    void nullImageIsSafe();
    void polygonFillFollowsCrossings_data();
    void polygonFillFollowsCrossings();
    void widePenLines_data();
    void widePenLines();
    void widePenRectangle();
    void batchesDrawLikeSingleOperations_data();
    void batchesDrawLikeSingleOperations();
    void batchProjectionIsPointByPoint();
    void sceneDrawsWithoutWidget_data();
    void sceneDrawsWithoutWidget();
};

void TestXYZCanvas::colourEncoding()
{
    QCOMPARE(TImageCanvas::ToArgb(255), qRgb(255, 0, 0));
    QCOMPARE(TImageCanvas::ToArgb(32768), qRgb(0, 128, 0));
    QCOMPARE(TImageCanvas::ToArgb(16711680), qRgb(0, 0, 255));
    QCOMPARE(TImageCanvas::ToArgb(65535), qRgb(255, 255, 0));
}

void TestXYZCanvas::lineLeavesEndPixel_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QList<QPoint>>("pixels");
    QTest::newRow("right") << QPoint(1, 1) << QPoint(5, 1)
                           << QList<QPoint>{{1, 1}, {2, 1}, {3, 1}, {4, 1}};
    QTest::newRow("left") << QPoint(5, 1) << QPoint(1, 1)
                          << QList<QPoint>{{5, 1}, {4, 1}, {3, 1}, {2, 1}};
    QTest::newRow("down") << QPoint(2, 0) << QPoint(2, 3) << QList<QPoint>{{2, 0}, {2, 1}, {2, 2}};
    QTest::newRow("up") << QPoint(2, 3) << QPoint(2, 0) << QList<QPoint>{{2, 3}, {2, 2}, {2, 1}};
    QTest::newRow("diagonal") << QPoint(0, 0) << QPoint(3, 3) << QList<QPoint>{{0, 0}, {1, 1}, {2, 2}};
    QTest::newRow("shallow, halves round up")
        << QPoint(0, 0) << QPoint(4, 2) << QList<QPoint>{{0, 0}, {1, 1}, {2, 1}, {3, 2}};
    QTest::newRow("steep") << QPoint(0, 0) << QPoint(1, 4)
                           << QList<QPoint>{{0, 0}, {0, 1}, {1, 2}, {1, 3}};
    QTest::newRow("one step") << QPoint(3, 3) << QPoint(4, 3) << QList<QPoint>{{3, 3}};
    QTest::newRow("zero length draws nothing") << QPoint(3, 3) << QPoint(3, 3) << QList<QPoint>{};
}

void TestXYZCanvas::lineLeavesEndPixel()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QList<QPoint>, pixels);
    QImage image = Blank(8, 8);
    TImageCanvas canvas(image);
    canvas.SetPenColor(0x0000FF);
    canvas.MoveTo(from.x(), from.y());
    canvas.LineTo(to.x(), to.y());
    PixelSet expected;
    for (const QPoint& p : pixels)
        expected.insert({p.x(), p.y()});
    QVERIFY(PixelsOf(image, Red) == expected);
}

void TestXYZCanvas::clippingKeepsPixels_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("lines") << 0;
    QTest::newRow("polygons") << 1;
    QTest::newRow("rectangles") << 2;
}

// Drawing into a small image must give exactly the pixels that the same
// drawing gives in the matching part of a large image that needs no clipping.
void TestXYZCanvas::clippingKeepsPixels()
{
    QFETCH(int, kind);
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> coord(-60, 90);
    const int off = 100;
    for (int round = 0; round < 300; ++round) {
        QImage small = Blank(30, 20), large = Blank(300, 300);
        TImageCanvas a(small), b(large);
        for (TImageCanvas* c : {&a, &b}) {
            c->SetPenColor(0x0000FF);
            c->SetBrushColor(0xFF0000);
        }
        TPixel p[4];
        for (TPixel& q : p)
            q = {coord(rng), coord(rng)};
        TPixel shifted[4];
        for (int i = 0; i < 4; ++i)
            shifted[i] = {p[i].X + off, p[i].Y + off};
        switch (kind) {
        case 0:
            a.Polyline(p, 4);
            b.Polyline(shifted, 4);
            break;
        case 1:
            a.Polygon(p, 4);
            b.Polygon(shifted, 4);
            break;
        default:
            a.Rectangle(p[0].X, p[0].Y, p[1].X, p[1].Y);
            b.Rectangle(shifted[0].X, shifted[0].Y, shifted[1].X, shifted[1].Y);
            break;
        }
        const QImage part = large.copy(off, off, 30, 20);
        if (part != small)
            QFAIL(qPrintable(QStringLiteral("round %1").arg(round)));
    }
}

// Pixel coordinates anywhere in the 32-bit range: a far end keeps the
// line's slope, and nothing overflows.
void TestXYZCanvas::farCoordinates_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QList<QPoint>>("points");
    QTest::addColumn<QString>("expected");   // "line": minor = round half up; "brush": all brush; "white"
    constexpr int L = PixelLimit;
    QTest::newRow("line to a far end: slope 0.3 kept")
        << "line" << QList<QPoint>{{0, 0}, {1000000000, 300000000}} << "slope 3/10";
    QTest::newRow("line between two far ends through the image")
        << "line" << QList<QPoint>{{-2000000000, -1000000000}, {2000000000, 1000000000}} << "slope 1/2";
    QTest::newRow("line from the far limit to the image")
        << "line" << QList<QPoint>{{-L, -L}, {40, 40}} << "slope 1/1";
    QTest::newRow("rectangle across the whole range")
        << "rect" << QList<QPoint>{{-L, -L}, {L, L}} << "brush";
    QTest::newRow("polygon with far corners covers the image")
        << "polygon" << QList<QPoint>{{0, -L}, {L, L}, {-L, L}} << "brush";
    QTest::newRow("text far right draws nothing") << "text" << QList<QPoint>{{L, 5}} << "white";
    QTest::newRow("text far left draws nothing") << "text" << QList<QPoint>{{-L, 5}} << "white";
}

void TestXYZCanvas::farCoordinates()
{
    QFETCH(QString, kind);
    QFETCH(QList<QPoint>, points);
    QFETCH(QString, expected);
    QImage image = Blank(40, 30);
    TImageCanvas canvas(image);
    canvas.SetPenColor(0x0000FF);
    canvas.SetBrushColor(0xFF0000);
    std::vector<TPixel> p;
    for (const QPoint& q : points)
        p.push_back({q.x(), q.y()});
    if (kind == "line") {
        canvas.MoveTo(p[0].X, p[0].Y);
        canvas.LineTo(p[1].X, p[1].Y);
    } else if (kind == "rect") {
        canvas.Rectangle(p[0].X, p[0].Y, p[1].X, p[1].Y);
    } else if (kind == "polygon") {
        canvas.Polygon(p.data(), int(p.size()));
    } else {
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(11);
        canvas.SetFont(font, 0);
        canvas.TextOut(p[0].X, p[0].Y, QStringLiteral("12345"));
    }
    if (expected.startsWith("slope")) {
        // y = round half up of x * num / den: the line through (0, 0).
        const QStringList ratio = expected.mid(6).split('/');
        const qint64 num = ratio[0].toInt(), den = ratio[1].toInt();
        PixelSet want;
        for (int x = 0; x < 40; ++x) {
            const qint64 y = (2 * num * x + den) / (2 * den);
            if (y < 30)
                want.insert({x, int(y)});
        }
        QVERIFY(PixelsOf(image, Red) == want);
    } else if (expected == "brush") {
        QCOMPARE(int(PixelsOf(image, Blue).size()), 40 * 30);
    } else {
        QCOMPARE(int(PixelsOf(image, White).size()), 40 * 30);
    }
}

void TestXYZCanvas::rectangleEdgesExclusive_data()
{
    QTest::addColumn<QRect>("corners");   // left, top, right, bottom as x, y, w, h
    QTest::newRow("6 x 4") << QRect(2, 3, 6, 4);
    QTest::newRow("2 x 2 all outline") << QRect(4, 4, 2, 2);
    QTest::newRow("1 x 3 single column") << QRect(1, 1, 1, 3);
    QTest::newRow("partly outside the image") << QRect(-2, 5, 5, 10);
}

void TestXYZCanvas::rectangleEdgesExclusive()
{
    QFETCH(QRect, corners);
    QImage image = Blank(10, 10);
    TImageCanvas canvas(image);
    canvas.SetPenColor(0x0000FF);
    canvas.SetBrushColor(0xFF0000);
    const int l = corners.x(), t = corners.y(), r = l + corners.width(), b = t + corners.height();
    canvas.Rectangle(l, t, r, b);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const bool inside = x >= l && x < r && y >= t && y < b;
            const bool edge = x == l || x == r - 1 || y == t || y == b - 1;
            const QRgb want = !inside ? White : (edge ? Red : Blue);
            QVERIFY2(image.pixel(x, y) == want, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        }
    // FillRect has the same exclusive edges, all in the brush.
    QImage filled = Blank(10, 10);
    TImageCanvas fill(filled);
    fill.SetBrushColor(0xFF0000);
    fill.FillRect(l, t, r, b);
    QCOMPARE(int(PixelsOf(filled, Blue).size()),
             int((std::min(r, 10) - std::max(l, 0)) * (std::min(b, 10) - std::max(t, 0))));
}

void TestXYZCanvas::polygonFillAndOutline()
{
    QImage image = Blank(10, 10);
    TImageCanvas canvas(image);
    canvas.SetPenColor(0x0000FF);
    canvas.SetBrushColor(0xFF0000);
    const TPixel square[4] = {{2, 2}, {6, 2}, {6, 6}, {2, 6}};
    canvas.Polygon(square, 4);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const bool inside = x >= 2 && x <= 6 && y >= 2 && y <= 6;
            const bool edge = x == 2 || x == 6 || y == 2 || y == 6;
            const QRgb want = !inside ? White : (edge ? Red : Blue);
            QVERIFY2(image.pixel(x, y) == want, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        }
}

void TestXYZCanvas::textOnOpaqueBackground()
{
    QImage image = Blank(80, 30);
    TImageCanvas canvas(image);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    canvas.SetFont(font, 0);
    canvas.SetBrushColor(0x00FF00);   // green background
    canvas.TextOut(10, 5, QStringLiteral("1.5"));
    const QFontMetrics metrics(font);
    const QRect box(10, 5, metrics.horizontalAdvance(QStringLiteral("1.5")), metrics.height());
    // The box's top-left pixel lies above the digits' cap height: background.
    QCOMPARE(image.pixel(box.topLeft()), qRgb(0, 255, 0));
    QCOMPARE(image.pixel(box.left() - 1, box.top()), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(box.left(), box.top() - 1), qRgb(255, 255, 255));
    int dark = 0;   // the glyphs, drawn in the font colour (black)
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 100;
    QVERIFY(dark > 3);
}

void TestXYZCanvas::nullImageIsSafe()
{
    QImage image;
    TImageCanvas canvas(image);
    const TPixel p[3] = {{0, 0}, {5, 5}, {0, 5}};
    canvas.FillRect(0, 0, 10, 10);
    canvas.MoveTo(0, 0);
    canvas.LineTo(5, 5);
    canvas.Polygon(p, 3);
    canvas.Markers(p, 3, 1);
    canvas.MeshLines(p, 3, 1);
    canvas.TextOut(0, 0, QStringLiteral("x"));
    QVERIFY(image.isNull());
}

// The fill rule worked out exactly from the corners: on row y every edge
// whose rows [top, bottom) hold y crosses at xa + (y - ya) * dx / dy; the
// crossings' ceilings, sorted, pair into spans [c0, c1), [c2, c3), ...
PixelSet ReferenceFill(const std::vector<TPixel>& p, int w, int h)
{
    PixelSet out;
    const int n = int(p.size());
    for (int y = 0; y < h; ++y) {
        std::vector<qint64> xs;
        for (int i = 0; i < n; ++i) {
            TPixel a = p[i], b = p[(i + 1) % n];
            if (a.Y == b.Y)
                continue;
            if (a.Y > b.Y)
                std::swap(a, b);
            if (y < a.Y || y >= b.Y)
                continue;
            const qint64 num = (qint64(y) - a.Y) * (qint64(b.X) - a.X), den = qint64(b.Y) - a.Y;
            qint64 q = num / den;   // ceiling of num / den
            if (num % den != 0 && num > 0)
                ++q;
            xs.push_back(a.X + q);
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2)
            for (qint64 x = std::max<qint64>(xs[i], 0); x < std::min<qint64>(xs[i + 1], w); ++x)
                out.insert({int(x), y});
    }
    return out;
}

void TestXYZCanvas::polygonFillFollowsCrossings_data()
{
    QTest::addColumn<int>("corners");
    QTest::addColumn<int>("spread");   // corners lie within +-spread of the image
    QTest::newRow("small quadrilaterals, bow ties too") << 4 << 12;
    QTest::newRow("quadrilaterals across the image") << 4 << 60;
    QTest::newRow("triangles") << 3 << 40;
    QTest::newRow("octagons, self-crossing") << 8 << 40;
    QTest::newRow("corners far out") << 4 << 1500000;
    QTest::newRow("many corners") << 11 << 40;
}

// The brush pixels of random polygons against the rule worked out above; the
// brush is drawn with the pen colour the same, so the outline hides nothing.
void TestXYZCanvas::polygonFillFollowsCrossings()
{
    QFETCH(int, corners);
    QFETCH(int, spread);
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> coord(-spread, 40 + spread);
    for (int round = 0; round < 400; ++round) {
        std::vector<TPixel> p(corners);
        for (TPixel& q : p)
            q = {coord(rng), coord(rng)};
        QImage image = Blank(40, 30);
        TImageCanvas canvas(image);
        canvas.SetPenColor(0xFFFFFF);   // outline in the background colour
        canvas.SetBrushColor(0xFF0000);
        canvas.Polygon(p.data(), corners);
        // Outline pixels were painted white over the fill: compare elsewhere.
        QImage outline = Blank(40, 30);
        TImageCanvas pen(outline);
        pen.SetPenColor(0x0000FF);
        pen.Polyline(p.data(), corners);
        pen.LineTo(p[0].X, p[0].Y);
        PixelSet want = ReferenceFill(p, 40, 30);
        for (const auto& q : PixelsOf(outline, Red))
            want.erase(q);
        if (PixelsOf(image, Blue) != want)
            QFAIL(qPrintable(QStringLiteral("round %1").arg(round)));
    }
}

void TestXYZCanvas::widePenLines_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QRect>("covered");   // the line's pixels: a full rectangle
    // Width w covers [p - w/2, p - w/2 + w) across the line at every pixel p.
    QTest::newRow("2 wide, across") << 2 << QPoint(2, 5) << QPoint(8, 5) << QRect(2, 4, 6, 2);
    QTest::newRow("3 wide, across") << 3 << QPoint(2, 5) << QPoint(8, 5) << QRect(2, 4, 6, 3);
    QTest::newRow("2 wide, down") << 2 << QPoint(5, 1) << QPoint(5, 7) << QRect(4, 1, 2, 6);
    QTest::newRow("2 wide, up, end undrawn") << 2 << QPoint(5, 7) << QPoint(5, 1) << QRect(4, 2, 2, 6);
    QTest::newRow("2 wide at the top edge") << 2 << QPoint(1, 0) << QPoint(6, 0) << QRect(1, 0, 5, 1);
    QTest::newRow("2 wide at the left edge") << 2 << QPoint(0, 2) << QPoint(0, 6) << QRect(0, 2, 1, 4);
}

void TestXYZCanvas::widePenLines()
{
    QFETCH(int, width);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QRect, covered);
    QImage image = Blank(12, 10);
    TImageCanvas canvas(image);
    canvas.SetPenColor(0x0000FF);
    canvas.SetPenWidth(width);
    canvas.MoveTo(from.x(), from.y());
    canvas.LineTo(to.x(), to.y());
    PixelSet want;
    for (int y = covered.top(); y <= covered.bottom(); ++y)
        for (int x = covered.left(); x <= covered.right(); ++x)
            want.insert({x, y});
    QVERIFY(PixelsOf(image, Red) == want);
}

// A pen 2 wide rings the rectangle with two pixels inside its edges.
void TestXYZCanvas::widePenRectangle()
{
    QImage image = Blank(12, 12);
    TImageCanvas canvas(image);
    canvas.SetPenColor(0x0000FF);
    canvas.SetBrushColor(0xFF0000);
    canvas.SetPenWidth(2);
    canvas.Rectangle(1, 2, 8, 10);   // 7 x 8 pixels
    QCOMPARE(int(PixelsOf(image, Blue).size()), 3 * 4);
    QCOMPARE(int(PixelsOf(image, Red).size()), 7 * 8 - 3 * 4);
    QCOMPARE(image.pixel(3, 4), Blue);
    QCOMPARE(image.pixel(5, 7), Blue);
    QCOMPARE(image.pixel(2, 4), Red);
    QCOMPARE(image.pixel(6, 4), Red);
    QCOMPARE(image.pixel(3, 8), Red);
    QCOMPARE(image.pixel(8, 4), White);
}

void TestXYZCanvas::batchesDrawLikeSingleOperations_data()
{
    QTest::addColumn<QString>("batch");
    QTest::addColumn<int>("penWidth");
    QTest::addColumn<int>("markerSide");
    QTest::newRow("polygons") << "polygons" << 1 << 0;
    QTest::newRow("polygons, pen 2 wide") << "polygons" << 2 << 0;
    QTest::newRow("mesh lines") << "mesh" << 1 << 0;
    QTest::newRow("mesh lines, pen 3 wide") << "mesh" << 3 << 0;
    QTest::newRow("markers, outline only") << "markers" << 1 << 2;
    QTest::newRow("markers, outline only, pen 2 wide") << "markers" << 2 << 4;
    QTest::newRow("markers with a brush inside") << "markers" << 1 << 6;
}

// Batches large enough to be split over two threads, partly outside the
// image and overlapping in two colours, against the same elements drawn one
// at a time.
void TestXYZCanvas::batchesDrawLikeSingleOperations()
{
    QFETCH(QString, batch);
    QFETCH(int, penWidth);
    QFETCH(int, markerSide);
    const int w = 640, h = 480;
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(-0.1, 1.1);
    QImage batched = Blank(w, h), single = Blank(w, h);
    TImageCanvas a(batched), b(single);
    for (TImageCanvas* c : {&a, &b}) {
        c->SetPenColor(0x0000FF);
        c->SetBrushColor(0xFF0000);
        c->SetPenWidth(penWidth);
    }
    if (batch == "polygons") {
        const std::int64_t n = 40000;
        std::vector<TPixel> corners(4 * n);
        std::uniform_int_distribution<int> step(-6, 6);
        for (std::int64_t i = 0; i < n; ++i) {
            const int x = int(u(rng) * w), y = int(u(rng) * h);
            for (int k = 0; k < 4; ++k)
                corners[4 * i + k] = {x + step(rng), y + step(rng)};
        }
        a.Polygons(corners.data(), n, 4);
        for (std::int64_t i = 0; i < n; ++i)
            b.Polygon(corners.data() + 4 * i, 4);
    } else if (batch == "mesh") {
        const int columns = 300, rows = 250;
        std::vector<TPixel> points(size_t(columns) * rows);
        for (TPixel& p : points)
            p = {int(u(rng) * w), int(u(rng) * h)};
        a.MeshLines(points.data(), columns, rows);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                const TPixel p = points[c + size_t(r) * columns];
                b.MoveTo(p.X, p.Y);
                if (r < rows - 1)
                    b.LineTo(points[c + size_t(r + 1) * columns].X, points[c + size_t(r + 1) * columns].Y);
                b.MoveTo(p.X, p.Y);
                if (c < columns - 1)
                    b.LineTo(points[c + 1 + size_t(r) * columns].X, points[c + 1 + size_t(r) * columns].Y);
            }
    } else {
        // Points in data units through a plain front view of the unit box.
        TXYZGeometry geometry;
        geometry.Phi = geometry.Theta = geometry.Psi = 0;
        geometry.ComputeCorners();
        geometry.FitWindow();
        const TProjector proj = geometry.Projector(w, h);
        std::vector<TXYZPoint> points(80000);
        for (TXYZPoint& p : points)
            p = {u(rng), u(rng), u(rng)};
        const TMarkerBox box(markerSide / 2, markerSide);
        a.ProjectedMarkers(proj, points.data(), std::int64_t(points.size()), box);
        for (const TXYZPoint& point : points) {
            const TPixel p = proj.Pixel(point);
            b.Rectangle(p.X - box.Lead, p.Y - box.Lead, p.X - box.Lead + box.Side, p.Y - box.Lead + box.Side);
        }
    }
    QVERIFY(batched != Blank(w, h));
    QVERIFY(batched == single);
}

// Projecting a run of points at once gives each point's own pixel, also for
// points at or behind the eye, beyond the pixel range, infinite or NaN, and
// for runs of every length.
void TestXYZCanvas::batchProjectionIsPointByPoint()
{
    TXYZGeometry geometry;   // a new plot's view, perspective on
    geometry.VanishingPoint = 1.5;
    geometry.ComputeCorners();
    geometry.FitWindow();
    std::vector<TXYZPoint> points;
    std::mt19937 rng(9);
    std::normal_distribution<double> d(0.5, 2.0);
    for (int i = 0; i < 3000; ++i)
        points.emplace_back(d(rng), d(rng), d(rng));
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    for (const TXYZPoint& p : {TXYZPoint{0.5, 3.0, 0.5}, TXYZPoint{0.5, 1e12, 0.5}, TXYZPoint{1e300, 0, 0},
                               TXYZPoint{-1e300, 0.2, 0}, TXYZPoint{inf, 0, 0}, TXYZPoint{0, -inf, 0},
                               TXYZPoint{nan, 0.5, 0.5}, TXYZPoint{0.5, 0.5, nan}})
        points.push_back(p);
    for (const bool perspective : {true, false}) {
        geometry.PerspectiveOn = perspective;
        const TProjector proj = geometry.Projector(640, 480);
        for (const std::int64_t start : {std::int64_t(0), std::int64_t(2989), std::int64_t(2993)}) {
            const std::int64_t n = std::int64_t(points.size()) - start;
            std::vector<TPixel> batch(n);
            proj.Pixels(points.data() + start, n, batch.data());
            for (std::int64_t i = 0; i < n; ++i)
                if (!(batch[i] == proj.Pixel(points[start + i])))
                    QFAIL(qPrintable(QStringLiteral("point %1, perspective %2").arg(start + i).arg(perspective)));
        }
    }
}

void TestXYZCanvas::sceneDrawsWithoutWidget_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("marker");
    QTest::addColumn<int>("inside");   // brush pixels
    // The point (0.5, 0.5, 0.5) seen head-on maps to ((W - 1) / 2, (H - 1) / 2),
    // truncated; PointSize 3 gives a side of 6 x scale (rounded half up) with
    // half of it, rounded down, before the point's pixel; the pen is the
    // scale rounded half up wide.
    QTest::newRow("scale 1") << 1.0 << QSize(200, 150) << QRect(96, 71, 6, 6) << 4 * 4;
    QTest::newRow("scale 1.5") << 1.5 << QSize(300, 225) << QRect(145, 108, 9, 9) << 5 * 5;
    QTest::newRow("scale 2") << 2.0 << QSize(400, 300) << QRect(193, 143, 12, 12) << 8 * 8;
}

// A scene is plain data: geometry, sets, look, size. The drawing draws it on
// a canvas with no widget anywhere in this program.
void TestXYZCanvas::sceneDrawsWithoutWidget()
{
    QFETCH(double, scale);
    QFETCH(QSize, size);
    QFETCH(QRect, marker);
    QFETCH(int, inside);
    std::vector<TXYZPoint> points{{0.5, 0.5, 0.5}};
    const TXYZPointSet set = SetOf(points, 1, 1, dsMarkers);
    const TXYZPointSet* sets[] = {&set};

    TPlotScene scene;
    scene.Geometry.Phi = scene.Geometry.Theta = scene.Geometry.Psi = 0;
    scene.Geometry.PerspectiveOn = false;
    scene.Geometry.ComputeCorners();
    scene.Geometry.FitWindow();
    scene.PointSets = sets;
    scene.Look.AxisStyle = asNone;
    scene.Look.ShowOrigin = false;
    for (TAxisLabels& labels : scene.Look.Labels)
        labels.Show = false;
    scene.Look.PointSize = 3;
    scene.Width = size.width();
    scene.Height = size.height();
    scene.Scale = scale;
    scene.Color = 0xFFFFFF;

    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    TImageCanvas canvas(image);
    FillBackground(scene, canvas);
    TPlotDrawing drawing;
    drawing.DrawPlot(scene, canvas);

    QRect box;
    for (const auto& [x, y] : PixelsOf(image, Red))
        box |= QRect(x, y, 1, 1);
    const PixelSet brush = PixelsOf(image, Blue);
    for (const auto& [x, y] : brush)
        box |= QRect(x, y, 1, 1);
    QCOMPARE(box, marker);
    QCOMPARE(int(brush.size()), inside);
    QCOMPARE(int(PixelsOf(image, White).size()), size.width() * size.height() - marker.width() * marker.height());
    QCOMPARE(drawing.FarBase(), 0);   // seen head-on, the base corners at y = YMin are the far ones
}

QTEST_MAIN(TestXYZCanvas)
#include "tst_xyzcanvas.moc"

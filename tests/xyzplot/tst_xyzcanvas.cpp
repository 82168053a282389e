// Pixel rules of the image canvas: lines without their end pixel,
// rectangles with exclusive right and bottom edges, filled polygons, opaque
// text, and clipping that never changes which pixels are drawn.

#include "ImageCanvas.h"

#include <QTest>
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

QTEST_MAIN(TestXYZCanvas)
#include "tst_xyzcanvas.moc"

// What xyzplot-render draws by default for field data: a box of the same
// proportions whatever the data's origin and extent, tick labels that tell
// neighbouring ticks apart, and no text cut at the picture's edge.

#include "MarkerRows.h"
#include "RenderTestSupport.h"
#include "Ticks.h"
#include "XYZGeometry.h"

#include <QHash>
#include <QTemporaryDir>
#include <array>

// Compares rendered pictures, read back pixel by pixel or as SVG text, with values worked out from
// the geometry class or listed in the data tables. Box corners are found as coloured markers and
// matched by index with projected corners, after both sets are scaled to a common unit square.
// Tick choice and tick text are tested by direct calls, without the renderer. The logarithmic axis
// gets both kinds of check: its tick functions are called directly, and a drawn picture is
// measured for even marker spacing.
class TestXYZPlotRenderView : public QObject {
    Q_OBJECT

private slots:
    void boxProportions_data();
    void boxProportions();
    void ticks_data();
    void ticks();
    void labelsInsidePicture_data();
    void labelsInsidePicture();
    void logTicks_data();
    void logTicks();
    void logAxesDrawn();
};

namespace {

// Size holds lengths, not the far corner: the maximum on an axis is Origin plus Size.
struct TExtent {
    std::array<double, 3> Origin, Size;
};

// The eight corners of an extent, corner i in the geometry's numbering.
std::array<TXYZPoint, 8> CornersOf(const TExtent& e)
{
    // The numbering comes from ComputeCorners, as it does in ExpectedCorners, so index i means the
    // same corner in the data and in the expected picture. The ranges must be set before that
    // call.
    TXYZGeometry g;
    g.XMin = e.Origin[0];
    g.YMin = e.Origin[1];
    g.ZMin = e.Origin[2];
    g.XMax = e.Origin[0] + e.Size[0];
    g.YMax = e.Origin[1] + e.Size[1];
    g.ZMax = e.Origin[2] + e.Size[2];
    g.ComputeCorners();
    return g.Corners;
}

QByteArray PointText(const TXYZPoint& p)
{
    // Fixed notation with six decimals keeps the small steps in degrees: 10.1234 is written
    // 10.123400. Fewer decimals could merge corners that lie only 0.015 apart.
    return QByteArray::number(p.X, 'f', 6) + ' ' + QByteArray::number(p.Y, 'f', 6) + ' ' +
           QByteArray::number(p.Z, 'f', 6) + '\n';
}

QRgb CornerColour(int i)
{
    // The colours must differ from each other and from whatever else the picture shows, because
    // pixels are matched exactly.
    static const QRgb colours[8] = {0xE00000, 0x00C000, 0x0000E0, 0xC0C000, 0xC000C0, 0x00C0C0, 0x804000, 0x408080};
    // A pixel read from an RGB32 image has its alpha byte set, so 0xE00000 must become 0xFFE00000
    // or no pixel would ever match.
    return colours[i] | 0xFF000000;
}

// Where the corners of the default box (4:4:3, default angles) land, scaled
// into the unit square over their own extent (y downward).
std::array<QPointF, 8> ExpectedCorners(bool perspective)
{
    TXYZGeometry g;
    g.XMin = g.YMin = g.ZMin = 0;
    g.XMax = 1;
    g.YMax = 1;
    // Edges of 1, 1 and 0.75 are the 4:4:3 box.
    g.ZMax = 0.75;
    g.PerspectiveOn = perspective;
    g.VanishingPoint = 3;   // three lengths of the longest edge
    // Both calls use the ranges set above, and ComputeCorners must fill Corners before the loop
    // projects them.
    g.CenterOnRanges();
    g.ComputeCorners();
    std::array<QPointF, 8> p;
    for (int i = 0; i < 8; ++i) {
        const TXYPoint q = g.ProjectPoint(g.Corners[i]);
        // The sign of y is turned because image rows grow downward while projected y grows upward.
        p[i] = {q.X, -q.Y};
    }
    return p;
}

// Points scaled into the unit square over their extent; also gives the
// extent's width over height.
std::array<QPointF, 8> Normalised(std::array<QPointF, 8> p, double& ratio)
{
    // The points need some width and height, or the divisions below are by zero. With x from 100
    // to 500 and y from 50 to 350, a point at (200, 200) becomes (0.25, 0.5) and the ratio is
    // 400/300, about 1.33.
    double left = p[0].x(), right = left, top = p[0].y(), bottom = top;
    for (const QPointF& q : p) {
        left = std::min(left, q.x());
        right = std::max(right, q.x());
        top = std::min(top, q.y());
        bottom = std::max(bottom, q.y());
    }
    for (QPointF& q : p)
        q = {(q.x() - left) / (right - left), (q.y() - top) / (bottom - top)};
    // Scaling each axis on its own hides a picture stretched in one direction, so the ratio is
    // handed back to be compared separately.
    ratio = (right - left) / (bottom - top);
    return p;
}

}   // namespace

// Each corner of the data's extent is a marker of its own colour; their
// centres give the drawn box, which must be the default box's, in its
// proportions, whatever the data's origin and units.
void TestXYZPlotRenderView::boxProportions_data()
{
    QTest::addColumn<TExtent>("extent");
    QTest::addColumn<bool>("perspective");
    // In the row in degrees z spans 300 while y spans 0.015, so a box drawn to the data's own
    // scale would be a bare line; the default box must look the same for all of these.
    const QList<std::pair<const char*, TExtent>> sets{
        {"unit cube", {{0, 0, 0}, {1, 1, 1}}},
        {"UTM metres", {{512340, 6210450, 812.5}, {2000, 1500, 120}}},
        {"geographic degrees, elevation in metres", {{10.1234, 59.912, 120}, {0.03, 0.015, 300}}},
        {"millimetres, below zero", {{-125, -90, -40}, {250, 180, 40}}},
    };
    for (const bool perspective : {false, true})
        for (const auto& [name, extent] : sets)
            QTest::newRow(qPrintable(QString(name) + (perspective ? ", perspective" : ", parallel")))
                << extent << perspective;
}

void TestXYZPlotRenderView::boxProportions()
{
    QFETCH(TExtent, extent);
    QFETCH(bool, perspective);
    QTemporaryDir dir;
    const std::array<TXYZPoint, 8> corners = CornersOf(extent);
    QStringList args{"--point-size", "3", "--origin", "off", "-o", "out.png"};
    if (perspective)
        args += QStringList{"--perspective", "on"};
    // One file per corner, since each --set is followed by its own pen and brush.
    for (int i = 0; i < 8; ++i) {
        const QString file = QStringLiteral("c%1.txt").arg(i);
        Write(dir.filePath(file), PointText(corners[i]));
        // The alpha byte is masked off and the number padded to six digits: corner 2 gives 0000e0,
        // where unpadded it would be just e0.
        const QString hex = QStringLiteral("%1").arg(CornerColour(i) & 0xFFFFFF, 6, 16, QLatin1Char('0'));
        args += QStringList{"--set", file, "--pen", hex, "--brush", hex};
    }
    const RunResult r = Run(args, dir.path());
    QVERIFY2(r.Exit == 0, qPrintable(r.Stderr));
    // The conversion gives every pixel full alpha, which CornerColour counts on.
    const QImage image = QImage(dir.filePath("out.png")).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(image.size(), QSize(800, 600));   // the default size

    std::array<QPointF, 8> centres;
    // The centre of a marker is the mean position of the pixels in its exact colour. Blended edge
    // pixels do not match and are left out.
    for (int i = 0; i < 8; ++i) {
        double sx = 0, sy = 0;
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == CornerColour(i)) {
                    sx += x;
                    sy += y;
                    ++n;
                }
        // Must come before the division: a corner that was not drawn, or is fully covered by
        // another, has n = 0.
        QVERIFY2(n > 0, qPrintable(QStringLiteral("corner %1 not drawn").arg(i)));
        centres[i] = {sx / n, sy / n};
    }
    double drawnRatio = 0, expectedRatio = 0;
    const std::array<QPointF, 8> drawn = Normalised(centres, drawnRatio);
    const std::array<QPointF, 8> expected = Normalised(ExpectedCorners(perspective), expectedRatio);
    // The shape may be off by 2 percent and each corner by 1 percent of the extent. That is 4
    // pixels on a box 400 wide, enough to absorb centres that fall between pixels.
    QVERIFY2(std::abs(drawnRatio / expectedRatio - 1) < 0.02,
             qPrintable(QStringLiteral("width/height %1, expected %2").arg(drawnRatio).arg(expectedRatio)));
    for (int i = 0; i < 8; ++i)
        QVERIFY2(std::abs(drawn[i].x() - expected[i].x()) < 0.01 && std::abs(drawn[i].y() - expected[i].y()) < 0.01,
                 qPrintable(QStringLiteral("corner %1 at (%2, %3), expected (%4, %5)")
                                .arg(i)
                                .arg(drawn[i].x())
                                .arg(drawn[i].y())
                                .arg(expected[i].x())
                                .arg(expected[i].y())));
}

// In each row count is an upper limit, not the number of ticks wanted.
void TestXYZPlotRenderView::ticks_data()
{
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("texts");
    // A step of 0.1 would give 11 ticks, more than 7, so the step is 0.2 with 6 ticks. One decimal
    // is kept throughout, hence 0.0 and 1.0.
    QTest::newRow("unit") << 0.0 << 1.0 << 7 << QStringList{"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"};
    // Ticks sit on multiples of the step, not on the axis ends. A step of 200 would give 10 ticks
    // from 512400 to 514200, so 500 is used and 4 remain.
    QTest::newRow("UTM easting") << 512340.0 << 514340.0 << 7 << QStringList{"512500", "513000", "513500", "514000"};
    QTest::newRow("UTM northing, few") << 6210450.0 << 6211950.0 << 3 << QStringList{"6210500", "6211000", "6211500"};
    QTest::newRow("longitude") << 10.1234 << 10.1534 << 7
                               << QStringList{"10.125", "10.130", "10.135", "10.140", "10.145", "10.150"};
    QTest::newRow("elevation in metres, 5 m steps") << 812.5 << 832.5 << 4 << QStringList{"815", "820", "825", "830"};
    QTest::newRow("across zero") << -1.0 << 1.0 << 5 << QStringList{"-1.0", "-0.5", "0.0", "0.5", "1.0"};
    QTest::newRow("millimetres") << -3.5 << 250.0 << 7 << QStringList{"0", "50", "100", "150", "200", "250"};
    // A step of 1e8 would give 6 ticks where 5 are allowed, so the step is 2e8. The mantissas need
    // four decimals to tell neighbours apart.
    QTest::newRow("large, common exponent")
        << 1.2345e12 << 1.2350e12 << 5 << QStringList{"1.2346e+12", "1.2348e+12", "1.2350e+12"};
    QTest::newRow("small") << 1.234e-5 << 1.334e-5 << 5
                           << QStringList{"1.24e-05", "1.26e-05", "1.28e-05", "1.30e-05", "1.32e-05"};
}

void TestXYZPlotRenderView::ticks()
{
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(int, count);
    QFETCH(QStringList, texts);
    const TTicks ticks = NiceTicks(min, max, count);
    QStringList got;
    for (const double v : ticks.Values) {
        // No tolerance here: a tick at 1.0 on an axis ending at 1.0 must not overshoot even by a
        // rounding error.
        QVERIFY(v >= min && v <= max);
        // The allowed error follows the step, so the same check suits a step of 500 (0.0005) and
        // one of 2e-7 (2e-13). Text that drops digits the tick needs fails here.
        got << TickText(v, ticks);
        // The text reads back as the tick's value.
        QVERIFY2(std::abs(got.last().toDouble() - v) < ticks.Step * 1e-6, qPrintable(got.last()));
    }
    QCOMPARE(got, texts);
}

// A UTM survey grid with its long labels, at sizes where they crowd the
// picture: nothing is drawn on the picture's outermost pixels, and the SVG
// holds the tick labels and titles in full.
void TestXYZPlotRenderView::labelsInsidePicture_data()
{
    QTest::addColumn<QStringList>("args");
    // Each entry must equal one whole text of the SVG, not a part of it.
    QTest::addColumn<QStringList>("texts");   // some of what the picture must show
    const QStringList titles{"--title", "Survey 12", "--xlabel", "easting (m)", "--ylabel", "northing (m)",
                             "--zlabel", "elevation (m)"};
    QTest::newRow("default size") << QStringList{} << QStringList{"513000", "6211000", "820"};
    QTest::newRow("default size, titles") << titles
                                          << QStringList{"513000", "Survey 12", "easting (m)", "elevation (m)"};
    QTest::newRow("small, titles") << QStringList{"--size", "320x240"} + titles << QStringList{"northing (m)"};
    QTest::newRow("tall, turned") << QStringList{"--size", "300x600", "--phi", "0.6", "--psi", "0.5"}
                                  << QStringList{"6211000"};
    QTest::newRow("perspective, seen from below")
        << QStringList{"--perspective", "on", "--psi", "-0.4", "--vanishing-point", "1.5"} << QStringList{"820"};
}

void TestXYZPlotRenderView::labelsInsidePicture()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, texts);
    QTemporaryDir dir;
    QByteArray grid;
    for (int j = 0; j < 4; ++j) {
        // Five eastings from 512340 to 514340 by four northings from 6210450 to 6211950. The
        // height cycles through four levels: i = 4, j = 3 gives 7 % 4 = 3, so 827.5.
        for (int i = 0; i < 5; ++i)
            grid += PointText({512340.0 + 500 * i, 6210450.0 + 500 * j, 812.5 + 5 * ((i + j) % 4)});
        // The blank line ends the grid row; without it all 20 points would form one row and the
        // mesh would be refused.
        grid += '\n';
    }
    Write(dir.filePath("utm.txt"), grid);
    const QStringList common = QStringList{"--set", "utm.txt", "--style", "mesh"} + args;
    // The same options are drawn twice because each format answers one question: the PNG shows ink
    // at the edge, the SVG holds the labels as text.
    for (const char* out : {"out.png", "out.svg"}) {
        const RunResult r = Run(common + QStringList{"-o", out}, dir.path());
        QVERIFY2(r.Exit == 0, qPrintable(r.Stderr));
    }
    const QImage image = QImage(dir.filePath("out.png")).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!image.isNull());
    // The two outermost pixel rows at top and bottom must be pure white, so even a faint blended
    // edge of a letter counts as ink. The loop after it does the same for the columns at left and
    // right.
    for (int x = 0; x < image.width(); ++x)
        for (const int y : {0, 1, image.height() - 2, image.height() - 1})
            QVERIFY2(image.pixel(x, y) == qRgb(255, 255, 255), qPrintable(QStringLiteral("ink at %1,%2").arg(x).arg(y)));
    for (int y = 0; y < image.height(); ++y)
        for (const int x : {0, 1, image.width() - 2, image.width() - 1})
            QVERIFY2(image.pixel(x, y) == qRgb(255, 255, 255), qPrintable(QStringLiteral("ink at %1,%2").arg(x).arg(y)));

    QString error;
    const TSvgContent svg = ReadSvg(ReadAll(dir.filePath("out.svg")), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    for (const QString& t : texts)
        QVERIFY2(svg.Texts.contains(t), qPrintable(svg.Texts.join(" | ")));
    // Every label differs from the others: no two ticks read alike.
    QCOMPARE(QSet<QString>(svg.Texts.begin(), svg.Texts.end()).size(), svg.Texts.size());
    // An empty list has no duplicates and would pass the comparison above, so a minimum number of
    // texts is required as well.
    QVERIFY(svg.Texts.size() >= 6);
}

void TestXYZPlotRenderView::logTicks_data()
{
    QTest::addColumn<double>("min");   // the values at the axis's ends
    QTest::addColumn<double>("max");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("texts");
    // With 2 and 5 between the decades there are 10 ticks, which fit into 12. The next row allows
    // only 5, so the same axis falls back to its 4 decades.
    QTest::newRow("three decades, room for 2 and 5")
        << 1.0 << 1000.0 << 12 << QStringList{"1", "2", "5", "10", "20", "50", "100", "200", "500", "1000"};
    QTest::newRow("three decades, decades only") << 1.0 << 1000.0 << 5 << QStringList{"1", "10", "100", "1000"};
    QTest::newRow("inside the decades") << 0.03 << 700.0 << 7
                                        << QStringList{"0.1", "1", "10", "100"};
    // From 1e-06 to 1e+06 there are 13 decades, too many for 7; taking every second one leaves
    // exactly 7.
    QTest::newRow("twelve decades, every second")
        << 1e-6 << 1e6 << 7 << QStringList{"1e-06", "0.0001", "0.01", "1", "100", "10000", "1e+06"};
    QTest::newRow("within a decade: 2 and 5") << 1.5 << 8.0 << 7 << QStringList{"2", "5"};
    // Of 1, 2 and 5 times a power of ten, only 2 lies between 2 and 3, and one tick gives no
    // scale, so evenly stepped values are expected instead.
    QTest::newRow("within a narrow range: plain ticks") << 2.0 << 3.0 << 3 << QStringList{"2", "2.5", "3"};
}

void TestXYZPlotRenderView::logTicks()
{
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(int, count);
    QFETCH(QStringList, texts);
    // LogTicks works on logarithms: an axis from 1 to 1000 is passed as 0 to 3. Its ticks are
    // logarithms too, and LogTickText turns them back, 2 into 100.
    const TTicks ticks = LogTicks(std::log10(min), std::log10(max), count);
    QStringList got;
    for (const double v : ticks.Values) {
        // A small tolerance is allowed, unlike in ticks(), because the ends come from log10 and
        // may be off in the last digits.
        QVERIFY(v >= std::log10(min) - 1e-9 && v <= std::log10(max) + 1e-9);
        got << LogTickText(v);
    }
    QCOMPARE(got, texts);
    QVERIFY(got.size() <= count);
}

// A logarithmic z axis: values at or below 0 refused with a message naming the point,
// decades as the labels, and the points spaced by their logarithms.
void TestXYZPlotRenderView::logAxesDrawn()
{
    QTemporaryDir dir;
    Write(dir.filePath("decay.txt"), "0 0 1000\n1 0 100\n2 0 10\n3 0 1\n4 0 0.1\n");
    Write(dir.filePath("zero.txt"), "0 0 1000\n1 0 0\n");
    const RunResult refused = Run({"--set", "zero.txt", "--log", "z", "-o", "out.svg"}, dir.path());
    QCOMPARE(refused.Exit, 2);
    QVERIFY2(refused.Stderr.contains("zero.txt: point 2 has z = 0; a logarithmic z axis shows only values above 0"),
             qPrintable(refused.Stderr));
    // This has to be checked before the loop below, which writes a file of that name into the same
    // directory.
    QVERIFY(!QFile::exists(dir.filePath("out.svg")));

    // No box over the end markers; the ranges beyond the points.
    const QStringList front{"--set", "decay.txt", "--log", "z", "--phi", "0", "--psi", "0", "--perspective", "off",
                            "--point-size", "2", "--brush", "00FF00", "--origin", "off", "--axis-style", "none",
                            "--ranges", "-1,5,-1,1,0.01,10000"};
    for (const char* out : {"out.svg", "out.png"}) {
        const RunResult r = Run(front + QStringList{"-o", out}, dir.path());
        QVERIFY2(r.Exit == 0, qPrintable(r.Stderr));
    }
    QString error;
    const TSvgContent svg = ReadSvg(ReadAll(dir.filePath("out.svg")), &error);
    // Every second decade of the axis is looked for, so the check holds whether or not the decades
    // between them are labelled too.
    for (const char* decade : {"0.01", "1", "100", "10000"})
        QVERIFY2(svg.Texts.contains(decade), qPrintable(svg.Texts.join(" | ")));
    // Seen from the front, the markers' rows are evenly spaced: a decade each.
    const QImage image(dir.filePath("out.png"));
    const QList<int> rows = MarkerRows(image, qRgb(0, 255, 0));
    // One row per point. This also guards the loop, which reads the first two rows for its
    // reference gap.
    QCOMPARE(rows.size(), 5);
    // Each gap may differ from the first by one pixel, since rows are whole numbers. On a linear
    // axis the points at 0.1, 1 and 10 would fall almost on one row.
    for (int i = 2; i < rows.size(); ++i)
        QVERIFY2(std::abs((rows[i] - rows[i - 1]) - (rows[1] - rows[0])) <= 1,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(rows[0]).arg(rows[1]).arg(rows[i])));
}

QTEST_MAIN(TestXYZPlotRenderView)
#include "tst_xyzplotrenderview.moc"

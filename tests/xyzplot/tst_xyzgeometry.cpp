// Geometry of the plot, without any widget: angle folding, corner steps,
// projection and screen mapping (each processor form of the batch projector against
// the single point's), window fitting and auto-scaling.

#include "CpuForm.h"
#include "XYZGeometry.h"

#include <QTest>
#include <cmath>
#include <limits>
#include <vector>

class TestXYZGeometry : public QObject {
    Q_OBJECT

private slots:
    void foldAngle_data();
    void foldAngle();
    void cornerStep_data();
    void cornerStep();
    void parallelProjectionPixels_data();
    void parallelProjectionPixels();
    void constructorAnglesFarCorner();
    void turns_data();
    void turns();
    void turnedViewPixels_data();
    void turnedViewPixels();
    void perspectiveBehindEye_data();
    void perspectiveBehindEye();
    void autoScale_data();
    void autoScale();
    void autoScaleExaminesCountPoints_data();
    void autoScaleExaminesCountPoints();
    void autoScaleOffLeavesRanges();
    void fitWindowOffKeepsWindow();
    void zeroWidthWindowDoesNotDivide();
    void truncPixel_data();
    void truncPixel();
    void everyFormProjectsAsPixel_data();
    void everyFormProjectsAsPixel();
    void pointsOnPixelEdgesProjectAsPixel_data();
    void pointsOnPixelEdgesProjectAsPixel();
};

void TestXYZGeometry::foldAngle_data()
{
    QTest::addColumn<double>("in");
    QTest::addColumn<double>("out");
    QTest::newRow("7.5 folds once") << 7.5 << 7.5 - 2 * M_PI;
    QTest::newRow("-7.5 folds up into [0, 2pi)") << -7.5 << -7.5 + 4 * M_PI;
    QTest::newRow("13 folds twice") << 13.0 << 13.0 - 4 * M_PI;
    QTest::newRow("6.9 kept (integer part 6)") << 6.9 << 6.9;
    QTest::newRow("-6.9 kept, negative") << -6.9 << -6.9;
    QTest::newRow("7.0 folds") << 7.0 << 7.0 - 2 * M_PI;
    QTest::newRow("0 kept") << 0.0 << 0.0;
}

void TestXYZGeometry::foldAngle()
{
    QFETCH(double, in);
    QFETCH(double, out);
    QVERIFY2(std::fabs(FoldAngle(in) - out) < 1e-12, qPrintable(QString::number(FoldAngle(in), 'g', 17)));
}

void TestXYZGeometry::cornerStep_data()
{
    QTest::addColumn<int>("corner");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("expected");
    QTest::newRow("bottom next") << 0 << 1 << 1;
    QTest::newRow("bottom next wraps") << 3 << 1 << 0;
    QTest::newRow("bottom previous wraps") << 0 << -1 << 3;
    QTest::newRow("bottom opposite") << 1 << 2 << 3;
    QTest::newRow("bottom to top previous") << 0 << 3 << 7;
    QTest::newRow("bottom to top same") << 2 << 4 << 6;
    QTest::newRow("bottom to top next wraps") << 3 << 5 << 4;
    QTest::newRow("bottom diagonal") << 0 << 6 << 6;
    QTest::newRow("bottom diagonal wraps") << 3 << 6 << 5;
    QTest::newRow("top next wraps") << 7 << 1 << 4;
    QTest::newRow("top previous wraps") << 4 << -1 << 7;
    QTest::newRow("top opposite") << 5 << 2 << 7;
    QTest::newRow("top to bottom same") << 6 << 4 << 2;
    QTest::newRow("top to bottom next") << 6 << 5 << 3;
    QTest::newRow("top to bottom previous wraps") << 4 << 3 << 3;
    QTest::newRow("top diagonal") << 6 << 6 << 0;
    QTest::newRow("top diagonal wraps") << 4 << 6 << 2;
    QTest::newRow("same corner") << 5 << 0 << 5;
}

void TestXYZGeometry::cornerStep()
{
    QFETCH(int, corner);
    QFETCH(int, step);
    QFETCH(int, expected);
    QCOMPARE(CornerStep(corner, step), expected);
}

// Ranges 0..1, angles 0, parallel projection, window fitted, 200 x 150.
// The box 0..2 x 0..4 x 0..6 seen at the given angles, the window fitted to it; in
// perspective when `vanishingPoint` > 0, else parallel.
static TXYZGeometry TurnedBox(double phi, double theta, double psi, double vanishingPoint)
{
    TXYZGeometry g;
    g.XMax = 2;
    g.YMax = 4;
    g.ZMax = 6;
    g.CenterOnRanges();
    g.Phi = phi;
    g.Theta = theta;
    g.Psi = psi;
    g.PerspectiveOn = vanishingPoint > 0;
    g.VanishingPoint = vanishingPoint > 0 ? vanishingPoint : 100;
    g.ComputeCorners();
    g.FitWindow();
    return g;
}

// What is wrong with `form`'s projection of the run [first, first + n) of the points
// (empty when nothing): a pixel other than the one-point projection's, or a pixel
// written past the run. The form is set back to the best afterwards.
static QString FormDiffers(TCpuForm form, const TProjector& proj, const std::vector<TXYZPoint>& points,
                           std::size_t first, std::size_t n)
{
    static const char* const names[] = {"plain", "SSE2", "AVX", "AVX-512"};
    SetCpuForm(form);
    if (CpuForm() != form)
        return QStringLiteral("%1 form: not taken").arg(QLatin1String(names[int(form)]));
    std::vector<TPixel> out(n + 1, TPixel{7, 7});
    proj.Pixels(points.data() + first, std::int64_t(n), out.data());
    SetCpuForm(BestCpuForm());
    for (std::size_t i = 0; i < n; ++i) {
        const TPixel expected = proj.Pixel(points[first + i]);
        if (!(out[i] == expected))
            return QStringLiteral("%1 form, run of %2 from %3: point %4 at (%5, %6), expected (%7, %8)")
                .arg(QLatin1String(names[int(form)])).arg(n).arg(first).arg(first + i)
                .arg(out[i].X).arg(out[i].Y).arg(expected.X).arg(expected.Y);
    }
    if (!(out[n] == TPixel{7, 7}))
        return QStringLiteral("%1 form, run of %2 from %3: a pixel written past the run")
            .arg(QLatin1String(names[int(form)])).arg(n).arg(first);
    return {};
}

// Every form this processor can run.
static std::vector<TCpuForm> Forms()
{
    std::vector<TCpuForm> forms;
    for (const TCpuForm form : {TCpuForm::Plain, TCpuForm::Sse2, TCpuForm::Avx, TCpuForm::Avx512})
        if (form <= BestCpuForm())
            forms.push_back(form);
    return forms;
}

static TXYZGeometry FlatView()
{
    TXYZGeometry g;
    g.Phi = g.Theta = g.Psi = 0;
    g.PerspectiveOn = false;
    g.ComputeCorners();
    g.FitWindow();
    return g;
}

void TestXYZGeometry::parallelProjectionPixels_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("z");
    QTest::addColumn<int>("px");
    QTest::addColumn<int>("py");
    QTest::newRow("(1,0,1) top left") << 1.0 << 0.0 << 1.0 << 0 << 0;
    QTest::newRow("(0,0,0) bottom right") << 0.0 << 0.0 << 0.0 << 199 << 149;
    QTest::newRow("centre") << 0.5 << 0.5 << 0.5 << 99 << 74;
    QTest::newRow("depth does not move it") << 1.0 << 1.0 << 1.0 << 0 << 0;
    QTest::newRow("outside the window, not clipped") << 2.0 << 0.0 << -1.0 << -199 << 298;
}

void TestXYZGeometry::parallelProjectionPixels()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, z);
    QFETCH(int, px);
    QFETCH(int, py);
    const TXYZGeometry g = FlatView();
    QCOMPARE(g.WinXMin, -0.5);
    QCOMPARE(g.WinXMax, 0.5);
    QCOMPARE(g.WinYMin, -0.5);
    QCOMPARE(g.WinYMax, 0.5);
    const TProjector proj = g.Projector(200, 150);
    const TPixel p = proj.Pixel({x, y, z});
    QCOMPARE(p.X, px);
    QCOMPARE(p.Y, py);
    // The single-point operations agree with the pass projector.
    const TScreenPoint s = g.ToScreen(g.ProjectPoint({x, y, z}), 200, 150);
    QCOMPARE(TruncPixel(s.X), px);
    QCOMPARE(TruncPixel(s.Y), py);
}

void TestXYZGeometry::constructorAnglesFarCorner()
{
    TXYZGeometry g;   // Phi 5.3, Theta 0, Psi 0.2, perspective 100
    g.ComputeCorners();
    int far = 0;
    double depths[8];
    for (int i = 0; i < 8; ++i) {
        depths[i] = g.TransformPoint(g.Corners[i]).Y;
        if (depths[i] < depths[far])
            far = i;
    }
    QCOMPARE(far, 0);
    QVERIFY2(std::fabs(depths[0] - (-0.7788)) < 1e-4, qPrintable(QString::number(depths[0])));
}

// The three turns, each alone and in turn, about a centre at the origin.
// Quarter turns make every term a sign or a swap, so a flipped sine or a
// turn taken out of order shows; the last row is 30, 45 and 60 degrees.
void TestXYZGeometry::turns_data()
{
    QTest::addColumn<double>("phi");
    QTest::addColumn<double>("theta");
    QTest::addColumn<double>("psi");
    QTest::addColumn<TXYZPoint>("view");   // of the point (1, 2, 3)
    const double q = M_PI / 2;
    QTest::newRow("Phi: x' = y, y' = -x") << q << 0.0 << 0.0 << TXYZPoint(2, -1, 3);
    QTest::newRow("Phi backward: x' = -y, y' = x") << -q << 0.0 << 0.0 << TXYZPoint(-2, 1, 3);
    QTest::newRow("Theta: x'' = z, z' = -x") << 0.0 << q << 0.0 << TXYZPoint(3, 2, -1);
    QTest::newRow("Psi: y'' = z, z'' = -y") << 0.0 << 0.0 << q << TXYZPoint(1, 3, -2);
    // (2, -1, 3) after Phi, then Theta; Theta first would give (2, -3, -1).
    QTest::newRow("Phi, then Theta") << q << q << 0.0 << TXYZPoint(3, -1, -2);
    // (3, 2, -1) after Theta, then Psi; Psi first would give (1, 3, -2) -> (-2, 3, -1).
    QTest::newRow("Theta, then Psi") << 0.0 << q << q << TXYZPoint(3, -1, -2);
    // (3, -1, -2) after Phi and Theta, then Psi.
    QTest::newRow("Phi, Theta, then Psi") << q << q << q << TXYZPoint(3, -2, 1);
    // x' = sqrt3/2 + 1, y' = sqrt3 - 1/2; x'' = (x' + 3)/sqrt2, z' = (3 - x')/sqrt2;
    // y'' = y'/2 + z' sqrt3/2, z'' = z'/2 - y' sqrt3/2.
    QTest::newRow("30, 45 and 60 degrees")
        << M_PI / 6 << M_PI / 4 << M_PI / 3
        << TXYZPoint(3.440799560441985, 1.310440189286117, -0.6660667347691304);
}

void TestXYZGeometry::turns()
{
    QFETCH(double, phi);
    QFETCH(double, theta);
    QFETCH(double, psi);
    QFETCH(TXYZPoint, view);
    TXYZGeometry g;
    g.Phi = phi;
    g.Theta = theta;
    g.Psi = psi;
    g.Center = {0, 0, 0};
    const TXYZPoint t = g.TransformPoint({1, 2, 3});
    const QString got = QStringLiteral("(%1, %2, %3)").arg(t.X, 0, 'g', 16).arg(t.Y, 0, 'g', 16).arg(t.Z, 0, 'g', 16);
    QVERIFY2(std::fabs(t.X - view.X) < 1e-12, qPrintable(got));
    QVERIFY2(std::fabs(t.Y - view.Y) < 1e-12, qPrintable(got));
    QVERIFY2(std::fabs(t.Z - view.Z) < 1e-12, qPrintable(got));
}

// A box of 0..2 x 0..4 x 0..6 turned by all three angles, window fitted to
// it, on a client area of 201 x 151: view-frame values and pixels worked
// out apart from the code, from the formulas of the geometry.
void TestXYZGeometry::turnedViewPixels_data()
{
    QTest::addColumn<double>("phi");
    QTest::addColumn<double>("theta");
    QTest::addColumn<double>("psi");
    QTest::addColumn<double>("vanishingPoint");   // 0: parallel projection
    QTest::addColumn<TXYZPoint>("point");
    QTest::addColumn<TXYZPoint>("view");
    QTest::addColumn<QPoint>("pixel");
    const TXYZPoint a(0.5, 3, 1.5), b(1.75, 0.5, 5);
    const TXYZPoint aTurned(-0.4044609209418191, 0.4663825898709844, -1.766040385522406);
    const TXYZPoint bTurned(0.5328113297473938, -0.7925802727920416, 2.429079784213295);
    QTest::newRow("parallel, a") << 0.5 << 0.3 << 0.4 << 0.0 << a << aTurned << QPoint(115, 111);
    QTest::newRow("parallel, b") << 0.5 << 0.3 << 0.4 << 0.0 << b << bTurned << QPoint(79, 24);
    QTest::newRow("perspective, a") << 0.5 << 0.3 << 0.4 << 10.0 << a << aTurned << QPoint(136, 109);
    QTest::newRow("perspective, b") << 0.5 << 0.3 << 0.4 << 10.0 << b << bTurned << QPoint(102, 28);
    QTest::newRow("Theta backward, a")
        << 5.3 << -0.6 << 0.2 << 10.0 << a
        << TXYZPoint(-0.06870869292490184, -0.2349237526430007, -1.854747946746587) << QPoint(96, 109);
    QTest::newRow("Theta backward, b")
        << 5.3 << -0.6 << 0.2 << 10.0 << b
        << TXYZPoint(0.2442236577361116, 0.311393410390642, 2.579900957201125) << QPoint(87, 23);
    QTest::newRow("Phi and Psi backward, a")
        << -2.0 << 1.1 << -0.7 << 6.0 << a
        << TXYZPoint(-1.654883530621886, -0.6302940296457427, -0.6033986545140552) << QPoint(137, 62);
    QTest::newRow("Phi and Psi backward, b")
        << -2.0 << 1.1 << -0.7 << 6.0 << b
        << TXYZPoint(2.259523455917471, 1.018494705539807, 0.8183656193573581) << QPoint(35, 23);
}

void TestXYZGeometry::turnedViewPixels()
{
    QFETCH(double, phi);
    QFETCH(double, theta);
    QFETCH(double, psi);
    QFETCH(double, vanishingPoint);
    QFETCH(TXYZPoint, point);
    QFETCH(TXYZPoint, view);
    QFETCH(QPoint, pixel);
    const TXYZGeometry g = TurnedBox(phi, theta, psi, vanishingPoint);

    const TXYZPoint t = g.TransformPoint(point);
    QVERIFY(std::fabs(t.X - view.X) < 1e-12);
    QVERIFY(std::fabs(t.Y - view.Y) < 1e-12);
    QVERIFY(std::fabs(t.Z - view.Z) < 1e-12);
    const TScreenPoint s = g.ToScreen(g.ProjectPoint(point), 201, 151);
    QCOMPARE(QPoint(TruncPixel(s.X), TruncPixel(s.Y)), pixel);
    const TPixel p = g.Projector(201, 151).Pixel(point);   // what drawing uses
    QCOMPARE(QPoint(p.X, p.Y), pixel);
}

void TestXYZGeometry::perspectiveBehindEye_data()
{
    QTest::addColumn<bool>("perspective");
    QTest::addColumn<double>("depth");
    QTest::addColumn<double>("expectedX");
    QTest::addColumn<double>("expectedY");
    // Angles 0, centre 0: the view frame is the data frame, depth is y.
    QTest::newRow("at the eye") << true << 10.0 << 0.0 << 0.0;
    QTest::newRow("behind the eye") << true << 25.0 << 0.0 << 0.0;
    QTest::newRow("in front of the eye grows") << true << 5.0 << -2.0 * 10 / 5 << 3.0 * 10 / 5;
    QTest::newRow("parallel ignores the eye") << false << 25.0 << -2.0 << 3.0;
}

void TestXYZGeometry::perspectiveBehindEye()
{
    QFETCH(bool, perspective);
    QFETCH(double, depth);
    QFETCH(double, expectedX);
    QFETCH(double, expectedY);
    TXYZGeometry g;
    g.Phi = g.Theta = g.Psi = 0;
    g.Center = {0, 0, 0};
    g.PerspectiveOn = perspective;
    g.VanishingPoint = 10;
    const TXYPoint q = g.ProjectPoint({2, depth, 3});
    QCOMPARE(q.X, expectedX);
    QCOMPARE(q.Y, expectedY);
}

void TestXYZGeometry::autoScale_data()
{
    QTest::addColumn<std::vector<std::vector<TXYZPoint>>>("sets");
    QTest::addColumn<std::vector<double>>("ranges");   // xmin xmax ymin ymax zmin zmax
    QTest::newRow("empty list") << std::vector<std::vector<TXYZPoint>>{}
                                << std::vector<double>{0, 1, 0, 1, 0, 1};
    QTest::newRow("one point widens every axis by 1")
        << std::vector<std::vector<TXYZPoint>>{{{2, 3, 4}}} << std::vector<double>{1, 3, 2, 4, 3, 5};
    QTest::newRow("sets without points act as an empty list")
        << std::vector<std::vector<TXYZPoint>>{{}, {}} << std::vector<double>{0, 1, 0, 1, 0, 1};
    QTest::newRow("two sets span both")
        << std::vector<std::vector<TXYZPoint>>{{{-1, 0, 5}, {2, 4, 6}}, {}, {{0, -3, 10}}}
        << std::vector<double>{-1, 2, -3, 4, 5, 10};
    QTest::newRow("flat in z only")
        << std::vector<std::vector<TXYZPoint>>{{{0, 0, 7}, {1, 2, 7}}} << std::vector<double>{0, 1, 0, 2, 6, 8};
}

void TestXYZGeometry::autoScale()
{
    QFETCH(std::vector<std::vector<TXYZPoint>>, sets);
    QFETCH(std::vector<double>, ranges);
    std::vector<TXYZPointSet> records(sets.size());
    std::vector<TXYZPointSet*> list;
    for (size_t i = 0; i < sets.size(); ++i) {
        records[i].Points = sets[i].data();
        records[i].Count = records[i].Columns = int(sets[i].size());
        records[i].Rows = 1;
        list.push_back(&records[i]);
    }
    TXYZGeometry g;
    g.XMin = g.YMin = g.ZMin = -50;   // must all be replaced
    g.AutoScaleRanges(list);
    const std::vector<double> got{g.XMin, g.XMax, g.YMin, g.YMax, g.ZMin, g.ZMax};
    QCOMPARE(got, ranges);
    QCOMPARE(g.Center.X, (ranges[0] + ranges[1]) / 2);
    QCOMPARE(g.Center.Y, (ranges[2] + ranges[3]) / 2);
    QCOMPARE(g.Center.Z, (ranges[4] + ranges[5]) / 2);
}

// Auto-scaling reads exactly Count points of each set, whatever its grid.
void TestXYZGeometry::autoScaleExaminesCountPoints_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("count");
    QTest::addColumn<std::vector<double>>("ranges");   // xmin xmax ymin ymax zmin zmax
    // The points: two inside, then two far out.
    QTest::newRow("Count 2 of a 2 x 2 grid") << 2 << 2 << 2 << std::vector<double>{0, 1, 0, 2, 0, 3};
    QTest::newRow("Count 3 of a 2 x 2 grid") << 2 << 2 << 3 << std::vector<double>{0, 50, -50, 2, 0, 50};
    QTest::newRow("Count 4 beyond a 1 x 1 grid") << 1 << 1 << 4 << std::vector<double>{-50, 50, -50, 50, -50, 50};
    QTest::newRow("Count 1: one point widens every axis")
        << 2 << 2 << 1 << std::vector<double>{-1, 1, -1, 1, -1, 1};
}

void TestXYZGeometry::autoScaleExaminesCountPoints()
{
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(int, count);
    QFETCH(std::vector<double>, ranges);
    std::vector<TXYZPoint> points{{0, 0, 0}, {1, 2, 3}, {50, -50, 50}, {-50, 50, -50}};
    TXYZPointSet set;
    set.Points = points.data();
    set.Columns = columns;
    set.Rows = rows;
    set.Count = count;
    TXYZPointSet* list[] = {&set};
    TXYZGeometry g;
    g.AutoScaleRanges(list);
    const std::vector<double> got{g.XMin, g.XMax, g.YMin, g.YMax, g.ZMin, g.ZMax};
    QCOMPARE(got, ranges);
}

void TestXYZGeometry::autoScaleOffLeavesRanges()
{
    TXYZPoint p{2, 3, 4};
    TXYZPointSet set;
    set.Points = &p;
    set.Count = 1;
    TXYZPointSet* list[] = {&set};
    TXYZGeometry g;
    g.AutoScale = false;
    g.XMax = 9;
    g.AutoScaleRanges(list);
    QCOMPARE(g.XMax, 9.0);
    QCOMPARE(g.XMin, 0.0);
    QCOMPARE(g.Center.X, 0.5);
}

void TestXYZGeometry::fitWindowOffKeepsWindow()
{
    TXYZGeometry g = FlatView();
    g.FitToScreen = false;
    g.XMax = 3;
    g.ComputeCorners();
    g.FitWindow();
    QCOMPARE(g.WinXMin, -0.5);
    QCOMPARE(g.WinXMax, 0.5);
    // So the box moves: corner 1 (3, 0, 0) now lies left of the client area.
    QVERIFY(g.Projector(200, 150).Pixel(g.Corners[1]).X < 0);
}

void TestXYZGeometry::zeroWidthWindowDoesNotDivide()
{
    TXYZGeometry g;
    g.Phi = g.Theta = g.Psi = 0;
    g.VanishingPoint = 0.1;   // every corner at or behind the eye
    g.Center = {0, -5, 0};
    g.ComputeCorners();
    g.FitWindow();
    QVERIFY(g.WindowIsDegenerate());
    const TScreenPoint s = g.ToScreen({0.3, 0.2}, 200, 150);
    QVERIFY(std::isfinite(s.X));
    QVERIFY(std::isfinite(s.Y));
    QVERIFY(!FlatView().WindowIsDegenerate());
}

void TestXYZGeometry::truncPixel_data()
{
    QTest::addColumn<double>("in");
    QTest::addColumn<int>("out");
    QTest::newRow("positive fraction truncates down") << 4.99 << 4;
    QTest::newRow("negative fraction truncates up") << -0.7 << 0;
    QTest::newRow("negative truncates toward zero") << -4.99 << -4;
    QTest::newRow("beyond 2^28 still truncates") << 1e9 + 0.75 << 1000000000;
    QTest::newRow("far negative truncates toward zero") << -2000000000.9 << -2000000000;
    QTest::newRow("last value kept") << double(PixelLimit) + 0.5 << PixelLimit;
    QTest::newRow("huge is pinned") << 1e300 << PixelLimit;
    QTest::newRow("huge negative is pinned") << -1e300 << -PixelLimit;
    QTest::newRow("NaN is pinned outside") << std::nan("") << -PixelLimit;
}

void TestXYZGeometry::truncPixel()
{
    QFETCH(double, in);
    QFETCH(int, out);
    QCOMPARE(TruncPixel(in), out);
}

void TestXYZGeometry::everyFormProjectsAsPixel_data()
{
    QTest::addColumn<double>("phi");
    QTest::addColumn<double>("theta");
    QTest::addColumn<double>("psi");
    QTest::addColumn<double>("vanishingPoint");   // 0: parallel
    QTest::addColumn<double>("spread");           // how far points lie around the box
    QTest::newRow("front, parallel") << 0.0 << 0.0 << 0.0 << 0.0 << 1.0;
    QTest::newRow("turned, parallel") << 5.3 << 0.4 << 0.2 << 0.0 << 1.0;
    QTest::newRow("turned, perspective") << 2.0 << -0.7 << 1.1 << 12.0 << 1.0;
    QTest::newRow("perspective, many at and behind the eye") << 5.3 << 0.0 << 0.2 << 1.5 << 4.0;
    QTest::newRow("far outside, pinned") << 1.0 << 0.3 << 0.0 << 0.0 << 1e12;
    QTest::newRow("far outside, perspective") << 4.0 << 0.1 << 0.5 << 3.0 << 1e9;
}

// Points of every kind, in runs of every length up to nine so that each packed form
// has every tail: each must give the pixels that the one-point projection gives.
void TestXYZGeometry::everyFormProjectsAsPixel()
{
    QFETCH(double, phi);
    QFETCH(double, theta);
    QFETCH(double, psi);
    QFETCH(double, vanishingPoint);
    QFETCH(double, spread);
    const TXYZGeometry g = TurnedBox(phi, theta, psi, vanishingPoint);
    const TProjector proj = g.Projector(641, 479);

    std::vector<TXYZPoint> points;
    for (int i = 0; i < 200; ++i) {
        const double a = std::sin(i * 1.7), b = std::cos(i * 2.3), c = std::sin(i * 0.9 + 1);
        points.emplace_back(1 + a * spread, 2 + b * spread, 3 + c * spread);
    }
    // The odd points at the start and at the end, so that every packed form meets them
    // inside a whole pack and in its tail.
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<TXYZPoint> odd{{std::nan(""), 1.0, 1.0}, {1.0, inf, 1.0}, g.Center, {1.0, 2.0, -inf}};
    points.insert(points.begin(), odd.begin(), odd.end());
    points.insert(points.end(), odd.begin(), odd.end());

    for (const TCpuForm form : Forms())
        for (std::size_t run = 1; run <= 9; ++run)
            for (std::size_t first = 0; first < points.size(); first += run)
                if (const QString wrong = FormDiffers(form, proj, points, first, std::min(run, points.size() - first));
                    !wrong.isEmpty())
                    QFAIL(qPrintable(wrong));
}

void TestXYZGeometry::pointsOnPixelEdgesProjectAsPixel_data()
{
    QTest::addColumn<double>("phi");
    QTest::addColumn<double>("theta");
    QTest::addColumn<double>("psi");
    QTest::addColumn<double>("vanishingPoint");   // 0: parallel
    QTest::newRow("front, parallel") << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("turned, parallel") << 5.3 << 0.4 << 0.2 << 0.0;
    QTest::newRow("turned, perspective") << 2.0 << -0.7 << 1.1 << 12.0;
    QTest::newRow("turned, close perspective") << 5.3 << 0.0 << 0.2 << 5.0;
}

// Points within a few units in the last place of the edge between two pixels, where a
// form that rounds its arithmetic in another order could take the other pixel: found
// by halving segments whose ends lie in different pixels down to neighbouring numbers.
void TestXYZGeometry::pointsOnPixelEdgesProjectAsPixel()
{
    QFETCH(double, phi);
    QFETCH(double, theta);
    QFETCH(double, psi);
    QFETCH(double, vanishingPoint);
    const TXYZGeometry g = TurnedBox(phi, theta, psi, vanishingPoint);
    const TProjector proj = g.Projector(641, 479);

    std::vector<TXYZPoint> points;
    for (int i = 0; i < 400; ++i) {
        const TXYZPoint from(1 + std::sin(i * 1.7), 2 + 2 * std::cos(i * 2.3), 3 + 3 * std::sin(i * 0.9 + 1));
        const TXYZPoint to(1 + std::sin(i * 0.7 + 2), 2 + 2 * std::cos(i * 1.3), 3 + 3 * std::sin(i * 1.9));
        const auto at = [&](double t) {
            return TXYZPoint(from.X + t * (to.X - from.X), from.Y + t * (to.Y - from.Y), from.Z + t * (to.Z - from.Z));
        };
        const bool across = i % 2 == 0;   // an edge between columns, else between rows
        const auto side = [&](double t) {
            const TPixel p = proj.Pixel(at(t));
            return across ? p.X : p.Y;
        };
        double low = 0, high = 1;
        const int first = side(low);
        if (side(high) == first)
            continue;
        while (std::nextafter(low, high) < high) {
            const double middle = low + (high - low) / 2;
            if (middle <= low || middle >= high)
                break;
            (side(middle) == first ? low : high) = middle;
        }
        double t = low;
        for (int k = 0; k < 8; ++k)
            t = std::nextafter(t, -1.0);
        for (int k = 0; k < 17; ++k, t = std::nextafter(t, 2.0))
            points.push_back(at(t));
    }
    QVERIFY(points.size() > 17 * 300);

    for (const TCpuForm form : Forms())
        if (const QString wrong = FormDiffers(form, proj, points, 0, points.size()); !wrong.isEmpty())
            QFAIL(qPrintable(wrong));
}

QTEST_APPLESS_MAIN(TestXYZGeometry)
#include "tst_xyzgeometry.moc"

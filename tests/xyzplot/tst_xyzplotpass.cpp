// One drawing pass of TXYZPlot, recorded: the order of the stages (far box,
// axes and labels, origin, point sets, near box), the faces, planes, axes
// and labels drawn from each of the eight far corners in every axis style,
// the label settings of each axis, and the origin cross at the client edge.
//
// The expected pixels come from a projection written here from the
// geometry's formulas, not from the plot's own projector.

#include "RecordingCanvas.h"
#include "Txyzplot.h"

#include <QTest>
#include <array>
#include <cmath>
#include <map>
#include <vector>

namespace {

// The plot's view of a box, recomputed apart from the code: centre at the
// midpoints, the three turns, perspective, the window fitted to the corners.
struct ReferenceView {
    double XMin, XMax, YMin, YMax, ZMin, ZMax;
    double Phi, Theta, Psi;
    double VanishingPoint;   // 0: parallel projection
    int Width, Height;

    std::array<TXYZPoint, 8> Corners() const
    {
        return {TXYZPoint{XMin, YMin, ZMin}, {XMax, YMin, ZMin}, {XMax, YMax, ZMin}, {XMin, YMax, ZMin},
                {XMin, YMin, ZMax},          {XMax, YMin, ZMax}, {XMax, YMax, ZMax}, {XMin, YMax, ZMax}};
    }

    TXYZPoint Turned(const TXYZPoint& p) const
    {
        double x = p.X - (XMin + XMax) / 2, y = p.Y - (YMin + YMax) / 2, z = p.Z - (ZMin + ZMax) / 2;
        double t = std::cos(Phi) * x + std::sin(Phi) * y;   // about z
        y = std::cos(Phi) * y - std::sin(Phi) * x;
        x = t;
        t = std::cos(Theta) * x + std::sin(Theta) * z;   // about y
        z = std::cos(Theta) * z - std::sin(Theta) * x;
        x = t;
        t = std::cos(Psi) * y + std::sin(Psi) * z;   // about x
        z = std::cos(Psi) * z - std::sin(Psi) * y;
        y = t;
        return {x, y, z};
    }

    QPointF Projected(const TXYZPoint& p) const
    {
        const TXYZPoint t = Turned(p);
        if (VanishingPoint <= 0)
            return {-t.X, t.Z};
        const double v = VanishingPoint;
        return t.Y < v ? QPointF(-t.X * v / (v - t.Y), t.Z * v / (v - t.Y)) : QPointF(0, 0);
    }

    QPointF Screen(const TXYZPoint& p) const
    {
        double left = 1e300, right = -1e300, bottom = 1e300, top = -1e300;
        for (const TXYZPoint& c : Corners()) {
            const QPointF q = Projected(c);
            left = std::min(left, q.x());
            right = std::max(right, q.x());
            bottom = std::min(bottom, q.y());
            top = std::max(top, q.y());
        }
        const QPointF q = Projected(p);
        return {(Width - 1) * (q.x() - left) / (right - left),
                (Height - 1) - (Height - 1) * (q.y() - bottom) / (top - bottom)};
    }

    int FarCorner() const
    {
        const auto corners = Corners();
        int far = 0;
        for (int i = 1; i < 8; ++i)
            if (Turned(corners[i]).Y < Turned(corners[far]).Y)
                far = i;
        return far;
    }
};

QPoint Truncated(const QPointF& p)
{
    return {int(std::trunc(p.x())), int(std::trunc(p.y()))};
}

// Names for pixels: a recorded coordinate within one pixel of a named one
// (the last bit of the arithmetic may differ) is shown by its name.
class PixelNames {
public:
    void Add(const QString& name, const QPointF& screen) { FNames.emplace_back(name, Truncated(screen)); }

    // The smallest distance between two named pixels, so that a fixture can
    // make sure that no name can be taken for another.
    int Separation() const
    {
        int least = 1 << 30;
        for (size_t i = 0; i < FNames.size(); ++i)
            for (size_t j = i + 1; j < FNames.size(); ++j) {
                const QPoint d = FNames[i].second - FNames[j].second;
                least = std::min(least, std::max(std::abs(d.x()), std::abs(d.y())));
            }
        return least;
    }

    QString Name(const QString& xy) const
    {
        const QStringList parts = xy.split(',');
        const QPoint p(parts[0].toInt(), parts[1].toInt());
        for (const auto& [name, at] : FNames)
            if (std::abs(at.x() - p.x()) <= 1 && std::abs(at.y() - p.y()) <= 1)
                return name;
        return xy;
    }

    // The operations with the positions of lines, outlines, markers and
    // texts named.
    QStringList Named(const QStringList& ops) const
    {
        QStringList out;
        for (const QString& op : ops) {
            QStringList words = op.split(' ');
            const QString& kind = words[0];
            if (kind == QLatin1String("move") || kind == QLatin1String("line") || kind == QLatin1String("polyline") ||
                kind == QLatin1String("polygon")) {
                for (int i = 1; i < words.size(); ++i)
                    words[i] = Name(words[i]);
            } else if (kind == QLatin1String("text")) {
                words[1] = Name(words[1]);
            } else if (kind == QLatin1String("rect")) {
                // A marker of point size 1: the 2 x 2 square whose top left is
                // one pixel above and left of its point's pixel.
                const QStringList from = words[1].split(','), to = words[2].split(',');
                const int left = from[0].toInt(), top = from[1].toInt();
                if (to[0].toInt() == left + 2 && to[1].toInt() == top + 2)
                    words = QStringList{kind, Name(QStringLiteral("%1,%2").arg(left + 1).arg(top + 1))};
            }
            out << words.join(' ');
        }
        return out;
    }

private:
    std::vector<std::pair<QString, QPoint>> FNames;
};

// --- The drawing tables, as corner numbers -------------------------------

// Faces F1, F2 and F3 that meet at each corner, as closed outlines.
const char* const FacesAt[8][3] = {
    {"0 1 5 4 0", "0 3 7 4 0", "0 1 2 3 0"}, {"1 2 6 5 1", "1 0 4 5 1", "1 2 3 0 1"},
    {"2 3 7 6 2", "2 1 5 6 2", "2 3 0 1 2"}, {"3 0 4 7 3", "3 2 6 7 3", "3 0 1 2 3"},
    {"4 5 1 0 4", "4 7 3 0 4", "4 5 6 7 4"}, {"5 6 2 1 5", "5 4 0 1 5", "5 6 7 4 5"},
    {"6 7 3 2 6", "6 5 1 2 6", "6 7 4 5 6"}, {"7 4 0 3 7", "7 6 2 3 7", "7 4 5 6 7"},
};

// The corner diagonally opposite each corner.
constexpr int Opposite[8] = {6, 7, 4, 5, 2, 3, 0, 1};

// Coordinate planes y = YMin, x = XMin, z = ZMin, and those drawn from each
// view corner.
const char* const PlaneOutline[3] = {"0 1 5 4 0", "0 3 7 4 0", "0 1 2 3 0"};
enum { PlaneY, PlaneX, PlaneZ };
const std::vector<int> PlanesFrom[8] = {{PlaneY, PlaneX, PlaneZ}, {PlaneZ, PlaneY}, {PlaneZ}, {PlaneZ, PlaneX},
                                        {PlaneY, PlaneX},         {PlaneY},         {},       {PlaneX}};

// Axes, and labels, drawn from each view corner.
const char* const AxesFrom[8] = {"XYZ", "XZ", "", "YZ", "XYZ", "XZ", "", "YZ"};

// --- The fixture of the recorded pass ------------------------------------

// Ranges of distinct extents, not through the data origin's corner; colours
// that all differ; each axis with its own label format and precision.
constexpr double XMin = -1, XMax = 3, YMin = -2, YMax = 4, ZMin = -1, ZMax = 1.5;
constexpr double Theta = 0.15, Vanishing = 8;
constexpr int Width = 400, Height = 300;
constexpr TColor XColor = 0x11, YColor = 0x22, ZColor = 0x33, BoxColor = 0x44, PlaneColor = 0x55;
constexpr TColor Background = 0xF0F0F0;

struct AxisDrawing {
    TColor Color;
    const char* End;   // the corner the axis runs to from corner 0
    const char* MaxText;
    const char* MinText;
};

// X: fixed, 2 digits; Y: exponent, precision 2; Z: general, precision 3.
AxisDrawing AxisOf(QChar axis)
{
    if (axis == 'X')
        return {XColor, "1", "3.00", "-1.00"};
    if (axis == 'Y')
        return {YColor, "3", "4.0E+00", "-2.0E+00"};
    return {ZColor, "4", "1.5", "-1"};
}

// Three sets, drawn in list order; the first two are long enough to be
// projected in batches.
struct Sets {
    std::vector<TXYZPoint> a{{2.5, 3.5, -0.5}, {-0.5, 3, 1.2}, {2, -1.5, 1}, {1.1, 2.4, 0.6}, {-0.7, 2.5, 0.5}};
    std::vector<TXYZPoint> b{{1.5, -1, -0.8}, {-0.5, 0.5, 0.6}, {0.2, -1.7, 1.1}, {0.9, 2.3, 1.1}};
    std::vector<TXYZPoint> c{{1.8, 3.4, 0}, {2.1, 0.7, 1.3}};
    TXYZPointSet first, second, third;
    Sets()
    {
        first = {a.data(), 1001, 1002, int(a.size()), 1, int(a.size()), dsPolyline};
        second = {b.data(), 1003, 1004, int(b.size()), 1, int(b.size()), dsMarkers};
        third = {c.data(), 1005, 1006, int(c.size()), 1, int(c.size()), dsPolyline};
    }
};

// One stage as the tables give it: outlines, then axes, then labels.
QStringList Stage(T3DAxisStyle style, int corner, bool back)
{
    const QString box = QStringLiteral("pen %1").arg(BoxColor);
    QStringList ops;
    switch (style) {
    case asBox:
        if (back)
            ops << box;
        for (const char* face : FacesAt[corner])
            ops << QStringLiteral("polyline ") + face;
        break;
    case asBoxAndPlane:
        if (back) {
            ops << box << QStringLiteral("brush %1").arg(PlaneColor);
            for (const char* face : FacesAt[corner])   // the first four corners, filled
                ops << QStringLiteral("polygon ") + QString::fromLatin1(face).left(7);
        } else {
            for (const char* face : FacesAt[corner])
                ops << QStringLiteral("polyline ") + face;
        }
        break;
    case asXYZPlane:
        for (const int plane : PlanesFrom[corner])
            ops << box << QStringLiteral("polyline ") + PlaneOutline[plane];
        break;
    default:
        break;
    }
    const QString axes = QString::fromLatin1(AxesFrom[corner]);
    if (style != asNone)
        for (const QChar axis : axes)
            ops << QStringLiteral("pen %1").arg(AxisOf(axis).Color) << "move 0"
                << QStringLiteral("line ") + AxisOf(axis).End;
    for (const QChar axis : axes)
        ops << "font" << QStringLiteral("brush %1").arg(Background)
            << QStringLiteral("text %1max %2").arg(axis).arg(AxisOf(axis).MaxText)
            << QStringLiteral("text %1min %2").arg(axis).arg(AxisOf(axis).MinText);
    return ops;
}

QStringList ExpectedPass(T3DAxisStyle style, int far)
{
    QStringList ops{QStringLiteral("brush %1").arg(Background), QStringLiteral("fill 0,0 %1,%2").arg(Width).arg(Height)};
    ops << Stage(style, far, true);
    ops << "pen 0" << "move O-x" << "line O+x" << "move O-y" << "line O+y";
    ops << "pen 1001" << "brush 1002" << "move A0" << "line A1" << "line A2" << "line A3" << "line A4";
    ops << "pen 1003" << "brush 1004" << "rect B0" << "rect B1" << "rect B2" << "rect B3";
    ops << "pen 1005" << "brush 1006" << "move C0" << "line C1";
    ops << QStringLiteral("pen %1").arg(BoxColor);
    ops << Stage(style, Opposite[far], false);
    return ops;
}

}   // namespace

class TestXYZPlotPass : public QObject {
    Q_OBJECT

private slots:
    void wholePassFromEveryFarCorner_data();
    void wholePassFromEveryFarCorner();
    void labelSettingsPerAxis_data();
    void labelSettingsPerAxis();
    void originCrossTruncatesAfterItsArm_data();
    void originCrossTruncatesAfterItsArm();
};

void TestXYZPlotPass::wholePassFromEveryFarCorner_data()
{
    QTest::addColumn<double>("phi");
    QTest::addColumn<double>("psi");
    QTest::addColumn<int>("far");
    QTest::addColumn<int>("style");
    // Phi picks the bottom corner farthest away; a Psi below 0 tips the top
    // face away from the viewer instead. At Psi 0 each bottom corner is
    // exactly as deep as the one above it, and the lower index wins.
    const struct {
        double phi, psi;
        int far;
        const char* note;
    } views[] = {{5.3, 0.35, 0, ""},  {0.8, 0.35, 1, ""},  {2.3, 0.35, 2, ""},  {4.0, 0.35, 3, ""},
                 {5.3, -0.35, 4, ""}, {0.8, -0.35, 5, ""}, {2.3, -0.35, 6, ""}, {4.0, -0.35, 7, ""},
                 {5.3, 0.0, 0, " (as deep as 4)"},    {2.3, 0.0, 2, " (as deep as 6)"}};
    const std::pair<T3DAxisStyle, const char*> styles[] = {
        {asBox, "box"}, {asXYZ, "xyz"}, {asXYZPlane, "xyz plane"}, {asBoxAndPlane, "box and plane"}, {asNone, "none"}};
    for (const auto& v : views)
        for (const auto& [style, name] : styles)
            QTest::addRow("far corner %d%s, %s", v.far, v.note, name) << v.phi << v.psi << v.far << int(style);
}

void TestXYZPlotPass::wholePassFromEveryFarCorner()
{
    QFETCH(double, phi);
    QFETCH(double, psi);
    QFETCH(int, far);
    QFETCH(int, style);

    Sets sets;
    TXYZPlot plot;
    plot.SetAutoRedraw(false);
    plot.setLocale(QLocale::c());
    plot.SetXMin(XMin);
    plot.SetXMax(XMax);
    plot.SetYMin(YMin);
    plot.SetYMax(YMax);
    plot.SetZMin(ZMin);
    plot.SetZMax(ZMax);
    plot.SetFitToScreen(true);   // centre on the ranges
    plot.SetPhi(phi);
    plot.SetTheta(Theta);
    plot.SetPsi(psi);
    plot.SetVanishingPoint(Vanishing);
    plot.SetXAxisColor(XColor);
    plot.SetYAxisColor(YColor);
    plot.SetZAxisColor(ZColor);
    plot.SetBoxColor(BoxColor);
    plot.SetPlaneColor(PlaneColor);
    plot.SetColor(Background);
    plot.SetXLabelFormat(sffFixed);
    plot.SetXLabelPrecision(2);
    plot.SetYLabelFormat(sffExponent);
    plot.SetYLabelPrecision(2);
    plot.SetZLabelPrecision(3);
    plot.SetAxisStyle(T3DAxisStyle(style));
    plot.PointSets << &sets.first << &sets.second << &sets.third;

    const ReferenceView view{XMin, XMax, YMin, YMax, ZMin, ZMax, phi, Theta, psi, Vanishing, Width, Height};
    QCOMPARE(view.FarCorner(), far);
    PixelNames names;
    const auto corners = view.Corners();
    for (int i = 0; i < 8; ++i)
        names.Add(QString::number(i), view.Screen(corners[i]));
    const double dX = XMax - XMin, dY = YMax - YMin, dZ = ZMax - ZMin;
    names.Add("Xmax", view.Screen({XMax - 0.1 * dX, YMin, ZMin + 0.05 * dZ}));
    names.Add("Xmin", view.Screen({XMin + 0.1 * dX, YMin, ZMin + 0.05 * dZ}));
    names.Add("Ymax", view.Screen({XMin, YMax - 0.1 * dY, ZMin + 0.05 * dZ}));
    names.Add("Ymin", view.Screen({XMin, YMin + 0.1 * dY, ZMin + 0.05 * dZ}));
    names.Add("Zmax", view.Screen({XMin, YMin + 0.05 * dY, ZMax}));
    names.Add("Zmin", view.Screen({XMin, YMin + 0.05 * dY, ZMin + 0.1 * dZ}));
    const QPointF origin = view.Screen({0, 0, 0});
    names.Add("O-x", origin - QPointF(4, 0));
    names.Add("O+x", origin + QPointF(4, 0));
    names.Add("O-y", origin - QPointF(0, 4));
    names.Add("O+y", origin + QPointF(0, 4));
    for (const auto& [letter, points] : {std::pair{'A', &sets.a}, {'B', &sets.b}, {'C', &sets.c}})
        for (size_t i = 0; i < points->size(); ++i)
            names.Add(QStringLiteral("%1%2").arg(letter).arg(i), view.Screen((*points)[i]));
    QVERIFY2(names.Separation() >= 3, "two named pixels lie too close to tell apart");

    RecordingCanvas canvas;
    plot.RenderTo(canvas, Width, Height);
    QCOMPARE(names.Named(canvas.Ops), ExpectedPass(T3DAxisStyle(style), far));
}

// Each axis's label format, precision and show flag act on that axis alone.
void TestXYZPlotPass::labelSettingsPerAxis_data()
{
    QTest::addColumn<int>("axis");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QStringList>("texts");   // X max, X min, Y max, Y min, Z max, Z min
    // Ranges 0..1.23456, 0..2.34567 and 0..3.45678; general, precision 4.
    const QString x = "1.235", y = "2.346", z = "3.457", o = "0";
    QTest::newRow("defaults") << -1 << "" << QStringList{x, o, y, o, z, o};
    QTest::newRow("X fixed") << 0 << "format" << QStringList{"1.2346", "0.0000", y, o, z, o};
    QTest::newRow("Y fixed") << 1 << "format" << QStringList{x, o, "2.3457", "0.0000", z, o};
    QTest::newRow("Z fixed") << 2 << "format" << QStringList{x, o, y, o, "3.4568", "0.0000"};
    QTest::newRow("X precision 2") << 0 << "precision" << QStringList{"1.2", o, y, o, z, o};
    QTest::newRow("Y precision 2") << 1 << "precision" << QStringList{x, o, "2.3", o, z, o};
    QTest::newRow("Z precision 2") << 2 << "precision" << QStringList{x, o, y, o, "3.5", o};
    QTest::newRow("X hidden") << 0 << "show" << QStringList{y, o, z, o};
    QTest::newRow("Y hidden") << 1 << "show" << QStringList{x, o, z, o};
    QTest::newRow("Z hidden") << 2 << "show" << QStringList{x, o, y, o};
}

void TestXYZPlotPass::labelSettingsPerAxis()
{
    QFETCH(int, axis);
    QFETCH(QString, setting);
    QFETCH(QStringList, texts);
    TXYZPlot plot;   // far corner 0: every label at the back, none at the front
    plot.SetAutoRedraw(false);
    plot.setLocale(QLocale::c());
    plot.SetXMax(1.23456);
    plot.SetYMax(2.34567);
    plot.SetZMax(3.45678);
    plot.SetFitToScreen(true);
    void (TXYZPlot::*formats[])(TStringFloatFormat) = {&TXYZPlot::SetXLabelFormat, &TXYZPlot::SetYLabelFormat,
                                                       &TXYZPlot::SetZLabelFormat};
    void (TXYZPlot::*precisions[])(int) = {&TXYZPlot::SetXLabelPrecision, &TXYZPlot::SetYLabelPrecision,
                                           &TXYZPlot::SetZLabelPrecision};
    void (TXYZPlot::*shows[])(bool) = {&TXYZPlot::SetShowXLabel, &TXYZPlot::SetShowYLabel, &TXYZPlot::SetShowZLabel};
    if (setting == "format")
        (plot.*formats[axis])(sffFixed);
    else if (setting == "precision")
        (plot.*precisions[axis])(2);
    else if (setting == "show")
        (plot.*shows[axis])(false);

    RecordingCanvas canvas;
    plot.RenderTo(canvas, 200, 150);
    QStringList got;
    for (const QString& op : canvas.Kinds())
        if (op.startsWith("text "))
            got << op.mid(5);
    QCOMPARE(got, texts);
}

// The cross's ends are truncated after the +-4 is added: at 2.5 the left end
// is trunc(-1.5) = -1, not trunc(2.5) - 4 = -2.
void TestXYZPlotPass::originCrossTruncatesAfterItsArm_data()
{
    QTest::addColumn<double>("xMax");   // of XMin = XMax - 80
    QTest::addColumn<double>("zMax");   // of ZMin = ZMax - 40
    QTest::addColumn<QStringList>("cross");
    // Seen flat on a client area of 201 x 101, the origin lies at
    // x = 200 * XMax / 80 and y = 100 * ZMax / 40.
    QTest::newRow("at 2.5, 2.5: near the top left")
        << 1.0 << 1.0 << QStringList{"move -1,2", "line 6,2", "move 2,-1", "line 2,6"};
    QTest::newRow("at -2.5, 2.5: left of the client area")
        << -1.0 << 1.0 << QStringList{"move -6,2", "line 1,2", "move -2,-1", "line -2,6"};
    QTest::newRow("at 102.5, 52.5: inside") << 41.0 << 21.0
                                            << QStringList{"move 98,52", "line 106,52", "move 102,48", "line 102,56"};
}

void TestXYZPlotPass::originCrossTruncatesAfterItsArm()
{
    QFETCH(double, xMax);
    QFETCH(double, zMax);
    QFETCH(QStringList, cross);
    TXYZPlot plot;
    plot.SetAutoRedraw(false);
    plot.SetAxisStyle(asNone);
    plot.SetShowLabels(false);
    plot.SetPhi(0);
    plot.SetPsi(0);
    plot.SetPerspectiveOn(false);
    plot.SetXMin(xMax - 80);
    plot.SetXMax(xMax);
    plot.SetZMin(zMax - 40);
    plot.SetZMax(zMax);
    plot.SetFitToScreen(true);
    RecordingCanvas canvas;
    plot.RenderTo(canvas, 201, 101);
    const int at = canvas.Ops.indexOf("pen 0");
    QVERIFY(at >= 0);
    QCOMPARE(canvas.Ops.mid(at + 1, 4), cross);
}

QTEST_MAIN(TestXYZPlotPass)
#include "tst_xyzplotpass.moc"

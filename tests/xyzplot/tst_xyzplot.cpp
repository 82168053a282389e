// TXYZPlot: construction, properties and their corrections, redraw rules,
// what each drawing stage draws (through a recording canvas) and the exact
// pixels of the image drawing, including the fast paths.

#include "FloatFormat.h"
#include "ImageCanvas.h"
#include "PlotSets.h"
#include "RecordingCanvas.h"
#include "Txyzplot.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

QImage Render(TXYZPlot& plot)
{
    plot.SyncBitmapSize();
    plot.UpdatePlot();
    return plot.Bitmap().copy();
}

QStringList Record(TXYZPlot& plot, int w = 200, int h = 150)
{
    RecordingCanvas canvas;
    plot.RenderTo(canvas, w, h);
    return canvas.Ops;
}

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

// Opens Paint to the tests.
class PaintPlot : public TXYZPlot {
public:
    using TXYZPlot::Paint;
};

}   // namespace

class TestXYZPlot : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void everyPaintEndsWithOnPaint_data();
    void everyPaintEndsWithOnPaint();
    void constructionDefaults_data();
    void constructionDefaults();
    void constructionState();
    void setterCorrections_data();
    void setterCorrections();
    void propertyWriteRedraws_data();
    void propertyWriteRedraws();
    void showLabelsSetsAllThree_data();
    void showLabelsSetsAllThree();
    void rangeWriteKeepsCentre();
    void autoScaleWriteFitsSets();
    void autoRedrawOffIsSilent();
    void invisibleLeavesImageUntouched();
    void destroyingLeavesSetsIntact();
    void redrawIgnoresAutoRedraw();
    void hiddenPaint_data();
    void hiddenPaint();
    void shownPaintTakesWidgetSize_data();
    void shownPaintTakesWidgetSize();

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

    void labelFormat_data();
    void labelFormat();
};

void TestXYZPlot::initTestCase()
{
    qRegisterMetaType<QPainter*>();   // so that a spy can record OnPaint
}

// --- Model and properties ----------------------------------------------------

void TestXYZPlot::constructionDefaults_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<double>("expected");
    const std::pair<const char*, double> rows[] = {
        {"XAxisColor", 255},      {"YAxisColor", 32768},   {"ZAxisColor", 16711680},
        {"BoxColor", 0},          {"PlaneColor", 65535},   {"XMax", 1},
        {"YMax", 1},              {"ZMax", 1},             {"XMin", 0},
        {"YMin", 0},              {"ZMin", 0},             {"Phi", 5.3},
        {"Theta", 0},             {"Psi", 0.2},            {"AutoScale", 1},
        {"FitToScreen", 1},       {"MouseControl", 1},     {"MouseFunction", mfRotate},
        {"PointSize", 1},         {"PerspectiveOn", 1},    {"VanishingPoint", 100},
        {"XLabelPrecision", 4},   {"YLabelPrecision", 4},  {"ZLabelPrecision", 4},
        {"XLabelFormat", sffGeneral}, {"YLabelFormat", sffGeneral}, {"ZLabelFormat", sffGeneral},
        {"ShowXLabel", 1},        {"ShowYLabel", 1},       {"ShowZLabel", 1},
        {"ShowLabels", 0},        {"ShowOrigin", 1},       {"AxisStyle", asBox},
        {"AutoRedraw", 1},        {"Height", 150},         {"Width", 200},
    };
    for (const auto& [name, value] : rows)
        QTest::newRow(name) << QString::fromLatin1(name) << value;
}

void TestXYZPlot::constructionDefaults()
{
    QFETCH(QString, property);
    QFETCH(double, expected);
    TXYZPlot plot;
    const QVariant v = plot.property(property.toLatin1().constData());
    QVERIFY2(v.isValid(), "no such property");
    QCOMPARE(v.toDouble(), expected);
}

void TestXYZPlot::constructionState()
{
    TXYZPlot plot;
    QVERIFY(plot.PointSets.isEmpty());
    QCOMPARE(plot.Center().X, 0.5);
    QCOMPARE(plot.Center().Y, 0.5);
    QCOMPARE(plot.Center().Z, 0.5);
    const TXYZGeometry& g = plot.Geometry();
    QCOMPARE(g.WinXMax, 1.0);
    QCOMPARE(g.WinXMin, 0.0);
    QCOMPARE(g.WinYMax, 1.0);
    QCOMPARE(g.WinYMin, 0.0);
    QVERIFY(plot.Bitmap().isNull());   // nothing drawn yet
    QVERIFY(plot.PlotVisible());
    QCOMPARE(plot.DragModes(), (TXYZPlot::TDragModes{}));
}

void TestXYZPlot::setterCorrections_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("written");
    QTest::addColumn<double>("stored");
    QTest::newRow("PointSize 0 -> 1") << "PointSize" << QVariant(0) << 1.0;
    QTest::newRow("PointSize -5 -> 1") << "PointSize" << QVariant(-5) << 1.0;
    QTest::newRow("PointSize 11 -> 10") << "PointSize" << QVariant(11) << 10.0;
    QTest::newRow("PointSize 7 kept") << "PointSize" << QVariant(7) << 7.0;
    QTest::newRow("VanishingPoint 0 -> 100") << "VanishingPoint" << QVariant(0.0) << 100.0;
    QTest::newRow("VanishingPoint -3 -> 100") << "VanishingPoint" << QVariant(-3.0) << 100.0;
    QTest::newRow("VanishingPoint 0.5 kept") << "VanishingPoint" << QVariant(0.5) << 0.5;
    QTest::newRow("XLabelPrecision -1 -> 0") << "XLabelPrecision" << QVariant(-1) << 0.0;
    QTest::newRow("YLabelPrecision 0 kept") << "YLabelPrecision" << QVariant(0) << 0.0;
    QTest::newRow("ZLabelPrecision 9 kept") << "ZLabelPrecision" << QVariant(9) << 9.0;
    QTest::newRow("Phi 7.5 folds") << "Phi" << QVariant(7.5) << 7.5 - 2 * M_PI;
    QTest::newRow("Theta -7.5 folds") << "Theta" << QVariant(-7.5) << -7.5 + 4 * M_PI;
    QTest::newRow("Psi 13 folds") << "Psi" << QVariant(13.0) << 13.0 - 4 * M_PI;
    QTest::newRow("Phi 6.9 kept") << "Phi" << QVariant(6.9) << 6.9;
    QTest::newRow("Psi -6.9 kept") << "Psi" << QVariant(-6.9) << -6.9;
    QTest::newRow("XMax stored as is") << "XMax" << QVariant(-4.25) << -4.25;
    QTest::newRow("AxisStyle enum") << "AxisStyle" << QVariant::fromValue(asXYZPlane) << double(asXYZPlane);
    QTest::newRow("MouseFunction enum") << "MouseFunction" << QVariant::fromValue(mfZoom) << double(mfZoom);
    QTest::newRow("ZLabelFormat enum") << "ZLabelFormat" << QVariant::fromValue(sffCurrency) << double(sffCurrency);
}

void TestXYZPlot::setterCorrections()
{
    QFETCH(QString, property);
    QFETCH(QVariant, written);
    QFETCH(double, stored);
    TXYZPlot plot;
    QVERIFY(plot.setProperty(property.toLatin1().constData(), written));
    QVERIFY(std::fabs(plot.property(property.toLatin1().constData()).toDouble() - stored) < 1e-12);
}

void TestXYZPlot::propertyWriteRedraws_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("redraws");
    const std::pair<const char*, QVariant> redrawing[] = {
        {"XAxisColor", 0x00FF00u},
        {"YAxisColor", 0x0000FFu},
        {"ZAxisColor", 0x00FFFFu},
        {"BoxColor", 0x808080u},
        {"PlaneColor", 0u},
        {"XMax", 2.0},
        {"YMax", 3.0},
        {"ZMax", 4.0},
        {"XMin", -1.0},
        {"YMin", -2.0},
        {"ZMin", -3.0},
        {"Phi", 1.0},
        {"Theta", 1.0},
        {"Psi", 1.0},
        {"AutoScale", true},
        {"AutoScale", false},
        {"FitToScreen", false},
        {"PointSize", 3},
        {"PerspectiveOn", false},
        {"VanishingPoint", 5.0},
        {"XLabelPrecision", 2},
        {"YLabelPrecision", 2},
        {"ZLabelPrecision", 2},
        {"XLabelFormat", QVariant::fromValue(sffFixed)},
        {"YLabelFormat", QVariant::fromValue(sffExponent)},
        {"ZLabelFormat", QVariant::fromValue(sffNumber)},
        {"ShowXLabel", false},
        {"ShowYLabel", false},
        {"ShowZLabel", false},
        {"ShowLabels", false},
        {"ShowOrigin", false},
        {"AxisStyle", QVariant::fromValue(asNone)},
    };
    for (const auto& [name, value] : redrawing)
        QTest::addRow("%s %s", name, qPrintable(value.toString())) << QString::fromLatin1(name) << value << true;
    QTest::newRow("MouseFunction never redraws") << "MouseFunction" << QVariant::fromValue(mfDrag) << false;
    QTest::newRow("MouseControl never redraws") << "MouseControl" << QVariant(false) << false;
    QTest::newRow("AutoRedraw false does not redraw") << "AutoRedraw" << QVariant(false) << false;
}

void TestXYZPlot::propertyWriteRedraws()
{
    QFETCH(QString, property);
    QFETCH(QVariant, value);
    QFETCH(bool, redraws);
    const QByteArray name = property.toLatin1();
    TXYZPlot plot;
    // The redraw draws the new value: it is stored before the redraw runs.
    // ShowLabels keeps nothing; what it stores shows in ShowXLabel.
    const QByteArray stored = property == "ShowLabels" ? "ShowXLabel" : name;
    QVariant seen;
    connect(&plot, &TXYZPlot::PlotUpdated, this, [&] { seen = plot.property(stored.constData()); });
    QSignalSpy updates(&plot, &TXYZPlot::PlotUpdated);
    QVERIFY(plot.setProperty(name.constData(), value));
    QCOMPARE(updates.count(), redraws ? 1 : 0);
    if (redraws)
        QCOMPARE(seen, plot.property(stored.constData()));

    // With AutoRedraw off no write redraws.
    plot.SetAutoRedraw(false);
    updates.clear();
    QVERIFY(plot.setProperty(name.constData(), value));
    QCOMPARE(updates.count(), 0);
}

void TestXYZPlot::showLabelsSetsAllThree_data()
{
    QTest::addColumn<bool>("value");
    QTest::newRow("true sets all") << true;
    QTest::newRow("false clears all") << false;
}

void TestXYZPlot::showLabelsSetsAllThree()
{
    QFETCH(bool, value);
    TXYZPlot plot;
    plot.SetShowXLabel(!value);
    plot.SetShowYLabel(!value);
    plot.SetShowZLabel(!value);
    plot.SetShowLabels(value);
    QCOMPARE(plot.ShowXLabel(), value);
    QCOMPARE(plot.ShowYLabel(), value);
    QCOMPARE(plot.ShowZLabel(), value);
    QCOMPARE(plot.property("ShowLabels").toBool(), false);
}

void TestXYZPlot::rangeWriteKeepsCentre()
{
    TXYZPlot plot;
    QSignalSpy updates(&plot, &TXYZPlot::PlotUpdated);
    plot.SetXMax(10);
    QCOMPARE(updates.count(), 1);
    QCOMPARE(plot.Center().X, 0.5);
    plot.SetFitToScreen(true);
    QCOMPARE(plot.Center().X, 5.0);
    QCOMPARE(plot.Center().Y, 0.5);
}

void TestXYZPlot::autoScaleWriteFitsSets()
{
    std::vector<TXYZPoint> points{{2, 3, 4}};
    TXYZPointSet set = SetOf(points, 1, 1, dsMarkers);
    TXYZPlot plot;
    plot.PointSets.append(&set);
    plot.SetXMax(50);
    plot.SetAutoScale(true);
    QCOMPARE(plot.XMin(), 1.0);
    QCOMPARE(plot.XMax(), 3.0);
    QCOMPARE(plot.ZMax(), 5.0);
    QCOMPARE(plot.Center().Y, 3.0);
    // Written false, the ranges stay as they are.
    plot.SetXMax(50);
    plot.SetAutoScale(false);
    QCOMPARE(plot.XMax(), 50.0);
}

void TestXYZPlot::autoRedrawOffIsSilent()
{
    TXYZPlot plot;
    const QImage before = Render(plot);
    plot.SetAutoRedraw(false);
    plot.SetXMax(3);
    plot.SetPhi(1.0);
    plot.SetAxisStyle(asBoxAndPlane);
    QCOMPARE(plot.Bitmap(), before);
    QSignalSpy updates(&plot, &TXYZPlot::PlotUpdated);
    plot.SetAutoRedraw(true);
    QCOMPARE(updates.count(), 1);
    QVERIFY(plot.Bitmap() != before);
}

void TestXYZPlot::invisibleLeavesImageUntouched()
{
    TXYZPlot plot;
    QImage before = Render(plot);
    plot.setVisible(false);
    QVERIFY(!plot.PlotVisible());
    plot.SetColor(0x123456);
    plot.SetPhi(2.0);   // redraws, but draws nothing, not even the background
    QCOMPARE(plot.Bitmap(), before);
    RecordingCanvas canvas;
    plot.RenderTo(canvas, 200, 150);
    QVERIFY(canvas.Ops.isEmpty());
}

void TestXYZPlot::destroyingLeavesSetsIntact()
{
    std::vector<TXYZPoint> points = Grid(3, 2);
    const std::vector<TXYZPoint> copy = points;
    TXYZPointSet set = SetOf(points, 3, 2, dsSurface);
    {
        auto plot = std::make_unique<TXYZPlot>();
        plot->PointSets.append(&set);
        plot->SetAutoScale(true);
        Render(*plot);
    }
    QCOMPARE(set.Points, points.data());
    QCOMPARE(set.Columns, 3);
    QCOMPARE(set.Style, dsSurface);
    for (size_t i = 0; i < points.size(); ++i)
        QCOMPARE(points[i].Z, copy[i].Z);
}

void TestXYZPlot::redrawIgnoresAutoRedraw()
{
    TXYZPlot plot;
    plot.SetAutoRedraw(false);
    QSignalSpy updates(&plot, &TXYZPlot::PlotUpdated);
    plot.Redraw(0);
    QCOMPARE(updates.count(), 1);
}

void TestXYZPlot::hiddenPaint_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("keepsImage");
    QTest::newRow("same size: the old picture stays, not even cleared") << QSize(200, 150) << true;
    QTest::newRow("new size: a new image, with no plot drawn on it") << QSize(120, 90) << false;
}

void TestXYZPlot::hiddenPaint()
{
    QFETCH(QSize, size);
    QFETCH(bool, keepsImage);
    PaintPlot plot;
    const QImage before = Render(plot);
    plot.setVisible(false);
    plot.resize(size);
    plot.Paint();
    const double ratio = plot.devicePixelRatioF();
    QCOMPARE(plot.Bitmap().size(),
             QSize(int(std::lround(size.width() * ratio)), int(std::lround(size.height() * ratio))));
    if (keepsImage) {
        QCOMPARE(plot.Bitmap(), before);
    } else {
        QImage blank(plot.Bitmap().size(), QImage::Format_RGB32);
        blank.fill(Qt::white);
        QCOMPARE(plot.Bitmap(), blank);
    }
}

// On screen: a redraw run by a setter between a resize and the paint that
// the resize asks for must not swallow that paint, which gives the image
// the widget's new size.
void TestXYZPlot::shownPaintTakesWidgetSize_data()
{
    QTest::addColumn<QString>("after");
    QTest::newRow("resize alone") << "";
    QTest::newRow("resize, then a property write redraws") << "Phi";
    QTest::newRow("resize, then Redraw") << "Redraw";
}

void TestXYZPlot::shownPaintTakesWidgetSize()
{
    QFETCH(QString, after);
    TXYZPlot plot;
    plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plot));
    QTRY_VERIFY(!plot.Bitmap().isNull());
    QSignalSpy painted(&plot, &TXYZPlot::OnPaint);
    plot.resize(300, 220);
    if (after == "Phi")
        plot.SetPhi(1.0);
    else if (after == "Redraw")
        plot.Redraw(0);
    const double ratio = plot.devicePixelRatioF();
    const QSize want(int(std::lround(300 * ratio)), int(std::lround(220 * ratio)));
    QTRY_COMPARE(plot.Bitmap().size(), want);
    QVERIFY(painted.count() >= 1);
    // The image holds the plot drawn at the new size: corner 0's pixel
    // carries the far faces' box colour or an axis colour, not the background.
    const TXYZGeometry& g = plot.Geometry();
    const TPixel c0 = g.Projector(want.width(), want.height()).Pixel(g.Corners[0]);
    QVERIFY(plot.Bitmap().pixel(c0.X, c0.Y) != TImageCanvas::ToArgb(plot.Color()));
}

// Counts the paint events a widget gets.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

void TestXYZPlot::everyPaintEndsWithOnPaint_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("UpdatePlot") << "UpdatePlot";
    QTest::newRow("a property write redraws") << "Phi";
    QTest::newRow("Redraw") << "Redraw";
    QTest::newRow("update, then UpdatePlot before the paint") << "update+UpdatePlot";
}

void TestXYZPlot::everyPaintEndsWithOnPaint()
{
    // An OnPaint handler's overlay is drawn over the plot at every paint, also when a
    // redraw shows the new image at once.
    QFETCH(QString, action);
    TXYZPlot plot;
    plot.resize(160, 120);
    plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plot));
    QTRY_VERIFY(!plot.Bitmap().isNull());
    QCoreApplication::processEvents();
    PaintCounter counter;
    plot.installEventFilter(&counter);
    int overlays = 0;
    connect(&plot, &TXYZPlot::OnPaint, this, [&overlays](QPainter *painter) {
        ++overlays;
        painter->fillRect(0, 0, 3, 3, Qt::red);
    });
    if (action == "UpdatePlot") {
        plot.UpdatePlot();
    } else if (action == "Phi") {
        plot.SetPhi(1.0);
    } else if (action == "Redraw") {
        plot.Redraw(0);
    } else {
        plot.update();
        plot.UpdatePlot();
    }
    QCoreApplication::processEvents();
    QVERIFY(counter.paints >= 1);
    QCOMPARE(overlays, counter.paints);
}

// --- Drawing stages ---------------------------------------------------------

void TestXYZPlot::stages_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QStringList>("back");    // after the background
    QTest::addColumn<QStringList>("front");   // after the origin cross

    const QStringList faces{"pen 0", "polyline", "polyline", "polyline"};
    const QStringList axes{"pen 255", "move", "line", "pen 32768", "move", "line", "pen 16711680", "move", "line"};
    QStringList labels;
    for (int axis = 0; axis < 3; ++axis)
        labels << "font" << "brush C" << "text 1" << "text 0";
    const QStringList planes{"pen 0", "polyline", "pen 0", "polyline", "pen 0", "polyline"};

    QTest::newRow("box: far faces, axes, labels; near faces") << int(asBox) << faces + axes + labels << faces;
    QTest::newRow("box and plane: filled far faces, outlined near faces")
        << int(asBoxAndPlane)
        << QStringList{"pen 0", "brush 65535", "polygon", "polygon", "polygon"} + axes + labels << faces;
    QTest::newRow("xyz plane: all planes at far corner 0, none at 6")
        << int(asXYZPlane) << planes + axes + labels << QStringList{"pen 0"};
    QTest::newRow("xyz: axes and labels only") << int(asXYZ) << axes + labels << QStringList{"pen 0"};
    QTest::newRow("none: labels only") << int(asNone) << labels << QStringList{"pen 0"};
}

void TestXYZPlot::stages()
{
    QFETCH(int, style);
    QFETCH(QStringList, back);
    QFETCH(QStringList, front);
    TXYZPlot plot;
    plot.SetAutoRedraw(false);
    plot.SetAxisStyle(T3DAxisStyle(style));
    const QString brushC = QStringLiteral("brush %1").arg(plot.Color());
    back.replaceInStrings(QStringLiteral("brush C"), brushC);
    const QStringList expected = QStringList{brushC, "fill"} + back +
                                 QStringList{"pen 0", "move", "line", "move", "line"} + front;
    QCOMPARE(Kinds(plot), expected);
    QCOMPARE(plot.ViewCorner(), 6);   // left at the near corner
}

void TestXYZPlot::stageFacesAndAxesPositions()
{
    TXYZPlot plot;
    plot.SetAutoRedraw(false);
    const QStringList ops = Record(plot);
    const TXYZGeometry& g = plot.Geometry();
    const TProjector proj = g.Projector(200, 150);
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
    const int x = ops.indexOf("pen 255");
    QCOMPARE(ops.mid(x + 1, 2), (QStringList{"move " + RecordingCanvas::Xy(c0.X, c0.Y),
                                             "line " + pixels({1})}));
    const TScreenPoint s = proj.ToScreen(proj.Project({0, 0, 0}));
    const int origin = ops.lastIndexOf(QRegularExpression("text .*")) + 1;   // after the far labels
    QCOMPARE(ops[origin], "pen 0");
    QCOMPARE(ops.mid(origin + 1, 4),
             (QStringList{"move " + RecordingCanvas::Xy(int(s.X - 4), int(s.Y)),
                          "line " + RecordingCanvas::Xy(int(s.X + 4), int(s.Y)),
                          "move " + RecordingCanvas::Xy(int(s.X), int(s.Y - 4)),
                          "line " + RecordingCanvas::Xy(int(s.X), int(s.Y + 4))}));
    QCOMPARE(RecordingCanvas::Xy(int(s.X), int(s.Y)), RecordingCanvas::Xy(c0.X, c0.Y));
}

void TestXYZPlot::labelsOfNewControl()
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
    QCOMPARE(texts, (QStringList{at(0.9, 0, 0.05, "1"), at(0.1, 0, 0.05, "0"),   // X max, min
                                 at(0, 0.9, 0.05, "1"), at(0, 0.1, 0.05, "0"),   // Y
                                 at(0, 0.05, 1, "1"), at(0, 0.05, 0.1, "0")}));  // Z
}

void TestXYZPlot::boxAndPlaneFillsFarFaces()
{
    TXYZPlot plot;
    plot.SetAutoRedraw(false);
    plot.SetAxisStyle(asBoxAndPlane);
    plot.SetShowLabels(false);
    plot.SetColor(0xFFFFFF);
    const QImage image = Render(plot);
    // The middle of the bottom face (z = ZMin) is seen from above: yellow.
    const TPixel mid = plot.Geometry().Projector(200, 150).Pixel({0.5, 0.5, 0});
    QCOMPARE(image.pixel(mid.X, mid.Y), qRgb(255, 255, 0));
}

void TestXYZPlot::zeroExtentDrawsBackgroundOnly_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<double>("value");
    QTest::newRow("XMax = XMin") << "XMax" << 0.0;
    QTest::newRow("YMin = YMax") << "YMin" << 1.0;
    QTest::newRow("ZMax = ZMin") << "ZMax" << 0.0;
}

void TestXYZPlot::zeroExtentDrawsBackgroundOnly()
{
    QFETCH(QString, property);
    QFETCH(double, value);
    std::vector<TXYZPoint> points = Grid(2, 2);
    TXYZPointSet set = SetOf(points, 2, 2, dsMarkers);
    TXYZPlot plot;
    plot.SetAutoRedraw(false);
    plot.PointSets.append(&set);
    plot.setProperty(property.toLatin1().constData(), value);
    QCOMPARE(Kinds(plot), (QStringList{QStringLiteral("brush %1").arg(plot.Color()), "fill"}));
}

void TestXYZPlot::degenerateWindowDrawsBackgroundOnly()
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
    QVERIFY(plot.Geometry().WindowIsDegenerate());
    plot.SetColor(0x00FF00);
    const QImage image = Render(plot);
    QCOMPARE(image.pixel(0, 0), qRgb(0, 255, 0));
    QCOMPARE(image.pixel(199, 149), qRgb(0, 255, 0));
}

void TestXYZPlot::pointSetStyles_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("markers") << 0 << 2 << 2 << QStringList{"rect", "rect", "rect", "rect"};
    QTest::newRow("polyline") << 1 << 2 << 2 << QStringList{"move", "line", "line", "line"};
    QTest::newRow("polyline without points") << 1 << 0 << 1 << QStringList{};
    QTest::newRow("markers and polyline")
        << 2 << 2 << 2 << QStringList{"rect", "move", "rect", "line", "rect", "line", "rect", "line"};
    QTest::newRow("markers and polyline without points") << 2 << 0 << 0 << QStringList{};
    QTest::newRow("mesh 2 x 2")
        << 3 << 2 << 2
        << QStringList{"move", "line", "move", "line",   // (0,0): down, right
                       "move", "line", "move",           // (1,0): down only
                       "move", "move", "line",           // (0,1): right only
                       "move", "move"};                  // (1,1)
    QTest::newRow("surface 2 x 2: one cell") << 4 << 2 << 2 << QStringList{"polygon"};
    QTest::newRow("surface 1 column: nothing") << 4 << 1 << 3 << QStringList{};
    QTest::newRow("surface 1 row: nothing") << 4 << 3 << 1 << QStringList{};
    QTest::newRow("style 7: nothing") << 7 << 2 << 2 << QStringList{};
}

void TestXYZPlot::pointSetStyles()
{
    QFETCH(int, style);
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(QStringList, expected);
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

void TestXYZPlot::markerPixels_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("size 1: 2 x 2 of pen") << 1;
    QTest::newRow("size 3: 6 x 6, pen ring round brush") << 3;
    QTest::newRow("size 10: 20 x 20") << 10;
}

void TestXYZPlot::markerPixels()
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
        const int px = 99, py = 74;   // the centre's pixel in a flat 200 x 150 view
        const QRgb pen = qRgb(255, 0, 0), brush = qRgb(0, 0, 255), white = qRgb(255, 255, 255);
        int covered = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const bool inside = x >= px - size && x < px + size && y >= py - size && y < py + size;
                const bool edge = x == px - size || x == px + size - 1 || y == py - size || y == py + size - 1;
                const QRgb want = !inside ? white : (edge ? pen : brush);
                if (image.pixel(x, y) != want)
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2 (fast %3)").arg(x).arg(y).arg(fast)));
                covered += inside;
            }
        QCOMPARE(covered, 4 * size * size);
    }
}

void TestXYZPlot::surfaceCellOrder_data()
{
    QTest::addColumn<double>("phi");
    QTest::addColumn<int>("farBase");
    QTest::addColumn<int>("nextFarBase");
    QTest::addColumn<QStringList>("cells");   // "c,r" in drawing order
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

void TestXYZPlot::surfaceCellOrder()
{
    QFETCH(double, phi);
    QFETCH(int, farBase);
    QFETCH(int, nextFarBase);
    QFETCH(QStringList, cells);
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
            QString name = "?";
            for (int r = 0; r < 2; ++r)
                for (int c = 0; c < 2; ++c) {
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

void TestXYZPlot::fastPathsDrawSamePixels_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<double>("phi");
    QTest::addColumn<bool>("perspective");
    QTest::addColumn<QSize>("grid");   // columns x rows of a mesh or surface
    const QSize small(60, 45);
    // Enough cell corners for a surface's batch to be split into two bands of rows.
    const QSize large(200, 170);
    QTest::newRow("markers size 1") << 0 << 1 << 5.3 << true << small;
    QTest::newRow("markers size 3") << 0 << 3 << 2.0 << true << small;
    QTest::newRow("markers size 1, parallel") << 0 << 1 << 0.7 << false << small;
    QTest::newRow("polyline") << 1 << 1 << 4.0 << true << small;
    QTest::newRow("markers and polyline size 2") << 2 << 2 << 1.0 << true << small;
    QTest::newRow("mesh") << 3 << 1 << 5.3 << true << small;
    QTest::newRow("mesh from another side") << 3 << 1 << 2.5 << false << small;
    QTest::newRow("mesh, large") << 3 << 1 << 5.3 << true << large;
    QTest::newRow("surface") << 4 << 1 << 5.3 << true << small;
    QTest::newRow("surface from another side") << 4 << 1 << 2.5 << true << small;
    QTest::newRow("surface in two bands") << 4 << 1 << 5.3 << true << large;
    QTest::newRow("surface in two bands, from above") << 4 << 1 << 0.4 << false << large;
}

void TestXYZPlot::fastPathsDrawSamePixels()
{
    QFETCH(int, style);
    QFETCH(int, pointSize);
    QFETCH(double, phi);
    QFETCH(bool, perspective);
    QFETCH(QSize, grid);
    std::vector<TXYZPoint> gridPoints = Grid(grid.width(), grid.height());
    // Scatter partly outside the box, so clipping at the image edge counts.
    std::vector<TXYZPoint> scatter;
    std::mt19937 rng(7);
    std::normal_distribution<double> d(0.5, 0.4);
    for (int i = 0; i < 20000; ++i)
        scatter.emplace_back(d(rng), d(rng), d(rng));
    const bool gridded = style >= dsMesh;
    std::vector<TXYZPoint>& points = gridded ? gridPoints : scatter;
    TXYZPointSet set = gridded ? SetOf(points, grid.width(), grid.height(), style)
                               : SetOf(points, int(points.size()), 1, style);

    QImage images[2];
    for (const bool fast : {false, true}) {
        TXYZPlot plot;
        plot.SetAutoRedraw(false);
        plot.resize(640, 480);
        plot.SetFastPaths(fast);
        plot.SetPhi(phi);
        plot.SetPerspectiveOn(perspective);
        plot.SetVanishingPoint(2.5);
        plot.SetPointSize(pointSize);
        plot.PointSets.append(&set);
        images[fast] = Render(plot);
    }
    QCOMPARE(images[1].size(), QSize(640, 480));
    QVERIFY(images[0] == images[1]);
}

// --- Label texts ---------------------------------------------------------------

void TestXYZPlot::labelFormat_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("precision");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");
    QTest::newRow("general 1") << 1.0 << 0 << 4 << 4 << "C" << "1";
    QTest::newRow("general 0") << 0.0 << 0 << 4 << 4 << "C" << "0";
    QTest::newRow("general fraction") << 0.25 << 0 << 4 << 4 << "C" << "0.25";
    QTest::newRow("general rounds to precision") << 1234.56 << 0 << 4 << 4 << "C" << "1235";
    QTest::newRow("general too large: scientific") << 123456.0 << 0 << 4 << 4 << "C" << "1.235E+05";
    QTest::newRow("general too small: scientific") << 0.0000123456 << 0 << 4 << 4 << "C" << "1.235E-05";
    QTest::newRow("general negative") << -2.5 << 0 << 4 << 4 << "C" << "-2.5";
    QTest::newRow("general precision 0 acts as 1") << 3.7 << 0 << 0 << 0 << "C" << "4";
    QTest::newRow("exponent 4 exponent digits") << 1.0 << 1 << 4 << 4 << "C" << "1.000E+0000";
    QTest::newRow("exponent 2 exponent digits") << -1500.0 << 1 << 3 << 2 << "C" << "-1.50E+03";
    QTest::newRow("exponent minimal digits") << 0.00025 << 1 << 2 << 0 << "C" << "2.5E-4";
    QTest::newRow("fixed") << 3.14159 << 2 << 4 << 2 << "C" << "3.14";
    QTest::newRow("fixed zero digits") << 2.5 << 2 << 4 << 0 << "C" << "3";
    QTest::newRow("fixed integer part too long: scientific") << 123456.7 << 2 << 4 << 2 << "C" << "1.235E+5";
    QTest::newRow("fixed precision 0: from 1 on scientific") << 5.0 << 2 << 0 << 2 << "C" << "5E+0";
    QTest::newRow("fixed precision 0: below 1 fixed") << 0.5 << 2 << 0 << 2 << "C" << "0.50";
    QTest::newRow("number precision 0: scientific") << 12.0 << 3 << 0 << 1 << "C" << "1E+1";
    QTest::newRow("fixed, German separator") << 3.14159 << 2 << 4 << 2 << "de_DE" << "3,14";
    QTest::newRow("number groups thousands") << 1234567.891 << 3 << 10 << 2 << "C" << "1,234,567.89";
    QTest::newRow("number, German groups") << 1234567.891 << 3 << 10 << 1 << "de_DE" << "1.234.567,9";
    QTest::newRow("currency US") << 1234.5 << 4 << 4 << 2 << "en_US" << "$1,234.50";
}

void TestXYZPlot::labelFormat()
{
    QFETCH(double, value);
    QFETCH(int, format);
    QFETCH(int, precision);
    QFETCH(int, digits);
    QFETCH(QString, locale);
    QFETCH(QString, expected);
    QCOMPARE(FloatToStrF(value, TStringFloatFormat(format), precision, digits, QLocale(locale)), expected);
}

QTEST_MAIN(TestXYZPlot)
#include "tst_xyzplot.moc"

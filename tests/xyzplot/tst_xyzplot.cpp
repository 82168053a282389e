// TXYZPlot: construction, properties and their corrections, redraw rules and
// painting, and the label texts.

#include "FloatFormat.h"
#include "ImageCanvas.h"
#include "PlotRender.h"
#include "PlotSets.h"
#include "RecordingCanvas.h"
#include "Txyzplot.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Opens Paint to the tests.
class PaintPlot : public TXYZPlot {
public:
    using TXYZPlot::Paint;
};

}   // namespace

// Tests the plot widget through its public side: properties are written by name or by setter, and
// the result is read back from the PlotUpdated and OnPaint signals, from Bitmap() and from the
// geometry. Tests that need a plot build their own, so none relies on what another left behind. Qt
// Test runs initTestCase first and calls each _data function before the test of the same name,
// which then runs once per row.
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

    void labelFormat_data();
    void labelFormat();
};

// The meta type has to be known before shownPaintTakesWidgetSize puts a QSignalSpy on OnPaint,
// whose argument is a QPainter pointer.
void TestXYZPlot::initTestCase()
{
    qRegisterMetaType<QPainter*>();   // so that a spy can record OnPaint
}

// --- Model and properties ----------------------------------------------------

void TestXYZPlot::constructionDefaults_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<double>("expected");
    // One double column serves numbers, colours, flags (0 or 1) and enumerators alike, because the
    // test converts whatever the property returns to double.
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
        {"ShowColorBar", 0},      {"XLog", 0},             {"YLog", 0},
        {"ZLog", 0},
    };
    // The property name doubles as the row name, so a failure names the property at fault.
    for (const auto& [name, value] : rows)
        QTest::newRow(name) << QString::fromLatin1(name) << value;
}

void TestXYZPlot::constructionDefaults()
{
    QFETCH(QString, property);
    QFETCH(double, expected);
    TXYZPlot plot;
    const QVariant v = plot.property(property.toLatin1().constData());
    // A misspelt or undeclared property gives an invalid QVariant, which converts to 0 and would
    // pass the rows that expect 0, such as BoxColor or XMin.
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
    // The window still has its starting values. A fitted window lies around the centre and so has
    // negative minimums, such as -0.5 to 0.5 for the unit box seen from the front.
    QCOMPARE(g.WinXMax, 1.0);
    QCOMPARE(g.WinXMin, 0.0);
    QCOMPARE(g.WinYMax, 1.0);
    QCOMPARE(g.WinYMin, 0.0);
    QVERIFY(plot.Bitmap().isNull());   // nothing drawn yet
    // True although the widget was never shown, so this is not the same as Qt's isVisible().
    QVERIFY(plot.PlotVisible());
    QCOMPARE(plot.DragModes(), (TXYZPlot::TDragModes{}));
}

void TestXYZPlot::setterCorrections_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("written");
    QTest::addColumn<double>("stored");
    // PointSize is held within 1 to 10, and a value outside goes to the nearer end.
    QTest::newRow("PointSize 0 -> 1") << "PointSize" << QVariant(0) << 1.0;
    QTest::newRow("PointSize -5 -> 1") << "PointSize" << QVariant(-5) << 1.0;
    QTest::newRow("PointSize 11 -> 10") << "PointSize" << QVariant(11) << 10.0;
    QTest::newRow("PointSize 7 kept") << "PointSize" << QVariant(7) << 7.0;
    // VanishingPoint is not clamped to a smallest value: zero and below fall back to the default
    // 100, while a small positive value such as 0.5 stays.
    QTest::newRow("VanishingPoint 0 -> 100") << "VanishingPoint" << QVariant(0.0) << 100.0;
    QTest::newRow("VanishingPoint -3 -> 100") << "VanishingPoint" << QVariant(-3.0) << 100.0;
    QTest::newRow("VanishingPoint 0.5 kept") << "VanishingPoint" << QVariant(0.5) << 0.5;
    // A negative label precision is raised to 0, and 0 itself is a legal value.
    QTest::newRow("XLabelPrecision -1 -> 0") << "XLabelPrecision" << QVariant(-1) << 0.0;
    QTest::newRow("YLabelPrecision 0 kept") << "YLabelPrecision" << QVariant(0) << 0.0;
    QTest::newRow("ZLabelPrecision 9 kept") << "ZLabelPrecision" << QVariant(9) << 9.0;
    QTest::newRow("Phi 7.5 folds") << "Phi" << QVariant(7.5) << 7.5 - 2 * M_PI;
    // One turn up gives -7.5 + 6.283 = -1.217, still negative, so a second turn is added and about
    // 5.066 is stored.
    QTest::newRow("Theta -7.5 folds") << "Theta" << QVariant(-7.5) << -7.5 + 4 * M_PI;
    QTest::newRow("Psi 13 folds") << "Psi" << QVariant(13.0) << 13.0 - 4 * M_PI;
    // 6.9 is more than a full turn (6.283) but is kept, since folding starts only when the integer
    // part exceeds 6; -6.9 is kept in the same way.
    QTest::newRow("Phi 6.9 kept") << "Phi" << QVariant(6.9) << 6.9;
    QTest::newRow("Psi -6.9 kept") << "Psi" << QVariant(-6.9) << -6.9;
    // -4.25 lies below the default XMin of 0 and is still stored: a range write does not put the
    // two ends in order.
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
    // setProperty returns false for an undeclared property or a value it cannot convert, so such a
    // row fails here and not in the comparison below.
    QVERIFY(plot.setProperty(property.toLatin1().constData(), written));
    // The tolerance is for the folded angles, whose last bits may depend on how the turns were
    // subtracted.
    QVERIFY(std::fabs(plot.property(property.toLatin1().constData()).toDouble() - stored) < 1e-12);
}

void TestXYZPlot::propertyWriteRedraws_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("redraws");
    // The list includes writes that change nothing: AutoScale is already true in a new plot and
    // ShowLabels already reads false. They must redraw as well, so a setter that returns early on
    // an equal value would break these rows.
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
    // The value is part of the row name because AutoScale appears twice, once with true and once
    // with false.
    for (const auto& [name, value] : redrawing)
        QTest::addRow("%s %s", name, qPrintable(value.toString())) << QString::fromLatin1(name) << value << true;
    QTest::newRow("MouseFunction never redraws") << "MouseFunction" << QVariant::fromValue(mfDrag) << false;
    QTest::newRow("MouseControl never redraws") << "MouseControl" << QVariant(false) << false;
    // Only false belongs here; switching AutoRedraw on does redraw, which autoRedrawOffIsSilent
    // checks.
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
    // The handler runs inside the write, while the redraw is being reported, so it catches the
    // value held at that moment. Reading the property after setProperty returns could not show
    // whether the value was stored before or after the redraw.
    connect(&plot, &TXYZPlot::PlotUpdated, this, [&] { seen = plot.property(stored.constData()); });
    QSignalSpy updates(&plot, &TXYZPlot::PlotUpdated);
    QVERIFY(plot.setProperty(name.constData(), value));
    // Exactly one redraw is expected for a write, so a setter that triggers a second one through
    // another setter fails too.
    QCOMPARE(updates.count(), redraws ? 1 : 0);
    if (redraws)
        QCOMPARE(seen, plot.property(stored.constData()));

    // With AutoRedraw off no write redraws.
    plot.SetAutoRedraw(false);
    // Drops the signal of the first write, so that the count below covers the second write alone.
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

// The three flags start at the opposite of the value written, so a flag that ShowLabels fails to
// reach keeps the wrong value and is noticed.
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
    // ShowLabels is a write-only switch in effect: it reads false even just after true was
    // written.
    QCOMPARE(plot.property("ShowLabels").toBool(), false);
}

// Writing a range redraws about the old centre. Writing FitToScreen, even with the value it
// already has, moves the centre to the middle of the ranges: X goes from 0.5 to (0 + 10) / 2 = 5,
// while Y stays at (0 + 1) / 2 = 0.5.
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

// A single point has no extent, so each axis is widened by 1 both ways: (2, 3, 4) gives X 1 to 3,
// Y 2 to 4 with centre 3, and Z 3 to 5.
void TestXYZPlot::autoScaleWriteFitsSets()
{
    std::vector<TXYZPoint> points{{2, 3, 4}};
    TXYZPointSet set = SetOf(points, 1, 1, dsMarkers);
    TXYZPlot plot;
    // The list holds a pointer to the caller's record. The set and its points are declared before
    // the plot, so they are destroyed after it.
    plot.PointSets.append(&set);
    // Moves XMax away from the fitted value first, so that the 3 expected below can come only from
    // the AutoScale write.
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
    // A QImage shares its pixels until one holder writes to them, so this copy keeps the old
    // picture whatever the plot draws later.
    const QImage before = Render(plot);
    plot.SetAutoRedraw(false);
    plot.SetXMax(3);
    plot.SetPhi(1.0);
    plot.SetAxisStyle(asBoxAndPlane);
    QCOMPARE(plot.Bitmap(), before);
    QSignalSpy updates(&plot, &TXYZPlot::PlotUpdated);
    // Switching redraws back on draws once for the three silent writes together, so the new
    // picture shows all of them.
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
    // With another background colour, even a redraw that merely cleared the image would make it
    // differ from the earlier picture.
    plot.SetColor(0x123456);
    plot.SetPhi(2.0);   // redraws, but draws nothing, not even the background
    QCOMPARE(plot.Bitmap(), before);
    // The same rule holds when drawing to a canvas that is handed in: an invisible plot sends it
    // no drawing operation at all.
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
        // The inner scope ends the plot's life before the checks. Scaling and rendering come
        // first, so that the code that reads the points has run by then.
        auto plot = std::make_unique<TXYZPlot>();
        plot->PointSets.append(&set);
        plot->SetAutoScale(true);
        Render(*plot);
    }
    // The record must still point at the caller's own array: the plot neither frees nor replaces
    // it, and the caller remains its owner.
    QCOMPARE(set.Points, points.data());
    QCOMPARE(set.Columns, 3);
    QCOMPARE(set.Style, dsSurface);
    for (size_t i = 0; i < points.size(); ++i)
        QCOMPARE(points[i].Z, copy[i].Z);
}

// AutoRedraw governs the redraws that property writes start; an explicit Redraw goes ahead without
// it.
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
    // Paint is called directly because Qt sends no paint events to a hidden widget.
    plot.Paint();
    const double ratio = plot.devicePixelRatioF();
    // The image is measured in device pixels. At a ratio of 1.5, for example, a widget of 120 x 90
    // needs an image of 180 x 135.
    QCOMPARE(plot.Bitmap().size(),
             QSize(int(std::lround(size.width() * ratio)), int(std::lround(size.height() * ratio))));
    if (keepsImage) {
        QCOMPARE(plot.Bitmap(), before);
    } else {
        // Size, format and fill all have to match, since images of different formats do not
        // compare equal.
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
    // The first image comes with a paint event, so the event loop has to run until it exists.
    // Resizing earlier would test the first paint and not a later one.
    QTRY_VERIFY(!plot.Bitmap().isNull());
    QSignalSpy painted(&plot, &TXYZPlot::OnPaint);
    plot.resize(300, 220);
    if (after == "Phi")
        plot.SetPhi(1.0);
    else if (after == "Redraw")
        plot.Redraw(0);
    const double ratio = plot.devicePixelRatioF();
    const QSize want(int(std::lround(300 * ratio)), int(std::lround(220 * ratio)));
    // Keeps the event loop running until the resize has been painted or the time limit is reached;
    // comparing at once could still find the old image.
    QTRY_COMPARE(plot.Bitmap().size(), want);
    QVERIFY(painted.count() >= 1);
    // The image holds the plot drawn at the new size: corner 0's pixel
    // carries the far faces' box colour or an axis colour, not the background.
    const TXYZGeometry& g = plot.Geometry();
    // The projection takes the image size in device pixels, not the widget's 300 x 220, or the
    // corner would be looked up at the wrong pixel on a scaled screen.
    const TPixel c0 = g.Projector(want.width(), want.height()).Pixel(g.Corners[0]);
    QVERIFY(plot.Bitmap().pixel(c0.X, c0.Y) != TImageCanvas::ToArgb(plot.Color()));
}

// Counts the paint events a widget gets.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    // A filter sees each event before the widget does, so the count goes up before the plot's own
    // painting emits OnPaint.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False passes the event on to the plot. True would swallow it, and the plot would not
        // paint while it was being counted.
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
    // Delivers the paints still pending from showing the window before counting starts, so that
    // the counter and the overlay handler start level.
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
        // Leaves a paint request pending when UpdatePlot runs, to check that the two together do
        // not produce a paint without its overlay.
        plot.update();
        plot.UpdatePlot();
    }
    QCoreApplication::processEvents();
    // Without this, an action that caused no paint would pass the next comparison as 0 equal to 0.
    QVERIFY(counter.paints >= 1);
    // Equal counts mean one OnPaint per paint event. A paint without it would leave the plot on
    // screen with the overlay missing.
    QCOMPARE(overlays, counter.paints);
}

// --- Label texts ---------------------------------------------------------------

void TestXYZPlot::labelFormat_data()
{
    QTest::addColumn<double>("value");
    // The number of a TStringFloatFormat enumerator. The rows rely on the order general 0,
    // exponent 1, fixed 2, number 3, currency 4, so reordering the enum breaks them.
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("precision");
    // Its meaning depends on the format: decimals for fixed, number and currency, but the least
    // number of exponent digits for exponent.
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");
    QTest::newRow("general 1") << 1.0 << 0 << 4 << 4 << "C" << "1";
    QTest::newRow("general 0") << 0.0 << 0 << 4 << 4 << "C" << "0";
    QTest::newRow("general fraction") << 0.25 << 0 << 4 << 4 << "C" << "0.25";
    QTest::newRow("general rounds to precision") << 1234.56 << 0 << 4 << 4 << "C" << "1235";
    // 123456 has six integer digits and the precision allows four, so it is rounded to 1.235 with
    // an exponent. The exponent has two digits here although the digits column says 4.
    QTest::newRow("general too large: scientific") << 123456.0 << 0 << 4 << 4 << "C" << "1.235E+05";
    QTest::newRow("general too small: scientific") << 0.0000123456 << 0 << 4 << 4 << "C" << "1.235E-05";
    QTest::newRow("general negative") << -2.5 << 0 << 4 << 4 << "C" << "-2.5";
    QTest::newRow("general precision 0 acts as 1") << 3.7 << 0 << 0 << 0 << "C" << "4";
    // Precision counts all significant digits, so 4 gives 1.000, and the digits value 4 pads the
    // exponent to 0000.
    QTest::newRow("exponent 4 exponent digits") << 1.0 << 1 << 4 << 4 << "C" << "1.000E+0000";
    QTest::newRow("exponent 2 exponent digits") << -1500.0 << 1 << 3 << 2 << "C" << "-1.50E+03";
    QTest::newRow("exponent minimal digits") << 0.00025 << 1 << 2 << 0 << "C" << "2.5E-4";
    QTest::newRow("fixed") << 3.14159 << 2 << 4 << 2 << "C" << "3.14";
    // A half is rounded away from zero: 2.5 gives 3, where rounding to even would give 2.
    QTest::newRow("fixed zero digits") << 2.5 << 2 << 4 << 0 << "C" << "3";
    QTest::newRow("fixed integer part too long: scientific") << 123456.7 << 2 << 4 << 2 << "C" << "1.235E+5";
    // Precision also limits the integer digits of the fixed format. With 0, the single integer
    // digit of 5.0 is already too many, and the scientific form then shows one significant digit;
    // 0.5 has no integer digit and stays fixed in the next row.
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
    // The locale is passed in explicitly, so the separators and the currency sign do not depend on
    // the settings of the machine that runs the test.
    QCOMPARE(FloatToStrF(value, TStringFloatFormat(format), precision, digits, QLocale(locale)), expected);
}

// Widgets need a QApplication, which this macro creates; the geometry tests use no widget and do
// without one.
QTEST_MAIN(TestXYZPlot)
#include "tst_xyzplot.moc"

// Mouse control of TXYZPlot: which drag mode a press arms, what a movement
// does in each mode, release, double click, and MouseControl off.

#include "Txyzplot.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <vector>

namespace {

// Opens the mouse handlers to the tests.
class MousePlot : public TXYZPlot {
public:
    using TXYZPlot::DblClick;
    using TXYZPlot::MouseDown;
    using TXYZPlot::MouseMove;
    using TXYZPlot::MouseUp;
};

using Modes = TXYZPlot::TDragModes;

// Builds the expected drag modes with one flag set, or none for a negative index. An index must be
// below 6, since it goes straight into the array.
Modes Only(int index)
{
    Modes m{};
    // The order here must match the enum below, whose values are positions in this array.
    bool* flags[] = {&m.DragXY, &m.DragXZ, &m.ZoomXY, &m.ZoomXZ, &m.RotatePhiPsi, &m.RotatePhiTheta};
    if (index >= 0)
        *flags[index] = true;
    return m;
}

enum { iDragXY, iDragXZ, iZoomXY, iZoomXZ, iRotatePhiPsi, iRotatePhiTheta };

// An absolute tolerance, enough for rounding at the sizes used here: near 131 neighbouring doubles
// lie about 3e-14 apart.
bool Near(double a, double b)
{
    return std::fabs(a - b) < 1e-12;
}

}   // namespace

// Lets the modes travel through a test table's column and QFETCH. The macro has to stand at global
// scope, hence outside the unnamed namespace.
Q_DECLARE_METATYPE(TXYZPlot::TDragModes)

class TestXYZPlotMouse : public QObject {
    Q_OBJECT

private slots:
    void armingTable_data();
    void armingTable();
    void pressFromQtEvents_data();
    void pressFromQtEvents();
    void movementSums_data();
    void movementSums();
    void movesRedrawWhateverAutoRedraw_data();
    void movesRedrawWhateverAutoRedraw();
    void moveWithoutModeOnlyTracks();
    void hoverReachesMouseMove_data();
    void hoverReachesMouseMove();
    void bothButtonsArmTwoModesFirstWins();
    void mouseControlOff();
    void doubleClick_data();
    void doubleClick();
    void doubleClickEventArmsSecondColumn();
    void onlyThePrimaryButtonDoubleClicks_data();
    void onlyThePrimaryButtonDoubleClicks();
    void userEventsRaisedFirst();
};

// Crosses three functions with nine shift states, 27 rows, and adds one for an unknown function. A
// function's exact mode belongs to the set of Alt and left and nothing else; an added key, button
// or double mark, or an empty set, gives the other mode.
void TestXYZPlotMouse::armingTable_data()
{
    QTest::addColumn<int>("function");
    QTest::addColumn<int>("shift");
    QTest::addColumn<TXYZPlot::TDragModes>("armed");
    const struct {
        // exact marks the state that should arm the function's exactMode; the others arm
        // otherMode.
        const char* name;
        int shift;
        bool exact;
    } states[] = {
        {"Alt+left", ssAlt | ssLeft, true},
        {"left", ssLeft, false},
        {"Alt+right", ssAlt | ssRight, false},
        {"Alt+Shift+left", ssAlt | ssShift | ssLeft, false},
        {"Alt+Ctrl+left", ssAlt | ssCtrl | ssLeft, false},
        {"Alt+left+right", ssAlt | ssLeft | ssRight, false},
        {"Alt+left, double click", ssAlt | ssLeft | ssDouble, false},
        {"Alt only", ssAlt, false},
        {"nothing", 0, false},
    };
    const struct {
        const char* name;
        int function, exactMode, otherMode;
    } functions[] = {
        {"drag", mfDrag, iDragXY, iDragXZ},
        {"zoom", mfZoom, iZoomXY, iZoomXZ},
        {"rotate", mfRotate, iRotatePhiTheta, iRotatePhiPsi},
    };
    for (const auto& f : functions)
        for (const auto& s : states)
            QTest::addRow("%s, %s", f.name, s.name)
                << f.function << s.shift << Only(s.exact ? f.exactMode : f.otherMode);
    // The value 3 is cast to TMouseFunction in the test, so this row shows that a value outside
    // the three functions leaves the flags clear.
    QTest::newRow("unknown function arms nothing") << 3 << int(ssAlt | ssLeft) << Only(-1);
}

// Calls the handlers directly, with mbLeft in each row even where the state names the right
// button, so the expected mode depends on the function and the shift state alone. The release must
// clear the modes again.
void TestXYZPlotMouse::armingTable()
{
    QFETCH(int, function);
    QFETCH(int, shift);
    QFETCH(TXYZPlot::TDragModes, armed);
    MousePlot plot;
    plot.WriteMouseFunction(TMouseFunction(function));
    plot.MouseDown(mbLeft, TShiftState(shift), 12, 34);
    QCOMPARE(plot.DragModes(), armed);
    QCOMPARE(plot.LastX(), 12);
    QCOMPARE(plot.LastY(), 34);
    plot.MouseUp(mbLeft, 0, 12, 34);
    QCOMPARE(plot.DragModes(), Only(-1));
}

// The same rule reached through real Qt events. Left with Alt arms ZoomXY only if the translated
// state holds the pressed button as well as the modifier, and nothing more.
void TestXYZPlotMouse::pressFromQtEvents_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<TXYZPlot::TDragModes>("armed");
    QTest::newRow("left with Alt: exact") << int(Qt::LeftButton) << int(Qt::AltModifier) << Only(iZoomXY);
    QTest::newRow("left alone") << int(Qt::LeftButton) << int(Qt::NoModifier) << Only(iZoomXZ);
    QTest::newRow("right with Alt") << int(Qt::RightButton) << int(Qt::AltModifier) << Only(iZoomXZ);
    QTest::newRow("left with Alt and Shift")
        << int(Qt::LeftButton) << int(Qt::AltModifier | Qt::ShiftModifier) << Only(iZoomXZ);
}

// QTest sends a true press and release, so this covers the way from Qt's buttons and modifiers to
// MouseDown and MouseUp, which armingTable steps around.
void TestXYZPlotMouse::pressFromQtEvents()
{
    QFETCH(int, button);
    QFETCH(int, modifiers);
    QFETCH(TXYZPlot::TDragModes, armed);
    MousePlot plot;
    plot.WriteMouseFunction(mfZoom);
    QTest::mousePress(&plot, Qt::MouseButton(button), Qt::KeyboardModifiers(modifiers), QPoint(40, 30));
    QCOMPARE(plot.DragModes(), armed);
    QCOMPARE(plot.LastX(), 40);
    QTest::mouseRelease(&plot, Qt::MouseButton(button), Qt::KeyboardModifiers(modifiers), QPoint(40, 30));
    QCOMPARE(plot.DragModes(), Only(-1));
}

// On the 200 by 150 plot a movement gives hX = -(x range) * dx / 200 and hY = (y range) * dy /
// 150. A drag shifts both ends of a range, a zoom moves them in opposite directions, and a turn
// adds 0.2 of the share to an angle.
void TestXYZPlotMouse::movementSums_data()
{
    QTest::addColumn<int>("function");
    QTest::addColumn<int>("shift");
    QTest::addColumn<QPoint>("move");
    QTest::addColumn<std::vector<double>>("start");    // xmin xmax ymin ymax zmin zmax
    QTest::addColumn<std::vector<double>>("ranges");   // after the movement
    QTest::addColumn<std::vector<double>>("centre");
    QTest::addColumn<std::vector<double>>("angles");   // phi theta psi
    // start holds the angles of a fresh plot, since the test sets none. The drag and zoom rows
    // expect them unchanged.
    const std::vector<double> unit{0, 1, 0, 1, 0, 1}, mid{0.5, 0.5, 0.5}, start{5.3, 0, 0.2};
    // hX = -1 * 100 / 200 = -0.5, and 0.2 of that takes Phi from 5.3 to 5.2.
    QTest::newRow("rotate: 100 right turns Phi by -0.1")
        << int(mfRotate) << int(ssLeft) << QPoint(100, 0) << unit << unit << mid
        << std::vector<double>{5.2, 0, 0.2};
    // hY = 1 * 30 / 150 = 0.2, and 0.2 of that takes Psi from 0.2 to 0.24.
    QTest::newRow("rotate: down turns Psi")
        << int(mfRotate) << int(ssLeft) << QPoint(0, 30) << unit << unit << mid
        << std::vector<double>{5.3, 0, 0.2 + 0.2 * 30.0 / 150};
    QTest::newRow("rotate with Alt: down turns Theta")
        << int(mfRotate) << int(ssAlt | ssLeft) << QPoint(0, 30) << unit << unit << mid
        << std::vector<double>{5.3, 0.2 * 30.0 / 150, 0.2};
    // hX = -0.1 and hY = 0.1: x has hX taken from both ends and y has hY added to both, so the
    // centre moves along by 0.1 on each axis.
    QTest::newRow("drag with Alt: pans x and y")
        << int(mfDrag) << int(ssAlt | ssLeft) << QPoint(20, 15) << unit
        << std::vector<double>{0.1, 1.1, 0.1, 1.1, 0, 1} << std::vector<double>{0.6, 0.6, 0.5} << start;
    QTest::newRow("drag: pans x and z")
        << int(mfDrag) << int(ssLeft) << QPoint(20, 15) << unit
        << std::vector<double>{0.1, 1.1, 0, 1, 0.1, 1.1} << std::vector<double>{0.6, 0.5, 0.6} << start;
    // The x ends move inwards by 0.1 and the z ends outwards by 0.1, so the middle, and with it
    // the centre, stays put.
    QTest::newRow("zoom: narrows x, widens z")
        << int(mfZoom) << int(ssLeft) << QPoint(20, 15) << unit
        << std::vector<double>{0.1, 0.9, 0, 1, -0.1, 1.1} << mid << start;
    QTest::newRow("zoom with Alt: narrows x, widens y")
        << int(mfZoom) << int(ssAlt | ssLeft) << QPoint(20, 15) << unit
        << std::vector<double>{0.1, 0.9, -0.1, 1.1, 0, 1} << mid << start;
    // Both shares change sign with the movement, so now x widens and z narrows.
    QTest::newRow("zoom: left and up zooms the other way")
        << int(mfZoom) << int(ssLeft) << QPoint(-20, -15) << unit
        << std::vector<double>{-0.1, 1.1, 0, 1, 0.1, 0.9} << mid << start;

    // Ranges of 4, 10 and 30 units: a movement of 20 right and 15 down gives
    // hX = -4 * 20 / 200 = -0.4 and hY = 10 * 15 / 150 = 1, the Y range's share
    // also where it moves z.
    const std::vector<double> wide{-1, 3, 2, 12, 100, 130}, wideMid{1, 7, 115};
    // The turn grows with the range: hX = -4 * 100 / 200 = -2, so the same 100 pixels turn Phi by
    // -0.4 and not by -0.1.
    QTest::newRow("wide ranges, rotate: 100 right turns Phi by 0.2 * -2")
        << int(mfRotate) << int(ssLeft) << QPoint(100, 0) << wide << wide << wideMid
        << std::vector<double>{4.9, 0, 0.2};
    QTest::newRow("wide ranges, rotate: 30 down turns Psi by 0.2 * 2")
        << int(mfRotate) << int(ssLeft) << QPoint(0, 30) << wide << wide << wideMid
        << std::vector<double>{5.3, 0, 0.6};
    QTest::newRow("wide ranges, rotate with Alt: 30 down turns Theta by 0.2 * 2")
        << int(mfRotate) << int(ssAlt | ssLeft) << QPoint(0, 30) << wide << wide << wideMid
        << std::vector<double>{5.3, 0.4, 0.2};
    QTest::newRow("wide ranges, drag with Alt: x by 0.4, y by 1")
        << int(mfDrag) << int(ssAlt | ssLeft) << QPoint(20, 15) << wide
        << std::vector<double>{-0.6, 3.4, 3, 13, 100, 130} << std::vector<double>{1.4, 8, 115} << start;
    // z is 30 units long yet moves by 1, a tenth of the 10 units of y. A share of its own range
    // would have moved it by 3.
    QTest::newRow("wide ranges, drag: x by 0.4, z by 1")
        << int(mfDrag) << int(ssLeft) << QPoint(20, 15) << wide
        << std::vector<double>{-0.6, 3.4, 2, 12, 101, 131} << std::vector<double>{1.4, 7, 116} << start;
    QTest::newRow("wide ranges, zoom: x narrows by 0.4, z widens by 1")
        << int(mfZoom) << int(ssLeft) << QPoint(20, 15) << wide
        << std::vector<double>{-0.6, 2.6, 2, 12, 99, 131} << wideMid << start;
    QTest::newRow("wide ranges, zoom with Alt: x narrows by 0.4, y widens by 1")
        << int(mfZoom) << int(ssAlt | ssLeft) << QPoint(20, 15) << wide
        << std::vector<double>{-0.6, 2.6, 1, 13, 100, 130} << wideMid << start;
}

// Sets the ranges, makes one press and one movement, then checks ranges, centre, angles and the
// stored pointer position. A row also fails if a value changes that its movement should leave
// alone.
void TestXYZPlotMouse::movementSums()
{
    QFETCH(int, function);
    QFETCH(int, shift);
    QFETCH(QPoint, move);
    QFETCH(std::vector<double>, start);
    QFETCH(std::vector<double>, ranges);
    QFETCH(std::vector<double>, centre);
    QFETCH(std::vector<double>, angles);
    MousePlot plot;   // 200 x 150
    // The ends are written one at a time, so a range can be upside down for a moment; with
    // AutoRedraw off the setters do not redraw in between.
    plot.SetAutoRedraw(false);
    plot.SetXMin(start[0]);
    plot.SetXMax(start[1]);
    plot.SetYMin(start[2]);
    plot.SetYMax(start[3]);
    plot.SetZMin(start[4]);
    plot.SetZMax(start[5]);
    plot.SetFitToScreen(true);   // centre on the ranges
    plot.SetAutoRedraw(true);
    plot.WriteMouseFunction(TMouseFunction(function));
    // The press arms the mode and stores 50, 50 as the last position. The movement is measured
    // from there, so without it there would be neither a mode nor a starting point.
    plot.MouseDown(mbLeft, TShiftState(shift), 50, 50);
    plot.MouseMove(TShiftState(shift), 50 + move.x(), 50 + move.y());
    const std::vector<double> gotRanges{plot.XMin(), plot.XMax(), plot.YMin(), plot.YMax(), plot.ZMin(), plot.ZMax()};
    for (int i = 0; i < 6; ++i)
        QVERIFY2(Near(gotRanges[i], ranges[i]), qPrintable(QStringLiteral("range %1: %2").arg(i).arg(gotRanges[i])));
    QVERIFY(Near(plot.Center().X, centre[0]));
    QVERIFY(Near(plot.Center().Y, centre[1]));
    QVERIFY(Near(plot.Center().Z, centre[2]));
    QVERIFY2(Near(plot.Phi(), angles[0]), qPrintable(QString::number(plot.Phi(), 'g', 17)));
    QVERIFY2(Near(plot.Theta(), angles[1]), qPrintable(QString::number(plot.Theta(), 'g', 17)));
    QVERIFY2(Near(plot.Psi(), angles[2]), qPrintable(QString::number(plot.Psi(), 'g', 17)));
    QCOMPARE(plot.LastX(), 50 + move.x());
    QCOMPARE(plot.LastY(), 50 + move.y());
}

// The updates column counts the PlotUpdated signals of a single movement.
void TestXYZPlotMouse::movesRedrawWhateverAutoRedraw_data()
{
    QTest::addColumn<int>("function");
    QTest::addColumn<bool>("autoRedraw");
    QTest::addColumn<int>("updates");
    // A turn writes two angles through their setters, then redraws.
    QTest::newRow("rotate, AutoRedraw on") << int(mfRotate) << true << 3;
    QTest::newRow("rotate, AutoRedraw off") << int(mfRotate) << false << 1;
    // A drag changes x and z, four range ends, yet redraws once even with AutoRedraw on, unlike a
    // turn.
    QTest::newRow("drag, AutoRedraw on") << int(mfDrag) << true << 1;
    QTest::newRow("zoom, AutoRedraw off") << int(mfZoom) << false << 1;
}

// Shows that a movement redraws at least once even with AutoRedraw off, so the picture follows the
// pointer during a drag.
void TestXYZPlotMouse::movesRedrawWhateverAutoRedraw()
{
    QFETCH(int, function);
    QFETCH(bool, autoRedraw);
    QFETCH(int, updates);
    MousePlot plot;
    plot.SetAutoRedraw(autoRedraw);
    plot.WriteMouseFunction(TMouseFunction(function));
    plot.MouseDown(mbLeft, ssLeft, 10, 10);
    // Created after the press, so that it counts what the movement alone causes.
    QSignalSpy spy(&plot, &TXYZPlot::PlotUpdated);
    plot.MouseMove(ssLeft, 15, 12);
    QCOMPARE(spy.count(), updates);
}

// Without a press no mode is armed: the pointer position is stored, but the plot keeps the angle
// and range it started with and does not redraw.
void TestXYZPlotMouse::moveWithoutModeOnlyTracks()
{
    MousePlot plot;
    QSignalSpy spy(&plot, &TXYZPlot::PlotUpdated);
    plot.MouseMove(0, 80, 60);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(plot.LastX(), 80);
    QCOMPARE(plot.LastY(), 60);
    QCOMPARE(plot.Phi(), 5.3);
    QCOMPARE(plot.XMax(), 1.0);
}

// A movement with no button down, as the window system delivers it, raises
// OnMouseMove and moves LastX and LastY, and redraws nothing.
void TestXYZPlotMouse::hoverReachesMouseMove_data()
{
    QTest::addColumn<bool>("mouseControl");
    QTest::newRow("MouseControl on") << true;
    QTest::newRow("MouseControl off") << false;
}

// Qt passes on a movement with no button held only if the widget has mouse tracking on, and
// sendEvent goes through the same check. A plot without tracking would therefore get no event and
// count 0 here.
void TestXYZPlotMouse::hoverReachesMouseMove()
{
    QFETCH(bool, mouseControl);
    MousePlot plot;
    plot.SetMouseControl(mouseControl);
    QSignalSpy moves(&plot, &TXYZPlot::OnMouseMove);
    QSignalSpy updates(&plot, &TXYZPlot::PlotUpdated);
    QMouseEvent event(QEvent::MouseMove, QPointF(31, 42), QPointF(31, 42), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&plot, &event);
    QCOMPARE(moves.count(), 1);
    QCOMPARE(moves[0][0].value<TShiftState>(), TShiftState(0));
    QCOMPARE(plot.LastX(), 31);
    QCOMPARE(plot.LastY(), 42);
    QCOMPARE(updates.count(), 0);
}

// Modes add up over presses. The first state is exactly Alt and left and arms DragXY; the second
// also holds the right button, so it arms DragXZ beside it.
void TestXYZPlotMouse::bothButtonsArmTwoModesFirstWins()
{
    MousePlot plot;
    plot.WriteMouseFunction(mfDrag);
    plot.MouseDown(mbLeft, ssAlt | ssLeft, 0, 0);
    plot.MouseDown(mbRight, ssAlt | ssLeft | ssRight, 0, 0);
    QCOMPARE(plot.DragModes(), (Modes{true, true, false, false, false, false}));
    plot.MouseMove(ssAlt | ssLeft | ssRight, 20, 15);
    // The movement of 15 down gives hY = 1 * 15 / 150 = 0.1. Had both modes run, ZMin would have
    // moved by the same amount.
    QVERIFY(Near(plot.YMin(), 0.1));   // DragXY comes first: y moves, z stays
    QCOMPARE(plot.ZMin(), 0.0);
    // Releasing one button clears both modes, though the left one is still in the shift state.
    plot.MouseUp(mbRight, ssAlt | ssLeft, 20, 15);
    QCOMPARE(plot.DragModes(), Only(-1));
}

// With MouseControl off, a press arms nothing and a double click neither redraws nor changes the
// range, but OnDblClick is still raised and the pointer position still followed.
void TestXYZPlotMouse::mouseControlOff()
{
    MousePlot plot;
    plot.SetMouseControl(false);
    QSignalSpy updates(&plot, &TXYZPlot::PlotUpdated);
    QSignalSpy dbl(&plot, &TXYZPlot::OnDblClick);
    plot.MouseDown(mbLeft, ssLeft, 10, 10);
    QCOMPARE(plot.DragModes(), Only(-1));
    QCOMPARE(plot.LastX(), 10);
    plot.MouseMove(ssLeft, 60, 40);
    QCOMPARE(plot.LastX(), 60);
    QCOMPARE(plot.LastY(), 40);
    plot.MouseUp(mbLeft, 0, 60, 40);
    plot.SetAutoScale(false);   // no sets: would change nothing anyway
    updates.clear();
    plot.SetXMax(4);
    // SetXMax may redraw by itself; clearing the spy leaves it to count what DblClick does.
    updates.clear();
    plot.DblClick();
    QCOMPARE(dbl.count(), 1);
    QCOMPARE(updates.count(), 0);
    QCOMPARE(plot.Phi(), 5.3);
    QCOMPARE(plot.XMax(), 4.0);
}

// A plot of one set of two points, x from -1 to 3, drawn only when asked, its X range
// set wider (to 8) than the data.
struct TwoPointPlot {
    // The set is given the address of this vector's data, and the plot that of the set. The vector
    // must therefore not grow, nor the fixture be copied, once built. The plot is declared last so
    // that it is destroyed first.
    std::vector<TXYZPoint> points{{-1, 0, 0}, {3, 2, 1}};
    TXYZPointSet set;
    MousePlot plot;
    TwoPointPlot()
    {
        set.Points = points.data();
        set.Columns = set.Count = 2;
        set.Rows = 1;
        plot.PointSets.append(&set);
        plot.SetAutoRedraw(false);
        // With AutoRedraw off, an update counted in the tests comes from the double click and not
        // from a setter.
        plot.SetXMax(8);
    }
};

// The data ends at x = 3 and the range is set to 8, so XMax tells afterwards whether the plot was
// fitted.
void TestXYZPlotMouse::doubleClick_data()
{
    QTest::addColumn<bool>("autoScale");
    QTest::addColumn<double>("xMax");
    QTest::newRow("AutoScale on fits the data") << true << 3.0;
    QTest::newRow("AutoScale off keeps the ranges, still redraws") << false << 8.0;
}

void TestXYZPlotMouse::doubleClick()
{
    QFETCH(bool, autoScale);
    QFETCH(double, xMax);
    TwoPointPlot fixture;
    MousePlot &plot = fixture.plot;
    plot.SetAutoScale(autoScale);
    // Written again after SetAutoScale, so that a fit made there could not be taken for the double
    // click's: XMax has to be 8 just before DblClick.
    plot.SetXMax(8);
    plot.SetPhi(1.5);
    QSignalSpy updates(&plot, &TXYZPlot::PlotUpdated);
    plot.DblClick();
    // One redraw in both rows, whether or not the ranges were fitted first.
    QCOMPARE(updates.count(), 1);
    QCOMPARE(plot.XMax(), xMax);
    QCOMPARE(plot.Phi(), 1.5);   // angles are not reset
}

// Qt sends the double click event in place of the second press, so this one event has to raise
// OnDblClick and also arm a drag mode as a press does.
void TestXYZPlotMouse::doubleClickEventArmsSecondColumn()
{
    MousePlot plot;
    plot.WriteMouseFunction(mfRotate);
    QSignalSpy dbl(&plot, &TXYZPlot::OnDblClick);
    QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(5, 6), QPointF(5, 6), Qt::LeftButton,
                      Qt::LeftButton, Qt::AltModifier);
    QApplication::sendEvent(&plot, &event);
    QCOMPARE(dbl.count(), 1);
    // {Alt, left, double} is not exactly {Alt, left}.
    QCOMPARE(plot.DragModes(), Only(iRotatePhiPsi));
}

// doubleClicks is the expected count of OnDblClick and of redraws alike; mouseButton is what
// OnMouseDown should report for the Qt button.
void TestXYZPlotMouse::onlyThePrimaryButtonDoubleClicks_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("doubleClicks");
    QTest::addColumn<int>("mouseButton");
    QTest::newRow("left") << int(Qt::LeftButton) << 1 << int(mbLeft);
    QTest::newRow("right") << int(Qt::RightButton) << 0 << int(mbRight);
    QTest::newRow("middle") << int(Qt::MiddleButton) << 0 << int(mbMiddle);
}

void TestXYZPlotMouse::onlyThePrimaryButtonDoubleClicks()
{
    // Only the primary button's double click is the control's double click (auto-scale
    // and redraw); every button's second press is still a press, marked double.
    QFETCH(int, button);
    QFETCH(int, doubleClicks);
    QFETCH(int, mouseButton);
    TwoPointPlot fixture;
    MousePlot &plot = fixture.plot;
    QSignalSpy dbl(&plot, &TXYZPlot::OnDblClick);
    QSignalSpy down(&plot, &TXYZPlot::OnMouseDown);
    QSignalSpy updates(&plot, &TXYZPlot::PlotUpdated);
    const auto qtButton = Qt::MouseButton(button);
    QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(5, 6), QPointF(5, 6), qtButton, qtButton, Qt::NoModifier);
    QApplication::sendEvent(&plot, &event);
    QCOMPARE(dbl.count(), doubleClicks);
    QCOMPARE(updates.count(), doubleClicks);
    // The fixture leaves AutoScale as a fresh plot has it, so the 3.0 for the left button also
    // relies on its being on from the start.
    QCOMPARE(plot.XMax(), doubleClicks ? 3.0 : 8.0);
    QCOMPARE(down.count(), 1);
    QCOMPARE(down[0][0].value<TMouseButton>(), TMouseButton(mouseButton));
    // Checks the one bit, since the state also holds the pressed button.
    QVERIFY(down[0][1].value<TShiftState>() & ssDouble);
}

// Runs a press, a movement and a release, and checks that each raises its signal once, with the
// button, shift state and position passed on unchanged.
void TestXYZPlotMouse::userEventsRaisedFirst()
{
    MousePlot plot;
    QSignalSpy down(&plot, &TXYZPlot::OnMouseDown);
    QSignalSpy move(&plot, &TXYZPlot::OnMouseMove);
    QSignalSpy up(&plot, &TXYZPlot::OnMouseUp);
    // The handler sees the state before the widget's own handling.
    double phiSeen = 0;
    // Runs inside the signal, so it catches Phi at the moment the handler is called: still 5.3,
    // while after MouseMove it is 5.2.
    connect(&plot, &TXYZPlot::OnMouseMove, this, [&] { phiSeen = plot.Phi(); });
    plot.MouseDown(mbRight, ssRight | ssCtrl, 3, 4);
    // No function is set, so this relies on a fresh plot turning: 100 to the right on a width of
    // 200 and an x range of 1 gives 0.2 * -0.5 = -0.1 for Phi.
    plot.MouseMove(ssRight | ssCtrl, 103, 4);
    plot.MouseUp(mbRight, ssCtrl, 103, 4);
    QCOMPARE(down.count(), 1);
    QCOMPARE(down[0][0].value<TMouseButton>(), mbRight);
    QCOMPARE(down[0][1].value<TShiftState>(), TShiftState(ssRight | ssCtrl));
    QCOMPARE(down[0][2].toInt(), 3);
    QCOMPARE(move.count(), 1);
    QCOMPARE(up.count(), 1);
    QCOMPARE(phiSeen, 5.3);
    QVERIFY(Near(plot.Phi(), 5.2));
}

// The signal spies and sendEvent need the QApplication that this main creates before the tests
// run.
QTEST_MAIN(TestXYZPlotMouse)
#include "tst_xyzplotmouse.moc"

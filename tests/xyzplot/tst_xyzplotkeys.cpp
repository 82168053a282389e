// The plot by keyboard and wheel, and what a screen reader reads of it: each key's effect
// on the angles and ranges, the wheel zooming about the point under the pointer, all of it
// off with MouseControl; the accessible name and description.

#include "PlotSets.h"
#include "Txyzplot.h"

#include <QAccessible>
#include <QtTest>

#include <vector>

namespace {

// Puts the cloud and line sets into a shown 360 by 280 plot, a fresh one for each test and each
// data row. PointSets holds the addresses of the base's sets. The base is built before the plot
// and destroyed after it, so those addresses stay valid for the plot's whole life.
struct KeyPlot : CloudAndLine {
    TXYZPlot plot;

    KeyPlot()
        : CloudAndLine(dsPolyline)
    {
        plot.resize(360, 280);
        // The C locale fixes how numbers are written, so the description readAloud compares does
        // not vary with the machine's settings.
        plot.setLocale(QLocale::c());
        plot.PointSets = {&markers, &polyline};
        plot.SetAutoScale(true);
        plot.show();
        // A plot that is not exposed gives only a warning, and the test carries on with it.
        if (!QTest::qWaitForWindowExposed(&plot))
            qWarning("the plot was not shown");
    }
};

// A copy of the angles and ranges, taken before and after an input so that the two can be
// compared. Of fills it by position, so its list must keep the order of the fields.
struct View {
    double phi, psi, xMin, xMax, yMin, yMax, zMin, zMax;
    static View Of(const TXYZPlot &p)
    {
        return {p.Phi(), p.Psi(), p.XMin(), p.XMax(), p.YMin(), p.YMax(), p.ZMin(), p.ZMax()};
    }
};

bool Near(double a, double b)
{
    // The tolerance is 1e-9 for small values and grows with larger ones: for two values near 10 it
    // is about 2e-8. A NaN on either side compares as not near.
    return std::abs(a - b) < 1e-9 * std::max(1.0, std::abs(a) + std::abs(b));
}

QString Differences(const View &a, const View &b)
{
    // Each arg fills the lowest numbered place left, so the calls must follow the numbering: a
    // before b, and for a range both ends of a before those of b. Numbers show six significant
    // digits, so a smaller difference fails the test yet reads as equal here.
    return QString("phi %1/%2 psi %3/%4 x %5..%6/%7..%8 y %9..%10/%11..%12 z %13..%14/%15..%16")
        .arg(a.phi).arg(b.phi).arg(a.psi).arg(b.psi).arg(a.xMin).arg(a.xMax).arg(b.xMin).arg(b.xMax)
        .arg(a.yMin).arg(a.yMax).arg(b.yMin).arg(b.yMax).arg(a.zMin).arg(a.zMax).arg(b.zMin).arg(b.zMax);
}

bool Same(const View &a, const View &b)
{
    return Near(a.phi, b.phi) && Near(a.psi, b.psi) && Near(a.xMin, b.xMin) && Near(a.xMax, b.xMax) && Near(a.yMin, b.yMin)
           && Near(a.yMax, b.yMax) && Near(a.zMin, b.zMin) && Near(a.zMax, b.zMax);
}

} // namespace

// Each private slot is run by QTest as a test, and keys_data fills the table that keys is run
// over, once per row.
class TestXYZPlotKeys : public QObject
{
    Q_OBJECT
private slots:
    void keys_data();
    void keys();
    void homeFitsTheDataAgain();
    void wheelZoomsAboutThePointer();
    void readAloud();
};

// Each row carries a function that works out the expected view from the one before the key, so no
// row depends on the ranges fitted to the data.
void TestXYZPlotKeys::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("mouseControl");
    // What the key does to the view before it (w, h: the widget's size).
    using Change = std::function<View(View, double w, double h)>;
    QTest::addColumn<Change>("change");
    const auto turned = [](double phi, double psi) {
        return Change([=](View v, double, double) { return v.phi += phi, v.psi += psi, v; });
    };
    // Scales each range about its own middle: 0 to 10 with f = 0.8 has m = 5 and half = 4, giving
    // 1 to 9. As 0.8 * 1.25 = 1, a plus and a minus cancel out.
    const auto zoomed = [](double f) {
        return Change([=](View v, double, double) {
            const auto scale = [f](double &lo, double &hi) {
                const double m = (lo + hi) / 2, half = (hi - lo) / 2 * f;
                lo = m - half, hi = m + half;
            };
            scale(v.xMin, v.xMax), scale(v.yMin, v.yMax), scale(v.zMin, v.zMax);
            return v;
        });
    };
    // Shift and an arrow: the drag of a tenth of the widget (x by the x range, z by the
    // y range, as the mouse's drag moves them).
    const auto panned = [](double sx, double sy) {
        return Change([=](View v, double, double) {
            // With x from 0 to 10, sx = 1 gives hX = -1 and x becomes 1 to 11. With y from 0 to
            // 10, sy = -1 gives hY = -1 and z moves down by 1, whatever the length of the z range.
            const double hX = -(v.xMax - v.xMin) * sx / 10, hY = (v.yMax - v.yMin) * sy / 10;
            v.xMin -= hX, v.xMax -= hX, v.zMin += hY, v.zMax += hY;
            return v;
        });
    };
    QTest::newRow("Left turns") << int(Qt::Key_Left) << false << true << turned(0.1, 0);
    QTest::newRow("Right turns back") << int(Qt::Key_Right) << false << true << turned(-0.1, 0);
    QTest::newRow("Up tips") << int(Qt::Key_Up) << false << true << turned(0, -0.1);
    QTest::newRow("Down tips back") << int(Qt::Key_Down) << false << true << turned(0, 0.1);
    QTest::newRow("Shift+Right pans") << int(Qt::Key_Right) << true << true << panned(1, 0);
    QTest::newRow("Shift+Left pans") << int(Qt::Key_Left) << true << true << panned(-1, 0);
    QTest::newRow("Shift+Up pans") << int(Qt::Key_Up) << true << true << panned(0, -1);
    QTest::newRow("plus zooms in") << int(Qt::Key_Plus) << false << true << zoomed(0.8);
    QTest::newRow("= zooms in") << int(Qt::Key_Equal) << false << true << zoomed(0.8);
    QTest::newRow("minus zooms out") << int(Qt::Key_Minus) << false << true << zoomed(1.25);
    const Change none = [](View v, double, double) { return v; };
    QTest::newRow("MouseControl off: arrows") << int(Qt::Key_Left) << false << false << none;
    QTest::newRow("MouseControl off: Shift+arrows") << int(Qt::Key_Up) << true << false << none;
    QTest::newRow("MouseControl off: plus") << int(Qt::Key_Plus) << false << false << none;
}

// The view is read after SetMouseControl and just before the key, so the comparison covers the
// key's effect alone. keyClick delivers the press and release before it returns.
void TestXYZPlotKeys::keys()
{
    QFETCH(int, key);
    QFETCH(bool, shift);
    // QFETCH checks the type against the column's, so this alias must name the same std::function
    // as the one in keys_data.
    QFETCH(bool, mouseControl);
    using Change = std::function<View(View, double, double)>;
    QFETCH(Change, change);
    KeyPlot k;
    k.plot.SetMouseControl(mouseControl);
    const View before = View::Of(k.plot);
    QTest::keyClick(&k.plot, Qt::Key(key), shift ? Qt::ShiftModifier : Qt::NoModifier);
    const View expected = change(before, k.plot.width(), k.plot.height());
    const View after = View::Of(k.plot);
    QVERIFY2(Same(after, expected), qPrintable(Differences(after, expected)));
}

void TestXYZPlotKeys::homeFitsTheDataAgain()
{
    KeyPlot k;
    const View fitted = View::Of(k.plot);
    QTest::keyClick(&k.plot, Qt::Key_Plus);
    QTest::keyClick(&k.plot, Qt::Key_Right, Qt::ShiftModifier);
    // Makes sure the two keys really moved the view; otherwise Home could pass by doing nothing.
    QVERIFY(!Same(View::Of(k.plot), fitted));
    QTest::keyClick(&k.plot, Qt::Key_Home);
    QVERIFY2(Same(View::Of(k.plot), fitted), qPrintable(Differences(View::Of(k.plot), fitted)));
}

// Without perspective the point under the pointer stays where it is drawn; the ranges
// shrink to 0.8 a notch.
void TestXYZPlotKeys::wheelZoomsAboutThePointer()
{
    KeyPlot k;
    k.plot.SetPerspectiveOn(false);
    const TXYZPoint &p = k.cloud[7];
    // Builds the projector anew at each call, so the result follows the ranges as they are at that
    // moment.
    const auto pixel = [&k, &p] {
        const QSize device = k.plot.Bitmap().size();
        return k.plot.Geometry().Projector(device.width(), device.height()).Pixel(p);
    };
    const TPixel before = pixel();
    const double ratio = k.plot.devicePixelRatioF();
    // The projector was given the bitmap's size in device pixels while Qt's events use logical
    // ones, so the position is divided by the ratio: at a ratio of 2, pixel 300 is position 150.
    const QPointF at(before.X / ratio, before.Y / ratio);
    const double xRange = k.plot.XMax() - k.plot.XMin();
    // Qt counts an ordinary wheel notch as 120, so this is one notch forward.
    QWheelEvent wheel(at, k.plot.mapToGlobal(at), {}, {0, 120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&k.plot, &wheel);
    QVERIFY(Near(k.plot.XMax() - k.plot.XMin(), 0.8 * xRange));
    const TPixel after = pixel();
    // Pixels are whole numbers, so rounding may shift the point by one.
    QVERIFY2(std::abs(after.X - before.X) <= 1 && std::abs(after.Y - before.Y) <= 1,
             qPrintable(QString("%1,%2 -> %3,%4").arg(before.X).arg(before.Y).arg(after.X).arg(after.Y)));
    // The pointer away from the point: that point moves.
    const QPointF elsewhere(20, 20);
    QWheelEvent again(elsewhere, k.plot.mapToGlobal(elsewhere), {}, {0, 240}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&k.plot, &again);
    QVERIFY(pixel() != after);
    // Off with MouseControl.
    k.plot.SetMouseControl(false);
    const View off = View::Of(k.plot);
    // The event lives on the stack and sendEvent does not take it over, so the first notch can be
    // sent again.
    QApplication::sendEvent(&k.plot, &wheel);
    QVERIFY(Same(View::Of(k.plot), off));
}

void TestXYZPlotKeys::readAloud()
{
    KeyPlot k;
    // Qt owns the interface, so the test must not delete it. The texts are asked for again after
    // each change.
    QAccessibleInterface *plot = QAccessible::queryAccessibleInterface(&k.plot);
    QVERIFY(plot);
    QCOMPARE(plot->role(), QAccessible::Chart);
    QCOMPARE(plot->text(QAccessible::Name), QStringLiteral("3-D plot"));
    QCOMPARE(plot->text(QAccessible::Description),
             QStringLiteral("2 point sets: Samples, 40 points; Set 2, 12 points. x from 0 to 9.9, y from 0 to 10, "
                            "z from 0 to 9.8. Keys: arrows turn, Shift and arrows pan, plus and minus zoom, Home fits "
                            "the data."));
    QVERIFY(plot->state().focusable);
    // A click on a point: its values are read too.
    const QSize device = k.plot.Bitmap().size();
    const TPixel px = k.plot.Geometry().Projector(device.width(), device.height()).Pixel(k.cloud[3]);
    const double ratio = k.plot.devicePixelRatioF();
    QTest::mouseClick(&k.plot, Qt::LeftButton, {}, QPoint(int(px.X / ratio), int(px.Y / ratio)));
    QVERIFY(k.plot.PickedPoint());
    QVERIFY2(plot->text(QAccessible::Description).contains(QStringLiteral(" Picked: ")),
             qPrintable(plot->text(QAccessible::Description)));
    // Without mouse control no keys are offered; a description of the caller's own stays.
    k.plot.SetMouseControl(false);
    // The description is checked after a redraw, here and again once the caller's own text is set,
    // which the redraw must not replace.
    k.plot.UpdatePlot();
    QVERIFY(!plot->text(QAccessible::Description).contains(QStringLiteral("Keys:")));
    k.plot.setAccessibleDescription(QStringLiteral("Wells of the survey"));
    k.plot.UpdatePlot();
    QCOMPARE(plot->text(QAccessible::Description), QStringLiteral("Wells of the survey"));
}

// Supplies main with a QApplication. The moc include after it is needed because the Q_OBJECT class
// is defined in a .cpp file.
QTEST_MAIN(TestXYZPlotKeys)
#include "tst_xyzplotkeys.moc"

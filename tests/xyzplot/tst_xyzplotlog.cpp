// TXYZPlot's logarithmic axes: points a decade apart drawn evenly, labels at decades,
// values at or below 0 refused with a message and nothing drawn of them, picking and the
// keys' zoom in the axis's own units.

#include "MarkerRows.h"
#include "PlotRender.h"
#include "PlotSets.h"
#include "RecordingCanvas.h"
#include "Txyzplot.h"

#include <QtTest>
#include <cmath>
#include <vector>

namespace {

// Five markers a decade apart in z (0.1 to 1000), evenly in x, seen flat from the front.
struct DecadePlot {
    std::vector<TXYZPoint> points{{1, 1, 0.1}, {2, 1, 1}, {3, 1, 10}, {4, 1, 100}, {5, 1, 1000}};
    TXYZPointSet set;
    TXYZPlot plot;

    DecadePlot()
    {
        set = SetOf(points, int(points.size()), 1, dsMarkers);
        set.Name = "Decay";
        plot.SetAutoRedraw(false);
        plot.setLocale(QLocale::c());
        plot.SetColor(0xFFFFFF);
        plot.SetAxisStyle(asNone);
        plot.SetShowOrigin(false);
        plot.SetPhi(0);
        plot.SetPsi(0);
        plot.SetPerspectiveOn(false);
        plot.SetPointSize(2);
        plot.resize(300, 300);
        plot.PointSets.append(&set);
        plot.SetAutoScale(true);
        plot.SetZLog(true);
    }
};

// The first row of each marker's blue inside, top to bottom.
QList<int> MarkerRows(const QImage& image)
{
    return MarkerRows(image, qRgb(0, 0, 255));
}

QStringList Texts(TXYZPlot& plot)
{
    RecordingCanvas canvas;
    plot.RenderTo(canvas, plot.width(), plot.height());
    QStringList texts;
    for (const QString& op : canvas.Ops)
        if (op.startsWith("text "))
            texts << op.section(' ', 2);
    return texts;
}

}   // namespace

class TestXYZPlotLog : public QObject {
    Q_OBJECT

private slots:
    void decadesEvenlyApart();
    void labelsAtDecades();
    void atOrBelowZeroRefused_data();
    void atOrBelowZeroRefused();
    void pickingOnLogAxes();
    void zoomKeepsDecadesEven();
    void keysOnARangeWithoutDecades();
    void readAloud();
};

void TestXYZPlotLog::decadesEvenlyApart()
{
    DecadePlot p;
    p.plot.SetShowLabels(false);   // no label over a marker
    p.plot.SetZMin(0.01);          // and none at the picture's edge
    p.plot.SetZMax(10000);
    QVERIFY(p.plot.LogAxisProblem().isEmpty());
    const QList<int> rows = MarkerRows(Render(p.plot));
    QCOMPARE(rows.size(), 5);
    const int step = rows[1] - rows[0];
    QVERIFY(step > 20);
    for (int i = 2; i < rows.size(); ++i)
        QVERIFY2(std::abs(rows[i] - rows[i - 1] - step) <= 1, qPrintable(QStringLiteral("%1 %2").arg(step).arg(rows[i] - rows[i - 1])));
    // The same points on a plain axis: crowded at the bottom.
    p.plot.SetZLog(false);
    const QList<int> plain = MarkerRows(Render(p.plot));
    QVERIFY(plain.size() < 5 || plain[1] - plain[0] > 3 * (plain[4] - plain[3]));
}

void TestXYZPlotLog::labelsAtDecades()
{
    DecadePlot p;
    const QStringList texts = Texts(p.plot);
    for (const char* decade : {"0.1", "1", "10", "100", "1000"})
        QVERIFY2(texts.contains(decade), qPrintable(texts.join(" | ")));
    // The other axes keep their two end labels: x 1 and 5, y 0 and 2.
    QVERIFY2(texts.contains("5") && texts.contains("2") && texts.contains("0"), qPrintable(texts.join(" | ")));
    p.plot.SetZLog(false);
    QVERIFY(!Texts(p.plot).contains("10"));

    // No origin cross (its lines are the only ones here) where an axis has no 0.
    p.plot.SetShowOrigin(true);
    const auto lines = [&] {
        RecordingCanvas canvas;
        p.plot.RenderTo(canvas, 300, 300);
        return canvas.Ops.filter(QRegularExpression("^line ")).size();
    };
    QCOMPARE(lines(), 2);
    p.plot.SetZLog(true);
    QCOMPARE(lines(), 0);
}

void TestXYZPlotLog::atOrBelowZeroRefused_data()
{
    QTest::addColumn<int>("axis");
    QTest::addColumn<double>("value");   // of point 3 on that axis
    QTest::addColumn<double>("rangeMin");   // NaN: fitted to the data
    QTest::addColumn<QString>("message");
    const double fitted = std::nan("");
    QTest::newRow("a point at 0") << 2 << 0.0 << fitted
                                  << "The logarithmic z axis shows only values above 0; Decay has z = 0 at point 3.";
    QTest::newRow("a negative point on x") << 0 << -4.5 << fitted
                                           << "The logarithmic x axis shows only values above 0; Decay has x = -4.5 at point 3.";
    QTest::newRow("a range from below 0") << 2 << 10.0 << -1.0
                                          << "The logarithmic z axis shows only values above 0; its range is -1 to 1000.";
}

void TestXYZPlotLog::atOrBelowZeroRefused()
{
    QFETCH(int, axis);
    QFETCH(double, value);
    QFETCH(double, rangeMin);
    QFETCH(QString, message);
    DecadePlot p;
    double& c = axis == 0 ? p.points[2].X : p.points[2].Z;
    c = value;
    p.plot.SetZLog(axis == 2);
    p.plot.SetXLog(axis == 0);
    p.plot.SetAutoScale(true);
    if (!std::isnan(rangeMin))
        p.plot.SetZMin(rangeMin);
    const QImage image = Render(p.plot);
    QCOMPARE(p.plot.LogAxisProblem(), message);
    QCOMPARE(Texts(p.plot), QStringList{message});
    QVERIFY(MarkerRows(image).isEmpty());
    QVERIFY(!p.plot.PointAt(QPoint(150, 150)).has_value());
    // Mended, it draws again.
    c = 10;
    p.plot.SetAutoScale(true);
    Render(p.plot);
    QVERIFY(p.plot.LogAxisProblem().isEmpty());
}

// The point under a marker is found where the logarithmic axis drew it.
void TestXYZPlotLog::pickingOnLogAxes()
{
    DecadePlot p;
    p.plot.resize(300, 300);
    const QImage image = Render(p.plot);
    const QList<int> rows = MarkerRows(image);
    QCOMPARE(rows.size(), 5);
    // Marker 1 (z = 1) is the fourth from the top.
    int x = 0;
    while (x < image.width() && image.pixel(x, rows[3]) != qRgb(0, 0, 255))
        ++x;
    const auto picked = p.plot.PointAt(QPoint(x, rows[3]));
    QVERIFY(picked.has_value());
    QCOMPARE(picked->Set, 0);
    QCOMPARE(picked->Index, qint64(1));
}

// Plus zooms about the middle of the decades: the range stays around the same
// geometric middle, above 0; the wheel about the pointer keeps the value under it.
void TestXYZPlotLog::zoomKeepsDecadesEven()
{
    DecadePlot p;
    p.plot.SetAutoRedraw(true);
    p.plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p.plot));
    const double middle = std::sqrt(p.plot.ZMin() * p.plot.ZMax());
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(&p.plot, Qt::Key_Plus);
    QVERIFY(p.plot.ZMin() > 0.1 && p.plot.ZMax() < 1000);
    QVERIFY2(std::abs(std::sqrt(p.plot.ZMin() * p.plot.ZMax()) / middle - 1) < 1e-9,
             qPrintable(QStringLiteral("%1..%2").arg(p.plot.ZMin()).arg(p.plot.ZMax())));
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(&p.plot, Qt::Key_Minus);
    QVERIFY(p.plot.ZMin() > 0 && p.plot.ZMin() < 0.1 && p.plot.ZMax() > 1000);
    QVERIFY(p.plot.LogAxisProblem().isEmpty());
    // Dragging with Shift+arrows pans by a share of the decades shown, never below 0.
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(&p.plot, Qt::Key_Down, Qt::ShiftModifier);
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(&p.plot, Qt::Key_Up, Qt::ShiftModifier);
    QVERIFY(p.plot.LogAxisProblem().isEmpty());
    QVERIFY(p.plot.ZMin() > 0);
}

// A logarithmic axis whose range starts at 0, before any redraw: the keys zoom and pan
// it as a plain axis, into finite ranges, and the redraw then names any problem left.
void TestXYZPlotLog::keysOnARangeWithoutDecades()
{
    TXYZPlot plot;
    plot.SetAutoRedraw(false);
    plot.SetZLog(true);   // the range is 0..1
    plot.resize(200, 150);
    for (const auto key : {Qt::Key_Plus, Qt::Key_Minus})
        QTest::keyClick(&plot, key);
    QTest::keyClick(&plot, Qt::Key_Up, Qt::ShiftModifier);
    for (const double v : {plot.XMin(), plot.XMax(), plot.ZMin(), plot.ZMax()})
        QVERIFY2(std::isfinite(v), qPrintable(QString::number(v)));
    Render(plot);
    QCOMPARE(plot.LogAxisProblem().isEmpty(), plot.ZMin() > 0);
}

// What a screen reader reads: the logarithmic axis, the colours' meaning, the problem.
void TestXYZPlotLog::readAloud()
{
    DecadePlot p;
    std::vector<double> values{5, 4, 3, 2, 1};
    p.set.ColorBy = cbValue;
    p.set.Values = values.data();
    Render(p.plot);
    QString text = p.plot.PlotDescription();
    QVERIFY2(text.contains("Decay, 5 points, coloured by value from 1 to 5;") ||
                 text.contains("Decay, 5 points, coloured by value from 1 to 5."),
             qPrintable(text));
    QVERIFY2(text.contains("z from 0.1 to 1000 (logarithmic).") && text.contains("x from 1 to 5,"), qPrintable(text));
    p.points[0].Z = -1;
    Render(p.plot);
    text = p.plot.PlotDescription();
    QVERIFY2(text.contains("The logarithmic z axis shows only values above 0; Decay has z = -1 at point 1."),
             qPrintable(text));
}

QTEST_MAIN(TestXYZPlotLog)
#include "tst_xyzplotlog.moc"

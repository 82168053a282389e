// xyzplot-render: the point-file reader, pictures that match the widget's
// own drawing, and bad input (exit status 2, one line naming the file and
// line, no output written).

#include "PointFile.h"
#include "Txyzplot.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct RunResult {
    int Exit = -1;
    QString Stderr;
};

RunResult Run(const QStringList& args, const QString& dir)
{
    QProcess process;
    process.setWorkingDirectory(dir);
    process.start(QStringLiteral(XYZPLOT_RENDER), args);
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardError())};
}

void Write(const QString& path, const QByteArray& text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

}   // namespace

class TestXYZPlotRender : public QObject {
    Q_OBJECT

private slots:
    void parsePoints_data();
    void parsePoints();
    void badInput_data();
    void badInput();
    void matchesWidgetDrawing_data();
    void matchesWidgetDrawing();
    void singleMarkerPixels();
};

void TestXYZPlotRender::parsePoints_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("errorLine");   // 0: no error
    QTest::newRow("one row") << QByteArray("0 0 0\n1 2 3\n4 5 6\n") << 3 << 1 << 0;
    QTest::newRow("no newline at the end") << QByteArray("1 2 3") << 1 << 1 << 0;
    QTest::newRow("grid of 2 rows") << QByteArray("0 0 0\n1 0 0\n\n0 1 0\n1 1 1\n") << 2 << 2 << 0;
    QTest::newRow("comments, tabs, CRLF, repeated blank lines")
        << QByteArray("# header\r\n0\t0 0 # first\r\n1 0 0\r\n\r\n\r\n# note\r\n0 1 0\r\n1 1 1\r\n\r\n") << 2 << 2 << 0;
    QTest::newRow("exponents and signs") << QByteArray("-1e-3 +2.5 3E2\n") << 1 << 1 << 0;
    QTest::newRow("empty file") << QByteArray("") << 0 << 0 << 0;
    QTest::newRow("malformed number") << QByteArray("0 0 0\n1 x 0\n") << 0 << 0 << 2;
    QTest::newRow("number with trailing junk") << QByteArray("0 0 0\n\n0 0 1.5.2\n") << 0 << 0 << 3;
    QTest::newRow("not finite") << QByteArray("nan 0 0\n") << 0 << 0 << 1;
    QTest::newRow("two numbers") << QByteArray("1 2\n") << 0 << 0 << 1;
    QTest::newRow("four numbers") << QByteArray("# c\n1 2 3 4\n") << 0 << 0 << 2;
    QTest::newRow("shorter second row") << QByteArray("0 0 0\n1 0 0\n\n0 1 0\n") << 0 << 0 << 4;
    QTest::newRow("longer last row") << QByteArray("0 0 0\n\n0 1 0\n\n1 1 1\n2 1 1\n") << 0 << 0 << 5;
}

void TestXYZPlotRender::parsePoints()
{
    QFETCH(QByteArray, text);
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(int, errorLine);
    TPointFile file;
    int line = 0;
    std::string error;
    const bool ok = ParsePointText(text.constData(), text.constData() + text.size(), file, line, error);
    QCOMPARE(ok, errorLine == 0);
    if (!ok) {
        QCOMPARE(line, errorLine);
        QVERIFY(!error.empty());
        return;
    }
    QCOMPARE(file.Columns, columns);
    QCOMPARE(file.Rows, rows);
    QCOMPARE(int(file.Points.size()), columns * rows);
}

void TestXYZPlotRender::badInput_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("points");   // written to pts.txt
    QTest::addColumn<QString>("message");
    const QByteArray good("0 0 0\n1 1 1\n");
    QTest::newRow("unknown option") << QStringList{"--bogus", "1", "-o", "out.png"} << good
                                    << "argument 1: unknown option '--bogus'";
    QTest::newRow("unreadable file") << QStringList{"--set", "missing.txt", "-o", "out.png"} << good
                                     << "missing.txt: cannot read";
    QTest::newRow("malformed number")
        << QStringList{"--set", "pts.txt", "-o", "out.png"} << QByteArray("0 0 0\n# c\n1 2 zz\n")
        << "pts.txt:3: malformed number 'zz'";
    QTest::newRow("rows of different lengths")
        << QStringList{"--set", "pts.txt", "--style", "surface", "-o", "out.png"}
        << QByteArray("0 0 0\n1 0 0\n\n0 1 0\n") << "pts.txt:4: row has 1 points, the rows before it have 2";
    QTest::newRow("style before any set") << QStringList{"--style", "mesh", "--set", "pts.txt", "-o", "out.png"}
                                          << good << "argument 1: --style must follow a --set FILE";
    QTest::newRow("unknown style") << QStringList{"--set", "pts.txt", "--style", "bars", "-o", "out.png"} << good
                                   << "--style bars: is not one of the choices";
    QTest::newRow("bad colour") << QStringList{"--set", "pts.txt", "--pen", "red", "-o", "out.png"} << good
                                << "--pen red: must be RRGGBB in hex";
    QTest::newRow("bad size") << QStringList{"--size", "0x100", "-o", "out.png"} << good << "--size 0x100";
    QTest::newRow("bad ranges") << QStringList{"--ranges", "0,1,0,1,0", "-o", "out.png"} << good
                                << "--ranges 0,1,0,1,0: must be six numbers";
    QTest::newRow("value missing") << QStringList{"-o", "out.png", "--phi"} << good << "--phi needs a value";
    QTest::newRow("no output") << QStringList{"--set", "pts.txt"} << good << "no output file";
}

void TestXYZPlotRender::badInput()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, points);
    QFETCH(QString, message);
    QTemporaryDir dir;
    Write(dir.filePath("pts.txt"), points);
    const RunResult r = Run(args, dir.path());
    QCOMPARE(r.Exit, 2);
    QVERIFY2(r.Stderr.contains(message), qPrintable(r.Stderr));
    QVERIFY2(r.Stderr.startsWith("xyzplot-render: "), qPrintable(r.Stderr));
    QCOMPARE(r.Stderr.count('\n'), 1);
    QVERIFY(!QFile::exists(dir.filePath("out.png")));
}

void TestXYZPlotRender::matchesWidgetDrawing_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("defaults: fitted to the data") << QStringList{};
    QTest::newRow("surface grid, box and planes, fixed labels")
        << QStringList{"--size", "320x240", "--axis-style", "boxplane", "--label-format", "fixed",
                       "--label-precision", "2", "--background", "F0F0E0", "--style", "surface",
                       "--pen", "102030", "--brush", "80C0FF"};
    QTest::newRow("mesh, parallel, turned, fixed ranges")
        << QStringList{"--perspective", "off", "--phi", "1.1", "--theta", "0.3", "--psi", "-0.4",
                       "--ranges", "-1,2,-1,2,-0.5,1.5", "--axis-style", "xyzplane", "--style", "mesh"};
    QTest::newRow("markers and polyline, no labels, no origin, no fit")
        << QStringList{"--point-size", "3", "--labels", "off", "--origin", "off", "--fit", "off",
                       "--vanishing-point", "3", "--style", "markers+polyline", "--axis-style", "xyz"};
}

void TestXYZPlotRender::matchesWidgetDrawing()
{
    QFETCH(QStringList, args);
    QTemporaryDir dir;
    // A 3 x 2 grid with comments and CRLF line ends.
    Write(dir.filePath("pts.txt"), "# grid\r\n0 0 0.1\r\n0.5 0 0.4\r\n1 0 0.2\r\n\r\n0 1 0.3\r\n0.5 1 0.9\r\n1 1 0.5\r\n");
    // Options after --set apply to that set; the others may stand anywhere.
    QStringList all{"--set", "pts.txt"};
    all += args;
    all += QStringList{"-o", "out.png"};
    const RunResult r = Run(all, dir.path());
    QCOMPARE(r.Exit, 0);
    QVERIFY2(r.Stderr.isEmpty(), qPrintable(r.Stderr));
    QImage rendered(dir.filePath("out.png"));
    QVERIFY(!rendered.isNull());

    // The same picture drawn by the widget in this process.
    std::vector<TXYZPoint> points{{0, 0, 0.1}, {0.5, 0, 0.4}, {1, 0, 0.2}, {0, 1, 0.3}, {0.5, 1, 0.9}, {1, 1, 0.5}};
    TXYZPointSet set;
    set.Points = points.data();
    set.Columns = 3;
    set.Rows = 2;
    set.Count = 6;
    set.PenColor = 0;
    set.BrushColor = 0xFF0000;
    TXYZPlot plot;
    plot.SetAutoRedraw(false);
    plot.SetColor(0xFFFFFF);
    plot.PointSets.append(&set);
    bool ranges = false, fit = true;
    const auto rgb = [](const QString& hex) {
        const uint v = hex.toUInt(nullptr, 16);
        return TColor(((v >> 16) & 0xFF) | (v & 0xFF00) | ((v & 0xFF) << 16));
    };
    for (int i = 0; i + 1 < args.size(); i += 2) {
        const QString& k = args[i];
        const QString& v = args[i + 1];
        if (k == "--size") {
            plot.resize(v.section('x', 0, 0).toInt(), v.section('x', 1, 1).toInt());
        } else if (k == "--axis-style") {
            const QStringList names{"box", "xyz", "xyzplane", "boxplane", "none"};
            plot.SetAxisStyle(T3DAxisStyle(names.indexOf(v)));
        } else if (k == "--label-format") {
            plot.SetXLabelFormat(sffFixed);
            plot.SetYLabelFormat(sffFixed);
            plot.SetZLabelFormat(sffFixed);
        } else if (k == "--label-precision") {
            plot.SetXLabelPrecision(v.toInt());
            plot.SetYLabelPrecision(v.toInt());
            plot.SetZLabelPrecision(v.toInt());
        } else if (k == "--background") {
            plot.SetColor(rgb(v));
        } else if (k == "--style") {
            const QStringList names{"markers", "polyline", "markers+polyline", "mesh", "surface"};
            set.Style = TXYZDrawStyle(names.indexOf(v));
        } else if (k == "--pen") {
            set.PenColor = rgb(v);
        } else if (k == "--brush") {
            set.BrushColor = rgb(v);
        } else if (k == "--perspective") {
            plot.SetPerspectiveOn(v == "on");
        } else if (k == "--phi") {
            plot.SetPhi(v.toDouble());
        } else if (k == "--theta") {
            plot.SetTheta(v.toDouble());
        } else if (k == "--psi") {
            plot.SetPsi(v.toDouble());
        } else if (k == "--ranges") {
            const QStringList p = v.split(',');
            plot.SetXMin(p[0].toDouble());
            plot.SetXMax(p[1].toDouble());
            plot.SetYMin(p[2].toDouble());
            plot.SetYMax(p[3].toDouble());
            plot.SetZMin(p[4].toDouble());
            plot.SetZMax(p[5].toDouble());
            ranges = true;
        } else if (k == "--point-size") {
            plot.SetPointSize(v.toInt());
        } else if (k == "--labels") {
            plot.SetShowLabels(v == "on");
        } else if (k == "--origin") {
            plot.SetShowOrigin(v == "on");
        } else if (k == "--fit") {
            fit = v == "on";
        } else if (k == "--vanishing-point") {
            plot.SetVanishingPoint(v.toDouble());
        } else {
            QFAIL(qPrintable("option not mirrored: " + k));
        }
    }
    if (!ranges)
        plot.SetAutoScale(true);
    plot.SetFitToScreen(fit);
    plot.SyncBitmapSize();
    plot.UpdatePlot();
    const QImage expected = plot.Bitmap().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(rendered.size(), expected.size());
    QVERIFY(rendered.convertToFormat(QImage::Format_RGB32) == expected);
}

void TestXYZPlotRender::singleMarkerPixels()
{
    QTemporaryDir dir;
    Write(dir.filePath("one.txt"), "0.5 0.5 0.5\n");
    const RunResult r = Run({"--set", "one.txt", "--pen", "FF0000", "--brush", "0000FF", "--point-size", "3",
                             "--ranges", "0,1,0,1,0,1", "--phi", "0", "--psi", "0", "--perspective", "off",
                             "--axis-style", "none", "--labels", "off", "--origin", "off", "--background",
                             "FFFFFF", "-o", "out.png"},
                            dir.path());
    QCOMPARE(r.Exit, 0);
    const QImage image = QImage(dir.filePath("out.png")).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(image.size(), QSize(200, 150));
    int red = 0, blue = 0, white = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            red += p == qRgb(255, 0, 0);
            blue += p == qRgb(0, 0, 255);
            white += p == qRgb(255, 255, 255);
        }
    QCOMPARE(red, 20);    // the 6 x 6 marker's outline
    QCOMPARE(blue, 16);   // its inside
    QCOMPARE(white, 200 * 150 - 36);
    QCOMPARE(image.pixel(96, 71), qRgb(255, 0, 0));   // top-left: 3 left of and above (99, 74)
    QCOMPARE(image.pixel(98, 73), qRgb(0, 0, 255));
}

QTEST_MAIN(TestXYZPlotRender)
#include "tst_xyzplotrender.moc"

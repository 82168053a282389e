// xyzplot-render: the point-file reader (also cut into pieces), pictures
// that match the widget's own drawing, the same drawing as SVG and PDF
// vector elements, standard input, and bad input (exit status 2, one line
// naming the file and line, no output written).

#include "PointFile.h"
#include "Txyzplot.h"

#include <QDir>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

struct RunResult {
    int Exit = -1;
    QString Stderr;
};

RunResult Run(const QStringList& args, const QString& dir, const QByteArray& input = {})
{
    QProcess process;
    process.setWorkingDirectory(dir);
    process.start(QStringLiteral(XYZPLOT_RENDER), args);
    process.write(input);
    process.closeWriteChannel();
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

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct TParse {
    bool Ok = false;
    TPointFile File;
    int Line = 0;
    std::string Error;
};

TParse ParseCut(const QByteArray& text, std::vector<int> cuts)
{
    std::vector<const char*> at;
    for (const int c : cuts)
        at.push_back(text.constData() + c);
    TParse r;
    r.Ok = ParsePointTextInPieces(text.constData(), text.constData() + text.size(), at, r.File, r.Line, r.Error);
    return r;
}

bool SameParse(const TParse& a, const TParse& b)
{
    if (a.Ok != b.Ok)
        return false;
    if (!a.Ok)
        return a.Line == b.Line && a.Error == b.Error;
    return a.File.Columns == b.File.Columns && a.File.Rows == b.File.Rows &&
           a.File.Points.size() == b.File.Points.size() &&
           std::memcmp(a.File.Points.data(), b.File.Points.data(), a.File.Points.size() * sizeof(TXYZPoint)) == 0;
}

// What an SVG picture is made of: rectangles, filled paths (polygons), the
// straight segments of unfilled paths (lines), and the texts.
struct TSvgContent {
    int Rects = 0;
    int Polygons = 0;
    int LineSegments = 0;
    QStringList Texts;
};

TSvgContent ReadSvg(const QByteArray& svg, QString* error)
{
    TSvgContent c;
    QXmlStreamReader xml(svg);
    QStringList fills{QStringLiteral("black")};   // inherited fill, per open element
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement()) {
            fills.removeLast();
        } else if (xml.isStartElement()) {
            const QXmlStreamAttributes a = xml.attributes();
            const QString fill = a.hasAttribute("fill") ? a.value("fill").toString() : fills.last();
            fills.append(fill);
            const QStringView name = xml.name();
            if (name == u"rect") {
                ++c.Rects;
            } else if (name == u"path") {
                if (fill != u"none")
                    ++c.Polygons;
                else
                    c.LineSegments += int(a.value("d").count(u'L'));
            } else if (name == u"text") {
                fills.removeLast();   // readElementText consumes the end element
                c.Texts << xml.readElementText();
            }
        }
    }
    if (xml.hasError())
        *error = xml.errorString();
    return c;
}

// An SVG file drawn by Qt's renderer onto a white image.
QImage RenderSvg(const QString& path, QSize size)
{
    QSvgRenderer renderer(path);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (!renderer.isValid())
        return {};
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

// Pixels of two images of one size that differ by more than the tolerance
// in a colour channel.
int Differing(const QImage& a, const QImage& b, int tolerance)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            n += std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance ||
                 std::abs(qBlue(p) - qBlue(q)) > tolerance;
        }
    return n;
}

// The smallest rectangle holding every pixel that is not white.
QRect InkBox(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                box |= QRect(x, y, 1, 1);
    return box;
}

const QByteArray Grid3x2 =
    "# grid\r\n0 0 0.1\r\n0.5 0 0.4\r\n1 0 0.2\r\n\r\n0 1 0.3\r\n0.5 1 0.9\r\n1 1 0.5\r\n";

}   // namespace

class TestXYZPlotRender : public QObject {
    Q_OBJECT

private slots:
    void parsePoints_data();
    void parsePoints();
    void numbersExact_data();
    void numbersExact();
    void parseInPieces_data();
    void parseInPieces();
    void parseLargeText_data();
    void parseLargeText();
    void badInput_data();
    void badInput();
    void matchesWidgetDrawing_data();
    void matchesWidgetDrawing();
    void singleMarkerPixels();
    void manyColoursKept();
    void svgElements_data();
    void svgElements();
    void vectorMatchesRaster_data();
    void vectorMatchesRaster();
    void pdfPage_data();
    void pdfPage();
    void standardInput_data();
    void standardInput();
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
    QTest::newRow("point without decimals, NUL in a comment")
        << QByteArray("15 -2 7.\r\n# c\0 00 3\n", 20) << 1 << 1 << 0;
    QTest::newRow("plus before minus") << QByteArray("15  +-23e45 7.\r\n") << 0 << 0 << 1;
    QTest::newRow("two plus signs") << QByteArray("0 0 0\n1 ++2 3\n") << 0 << 0 << 2;
    QTest::newRow("sign alone") << QByteArray("1 + 3\n") << 0 << 0 << 1;
    QTest::newRow("exponent without digits") << QByteArray("1 2 3\n1e+ 2 3\n") << 0 << 0 << 2;
    QTest::newRow("exponent with two signs") << QByteArray("1e+-5 2 3\n") << 0 << 0 << 1;
    QTest::newRow("point after the exponent") << QByteArray("1e5.5 2 3\n") << 0 << 0 << 1;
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

// Every coordinate is the double nearest to its decimal text, as the C
// library's strtod reads it: short decimals and exponents, and the forms
// next to them that need the full conversion (many digits, large powers,
// subnormals).
void TestXYZPlotRender::numbersExact_data()
{
    QTest::addColumn<QByteArray>("number");
    for (const char* n : {"0.844422", "-12.345678", "0", "-0", "7.", ".5", "-.25", "+3.5", "0.1", "0.3",
                          "123456789", "9007199254740992", "9007199254740993", "0.1234567890123456789",
                          "12345678901234567890", "0.00000000000000000000001", "9.560343e-01", "9.560343E+01",
                          "-1e22", "1e23", "1e-22", "3.3e-23", "0.0000001e7", "5.e3", ".5E+2", "1e0022",
                          "2e00001", "17e-5", "4.9e-324", "2.2250738585072011e-308", "1.7976931348623157e308",
                          "9007199254740993e-3", "0.1e-21", "8.5e22", "1.e5", "-0.0e-3"})
        QTest::newRow(n) << QByteArray(n);
}

void TestXYZPlotRender::numbersExact()
{
    QFETCH(QByteArray, number);
    const QByteArray text = "1 " + number + " 2\n" + number + " 0 " + number;
    TPointFile file;
    int line = 0;
    std::string error;
    QVERIFY2(ParsePointText(text.constData(), text.constData() + text.size(), file, line, error), error.c_str());
    QCOMPARE(int(file.Points.size()), 2);
    const double expected = std::strtod(number.constData(), nullptr);
    QVERIFY(std::isfinite(expected));
    for (const double v : {file.Points[0].Y, file.Points[1].X, file.Points[1].Z})
        QVERIFY2(std::memcmp(&v, &expected, sizeof v) == 0,
                 qPrintable(QString::number(v, 'g', 17) + " != " + QString::number(expected, 'g', 17)));
}

// Read in pieces, cut at every place (one cut, and every pair of cuts), a
// text gives what it gives read in one go: rows that run across a cut, a
// blank or comment line at a cut, CRLF, and the first error in file order.
void TestXYZPlotRender::parseInPieces_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("errorLine");   // 0: no error
    QTest::newRow("grid rows") << QByteArray("0 0 0\n1 0 0\n\n0 1 0\n1 1 1\n") << 2 << 2 << 0;
    QTest::newRow("comment lines")
        << QByteArray("# a\n0 0 0 # p\n# b\n1 0 0\n\n# c\n0 1 0\n1 1 1\n") << 2 << 2 << 0;
    QTest::newRow("CRLF, blank lines of blanks") << QByteArray("0 0 0\r\n1 0 0\r\n \t\r\n\r\n0 1 0\r\n1 1 1\r\n")
                                                 << 2 << 2 << 0;
    QTest::newRow("blank lines first, no newline at the end") << QByteArray("\n\n0 0 0\n1 2 3") << 2 << 1 << 0;
    QTest::newRow("error late") << QByteArray("0 0 0\n1 0 0\n\n0 1 0\n1 q 1\n") << 0 << 0 << 5;
    QTest::newRow("two errors: the first counts") << QByteArray("0 0 0\n1 2\n0 1 0\n1 q 1\n") << 0 << 0 << 2;
    QTest::newRow("short row found before a later error")
        << QByteArray("0 0 0\n1 0 0\n\n0 1 0\n\n2 2 2 2\n") << 0 << 0 << 4;
    QTest::newRow("error inside a short row") << QByteArray("0 0 0\n1 0 0\n\n0 1 0\n1 x 0\n\n") << 0 << 0 << 5;
    QTest::newRow("long last row") << QByteArray("0 0 0\n\n# c\n0 1 0\n1 1 1\n") << 0 << 0 << 4;
}

void TestXYZPlotRender::parseInPieces()
{
    QFETCH(QByteArray, text);
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(int, errorLine);
    const TParse whole = ParseCut(text, {});
    QCOMPARE(whole.Ok, errorLine == 0);
    QCOMPARE(whole.Line, errorLine);
    if (whole.Ok) {
        QCOMPARE(whole.File.Columns, columns);
        QCOMPARE(whole.File.Rows, rows);
    }
    for (int a = 0; a <= text.size(); ++a)
        for (int b = a; b <= text.size(); ++b) {
            const std::vector<int> cuts = a == b ? std::vector<int>{a} : std::vector<int>{a, b};
            const TParse cut = ParseCut(text, cuts);
            QVERIFY2(SameParse(cut, whole), qPrintable(QStringLiteral("cut at %1, %2: line %3 %4")
                                                           .arg(a)
                                                           .arg(b)
                                                           .arg(cut.Line)
                                                           .arg(QString::fromStdString(cut.Error))));
        }
}

// A text large enough to be read in pieces on several threads: a grid of
// 400 rows of 1000 points (5 MB), with faults planted on given lines.
void TestXYZPlotRender::parseLargeText_data()
{
    QTest::addColumn<QList<int>>("faultyLines");   // 1-based; "x" in place of a number
    QTest::addColumn<int>("errorLine");
    QTest::newRow("no fault") << QList<int>{} << 0;
    QTest::newRow("fault near the end") << QList<int>{390'123} << 390'123;
    QTest::newRow("faults near both ends") << QList<int>{2'000, 399'000} << 2'000;
}

void TestXYZPlotRender::parseLargeText()
{
    QFETCH(QList<int>, faultyLines);
    QFETCH(int, errorLine);
    constexpr int Columns = 1000, Rows = 400;
    QByteArray text;
    int line = 0;
    for (int r = 0; r < Rows; ++r) {
        for (int c = 0; c < Columns; ++c) {
            ++line;
            text += faultyLines.contains(line) ? QByteArray("x") : QByteArray::number(c * 0.001, 'f', 3);
            text += ' ' + QByteArray::number(r * 0.01, 'f', 2) + ' ' + QByteArray::number((c + r) % 7) + "\n";
        }
        ++line;
        text += "\n";
    }
    QVERIFY(text.size() > 5'000'000);
    TPointFile file;
    int lineFound = 0;
    std::string error;
    const bool ok = ParsePointText(text.constData(), text.constData() + text.size(), file, lineFound, error);
    QCOMPARE(ok, errorLine == 0);
    QCOMPARE(lineFound, errorLine);
    if (!ok)
        return;
    QCOMPARE(file.Columns, Columns);
    QCOMPARE(file.Rows, Rows);
    QCOMPARE(int(file.Points.size()), Columns * Rows);
    const TXYZPoint last = file.Points.back();
    QCOMPARE(last.X, 0.999);
    QCOMPARE(last.Y, 3.99);
    QCOMPARE(last.Z, double((999 + 399) % 7));
    QCOMPARE(file.Points[Columns * 250 + 17].Y, 2.5);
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
    QTest::newRow("unknown output type") << QStringList{"--set", "pts.txt", "-o", "out.gif"} << good
                                         << "argument 4: -o out.gif: must end in .png, .svg or .pdf";
    QTest::newRow("output without extension") << QStringList{"--set", "pts.txt", "-o", "out"} << good
                                              << "-o out: must end in .png, .svg or .pdf";
    QTest::newRow("standard input twice") << QStringList{"--set", "-", "--set", "-", "-o", "out.svg"} << good
                                          << "argument 4: --set -: standard input can be read only once";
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
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"pts.txt"});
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
    Write(dir.filePath("pts.txt"), Grid3x2);
    // Options after --set apply to that set; the others may stand anywhere.
    QStringList all{"--set", "pts.txt"};
    all += args;
    all += QStringList{"-o", "out.png"};
    const RunResult r = Run(all, dir.path());
    QVERIFY2(r.Exit == 0, qPrintable(r.Stderr));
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
    QVERIFY2(r.Exit == 0, qPrintable(r.Stderr));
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

// A PNG picture of more than 256 colours keeps every colour: 150 markers,
// each with a pen and a brush colour of its own, seen from the front.
void TestXYZPlotRender::manyColoursKept()
{
    QTemporaryDir dir;
    constexpr int Markers = 150;
    QStringList args{"--size", "400x400", "--ranges", "0,1,0,1,0,1", "--phi", "0", "--psi", "0",
                     "--perspective", "off", "--axis-style", "none", "--labels", "off", "--origin", "off",
                     "--point-size", "3", "-o", "out.png"};
    QHash<QRgb, int> expected{{qRgb(255, 255, 255), 400 * 400 - Markers * 36}};
    for (int i = 0; i < Markers; ++i) {
        const QString file = QStringLiteral("p%1.txt").arg(i);
        const double across = (i % 15 + 0.5) / 15, up = (i / 15 + 0.5) / 10;
        Write(dir.filePath(file), QByteArray::number(across) + ' ' + QByteArray::number(up) + ' ' +
                                      QByteArray::number(up) + '\n');
        const int pen = 100 + i, brush = 255 - i;
        args += QStringList{"--set", file, "--pen", QStringLiteral("%1%2").arg(pen, 2, 16).arg("0000"),
                            "--brush", QStringLiteral("00%1").arg(brush, 2, 16) + "40"};
        expected[qRgb(pen, 0, 0)] += 20;    // outline of the 6 x 6 marker
        expected[qRgb(0, brush, 0x40)] += 16;   // its inside
    }
    QCOMPARE(expected.size(), 1 + 2 * Markers);
    const RunResult r = Run(args, dir.path());
    QVERIFY2(r.Exit == 0, qPrintable(r.Stderr));
    const QImage image = QImage(dir.filePath("out.png")).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(image.size(), QSize(400, 400));
    QHash<QRgb, int> found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++found[image.pixel(x, y)];
    QCOMPARE(found, expected);
}

// Counts of what the SVG holds, reasoned from the drawing steps: the
// background is one rectangle, every marker one, every label one behind its
// text; lines of one colour drawn in a row form one path (box faces 4
// segments each, axes 1, origin cross 2); a surface cell is one polygon.
// Fixed ranges 0..1 with the default angles: the far corner is corner 0, so
// the back stage draws all three axes and six labels, the front none.
void TestXYZPlotRender::svgElements_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("rects");
    QTest::addColumn<int>("polygons");
    QTest::addColumn<int>("lineSegments");
    QTest::addColumn<QStringList>("texts");
    const QStringList bare{"--ranges", "0,1,0,1,0,1", "--axis-style", "none", "--labels", "off", "--origin", "off"};
    QTest::newRow("6 markers alone") << bare << 1 + 6 << 0 << 0 << QStringList{};
    QTest::newRow("6 markers, box, axes, labels, origin")
        << QStringList{"--ranges", "0,1,0,1,0,1"} << 1 + 6 + 6 << 0 << 12 + 3 + 2 + 12
        << QStringList{"1", "0", "1", "0", "1", "0"};
    QTest::newRow("polyline") << bare + QStringList{"--style", "polyline"} << 1 << 0 << 5 << QStringList{};
    QTest::newRow("markers and polyline")
        << bare + QStringList{"--style", "markers+polyline"} << 1 + 6 << 0 << 5 << QStringList{};
    QTest::newRow("mesh: 3 + 4 grid lines") << bare + QStringList{"--style", "mesh"} << 1 << 0 << 7 << QStringList{};
    QTest::newRow("surface: 2 cells") << bare + QStringList{"--style", "surface"} << 1 << 2 << 0 << QStringList{};
    QTest::newRow("filled far faces, outlined near faces")
        << QStringList{"--ranges", "0,1,0,1,0,1", "--axis-style", "boxplane", "--labels", "off", "--origin",
                       "off"}
        << 1 + 6 << 3 << 3 + 12 << QStringList{};
}

void TestXYZPlotRender::svgElements()
{
    QFETCH(QStringList, args);
    QFETCH(int, rects);
    QFETCH(int, polygons);
    QFETCH(int, lineSegments);
    QFETCH(QStringList, texts);
    QTemporaryDir dir;
    Write(dir.filePath("pts.txt"), Grid3x2);
    const RunResult r = Run(QStringList{"--set", "pts.txt"} + args + QStringList{"-o", "plot.svg"}, dir.path());
    QVERIFY2(r.Exit == 0, qPrintable(r.Stderr));
    QString error;
    const TSvgContent svg = ReadSvg(ReadAll(dir.filePath("plot.svg")), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(svg.Rects, rects);
    QCOMPARE(svg.Polygons, polygons);
    QCOMPARE(svg.LineSegments, lineSegments);
    QCOMPARE(svg.Texts, texts);
}

// The SVG drawn back by Qt's renderer, and the PDF drawn by poppler, give
// the PNG's picture: where every edge lies on pixel boundaries, the same
// pixels (Qt's renderer blends the corners of outlines a little); elsewhere
// the same place on the image, with smoothed slanted lines and text.
void TestXYZPlotRender::vectorMatchesRaster_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("exact");
    QTest::newRow("one marker, seen from the front")
        << QStringList{"--ranges", "0,1,0,1,0,1", "--phi", "0", "--psi", "0", "--perspective", "off",
                       "--axis-style", "none", "--labels", "off", "--origin", "off", "--point-size", "3",
                       "--pen", "FF0000", "--brush", "0000FF"}
        << true;
    QTest::newRow("markers and origin, seen from the front")
        << QStringList{"--phi", "0", "--psi", "0", "--perspective", "off", "--axis-style", "none", "--labels",
                       "off", "--point-size", "2", "--size", "120x90"}
        << true;
    QTest::newRow("surface in a box with labels")
        << QStringList{"--size", "320x240", "--style", "surface", "--brush", "80C0FF", "--axis-style", "boxplane"}
        << false;
}

void TestXYZPlotRender::vectorMatchesRaster()
{
    QFETCH(QStringList, args);
    QFETCH(bool, exact);
    QTemporaryDir dir;
    Write(dir.filePath("pts.txt"), Grid3x2);
    for (const char* out : {"plot.png", "plot.svg", "plot.pdf"})
        QCOMPARE(Run(QStringList{"--set", "pts.txt"} + args + QStringList{"-o", out}, dir.path()).Exit, 0);
    const QImage png = QImage(dir.filePath("plot.png")).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!png.isNull());
    QList<QPair<QString, QImage>> drawn{{"svg", RenderSvg(dir.filePath("plot.svg"), png.size())}};
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    if (!pdftoppm.isEmpty()) {
        QProcess::execute(pdftoppm, {"-r", "72", "-png", "-singlefile", dir.filePath("plot.pdf"),
                                     dir.filePath("pdf")});
        drawn.append({"pdf", QImage(dir.filePath("pdf.png")).convertToFormat(QImage::Format_RGB32)});
    }
    for (const auto& [kind, image] : drawn) {
        QVERIFY2(image.size() == png.size(), qPrintable(kind));
        if (exact) {
            QVERIFY2(Differing(image, png, 64) == 0, qPrintable(kind));
        } else {
            const QRect box = InkBox(png), other = InkBox(image);
            const auto near = [](int a, int b) { return std::abs(a - b) <= 1; };
            QVERIFY2(near(box.left(), other.left()) && near(box.top(), other.top()) &&
                         near(box.right(), other.right()) && near(box.bottom(), other.bottom()),
                     qPrintable(kind));
            // Slanted lines and text are smoothed; the rest is the same.
            const int differing = Differing(image, png, 64);
            QVERIFY2(differing < png.width() * png.height() / 20, qPrintable(kind));
        }
    }
    if (pdftoppm.isEmpty())
        QFAIL("pdftoppm (poppler-utils, which scripts/install-deps.sh installs) is missing: the PDF was not drawn");
}

// One page whose size in points is the picture's size in pixels.
void TestXYZPlotRender::pdfPage_data()
{
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("mediaBox");
    QTest::newRow("default, landscape") << QString() << "0 0 200 150";
    QTest::newRow("portrait") << "150x400" << "0 0 150 400";
    QTest::newRow("large") << "1600x1200" << "0 0 1600 1200";
}

void TestXYZPlotRender::pdfPage()
{
    QFETCH(QString, size);
    QFETCH(QString, mediaBox);
    QTemporaryDir dir;
    Write(dir.filePath("pts.txt"), Grid3x2);
    QStringList args{"--set", "pts.txt", "--style", "surface", "-o", "plot.PDF"};
    if (!size.isEmpty())
        args += QStringList{"--size", size};
    QCOMPARE(Run(args, dir.path()).Exit, 0);
    const QByteArray pdf = ReadAll(dir.filePath("plot.PDF"));
    QVERIFY(pdf.startsWith("%PDF-1."));
    QVERIFY(pdf.trimmed().endsWith("%%EOF"));
    QCOMPARE(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page/"), 1);
    static const QRegularExpression box(R"(/MediaBox \[([-0-9. ]+)\])");
    const QRegularExpressionMatch m = box.match(QString::fromLatin1(pdf));
    QVERIFY(m.hasMatch());
    QStringList numbers;
    for (const QString& n : m.captured(1).split(' ', Qt::SkipEmptyParts))
        numbers << QString::number(n.toDouble());
    QCOMPARE(numbers.join(' '), mediaBox);
}

// "--set -" reads the set from standard input; it draws what the file
// draws, in every output type, and its errors name standard input.
void TestXYZPlotRender::standardInput_data()
{
    QTest::addColumn<QString>("output");
    QTest::newRow("png") << "plot.png";
    QTest::newRow("svg") << "plot.svg";
}

void TestXYZPlotRender::standardInput()
{
    QFETCH(QString, output);
    QTemporaryDir dir;
    Write(dir.filePath("pts.txt"), Grid3x2);
    const QStringList style{"--style", "mesh", "--pen", "C00000", "--size", "240x180"};
    QCOMPARE(Run(QStringList{"--set", "pts.txt"} + style + QStringList{"-o", "file-" + output}, dir.path()).Exit, 0);
    const RunResult piped = Run(QStringList{"--set", "-"} + style + QStringList{"-o", "stdin-" + output},
                                dir.path(), Grid3x2);
    QCOMPARE(piped.Exit, 0);
    QVERIFY2(piped.Stderr.isEmpty(), qPrintable(piped.Stderr));
    const QByteArray fromFile = ReadAll(dir.filePath("file-" + output));
    QVERIFY(!fromFile.isEmpty());
    QCOMPARE(ReadAll(dir.filePath("stdin-" + output)), fromFile);

    const RunResult bad = Run({"--set", "-", "-o", output}, dir.path(), "0 0 0\n# c\n1 x 2\n");
    QCOMPARE(bad.Exit, 2);
    QCOMPARE(bad.Stderr, "xyzplot-render: standard input:3: malformed number 'x'\n");
    QVERIFY(!QFile::exists(dir.filePath(output)));
}

QTEST_MAIN(TestXYZPlotRender)
#include "tst_xyzplotrender.moc"

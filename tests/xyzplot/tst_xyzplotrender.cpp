// xyzplot-render: pictures that match the widget's own drawing, the same
// drawing as SVG and PDF vector elements, standard input, and bad input
// (exit status 2, one line naming the file and line, no output written).

#include "RenderTestSupport.h"
#include "ValueColors.h"
#include "Txyzplot.h"

#include <QPainter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QXmlStreamReader>

// Runs the renderer on small point files and checks what comes back: exit status, standard error
// and the files written. The tests that take a picture apart count exact pixel colours in PNGs,
// count elements in SVGs and read the page objects of PDFs. Others compare two routes to the same
// drawing: the widget in this process against the renderer's PNG, the vector files against the
// PNG, and piped input against a file. Each test function works in a fresh temporary directory,
// and the renderer gets file names relative to it, so no row sees another row's output.
class TestXYZPlotRender : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs the private slots as tests and calls a slot ending in _data first, to fill the
    // table for the slot of the same name without that ending. Rename the two together, and keep
    // each QFETCH name and type equal to its column.
    void badInput_data();
    void badInput();
    void colorByValue();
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

// Each row is a command line that must be refused. The message is looked for anywhere in standard
// error, so a row may give just the part that matters to it. The points go to pts.txt in every
// row, even where the arguments do not name that file, because badInput expects to find exactly
// that one file afterwards.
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
    // Arguments are counted from 1 without the program's name, so the leading --style is argument
    // 1. Later rows count to the option's value instead: in "--set pts.txt -o out.gif" the refused
    // file name is argument 4.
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
    QTest::newRow("colour by value without values")
        << QStringList{"--set", "pts.txt", "--color-by", "value", "-o", "out.png"} << good
        << "pts.txt: --color-by value needs a fourth number on every line";
    QTest::newRow("size by value without values")
        << QStringList{"--set", "pts.txt", "--size-by", "value", "-o", "out.png"} << good
        << "pts.txt: --size-by value needs a fourth number on every line";
    QTest::newRow("values on some lines only")
        << QStringList{"--set", "pts.txt", "--color-by", "value", "-o", "out.png"} << QByteArray("0 0 0 1\n1 1 1\n")
        << "pts.txt:2: expected 4 numbers \"x y z value\" as on the lines before, found 3";
    QTest::newRow("unknown colour map") << QStringList{"--set", "pts.txt", "--colormap", "jet", "-o", "out.png"}
                                        << good << "--colormap jet: is not one of the choices";
    QTest::newRow("value range reversed") << QStringList{"--set", "pts.txt", "--value-range", "1,0", "-o", "out.png"}
                                          << good << "--value-range 1,0: must be two numbers MIN,MAX with MIN below MAX";
    QTest::newRow("logarithmic axis not named") << QStringList{"--set", "pts.txt", "--log", "w", "-o", "out.png"}
                                                << good << "--log w: must be one or more of x, y and z";
    // Both axes are logarithmic, but the x range 1 to 2 is valid. Only YMIN, the third number, is
    // 0, so the message has to name y and not x.
    QTest::newRow("logarithmic range from 0")
        << QStringList{"--set", "pts.txt", "--log", "yx", "--ranges", "1,2,0,1,0,1", "-o", "out.png"} << good
        << "--ranges: YMIN must be above 0 on a logarithmic y axis";
    // Neither option is wrong alone. The clash shows when --log gets its value, which is argument
    // 8, although the text speaks of --labels, given earlier.
    QTest::newRow("logarithmic axis with its own labels")
        << QStringList{"--set", "pts.txt", "--box-aspect", "data", "--labels", "ends", "--log", "x", "-o", "out.png"}
        << good << "argument 8: --labels ends shows the plot's own units";
    QTest::newRow("standard input twice") << QStringList{"--set", "-", "--set", "-", "-o", "out.svg"} << good
                                          << "argument 4: --set -: standard input can be read only once";
}

// Colour by the fourth numbers: the low end's colour where the low values are, the high
// end's where the high ones are; the colour bar's ticks as text; in SVG only vectors.
void TestXYZPlotRender::colorByValue()
{
    QTemporaryDir dir;
    // Low values at the left (x 0), high ones at the right (x 1), seen from the front.
    Write(dir.filePath("pts.txt"), "0 0.5 0.5 -20\n0.1 0.5 0.5 -10\n0.9 0.5 0.5 30\n1 0.5 0.5 40\n");
    // No --value-range is given, so the colours span the data's own values, -20 to 40. With the
    // axis labels off, the tick texts looked for in the SVG have to come from the colour bar.
    const QStringList args{"--set",  "pts.txt", "--color-by", "value", "--colormap", "cividis", "--phi", "3.141592653589793",
                           "--psi", "0", "--perspective", "off", "--point-size", "4", "--colorbar", "--labels", "off",
                           "--axis-style", "none"};
    for (const char* out : {"plot.png", "plot.svg"}) {
        const RunResult r = Run(args + QStringList{"-o", out}, dir.path());
        QVERIFY2(r.Exit == 0, qPrintable(r.Stderr));
    }
    const QImage png(dir.filePath("plot.png"));
    // Gives the mean column of the pixels of exactly this colour in columns 0 to right - 1, or -1
    // where there are none. The check lowX >= 0 therefore also proves that the low colour was
    // found, and highX > lowX does the same for the high one.
    const auto meanX = [&](QRgb colour, int right) {
        double sum = 0;
        int n = 0;
        for (int y = 0; y < png.height(); ++y)
            for (int x = 0; x < right; ++x)
                if (png.pixel(x, y) == colour) {
                    sum += x;
                    ++n;
                }
        return n > 0 ? sum / n : -1.0;
    };
    // A TColor keeps red in its lowest byte and blue in its third, the reverse of QRgb, so
    // 0xFF0000 becomes pure blue here.
    const auto rgb = [](TColor c) { return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); };
    // The bar: the first column from the left with over 200 pixels of colour.
    int barLeft = png.width();
    // barLeft doubles as the stop flag: it stays at the picture's width until a column qualifies.
    // If none does, the check below the loop fails, since it wants the bar at least 20 pixels
    // inside the right edge.
    for (int x = 0; x < png.width() && barLeft == png.width(); ++x) {
        int coloured = 0;
        for (int y = 0; y < png.height(); ++y)
            coloured += png.pixel(x, y) != qRgb(255, 255, 255) && png.pixel(x, y) != qRgb(0, 0, 0);
        // Markers cannot reach this count. They are twice the point size high, so four of them at
        // size 4 colour at most 32 pixels of a column, while the bar fills far more.
        if (coloured > 200)
            barLeft = x;
    }
    QVERIFY(barLeft > png.width() / 2 && barLeft < png.width() - 20);
    const QRgb low = rgb(ColorMapAt(cmCividis, 0)), high = rgb(ColorMapAt(cmCividis, 1));
    // Both searches stop at the bar, which holds the same two colours and would pull the means to
    // the right. The wider search further down takes the bar in, so its means must be larger.
    const double lowX = meanX(low, barLeft), highX = meanX(high, barLeft);
    QVERIFY2(lowX >= 0 && highX > lowX, qPrintable(QStringLiteral("%1 %2").arg(lowX).arg(highX)));
    // The bar at the right edge holds both ends' colours.
    QVERIFY(meanX(low, png.width()) > lowX && meanX(high, png.width()) > highX);

    const QByteArray svgText = ReadAll(dir.filePath("plot.svg"));
    QVERIFY(!svgText.contains("<image"));
    QString error;
    const TSvgContent svg = ReadSvg(svgText, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    for (const char* tick : {"-20", "0", "20", "40"})
        QVERIFY2(svg.Texts.contains(tick), qPrintable(svg.Texts.join(' ')));
    QVERIFY(svg.Rects > 4 + 50);   // the markers, and the bar in bands of one colour
}

// Runs one refused command line. Counting one line end in standard error rules out a second
// message or a usage text after the first, and the directory listing catches a partly written
// output under any name, not just the one asked for.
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

// The arguments of a row are read twice, by the renderer and by the loop in matchesWidgetDrawing
// that steps through them in pairs. Every option used here must therefore take exactly one value
// and have a branch in that loop.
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
    // WidgetLook comes before the row's own arguments, so where both give an option the later one
    // has to win. The loop below gets the same effect by calling the setters in the same order.
    all += WidgetLook;
    all += args;
    all += QStringList{"-o", "out.png"};
    const RunResult r = Run(all, dir.path());
    QVERIFY2(r.Exit == 0, qPrintable(r.Stderr));
    QVERIFY2(r.Stderr.isEmpty(), qPrintable(r.Stderr));
    QImage rendered(dir.filePath("out.png"));
    QVERIFY(!rendered.isNull());

    // The same picture drawn by the widget in this process.
    std::vector<TXYZPoint> points{{0, 0, 0.1}, {0.5, 0, 0.4}, {1, 0, 0.2}, {0, 1, 0.3}, {0.5, 1, 0.9}, {1, 1, 0.5}};
    // These points must stay equal to those in Grid3x2, row after row. The set holds a bare
    // pointer into the vector and the plot a pointer to the set, so the vector must not grow after
    // this and both must outlive the plot, which the order of declaration ensures.
    TXYZPointSet set;
    set.Points = points.data();
    set.Columns = 3;
    set.Rows = 2;
    set.Count = 6;
    set.PenColor = 0;
    // Blue, since red is in the low byte. The pen and brush set here apply when neither WidgetLook
    // nor the row names a colour.
    set.BrushColor = 0xFF0000;
    TXYZPlot plot;
    // Holds back drawing while the options are applied one at a time; the single UpdatePlot after
    // the loop draws the finished state.
    plot.SetAutoRedraw(false);
    plot.SetColor(0xFFFFFF);
    plot.PointSets.append(&set);
    // Ranges and fit are only noted in the loop and acted on after it, so that their place among
    // the arguments does not matter.
    bool ranges = false, fit = true;
    // Swaps the outer bytes of RRGGBB to get a TColor: "80C0FF" becomes 0xFFC080.
    const auto rgb = [](const QString& hex) {
        const uint v = hex.toUInt(nullptr, 16);
        return TColor(((v >> 16) & 0xFF) | (v & 0xFF00) | ((v & 0xFF) << 16));
    };
    const QStringList look = WidgetLook + args;
    for (int i = 0; i + 1 < look.size(); i += 2) {
        const QString& k = look[i];
        const QString& v = look[i + 1];
        if (k == "--size") {
            plot.resize(v.section('x', 0, 0).toInt(), v.section('x', 1, 1).toInt());
        } else if (k == "--axis-style") {
            const QStringList names{"box", "xyz", "xyzplane", "boxplane", "none"};
            // The place of the name in the list is cast to the enum, so the list must keep the
            // enum's order: "boxplane" gives 3. The list of drawing styles below depends on its
            // enum in the same way.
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
            // The order is XMIN, XMAX, YMIN, YMAX, ZMIN, ZMAX, so "-1,2,-1,2,-0.5,1.5" gives z the
            // range -0.5 to 1.5.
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
            plot.SetShowLabels(v != "off");
        } else if (k == "--origin") {
            plot.SetShowOrigin(v == "on");
        } else if (k == "--fit") {
            fit = v != "off";
        } else if (k == "--vanishing-point") {
            // In lengths of the longest edge, which is 1 here.
            plot.SetVanishingPoint(v.toDouble());
        } else if (k == "--box-aspect") {
            QCOMPARE(v, "data");
        } else {
            // Stops the test at an option the loop does not know. Without this, a new row could
            // differ from the widget's picture for no visible reason.
            QFAIL(qPrintable("option not mirrored: " + k));
        }
    }
    // Scaling to the data would replace ranges given by --ranges, so it is switched on only when
    // there were none.
    if (!ranges)
        plot.SetAutoScale(true);
    plot.SetFitToScreen(fit);
    // The widget is never shown here, so it gets no resize event of its own. The bitmap has to be
    // brought to the new size before UpdatePlot draws into it.
    plot.SyncBitmapSize();
    plot.UpdatePlot();
    const QImage expected = plot.Bitmap().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(rendered.size(), expected.size());
    // QImage's == also compares the pixel format, so both sides are converted to RGB32 first. The
    // sizes are compared before this to give a clearer message when they differ.
    QVERIFY(rendered.convertToFormat(QImage::Format_RGB32) == expected);
}

// A single point in the middle of the ranges, seen from the front, must fall on the middle of the
// picture. With no --size in the row, the 200 x 150 pixels come from WidgetLook; the renderer's
// own default is 800 x 600, as pdfPage shows.
void TestXYZPlotRender::singleMarkerPixels()
{
    QTemporaryDir dir;
    Write(dir.filePath("one.txt"), "0.5 0.5 0.5\n");
    const RunResult r = Run(WidgetLook + QStringList{"--set", "one.txt", "--pen", "FF0000", "--brush", "0000FF", "--point-size", "3",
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
    // Point size 3 gives a marker of 6 x 6 pixels: an outline of 4 * 6 - 4 = 20 and an inside of 4
    // * 4 = 16. Together with the white count this covers the whole picture, so one blended pixel
    // anywhere fails the test.
    QCOMPARE(red, 20);    // the 6 x 6 marker's outline
    QCOMPARE(blue, 16);   // its inside
    QCOMPARE(white, 200 * 150 - 36);
    QCOMPARE(image.pixel(96, 71), qRgb(255, 0, 0));   // top-left: 3 left of and above (99, 74)
    // The marker covers columns 96 to 101 and rows 71 to 76, so its inside is 97 to 100 by 72 to
    // 75.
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
    // Background pixels left if no two markers overlap and none is cut off at the edge: 160000 -
    // 150 * 36 = 154600.
    QHash<QRgb, int> expected{{qRgb(255, 255, 255), 400 * 400 - Markers * 36}};
    for (int i = 0; i < Markers; ++i) {
        const QString file = QStringLiteral("p%1.txt").arg(i);
        // Places the markers at the middles of a grid of 15 columns and 10 rows. Marker 0 is at
        // 0.5 / 15 = 0.033 across and 0.05 up, marker 149 at 0.967 and 0.95.
        const double across = (i % 15 + 0.5) / 15, up = (i / 15 + 0.5) / 10;
        Write(dir.filePath(file), QByteArray::number(across) + ' ' + QByteArray::number(up) + ' ' +
                                      QByteArray::number(up) + '\n');
        // Pens run from 100 to 249 and brushes from 255 down to 106, so each takes two hex digits.
        // A value below 16 would be padded with a space and make a malformed colour.
        const int pen = 100 + i, brush = 255 - i;
        args += QStringList{"--set", file, "--pen", QStringLiteral("%1%2").arg(pen, 2, 16).arg("0000"),
                            "--brush", QStringLiteral("00%1").arg(brush, 2, 16) + "40"};
        expected[qRgb(pen, 0, 0)] += 20;    // outline of the 6 x 6 marker
        expected[qRgb(0, brush, 0x40)] += 16;   // its inside
    }
    // Guards the test's own table: 301 different colours, well over 256. Pens have only red and
    // brushes only green and blue, so the two kinds cannot coincide.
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
    // The segments are three far faces of 4, three axes, the origin's 2 and three near faces of 4,
    // 29 in all. The rectangles are the background, six markers and the backs of six labels.
    QTest::newRow("6 markers, box, axes, labels, origin")
        << QStringList{"--ranges", "0,1,0,1,0,1"} << 1 + 6 + 6 << 0 << 12 + 3 + 2 + 12
        << QStringList{"1", "0", "1", "0", "1", "0"};
    // One line runs through all six points in file order, across the end of the first row too,
    // which makes 5 segments.
    QTest::newRow("polyline") << bare + QStringList{"--style", "polyline"} << 1 << 0 << 5 << QStringList{};
    QTest::newRow("markers and polyline")
        << bare + QStringList{"--style", "markers+polyline"} << 1 + 6 << 0 << 5 << QStringList{};
    // Two rows of three points give 2 * 2 = 4 segments, and three columns of two points give 3.
    QTest::newRow("mesh: 3 + 4 grid lines") << bare + QStringList{"--style", "mesh"} << 1 << 0 << 7 << QStringList{};
    QTest::newRow("surface: 2 cells") << bare + QStringList{"--style", "surface"} << 1 << 2 << 0 << QStringList{};
    QTest::newRow("surface coloured by z: 2 cells")
        << bare + QStringList{"--style", "surface", "--color-by", "z"} << 1 << 2 << 0 << QStringList{};
    QTest::newRow("6 markers sized by z") << bare + QStringList{"--size-by", "z"} << 1 + 6 << 0 << 0 << QStringList{};
    // The far faces are filled polygons here instead of outlines, which leaves the three axes and
    // the 12 edges of the near faces as lines.
    QTest::newRow("filled far faces, outlined near faces")
        << QStringList{"--ranges", "0,1,0,1,0,1", "--axis-style", "boxplane", "--labels", "off", "--origin",
                       "off"}
        << 1 + 6 << 3 << 3 + 12 << QStringList{};
}

// The texts are compared as a list, so their order in the SVG counts as well. "--set" goes first
// because a --style among the row's arguments must follow a set.
void TestXYZPlotRender::svgElements()
{
    QFETCH(QStringList, args);
    QFETCH(int, rects);
    QFETCH(int, polygons);
    QFETCH(int, lineSegments);
    QFETCH(QStringList, texts);
    QTemporaryDir dir;
    Write(dir.filePath("pts.txt"), Grid3x2);
    const RunResult r =
        Run(QStringList{"--set", "pts.txt"} + WidgetLook + args + QStringList{"-o", "plot.svg"}, dir.path());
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
    const QStringList front{"--ranges", "0,1,0,1,0,1", "--phi",       "0",   "--psi",    "0",
                            "--perspective", "off", "--axis-style", "none", "--labels", "off",
                            "--origin", "off", "--point-size", "3"};
    QTest::newRow("one marker, seen from the front") << front + QStringList{"--pen", "FF0000", "--brush", "0000FF"}
                                                     << true;
    QTest::newRow("markers and origin, seen from the front")
        << QStringList{"--phi", "0", "--psi", "0", "--perspective", "off", "--axis-style", "none", "--labels",
                       "off", "--point-size", "2", "--size", "120x90"}
        << true;
    QTest::newRow("markers coloured by z, seen from the front")
        << front + QStringList{"--color-by", "z", "--colormap", "plasma"} << true;
    QTest::newRow("surface coloured by z with a colour bar")
        << QStringList{"--size", "320x240", "--style", "surface", "--color-by", "z", "--colorbar"} << false;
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
        // A PDF point is 1/72 inch and the page has one point per picture pixel, so 72 dots per
        // inch gives an image of the PNG's size. With -singlefile the output is pdf.png, without a
        // page number in its name.
        QProcess::execute(pdftoppm, {"-r", "72", "-png", "-singlefile", dir.filePath("plot.pdf"),
                                     dir.filePath("pdf")});
        drawn.append({"pdf", QImage(dir.filePath("pdf.png")).convertToFormat(QImage::Format_RGB32)});
    }
    for (const auto& [kind, image] : drawn) {
        QVERIFY2(image.size() == png.size(), qPrintable(kind));
        if (exact) {
            QVERIFY2(Differing(image, png, 64) == 0, qPrintable(kind));
        } else {
            // Smoothing may spread the drawing by a pixel, so each side of the box around it may
            // be off by one.
            const QRect box = InkBox(png), other = InkBox(image);
            const auto near = [](int a, int b) { return std::abs(a - b) <= 1; };
            QVERIFY2(near(box.left(), other.left()) && near(box.top(), other.top()) &&
                         near(box.right(), other.right()) && near(box.bottom(), other.bottom()),
                     qPrintable(kind));
            // Slanted lines and text are smoothed; the rest is the same.
            const int differing = Differing(image, png, 64);
            // At most a twentieth of the picture may differ: for 320 x 240 fewer than 3840 pixels.
            QVERIFY2(differing < png.width() * png.height() / 20, qPrintable(kind));
        }
    }
    // Comes after the loop so that the SVG is still compared on a machine without pdftoppm; the
    // row then fails instead of passing with the PDF unchecked.
    if (pdftoppm.isEmpty())
        QFAIL("pdftoppm (poppler-utils, which scripts/install-deps.sh installs) is missing: the PDF was not drawn");
}

// One page whose size in points is the picture's size in pixels.
void TestXYZPlotRender::pdfPage_data()
{
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("mediaBox");
    QTest::newRow("default, landscape") << QString() << "0 0 800 600";
    QTest::newRow("portrait") << "150x400" << "0 0 150 400";
    QTest::newRow("large") << "1600x1200" << "0 0 1600 1200";
}

void TestXYZPlotRender::pdfPage()
{
    QFETCH(QString, size);
    QFETCH(QString, mediaBox);
    QTemporaryDir dir;
    Write(dir.filePath("pts.txt"), Grid3x2);
    // The capital extension is deliberate input: the output type has to be recognised whatever the
    // case of its letters.
    QStringList args{"--set", "pts.txt", "--style", "surface", "-o", "plot.PDF"};
    if (!size.isEmpty())
        args += QStringList{"--size", size};
    QCOMPARE(Run(args, dir.path()).Exit, 0);
    const QByteArray pdf = ReadAll(dir.filePath("plot.PDF"));
    QVERIFY(pdf.startsWith("%PDF-1."));
    QVERIFY(pdf.trimmed().endsWith("%%EOF"));
    // The character after "/Page" separates a page object from the "/Type /Pages" node of the page
    // tree, which a plain search would count too.
    QCOMPARE(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page/"), 1);
    static const QRegularExpression box(R"(/MediaBox \[([-0-9. ]+)\])");
    const QRegularExpressionMatch m = box.match(QString::fromLatin1(pdf));
    QVERIFY(m.hasMatch());
    QStringList numbers;
    // Reading each number and writing it again drops trailing zeros and extra spaces, so "800.000"
    // compares equal to "800".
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
    // Compares bytes, not pixels, so an output may hold nothing that depends on where the points
    // came from, such as the input's name.
    QCOMPARE(ReadAll(dir.filePath("stdin-" + output)), fromFile);

    const RunResult bad = Run({"--set", "-", "-o", output}, dir.path(), "0 0 0\n# c\n1 x 2\n");
    QCOMPARE(bad.Exit, 2);
    QCOMPARE(bad.Stderr, "xyzplot-render: standard input:3: malformed number 'x'\n");
    // The earlier runs wrote to names starting with "file-" and "stdin-", so a file of the plain
    // name could only come from the failed run.
    QVERIFY(!QFile::exists(dir.filePath(output)));
}

// The generated main creates the application object that the TXYZPlot widget in
// matchesWidgetDrawing needs. The .moc file is included below because the Q_OBJECT class is
// declared in this source file and not in a header.
QTEST_MAIN(TestXYZPlotRender)
#include "tst_xyzplotrender.moc"

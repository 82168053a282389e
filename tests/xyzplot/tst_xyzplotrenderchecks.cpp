// xyzplot-render refuses what it cannot draw as asked: no points, values
// outside the ranges its help states, ranges upside down, a mesh or surface
// of points that are no grid. Each case exits with status 2 and one line
// saying why, and leaves an output file that was there as it was. The ends
// of every range it states are drawn.

#include "RenderTestSupport.h"

#include <QTemporaryDir>

// Runs the renderer on small point files written to a fresh temporary directory, then checks the
// exit code, the error text and the files left behind. The refusal test takes its rows from a data
// table and plants an old output file before the run, so a refused run that writes or removes
// something shows up as a difference. The other tests cover the opposite side: a run that succeeds
// does overwrite that file, options at their limits go through, and the help text holds given
// phrases. Each test row makes its own directory, so no row depends on another.
class TestXYZPlotRenderChecks : public QObject {
    Q_OBJECT

private slots:
    void refused_data();
    void refused();
    void goodRunReplacesOutput();
    void limitsAccepted_data();
    void limitsAccepted();
    void helpNamesTheFileFormat_data();
    void helpNamesTheFileFormat();
};

namespace {

// Plain text rather than image data, so an image reader cannot load it; goodRunReplacesOutput
// relies on that to tell a new picture from this one.
const QByteArray OldPicture = "the picture of an earlier run\n";

// The value after -o.
QString OutputOf(const QStringList& args)
{
    // For --set pts.txt -o out.png, -o is at index 2 of 4, so the result is out.png. Without -o,
    // or with -o as the last argument, the result is a null string, and refused() then skips
    // planting and comparing the old picture.
    const qsizetype i = args.indexOf("-o");
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
}

}   // namespace

// Each row streams its values in column order: arguments, pts.txt, standard input, message. The
// message need only be a piece of the error line, so most rows give just the telling part.
void TestXYZPlotRenderChecks::refused_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("points");   // written to pts.txt; empty.txt is always empty
    QTest::addColumn<QByteArray>("input");    // standard input
    QTest::addColumn<QString>("message");
    const QByteArray good("0 0 0\n1 1 1\n");
    const QByteArray grid("0 0 0\n1 0 0\n\n0 1 0\n1 1 1\n");
    // The return type is spelled out because a lambda would otherwise return by value, and the
    // rows must be streamed into the test data that newRow made.
    const auto row = [](const char* name) -> QTestData& { return QTest::newRow(name); };

    row("empty file") << QStringList{"--set", "empty.txt", "-o", "out.png"} << good << QByteArray()
                      << "xyzplot-render: empty.txt: no points (a point is a line \"x y z\"; '#' starts a comment)";
    // An indented comment and a line holding only a carriage return must both count as no point,
    // so files with Windows line ends are covered too.
    row("comments and blank lines only") << QStringList{"--set", "pts.txt", "-o", "out.png"}
                                         << QByteArray("# survey 12\n\n   # none yet\r\n\n") << QByteArray()
                                         << "pts.txt: no points";
    row("empty standard input") << QStringList{"--set", "-", "-o", "out.svg"} << good << QByteArray()
                                << "standard input: no points";
    // The first set is good here, so one usable file does not excuse an empty one, and the message
    // must name the empty one.
    row("the second set empty") << QStringList{"--set", "pts.txt", "--set", "empty.txt", "-o", "out.pdf"} << good
                                << QByteArray() << "empty.txt: no points";
    row("no --set") << QStringList{"-o", "out.png"} << good << QByteArray()
                    << "no points: give a point file with --set FILE (see --help)";
    row("a bare file name") << QStringList{"pts.txt", "-o", "out.png"} << good << QByteArray()
                            << "argument 1: 'pts.txt' is not an option; a point file is given as --set pts.txt";

    // Arguments are counted from 1 and the number is that of the option's value: 20 comes fourth
    // here. In the next row the option stands first, so its value is argument 2.
    row("point size above 10") << QStringList{"--set", "pts.txt", "--point-size", "20", "-o", "out.png"} << good
                               << QByteArray() << "argument 4: --point-size 20: must be 1..10";
    row("point size 0") << QStringList{"--point-size", "0", "--set", "pts.txt", "-o", "out.png"} << good
                        << QByteArray() << "argument 2: --point-size 0: must be 1..10";
    row("label precision 16") << QStringList{"--set", "pts.txt", "--label-precision", "16", "-o", "out.png"}
                              << good << QByteArray() << "--label-precision 16: must be 1..15";
    row("label precision 0") << QStringList{"--set", "pts.txt", "--label-precision", "0", "-o", "out.png"} << good
                             << QByteArray() << "--label-precision 0: must be 1..15";
    row("vanishing point inside the box")
        << QStringList{"--set", "pts.txt", "--vanishing-point", "0.5", "-o", "out.png"} << good << QByteArray()
        << "--vanishing-point 0.5: must be 1..1000";
    // The message must give the value as it was typed, 1e4 and not 10000.
    row("vanishing point too far") << QStringList{"--set", "pts.txt", "--vanishing-point", "1e4", "-o", "out.png"}
                                   << good << QByteArray() << "--vanishing-point 1e4: must be 1..1000";
    row("size too large") << QStringList{"--set", "pts.txt", "--size", "16385x100", "-o", "out.png"} << good
                          << QByteArray() << "--size 16385x100: must be WxH, each 1..16384";
    row("box aspect of zero") << QStringList{"--set", "pts.txt", "--box-aspect", "1,0,1", "-o", "out.png"} << good
                              << QByteArray() << "--box-aspect 1,0,1: must be three numbers X,Y,Z above 0, or data";
    row("fit of no choice") << QStringList{"--set", "pts.txt", "--fit", "yes", "-o", "out.png"} << good
                            << QByteArray() << "--fit yes: is not one of the choices";
    row("perspective of no choice") << QStringList{"--set", "pts.txt", "--perspective", "1", "-o", "out.png"}
                                    << good << QByteArray() << "--perspective 1: is not one of the choices";
    // Nothing is out of range here; the refusal comes from combining end labels with the default
    // box. limitsAccepted_data adds --box-aspect data to get the same labels drawn.
    row("end labels on a scaled box") << QStringList{"--set", "pts.txt", "--labels", "ends", "-o", "out.png"}
                                      << good << QByteArray() << "argument 4: --labels ends shows values";

    row("x range upside down") << QStringList{"--set", "pts.txt", "--ranges", "1,0,0,1,0,1", "-o", "out.png"}
                               << good << QByteArray() << "--ranges 1,0,0,1,0,1: XMIN must be below XMAX";
    row("y range upside down") << QStringList{"--set", "pts.txt", "--ranges", "0,1,5,-5,0,1", "-o", "out.png"}
                               << good << QByteArray() << "YMIN must be below YMAX";
    // Equal ends are refused as well as reversed ones: 2,2 leaves the z axis no length.
    row("z range of no extent") << QStringList{"--set", "pts.txt", "--ranges", "0,1,0,1,2,2", "-o", "out.png"}
                                << good << QByteArray() << "ZMIN must be below ZMAX";

    row("surface of scattered points")
        << QStringList{"--set", "pts.txt", "--style", "surface", "-o", "out.png"}
        << QByteArray("# scattered samples\n0 0 0\n1 2 3\n2 1 0\n") << QByteArray()
        << "pts.txt:2: --style surface needs a grid of at least 2 rows of 2 points, rows separated by a blank "
           "line; row 1 holds all 3 points";
    row("mesh of one-point rows") << QStringList{"--set", "pts.txt", "--style", "mesh", "-o", "out.png"}
                                  << QByteArray("\n0 0 0\n\n1 1 1\n") << QByteArray()
                                  << "pts.txt:2: --style mesh needs a grid of at least 2 rows of 2 points";
    // pts.txt and standard input get the same points, and only the name in the message shows which
    // was read.
    row("mesh from standard input, one row") << QStringList{"--set", "-", "--style", "mesh", "-o", "out.png"}
                                             << good << good << "standard input:1: --style mesh needs a grid";
    row("surface whose third row is short")
        << QStringList{"--set", "pts.txt", "--style", "surface", "-o", "out.png"} << grid + "\n0 2 0\n"
        << QByteArray() << "pts.txt:7: row has 1 points, the rows before it have 2";
}

void TestXYZPlotRenderChecks::refused()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, points);
    QFETCH(QByteArray, input);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // Both files are written for every row, so a refusal can't come from a file that is merely
    // absent.
    Write(dir.filePath("pts.txt"), points);
    Write(dir.filePath("empty.txt"), "");
    const QString output = OutputOf(args);
    if (!output.isEmpty())
        Write(dir.filePath(output), OldPicture);
    // Taken after the old picture is planted and before the run. Hidden files are listed too, so a
    // temporary file left under a dotted name also makes the final comparison fail.
    const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);

    const RunResult r = Run(args, dir.path(), input);
    QCOMPARE(r.Exit, 2);
    // The program's name is checked apart from the message, so rows may leave it out. On failure
    // the whole error text is printed.
    QVERIFY2(r.Stderr.startsWith("xyzplot-render: ") && r.Stderr.contains(message), qPrintable(r.Stderr));
    // Exactly one newline means the reason stands alone, with no usage text or second complaint
    // after it.
    QCOMPARE(r.Stderr.count('\n'), 1);
    if (!output.isEmpty())
        QCOMPARE(ReadAll(dir.filePath(output)), OldPicture);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), before);
}

// The fixture above can see a written file: a good run replaces it.
void TestXYZPlotRenderChecks::goodRunReplacesOutput()
{
    QTemporaryDir dir;
    // Two rows of two points, the smallest grid that the refusals above allow for a surface.
    Write(dir.filePath("pts.txt"), "0 0 0\n1 0 0\n\n0 1 0\n1 1 1\n");
    Write(dir.filePath("out.png"), OldPicture);
    const RunResult r = Run({"--set", "pts.txt", "--style", "surface", "-o", "out.png"}, dir.path());
    QVERIFY2(r.Exit == 0, qPrintable(r.Stderr));
    // Exit code 0 alone would not show that the file was written; the old text cannot load as an
    // image, so a loaded one must come from this run.
    QVERIFY(!QImage(dir.filePath("out.png")).isNull());
}

// Every range the help states includes its ends.
void TestXYZPlotRenderChecks::limitsAccepted_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::newRow("point size 1") << QStringList{"--point-size", "1"};
    QTest::newRow("point size 10") << QStringList{"--point-size", "10"};
    // End labels need the box drawn in the data's own proportions, otherwise the run is refused
    // for the labels and the precision limit goes untested.
    QTest::newRow("label precision 1") << QStringList{"--labels", "ends", "--box-aspect", "data", "--label-precision", "1"};
    QTest::newRow("label precision 15")
        << QStringList{"--labels", "ends", "--box-aspect", "data", "--label-precision", "15"};
    // Perspective has to be asked for, so these rows turn it on along with the distance.
    QTest::newRow("vanishing point 1") << QStringList{"--perspective", "on", "--vanishing-point", "1"};
    QTest::newRow("vanishing point 1000") << QStringList{"--perspective", "on", "--vanishing-point", "1000"};
    QTest::newRow("size 1x1") << QStringList{"--size", "1x1"};
    // One side is at its limit while the other stays at 16, so a failing row tells which side is
    // at fault.
    QTest::newRow("size 16384 wide") << QStringList{"--size", "16384x16"};
    QTest::newRow("size 16384 high") << QStringList{"--size", "16x16384"};
}

void TestXYZPlotRenderChecks::limitsAccepted()
{
    QFETCH(QStringList, options);
    QTemporaryDir dir;
    Write(dir.filePath("pts.txt"), "0 0 0\n1 1 1\n");
    // The row's options go between the point file and the output, so a row holds only what it
    // tests.
    const RunResult r = Run(QStringList{"--set", "pts.txt"} + options + QStringList{"-o", "out.svg"}, dir.path());
    QVERIFY2(r.Exit == 0, qPrintable(r.Stderr));
    QVERIFY(ReadAll(dir.filePath("out.svg")).contains("<svg"));
}

void TestXYZPlotRenderChecks::helpNamesTheFileFormat_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("a point per line") << "one point per line: three numbers \"x y z\"";
    QTest::newRow("number format") << "12, -0.5, 512340.25 or 6.21e+06 (a point as decimal mark";
    QTest::newRow("comment syntax") << "'#' starts a comment";
    // The line break is part of the searched text, here and in the last row, where the indent
    // counts as well. Wrapping the help differently breaks these rows even if the wording stays.
    QTest::newRow("grid rows") << "A\nblank line ends a row of a grid";
    QTest::newRow("a file goes with --set") << "A file is given with --set FILE, not on its own.";
    QTest::newRow("point size range") << "--point-size N             marker half-size, 1..10 (1)";
    QTest::newRow("ranges in order") << "each minimum below its\n                             maximum";
}

void TestXYZPlotRenderChecks::helpNamesTheFileFormat()
{
    QFETCH(QString, text);
    QTemporaryDir dir;
    QProcess process;
    // XYZPLOT_RENDER must expand to a string literal, or QStringLiteral will not compile.
    process.start(QStringLiteral(XYZPLOT_RENDER), {"--help"});
    // The limit is 60 seconds. This also fails if the program could not be started, so the exit
    // code below is read only after a finished run.
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    const QString help = QString::fromUtf8(process.readAllStandardOutput());
    QVERIFY2(help.contains(text), qPrintable(help));
}

// The class with Q_OBJECT is defined in a .cpp, so the moc output has to be included after it;
// without that its meta-object code is missing at link time.
QTEST_MAIN(TestXYZPlotRenderChecks)
#include "tst_xyzplotrenderchecks.moc"

// The point-file reader of xyzplot-render: lines, rows and errors, exact
// numbers, and the same result when the text is read in pieces.

#include "PointFile.h"

#include <QTest>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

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
           std::memcmp(a.File.Points.data(), b.File.Points.data(), a.File.Points.size() * sizeof(TXYZPoint)) == 0 &&
           a.File.Values == b.File.Values;
}

}   // namespace

class TestXYZPointFile : public QObject {
    Q_OBJECT

private slots:
    void parsePoints_data();
    void parsePoints();
    void parseValues();
    void numbersExact_data();
    void numbersExact();
    void parseInPieces_data();
    void parseInPieces();
    void parseLargeText_data();
    void parseLargeText();
};

void TestXYZPointFile::parsePoints_data()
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
    QTest::newRow("four numbers: a value") << QByteArray("# c\n1 2 3 4\n") << 1 << 1 << 0;
    QTest::newRow("five numbers") << QByteArray("# c\n1 2 3 4 5\n") << 0 << 0 << 2;
    QTest::newRow("a value missing") << QByteArray("0 0 0 7\n1 0 0 8\n\n0 1 0\n") << 0 << 0 << 4;
    QTest::newRow("a value too many") << QByteArray("0 0 0\n1 0 0 8\n") << 0 << 0 << 2;
    QTest::newRow("a value not a number") << QByteArray("0 0 0 x\n") << 0 << 0 << 1;
    QTest::newRow("shorter second row") << QByteArray("0 0 0\n1 0 0\n\n0 1 0\n") << 0 << 0 << 4;
    QTest::newRow("longer last row") << QByteArray("0 0 0\n\n0 1 0\n\n1 1 1\n2 1 1\n") << 0 << 0 << 5;
}

void TestXYZPointFile::parsePoints()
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
    // Values come with every point or with none.
    QVERIFY(file.Values.empty() || file.Values.size() == file.Points.size());
}

// The fourth numbers, point by point, beside the points.
void TestXYZPointFile::parseValues()
{
    const QByteArray text = "0 0 0 -1.5\n1 0 0 2e3 # c\n\n0 1 0 0\n1 1 1 +7\n";
    TPointFile file;
    int line = 0;
    std::string error;
    QVERIFY(ParsePointText(text.constData(), text.constData() + text.size(), file, line, error));
    QCOMPARE(file.Values, (std::vector<double>{-1.5, 2000, 0, 7}));
    QCOMPARE(file.Points[3].Z, 1.0);
}

// Every coordinate is the double nearest to its decimal text, as the C
// library's strtod reads it: short decimals and exponents, and the forms
// next to them that need the full conversion (many digits, large powers,
// subnormals).
void TestXYZPointFile::numbersExact_data()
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

void TestXYZPointFile::numbersExact()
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
void TestXYZPointFile::parseInPieces_data()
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
    QTest::newRow("values") << QByteArray("0 0 0 1\n1 0 0 2\n\n0 1 0 3\n1 1 1 4\n") << 2 << 2 << 0;
    QTest::newRow("a value missing late") << QByteArray("0 0 0 1\n1 0 0 2\n\n# c\n0 1 0 3\n1 1 1\n") << 0 << 0 << 6;
    QTest::newRow("values begin late") << QByteArray("0 0 0\n1 0 0\n\n0 1 0 3\n1 1 1 4\n") << 0 << 0 << 4;
}

void TestXYZPointFile::parseInPieces()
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
void TestXYZPointFile::parseLargeText_data()
{
    QTest::addColumn<QList<int>>("faultyLines");   // 1-based; "x" in place of a number
    QTest::addColumn<int>("errorLine");
    QTest::newRow("no fault") << QList<int>{} << 0;
    QTest::newRow("fault near the end") << QList<int>{390'123} << 390'123;
    QTest::newRow("faults near both ends") << QList<int>{2'000, 399'000} << 2'000;
}

void TestXYZPointFile::parseLargeText()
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

QTEST_MAIN(TestXYZPointFile)
#include "tst_xyzpointfile.moc"

// Windows-1252 upper-casing and comparison, byte by byte.

#include "AnsiReference.h"
#include "AnsiText.h"

#include <QStringDecoder>
#include <QtTest>

class TestAnsiText : public QObject
{
    Q_OBJECT
private slots:
    void upperCase_data();
    void upperCase();
    void upperInPlace();
    void upperAgreesWithUnicode();
    void sameText_data();
    void sameText();
    void display();
    void fromUtf8_data();
    void fromUtf8();
};

void TestAnsiText::upperCase_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("upper");
    QTest::newRow("ascii letters") << QByteArray("Bedrock geology 12") << QByteArray("BEDROCK GEOLOGY 12");
    QTest::newRow("accented letters") << QByteArray("\xE9\xE8\xE0\xFE") << QByteArray("\xC9\xC8\xC0\xDE");
    QTest::newRow("division sign is not a letter") << QByteArray("\xF7") << QByteArray("\xF7");
    QTest::newRow("sharp s stays one byte") << QByteArray("\xDF") << QByteArray("\xDF");
    QTest::newRow("micro sign stays") << QByteArray("\xB5") << QByteArray("\xB5");
    QTest::newRow("caron and ligature pairs") << QByteArray("\x9A\x9C\x9E\xFF") << QByteArray("\x8A\x8C\x8E\x9F");
    QTest::newRow("capitals stay") << QByteArray("\xC9\x8A") << QByteArray("\xC9\x8A");
    QTest::newRow("embedded zero byte kept") << QByteArray("a\0b", 3) << QByteArray("A\0B", 3);
}

void TestAnsiText::upperCase()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, upper);
    QCOMPARE(QByteArray::fromStdString(AnsiUpperCase(text.toStdString())), upper);
}

void TestAnsiText::upperInPlace()
{
    // Every length around the 16-byte blocks, plain ASCII and blocks with accented
    // letters, upper-cased where they lie: each byte as AnsiUpperChar makes it.
    const QByteArray pattern("aZ b\xE9q\x9A\xFF{`~z\x01\xF7m\xDFn", 18);
    for (int size = 0; size <= 70; ++size) {
        QByteArray text;
        for (int i = 0; i < size; ++i)
            text += (size % 3 == 0) ? char('a' + i % 26) : pattern[(i * 7 + size) % pattern.size()];
        QByteArray upper = text;
        for (char &c : upper)
            c = char(AnsiUpperChar(static_cast<unsigned char>(c)));
        QByteArray inPlace = text;
        AnsiUpperInPlace(inPlace.data(), std::size_t(size));
        QCOMPARE(inPlace, upper);
        QCOMPARE(QByteArray::fromStdString(AnsiUpperCase(text.toStdString())), upper);
    }
}

// Every byte against Qt's codec and Unicode's upper case. Windows upper-cases the code
// page the same way for all 256 bytes: the micro sign (whose capital, Greek Mu, is not in
// the code page) and the sharp s (no one-letter capital) stay as they are, and
// y-diaeresis becomes the capital at 0x9F. So no byte is an exception here.
void TestAnsiText::upperAgreesWithUnicode()
{
    const std::array<unsigned char, 256> reference = ReferenceUpperTable();
    QStringList differ;
    for (int byte = 0; byte < 256; ++byte)
        if (AnsiUpperChar(static_cast<unsigned char>(byte)) != reference[std::size_t(byte)])
            differ << QString("0x%1 gives 0x%2, Unicode 0x%3")
                          .arg(byte, 2, 16, QChar('0'))
                          .arg(AnsiUpperChar(static_cast<unsigned char>(byte)), 2, 16, QChar('0'))
                          .arg(reference[std::size_t(byte)], 2, 16, QChar('0'));
    QVERIFY2(differ.isEmpty(), qPrintable(differ.join("; ")));
    // Comparison without regard to case, over every pair of bytes.
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) {
            const std::string x(1, char(a)), y(1, char(b));
            if (AnsiSameText(x, y) != ReferenceSameText(x, y))
                QFAIL(qPrintable(QString("0x%1 and 0x%2 compared wrongly").arg(a, 2, 16, QChar('0')).arg(b, 2, 16, QChar('0'))));
        }
    // Longer texts, which the program handles in blocks: a text against itself with some
    // bytes upper-cased, and against a text with one byte changed.
    quint32 seed = 99;
    auto next = [&seed] { seed = seed * 1664525u + 1013904223u; return seed >> 8; };
    for (int round = 0; round < 3000; ++round) {
        std::string text(next() % 70, '\0');
        for (char &c : text)
            c = char(next() % 256);
        QCOMPARE(AnsiUpperCase(text), ReferenceUpper(text));
        std::string other = text;
        for (char &c : other)
            if (next() % 2)
                c = ReferenceUpper(std::string(1, c))[0];
        if (!other.empty() && next() % 3 == 0)
            other[next() % other.size()] = char(next() % 256);
        QCOMPARE(AnsiSameText(text, other), ReferenceSameText(text, other));
    }
}

void TestAnsiText::sameText_data()
{
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<bool>("same");
    QTest::newRow("case differs") << QByteArray("img_0001.jpg") << QByteArray("IMG_0001.JPG") << true;
    QTest::newRow("accent case differs") << QByteArray("caf\xE9") << QByteArray("CAF\xC9") << true;
    QTest::newRow("accent differs") << QByteArray("cafe") << QByteArray("caf\xE9") << false;
    QTest::newRow("lengths differ") << QByteArray("abc") << QByteArray("abcd") << false;
    QTest::newRow("both empty") << QByteArray() << QByteArray() << true;
}

void TestAnsiText::sameText()
{
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QFETCH(bool, same);
    QCOMPARE(AnsiSameText(a.toStdString(), b.toStdString()), same);
}

void TestAnsiText::display()
{
    // Bytes 0x80-0x9F are letters and signs in Windows-1252, not control characters.
    QCOMPARE(AnsiToQString("\x80 \x8A\xE9"), QString::fromUtf8("\u20AC \u0160\u00E9"));
    QCOMPARE(QByteArray::fromStdString(QStringToAnsi(QString::fromUtf8("\u20AC\u00E9"))), QByteArray("\x80\xE9"));

    // Every byte, alone and within a text, as the code page's codec reads it.
    QStringDecoder codec("windows-1252");
    QVERIFY(codec.isValid());
    std::string all;
    for (int byte = 0; byte < 256; ++byte) {
        const std::string one(1, char(byte));
        QCOMPARE(AnsiToQString(one), codec.decode(QByteArray::fromStdString(one)));
        all += one;
    }
    QCOMPARE(AnsiToQString(all), codec.decode(QByteArray::fromStdString(all)));
    QCOMPARE(QString::fromUtf8(QByteArray::fromStdString(AnsiToUtf8(all))), codec.decode(QByteArray::fromStdString(all)));
    QCOMPARE(AnsiToQString(""), QString());
}

void TestAnsiText::fromUtf8_data()
{
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<bool>("holds");   // every character is in the code page
    QTest::addColumn<QByteArray>("ansi");
    QTest::newRow("ascii") << QByteArray("IMG_0001.JPG") << true << QByteArray("IMG_0001.JPG");
    QTest::newRow("Latin-1 letters") << QByteArray("\xC3\x84rger \xC3\xA9t\xC3\xA9") << true << QByteArray("\xC4rger \xE9t\xE9");
    QTest::newRow("where the code page differs from Latin-1")
        << QByteArray("\xE2\x82\xAC \xC5\x92 \xC5\xB8 \xE2\x80\x94 \xE2\x84\xA2") << true << QByteArray("\x80 \x8C \x9F \x97 \x99");
    QTest::newRow("undefined bytes as their control characters") << QByteArray("\xC2\x81\xC2\x9D") << true << QByteArray("\x81\x9D");
    QTest::newRow("a character outside the code page") << QByteArray("\xE2\x86\x92") << false << QByteArray();
    QTest::newRow("a four-byte character") << QByteArray("\xF0\x9F\x98\x80") << false << QByteArray();
    QTest::newRow("Windows-1252 bytes, not UTF-8") << QByteArray("caf\xE9") << false << QByteArray();
    QTest::newRow("a cut sequence") << QByteArray("a\xC3") << false << QByteArray();
    QTest::newRow("an overlong form") << QByteArray("\xC1\xA9") << false << QByteArray();
    QTest::newRow("an overlong three-byte form") << QByteArray("\xE0\x83\xA9") << false << QByteArray();
    QTest::newRow("a continuation byte alone") << QByteArray("\xA9") << false << QByteArray();
}

void TestAnsiText::fromUtf8()
{
    QFETCH(QByteArray, utf8);
    QFETCH(bool, holds);
    QFETCH(QByteArray, ansi);
    std::string out;
    QCOMPARE(Utf8ToAnsi(utf8.toStdString(), out), holds);
    if (holds) {
        QCOMPARE(QByteArray::fromStdString(out), ansi);
        QCOMPARE(QByteArray::fromStdString(AnsiToUtf8(out)), utf8); // and back
    }
}

QTEST_GUILESS_MAIN(TestAnsiText)
#include "tst_ansitext.moc"

// Windows-1252 upper-casing and comparison, byte by byte.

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
    void sameText_data();
    void sameText();
    void display();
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
    QCOMPARE(AnsiToQString(""), QString());
}

QTEST_GUILESS_MAIN(TestAnsiText)
#include "tst_ansitext.moc"

// docs/DISC-FORMAT.md against the program's own index reader: its example index is read
// as the document says, and each rule the document states holds for a change made to
// the example.

#include "PhotoIndex.h"

#include <QFile>
#include <QtTest>

namespace {

// The example index of the document: the code block after the marker, lines ending in LF.
std::string ExampleIndex()
{
    QFile file(QStringLiteral(DISC_FORMAT_DOC));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = file.readAll();
    const qsizetype marker = text.indexOf("<!-- example-index -->\n```\n");
    if (marker < 0)
        return {};
    const qsizetype start = text.indexOf('\n', text.indexOf("```", marker)) + 1;
    return text.mid(start, text.indexOf("```", start) - start).toStdString();
}

} // namespace

class TestDiscFormat : public QObject
{
    Q_OBJECT

private slots:
    void exampleReadsAsDocumented();
    void rules_data();
    void rules();
};

void TestDiscFormat::exampleReadsAsDocumented()
{
    const std::string example = ExampleIndex();
    QCOMPARE(std::count(example.begin(), example.end(), '\n'), 5); // five lines
    PhotoCatalogue catalogue;
    catalogue.ReadPhotoIndexBytes(example);
    QCOMPARE(catalogue.RecordCount(), std::size_t(4)); // the header is no record
    // Capitals and trimmed blanks in fields 1 to 11; a sub-folder with '\'; an empty field.
    QCOMPARE(catalogue.Record(0).FileName, "RIDGE.JPG");
    QCOMPARE(catalogue.Record(0).UnitName, "PELLOW VOLCANICS");
    QCOMPARE(catalogue.Record(1).FileName, "CAMP\\TENTS.JPG");
    QCOMPARE(catalogue.Record(1).Structure, "");
    QCOMPARE(catalogue.Record(3).FileName, "CLIFF.JPG");
    QCOMPARE(catalogue.Record(3).Station, "07KX-003");
    // The surficial unit is the rest of the line, as written, ';' included.
    QCOMPARE(catalogue.Record(1).Surficial, "Outwash sand");
    QCOMPARE(catalogue.Record(3).Surficial, "till; boulders");
    // A lookup entry selects without regard to case; a flag of 1 puts a photograph in its category.
    QCOMPARE(catalogue.MatchPhotos(1, "07kx-002").size(), std::size_t(2));
    const std::vector<std::string_view> mineralization = catalogue.MatchPhotos(9, "1");
    QCOMPARE(mineralization.size(), std::size_t(1));
    QCOMPARE(mineralization[0], "VEIN.JPG");
}

void TestDiscFormat::rules_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("records"); // -1: the reading stops with "Token not found"
    const std::string record = "x.jpg;1;2;3;4;5;6;0;0;0;10;";
    QTest::newRow("CR LF line ends read as LF") << "crlf" << 4;
    QTest::newRow("Ctrl-Z ends the file") << "ctrl-z" << 2;
    QTest::newRow("a last line without line feed is read") << "no-final-lf" << 4;
    QTest::newRow("a last line without line feed and too few fields is passed over") << "append:a;b" << 4;
    QTest::newRow("a blank line stops the reading") << "append:\n" << -1;
    QTest::newRow("fewer than eleven ';' and no spaces stop the reading") << "append:a;b;c\n" << -1;
    QTest::newRow("a line of 511 characters is read")
        << QString::fromStdString("append:" + record + std::string(511 - record.size(), 's') + "\n") << 5;
    QTest::newRow("a line of 512 characters stops the reading")
        << QString::fromStdString("append:" + record + std::string(512 - record.size(), 's') + "\n") << -1;
    QTest::newRow("fewer ';' are cut at spaces") << "append:x.jpg;1;2;3;4;5;6 0 0 0 10 11\n" << 5;
}

void TestDiscFormat::rules()
{
    QFETCH(QString, change);
    QFETCH(int, records);
    std::string index = ExampleIndex();
    QVERIFY(!index.empty());
    if (change == "crlf") {
        std::string crlf;
        for (char c : index)
            crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        index = crlf;
    } else if (change == "ctrl-z") {
        index = index.substr(0, index.find("vein.jpg")) + "\x1A" + index.substr(index.find("vein.jpg"));
    } else if (change == "no-final-lf") {
        index.pop_back();
    } else {
        index += change.mid(7).toStdString();
    }
    PhotoCatalogue catalogue;
    try {
        catalogue.ReadPhotoIndexBytes(index);
    } catch (const std::runtime_error &e) {
        QVERIFY2(records < 0, e.what());
        QVERIFY(QByteArray(e.what()).startsWith("Token not found"));
        return;
    }
    QCOMPARE(int(catalogue.RecordCount()), records);
}

QTEST_MAIN(TestDiscFormat)
#include "tst_disc_format.moc"

// The photo gallery's catalogue: cutting fields, reading the index file's lines, the
// lookup lists, and the two queries.

#include "AnsiText.h"
#include "FixtureDisc.h"
#include "PhotoIndex.h"

#include <QtTest>

#include <string>

namespace {

// The program's pieces, and small ones that put every line end, carriage return and
// separator of the cases at a piece's edge somewhere, with the text room grown often.
const IndexReadPieces kPieces[] = {{}, {1, 0}, {2, 1}, {3, 16}, {7, 0}, {64, 100}, {511, 0}, {512, 0}, {513, 600}};


using Bytes = QByteArray;

// Relative to the disc's root and ending in a slash, so a file name can be appended directly.
const std::string kGallery = "data/gis_projects/esri/hyperlinks/photos/photo_gallery/";

// A record line's twelve fields joined with '|', as the tables write them.
QString Joined(const tagGEOSTRING &record)
{
    // Field(i) is a view with a length and not a terminated string, so the size is passed on.
    // Latin-1 maps each byte to one character, which lets accented bytes be compared without loss.
    QStringList fields;
    for (int i = 0; i < tagGEOSTRING::FieldCount; ++i) {
        const std::string_view field = record.Field(i);
        fields << QString::fromLatin1(field.data(), qsizetype(field.size()));
    }
    return fields.join('|');
}

// Records come out in the catalogue's own order, so comparing the lists checks the order as well
// as the contents.
QStringList AllRecords(const PhotoCatalogue &catalogue)
{
    QStringList records;
    for (std::size_t i = 0; i < catalogue.RecordCount(); ++i)
        records << Joined(catalogue.Record(i));
    return records;
}

// Copies the bytes of the views into strings of their own, in the order of the query's result.
QStringList Names(const std::vector<std::string_view> &names)
{
    QStringList out;
    for (std::string_view name : names)
        out << QString::fromLatin1(name.data(), qsizetype(name.size()));
    return out;
}

// A record line of exactly `length` characters (before its line feed), its description
// filling the room, and that record as read.
const Bytes kLongHead = "F.JPG;1;2;3;4;";
// Head and tail are 14 characters each, so a line of 511 has 483 letters of description between
// them and a line of 512 has 484.
const Bytes kLongTail = ";6;7;8;9;10;11";

// The length must be at least 28, the size of head and tail together; a smaller one would give a
// line longer than asked for.
Bytes LineOfLength(int length)
{
    return kLongHead + Bytes(length - kLongHead.size() - kLongTail.size(), 'd') + kLongTail;
}

// The same line after reading: eleven separators have become '|' and the description is in
// capitals, while the digits stay as they were.
QString RecordOfLength(int length)
{
    return "F.JPG|1|2|3|4|" + QString(length - kLongHead.size() - kLongTail.size(), 'D') + "|6|7|8|9|10|11";
}

// The tables hold QByteArray, which can carry any byte, and the catalogue's functions are given a
// std::string.
std::string Text(const Bytes &bytes)
{
    return bytes.toStdString();
}

} // namespace

// The cutting, reading and matching cases mostly hand their bytes straight to PhotoCatalogue or
// NextToken. The cases about opening files, their names on disc and the lookup lists go through a
// FixtureDisc. No case needs a window.
class TestPhotoIndex : public QObject
{
    Q_OBJECT
private slots:
    void nextToken_data();
    void nextToken();
    void readIndex_data();
    void readIndex();
    void checkIndex_data();
    void checkIndex();
    void readIndexAgreesWithNextToken();
    void readIndexAcrossChunks();
    void readIndexFromDisc_data();
    void readIndexFromDisc();
    void recordsKeptBeforeBadLine();
    void splitLookupList_data();
    void splitLookupList();
    void loadLookupLists();
    void loadLookupListsFailures_data();
    void loadLookupListsFailures();
    void lookupListLineBound_data();
    void lookupListLineBound();
    void matchPhotos_data();
    void matchPhotos();
    void matchPhotosAgreesWithPlainComparison();
    void findPhoto();
};

// The token and the rest are what one cut must give. In rows that throw, both are left empty and
// are not compared.
void TestPhotoIndex::nextToken_data()
{
    QTest::addColumn<Bytes>("line");
    QTest::addColumn<bool>("upperCase");
    QTest::addColumn<Bytes>("token");
    QTest::addColumn<Bytes>("rest");
    QTest::addColumn<bool>("throws");
    QTest::newRow("separator") << Bytes("abc;def") << true << Bytes("ABC") << Bytes("def") << false;
    QTest::newRow("blanks around the field") << Bytes("  a b\t;x") << true << Bytes("A B") << Bytes("x") << false;
    // Trimming takes control bytes as well as blanks from both ends, so only the letter is left.
    QTest::newRow("control bytes trimmed") << Bytes("\x01\x1F a \x05;r") << true << Bytes("A") << Bytes("r") << false;
    QTest::newRow("empty field") << Bytes(";x;y") << true << Bytes("") << Bytes("x;y") << false;
    QTest::newRow("separator at the end") << Bytes("abc;") << true << Bytes("ABC") << Bytes("") << false;
    // Without a separator the cut falls back to the first space, and the rest keeps its later
    // spaces.
    QTest::newRow("no separator: first space") << Bytes("abc def ghi") << true << Bytes("ABC") << Bytes("def ghi") << false;
    QTest::newRow("leading blanks go before the space is sought")
        << Bytes("   abc def") << true << Bytes("ABC") << Bytes("def") << false;
    // Only a space serves as the fallback. The tab, though it is trimmed at a field's ends, does
    // not divide the field, so there is nowhere to cut.
    QTest::newRow("a tab is no space") << Bytes("abc\tdef") << true << Bytes() << Bytes() << true;
    QTest::newRow("flag off keeps the case") << Bytes("Abc;d") << false << Bytes("Abc") << Bytes("d") << false;
    // The accented letter changes as a single byte, E9 to C9, so upper-casing goes beyond the
    // ASCII letters.
    QTest::newRow("accented letters") << Bytes("caf\xE9;") << true << Bytes("CAF\xC9") << Bytes("") << false;
    // The field is 45 bytes long with the accented letter last, so a conversion that stopped early
    // or handled only ASCII would show.
    QTest::newRow("long field, upper-cased whole")
        << Bytes("abcdefghijklmnopqrstuvwxyz0123456789abcdefgh\xE9;") << true
        << Bytes("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFGH\xC9") << Bytes("") << false;
    QTest::newRow("one word") << Bytes("abc") << true << Bytes() << Bytes() << true;
    // Leading blanks are removed before the space is looked for, so nothing is left to cut at.
    QTest::newRow("only blanks") << Bytes("   ") << true << Bytes() << Bytes() << true;
    QTest::newRow("empty") << Bytes("") << true << Bytes() << Bytes() << true;
}

void TestPhotoIndex::nextToken()
{
    QFETCH(Bytes, line);
    QFETCH(bool, upperCase);
    QFETCH(Bytes, token);
    QFETCH(Bytes, rest);
    QFETCH(bool, throws);
    // NextToken takes a span of writable characters, so the test gives it a copy of the line,
    // which has to live as long as the views into it.
    std::string buffer = Text(line);
    std::span<char> span(buffer.data(), buffer.size());
    if (throws) {
        // The throwing rows end the test here, before the two comparisons that have no meaning for
        // them.
        QVERIFY_THROWS_EXCEPTION(TokenNotFound, NextToken(span, ';', upperCase));
        return;
    }
    const std::string_view got = NextToken(span, ';', upperCase);
    QCOMPARE(Bytes(got.data(), qsizetype(got.size())), token);
    // The call moves the span itself forward past the cut, which is how repeated calls walk along
    // a line.
    QCOMPARE(Bytes(span.data(), qsizetype(span.size())), rest);
}

// An empty error means that the file must be read and give the records listed. Otherwise only the
// error's text is compared.
void TestPhotoIndex::readIndex_data()
{
    QTest::addColumn<Bytes>("file");
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<QString>("error");

    const Bytes rec = "f.jpg;1;2;3;4;5;6;7;8;9;10;11";
    const QString recRead = "F.JPG|1|2|3|4|5|6|7|8|9|10|11";
    const QStringList one{recRead};
    const QStringList none;
    auto fails = [](int line) { return QString("Token not found in \"photo_gallery.txt\", line %1").arg(line); };

    QTest::newRow("empty file") << Bytes() << none << QString();
    QTest::newRow("header only, with line feed") << Bytes("HEADER\n") << none << QString();
    QTest::newRow("header only, without line feed") << Bytes("HEADER") << none << QString();
    QTest::newRow("the header may hold anything") << Bytes("no;fields\n" + rec + "\n") << one << QString();
    QTest::newRow("one record") << Bytes("H\n" + rec + "\n") << one << QString();
    // A last line without a line feed is kept if it can be cut into fields. The rows after this
    // one show that it is dropped without an error if it cannot.
    QTest::newRow("last record without line feed is taken") << Bytes("H\n" + rec) << one << QString();
    QTest::newRow("blank last line without line feed is dropped") << Bytes("H\n" + rec + "\n  \t") << one << QString();
    QTest::newRow("malformed last line without line feed is dropped") << Bytes("H\n" + rec + "\nabc") << one << QString();
    QTest::newRow("overlong last line without line feed is dropped")
        << Bytes("H\n" + rec + "\n" + Bytes(600, 'x')) << one << QString();
    // The second line feed ends an empty third line, so this is a complete line that cannot be cut
    // and not an unfinished one to be dropped.
    QTest::newRow("empty line at the end fails") << Bytes("H\n" + rec + "\n\n") << none << fails(3);
    QTest::newRow("blank line in the middle fails") << Bytes("H\n" + rec + "\n \n" + rec + "\n") << none << fails(3);
    QTest::newRow("CR LF reads as LF") << Bytes("H\r\n" + rec + "\r\n" + rec + "\r\n") << QStringList{recRead, recRead} << QString();
    // Carriage returns go wherever they stand, even inside a field: "f.j\rpg" reads as F.JPG and
    // "1\r1" as 11.
    QTest::newRow("every CR is dropped") << Bytes("H\r\nf.j\rpg;1;2;3;4;5;6;7;8;9;10;1\r1\n") << one << QString();
    // The first eleven fields are trimmed and upper-cased. The twelfth is what remains after the
    // last cut and is kept as written, here "Till " with its case and its blank.
    QTest::newRow("blanks and lower case")
        << Bytes("H\n  img_01.jpg  ; 12 ;mPv;Blue lake\xE9;T;Grey rock.;Ann Roe;0; 1 ;0;fold;Till \n")
        << QStringList{QString::fromLatin1("IMG_01.JPG|12|MPV|BLUE LAKE\xC9|T|GREY ROCK.|ANN ROE|0|1|0|FOLD|Till ")} << QString();
    // Eleven separators are enough: the eleventh cut ends field 10 and leaves an empty rest for
    // the last field.
    QTest::newRow("eleven semicolons, empty surficial")
        << Bytes("H\nf;1;2;3;4;5;6;7;8;9;10;\n") << QStringList{"F|1|2|3|4|5|6|7|8|9|10|"} << QString();
    QTest::newRow("twelve semicolons: surficial keeps the rest")
        << Bytes("H\nf;1;2;3;4;5;6;7;8;9;10; till ; x\n") << QStringList{"F|1|2|3|4|5|6|7|8|9|10| till ; x"} << QString();
    // After ten separators "fold till" remains. The eleventh cut finds no semicolon and takes the
    // space instead, which gives FOLD and till.
    QTest::newRow("ten semicolons and two words")
        << Bytes("H\nf;1;2;3;4;5;6;7;8;9;fold till\n") << QStringList{"F|1|2|3|4|5|6|7|8|9|FOLD|till"} << QString();
    // The same fallback needs a space; a single word gives it nothing to cut at, so the line
    // fails.
    QTest::newRow("ten semicolons and one word fails") << Bytes("H\nf;1;2;3;4;5;6;7;8;9;fold\n") << none << fails(2);
    // The line has no semicolon at all, so each of the eleven cuts takes the next space and the
    // words after them stay together in the last field.
    QTest::newRow("spaces stand in for missing semicolons")
        << Bytes("H\nf 1 2 3 4 5 6 7 8 9 10 rest of it\n") << QStringList{"F|1|2|3|4|5|6|7|8|9|10|rest of it"} << QString();
    // Flags are read as plain text with no conversion to numbers, so 01 stays different from 1.
    QTest::newRow("flags: blanks around a 1 go, a 0 stays")
        << Bytes("H\nf;1;2;3;4;5;6; 1 ;01;yes;10;11\n") << QStringList{"F|1|2|3|4|5|6|1|01|YES|10|11"} << QString();
    QTest::newRow("511 characters") << Bytes("H\n" + LineOfLength(511) + "\n") << QStringList{RecordOfLength(511)} << QString();
    // Carriage returns are dropped before the length is measured, so a CR LF line may hold as many
    // characters as an LF line.
    QTest::newRow("511 characters counted without CR") << Bytes("H\n" + LineOfLength(511) + "\r\n") << QStringList{RecordOfLength(511)} << QString();
    // 511 is the longest line accepted; one character more is reported with the same message as a
    // line that cannot be cut.
    QTest::newRow("512 characters fail") << Bytes("H\n" + LineOfLength(512) + "\n") << none << fails(2);
    // The header's contents are ignored but its length is held to the same bound.
    QTest::newRow("header of 512 characters fails") << Bytes(Bytes(512, 'h') + "\n" + rec + "\n") << none << fails(1);
    // The filling is zero bytes. An over-long header fails even when no line feed follows it,
    // unlike the over-long last line above, which is dropped.
    QTest::newRow("header of 4096 blanks without line feed fails") << Bytes(4096, '\0') << none << fails(1);
    QTest::newRow("Ctrl-Z ends the file") << Bytes("H\n" + rec + "\n\x1A" + "garbage\n\n") << one << QString();
    // The byte 1A ends the text in the middle of the line, so the record before it counts as a
    // last line without a line feed and is taken.
    QTest::newRow("Ctrl-Z inside the last line") << Bytes("H\n" + rec + "\x1A\nmore\n") << one << QString();
    QTest::newRow("the error names the line") << Bytes("H\n" + rec + "\n" + rec + "\nbad\n" + rec + "\n") << none << fails(4);
}

void TestPhotoIndex::readIndex()
{
    QFETCH(Bytes, file);
    QFETCH(QStringList, records);
    QFETCH(QString, error);
    // Each file is read again for every piece size and reserve, and the outcome must not depend on
    // them. Where the reads happen to split the file must not be visible in the records or the
    // errors.
    for (const IndexReadPieces &pieces : kPieces) {
        const QString where = QString("pieces of %1, %2 reserved").arg(pieces.pieceSize).arg(pieces.reserveAtMost);
        PhotoCatalogue catalogue;
        // The pieces have to be set before reading, since they govern how the bytes are taken in.
        catalogue.SetReadPieces(pieces);
        if (!error.isEmpty()) {
            // The message with its line number is compared, so the exception is caught by hand.
            try {
                catalogue.ReadPhotoIndexBytes(Text(file));
                QFAIL(qPrintable("no error, " + where));
            } catch (const std::runtime_error &e) {
                QVERIFY2(QString(e.what()) == error, qPrintable(QString(e.what()) + ", " + where));
            }
            continue;
        }
        catalogue.ReadPhotoIndexBytes(Text(file));
        QVERIFY2(AllRecords(catalogue) == records, qPrintable(where));
    }
}

// The check notes a faulty line and goes on, so records after a fault are still expected. The last
// column gives the file line of each record kept.
void TestPhotoIndex::checkIndex_data()
{
    QTest::addColumn<Bytes>("file");
    QTest::addColumn<QStringList>("problems"); // "line kind"
    QTest::addColumn<QList<int>>("recordLines");
    const Bytes rec = "f.jpg;1;2;3;4;5;6;7;8;9;10;11";
    QTest::newRow("clean") << Bytes("H\n" + rec + "\n" + rec + "\n") << QStringList{} << QList<int>{2, 3};
    QTest::newRow("blank line") << Bytes("H\n" + rec + "\n \t\n" + rec + "\n") << QStringList{"3 blank"} << QList<int>{2, 4};
    QTest::newRow("too few separators") << Bytes("H\nabc\n" + rec + "\n") << QStringList{"2 few"} << QList<int>{3};
    QTest::newRow("512 characters") << Bytes("H\n" + LineOfLength(512) + "\n" + rec + "\n") << QStringList{"2 long"} << QList<int>{3};
    QTest::newRow("header of 512 characters") << Bytes(Bytes(512, 'h') + "\n" + rec + "\n") << QStringList{"1 long"} << QList<int>{2};
    QTest::newRow("header of 600 characters without line feed") << Bytes(600, 'h') << QStringList{"1 long"} << QList<int>{};
    // A last line without a line feed is reported even though its record is kept; being reported
    // does not mean being lost.
    QTest::newRow("last line taken") << Bytes("H\n" + rec + "\n" + rec) << QStringList{"3 taken"} << QList<int>{2, 3};
    // A last line that cannot be cut gets this one kind, whatever is wrong with it; the 600
    // characters of the next row are reported the same way.
    QTest::newRow("last line dropped") << Bytes("H\n" + rec + "\nabc") << QStringList{"3 dropped"} << QList<int>{2};
    QTest::newRow("over-long last line dropped") << Bytes("H\n" + rec + "\n" + Bytes(600, 'x')) << QStringList{"3 dropped"} << QList<int>{2};
    QTest::newRow("over-long line across pieces, then more")
        << Bytes("H\n" + rec + "\n" + Bytes(70000, 'x') + "\n" + rec + "\n") << QStringList{"3 long"} << QList<int>{2, 4};
    // The empty line at the end is closed by its own line feed, so it is reported as blank and not
    // as a dropped last line.
    QTest::newRow("several") << Bytes("H\n\nabc\n" + rec + "\n\n") << QStringList{"2 blank", "3 few", "5 blank"} << QList<int>{4};
}

void TestPhotoIndex::checkIndex()
{
    QFETCH(Bytes, file);
    QFETCH(QStringList, problems);
    QFETCH(QList<int>, recordLines);
    // Indexed by the problem's kind, so the order here must follow the numbering of the kinds in
    // IndexProblem.
    static const char *const kKinds[] = {"blank", "few", "long", "taken", "dropped"};
    PhotoCatalogue checked;
    std::vector<IndexProblem> found;
    for (const IndexReadPieces &pieces : kPieces) {
        // Named in each failure, since a row's name alone does not tell which piece setting went
        // wrong.
        const QString where = QString("pieces of %1, %2 reserved").arg(pieces.pieceSize).arg(pieces.reserveAtMost);
        PhotoCatalogue inPieces;
        inPieces.SetReadPieces(pieces);
        std::vector<IndexProblem> foundInPieces;
        inPieces.CheckPhotoIndexBytes(Text(file), foundInPieces);
        QStringList got;
        for (const IndexProblem &problem : foundInPieces)
            got << QString("%1 %2").arg(problem.line).arg(kKinds[problem.kind]);
        QVERIFY2(got == problems, qPrintable(got.join(", ") + "; " + where));
        QList<int> lines;
        for (std::size_t i = 0; i < inPieces.RecordCount(); ++i)
            lines << int(inPieces.RecordLine(i));
        QVERIFY2(lines == recordLines, qPrintable(where));
    }
    // Run once more with the default pieces; these problems and records are the ones the ordinary
    // reading is compared with.
    checked.CheckPhotoIndexBytes(Text(file), found);

    // The program's own reading stops at the first line the check calls a fault.
    PhotoCatalogue read;
    // Problems are found in line order, so the first one that is a real fault is where the reading
    // must stop. The two kinds about the last line do not stop it.
    const auto fault = std::find_if(found.begin(), found.end(), [](const IndexProblem &p) {
        return p.kind != IndexProblem::LastLineTaken && p.kind != IndexProblem::LastLineDropped;
    });
    // Without a fault, checking and reading must keep the same number of records.
    if (fault == found.end()) {
        read.ReadPhotoIndexBytes(Text(file));
        QCOMPARE(read.RecordCount(), checked.RecordCount());
        return;
    }
    try {
        read.ReadPhotoIndexBytes(Text(file));
        QFAIL("no error");
    } catch (const std::runtime_error &e) {
        QCOMPARE(QString(e.what()), QString("Token not found in \"photo_gallery.txt\", line %1").arg(fault->line));
    }
}

void TestPhotoIndex::readIndexAgreesWithNextToken()
{
    // Random lines of separators, blanks, letters and accented bytes: each record the
    // reader keeps is what eleven NextToken cuts and the rest make of the line, and a
    // line that cannot be cut fails.
    const QByteArray alphabet("ab;; ;\t\x01zZ\xE9\xFF\x9Aq.;", 16);
    // The fixed seed makes the same lines in each run, so a failure can be repeated.
    quint32 seed = 12345;
    // The unsigned product wraps at 32 bits, which is well defined. The low 8 bits are shifted
    // away because they repeat after short cycles in a generator of this form.
    auto next = [&seed] { seed = seed * 1664525u + 1013904223u; return seed >> 8; };
    for (int round = 0; round < 3000; ++round) {
        QByteArray line;
        // Lengths run from 0 to 89, well under the line bound. Four of the 16 characters are
        // semicolons, so a line of 44 has about eleven, and lines that can be cut come up as well
        // as lines that cannot.
        const int length = int(next() % 90);
        for (int i = 0; i < length; ++i)
            line += alphabet[int(next() % alphabet.size())];

        std::string expected(line.constData(), std::size_t(line.size()));
        std::span<char> rest(expected.data(), expected.size());
        QStringList fields;
        bool cuts = true;
        try {
            // Eleven cuts for twelve fields; each call moves the rest forward, so the order of the
            // calls is the order of the fields.
            for (int field = 0; field < tagGEOSTRING::FieldCount - 1; ++field) {
                const std::string_view token = NextToken(rest, ';', true);
                fields << QString::fromLatin1(token.data(), qsizetype(token.size()));
            }
            // The last field is taken as it stands, without trimming or change of case.
            fields << QString::fromLatin1(rest.data(), qsizetype(rest.size()));
        } catch (const TokenNotFound &) {
            cuts = false;
        }

        PhotoCatalogue catalogue;
        const std::string file = "H\n" + line.toStdString() + "\n";
        if (!cuts) {
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, catalogue.ReadPhotoIndexBytes(file));
            continue;
        }
        catalogue.ReadPhotoIndexBytes(file);
        QCOMPARE(AllRecords(catalogue), QStringList{fields.join('|')});
    }
}

void TestPhotoIndex::readIndexAcrossChunks()
{
    // Over two megabytes, so lines straddle the reader's chunks; CR LF line ends, so the
    // text shrinks as it is read.
    Bytes file = "HEADER\r\n";
    const int count = 30000;
    for (int i = 0; i < count; ++i)
        file += QString("p%1.jpg ; %2 ;mPv;Unit %3;T;A long description of outcrop number %1 here.;Ann;0;0;0;fold;till %1\r\n")
                    .arg(i).arg(i % 97).arg(i % 13).toLatin1();
    FixtureDisc disc;
    disc.AddFile(kGallery + "photo_gallery.txt", Text(file));

    // The same bytes are read once through the file and once from memory, and the two catalogues
    // must agree record by record.
    PhotoCatalogue fromFile;
    QVERIFY(fromFile.ReadPhotoIndex());
    PhotoCatalogue fromBytes;
    fromBytes.ReadPhotoIndexBytes(Text(file));
    QCOMPARE(fromFile.RecordCount(), std::size_t(count));
    QCOMPARE(AllRecords(fromFile), AllRecords(fromBytes));
    // Samples from the start, the middle and the end, compared with texts worked out from the
    // number alone. For 9999 the station is 9999 % 97 = 8 and the unit is 9999 % 13 = 2.
    for (int i : {0, 1, 9999, 17000, count - 1})
        QCOMPARE(Joined(fromFile.Record(std::size_t(i))),
                 QString("P%1.JPG|%2|MPV|UNIT %3|T|A LONG DESCRIPTION OF OUTCROP NUMBER %1 HERE.|ANN|0|0|0|FOLD|till %1")
                     .arg(i).arg(i % 97).arg(i % 13));
    // The text is kept once, in one buffer (these short lines make the field tables
    // weigh more than the benchmark's do).
    QVERIFY(fromFile.MemoryUsed() < std::size_t(file.size()) * 2);
}

// ReadPhotoIndex answers false for an index it cannot open, whereas a bad line makes it throw.
void TestPhotoIndex::readIndexFromDisc_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<int>("records");
    QTest::newRow("present") << "file" << true << 1;
    // The file is asked for by its usual name, so folders and file must be found whatever the case
    // of their names on the disc.
    QTest::newRow("name in capitals on disc") << "capitals" << true << 1;
    QTest::newRow("missing") << "missing" << false << 0;
    QTest::newRow("a folder in its place") << "folder" << false << 0;
}

void TestPhotoIndex::readIndexFromDisc()
{
    QFETCH(QString, setup);
    QFETCH(bool, opened);
    QFETCH(int, records);
    // In the missing case the folder is made without the file, so it is the index alone that
    // cannot be found.
    FixtureDisc disc;
    const std::string content = "H\r\nf.jpg;1;2;3;4;5;6;7;8;9;10;11\r\n";
    if (setup == "file")
        disc.AddFile(kGallery + "photo_gallery.txt", content);
    else if (setup == "capitals")
        disc.AddFile("DATA/GIS_Projects/esri/HyperLinks/photos/PHOTO_GALLERY/PHOTO_GALLERY.TXT", content);
    else if (setup == "folder")
        disc.AddFolder(kGallery + "photo_gallery.txt");
    else
        disc.AddFolder(kGallery);
    PhotoCatalogue catalogue;
    QCOMPARE(catalogue.ReadPhotoIndex(), opened);
    QCOMPARE(int(catalogue.RecordCount()), records);
}

void TestPhotoIndex::recordsKeptBeforeBadLine()
{
    // The window drops everything when reading fails; the reader itself keeps what it
    // read, in order, and adds nothing of the bad line.
    PhotoCatalogue catalogue;
    // Record b has ten separators and then the single word x, so its first ten fields can be cut
    // and the eleventh cut fails. None of those ten may be left behind as part of a record.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             catalogue.ReadPhotoIndexBytes("H\na;1;2;3;4;5;6;7;8;9;10;11\nb;1;2;3;4;5;6;7;8;9;x\n"));
    QCOMPARE(AllRecords(catalogue), QStringList{"A|1|2|3|4|5|6|7|8|9|10|11"});
}

void TestPhotoIndex::splitLookupList_data()
{
    QTest::addColumn<Bytes>("file");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("CR LF") << Bytes("a\r\nb\r\n") << QStringList{"a", "b"};
    // CR, LF and CR LF each end one entry, and a single file may mix them.
    QTest::newRow("lone CR and lone LF") << Bytes("a\rb\nc") << QStringList{"a", "b", "c"};
    QTest::newRow("last line without terminator") << Bytes("a\r\nb") << QStringList{"a", "b"};
    QTest::newRow("empty lines are entries") << Bytes("a\n\nb\r\n\r\nc") << QStringList{"a", "", "b", "", "c"};
    // In this order the two characters are two line ends: the LF ends "a" and the CR then ends an
    // empty entry.
    QTest::newRow("LF then CR: one empty entry") << Bytes("a\n\r") << QStringList{"a", ""};
    // Unlike the fields of the index, entries are not trimmed and keep their case.
    QTest::newRow("entries kept exactly") << Bytes(" Till \r\nmPv\t\r\n") << QStringList{" Till ", "mPv\t"};
    // No bytes give no entries, while a single line end, as in the next row, gives one empty
    // entry.
    QTest::newRow("empty file") << Bytes() << QStringList{};
    QTest::newRow("one empty line") << Bytes("\r\n") << QStringList{""};
}

void TestPhotoIndex::splitLookupList()
{
    QFETCH(Bytes, file);
    QFETCH(QStringList, entries);
    QStringList got;
    for (const std::string &entry : PhotoCatalogue::SplitLookupList(Text(file)))
        got << QString::fromStdString(entry);
    QCOMPARE(got, entries);
}

// Each file holds its own number, so a list loaded into another list's place would be noticed. The
// second line has no line end and still counts.
void TestPhotoIndex::loadLookupLists()
{
    FixtureDisc disc;
    for (std::size_t i = 0; i < PhotoCatalogue::ListCount; ++i)
        disc.AddFile(kGallery + PhotoCatalogue::ListFiles[i], "entry " + std::to_string(i) + "\r\nsecond");
    PhotoCatalogue catalogue;
    catalogue.LoadLookupLists();
    for (int i = 0; i < PhotoCatalogue::ListCount; ++i)
        QCOMPARE(catalogue.Lookup(PhotoCatalogue::List(i)),
                 (std::vector<std::string>{"entry " + std::to_string(i), "second"}));
}

// The broken list is given by its place in ListFiles: 0 is the first, 6 the last, and 5 has
// entries both before and after it.
void TestPhotoIndex::loadLookupListsFailures_data()
{
    QTest::addColumn<int>("broken");
    QTest::addColumn<bool>("folder");
    QTest::newRow("station list missing") << 0 << false;
    QTest::newRow("photographers list missing") << 6 << false;
    QTest::newRow("a folder in place of the surficial list") << 5 << true;
}

void TestPhotoIndex::loadLookupListsFailures()
{
    QFETCH(int, broken);
    QFETCH(bool, folder);
    FixtureDisc disc;
    for (int i = 0; i < PhotoCatalogue::ListCount; ++i) {
        const std::string path = kGallery + PhotoCatalogue::ListFiles[std::size_t(i)];
        // The list marked broken is either replaced by a folder or, with neither branch taken, not
        // written at all.
        if (i != broken)
            disc.AddFile(path, "x");
        else if (folder)
            disc.AddFolder(path);
    }
    PhotoCatalogue catalogue;
    try {
        catalogue.LoadLookupLists();
        QFAIL("no error");
    } catch (const std::runtime_error &e) {
        const QString message = e.what();
        // The closing quote is part of the search, so the name must stand at the very end of the
        // quoted path.
        QVERIFY2(message.contains(QString("%1\"").arg(PhotoCatalogue::ListFiles[std::size_t(broken)])), qPrintable(message));
        QVERIFY2(message.startsWith("Cannot open file \"" + QString::fromStdString(disc.Root())), qPrintable(message));
    }
    // The lists before the broken one were loaded, none after it.
    for (int i = 0; i < PhotoCatalogue::ListCount; ++i)
        QCOMPARE(catalogue.Lookup(PhotoCatalogue::List(i)).size(), std::size_t(i < broken ? 1 : 0));
}

void TestPhotoIndex::lookupListLineBound_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<bool>("accepted");
    // The rows are built from the constant itself, so they stay on both sides of the bound if it
    // changes.
    const int n = int(MaxLookupLines);
    // Each line feed ends an empty entry, so n bytes make n entries.
    QTest::newRow("LF lines at the bound") << QByteArray(n, '\n') << true;
    QTest::newRow("LF lines past the bound") << QByteArray(n + 1, '\n') << false;
    QTest::newRow("CR LF lines at the bound") << QByteArray("\r\n").repeated(n) << true;
    // The n ended lines fill the bound and the unended "x" is one entry more.
    QTest::newRow("CR LF lines and one unended past the bound") << QByteArray("\r\n").repeated(n) + "x" << false;
    // Lines ended by a lone CR and by a lone LF in turn: as many of each as half the bound.
    QTest::newRow("mixed line ends at the bound") << QByteArray("a\rb\n").repeated(n / 2) << true;
    // Each repeat holds two entries, so n / 2 of them make n when n is even, and "c\n" goes one
    // past. Counting only CRs or only LFs would find about half of them.
    QTest::newRow("mixed line ends past the bound") << QByteArray("a\rb\n").repeated(n / 2) + "c\n" << false;
}

// The bound counts entries as the splitting makes them.
void TestPhotoIndex::lookupListLineBound()
{
    QFETCH(QByteArray, list);
    QFETCH(bool, accepted);
    const std::string_view bytes(list.constData(), std::size_t(list.size()));
    // Counting and splitting have to agree on what a line is, or the bound would be applied to a
    // different number than the entries made.
    QCOMPARE(PhotoCatalogue::CountLookupLines(bytes), PhotoCatalogue::SplitLookupList(bytes).size());
    FixtureDisc disc;
    // All lists must exist, because a missing one would raise an error of its own; the first is
    // then written again with the row's bytes.
    for (const char *name : PhotoCatalogue::ListFiles)
        disc.AddFile(kGallery + name, "x");
    disc.AddFile(kGallery + PhotoCatalogue::ListFiles[0], list.toStdString());
    PhotoCatalogue catalogue;
    try {
        catalogue.LoadLookupLists();
        // Reached only when loading did not throw, so a list that should have been refused fails
        // here.
        QVERIFY2(accepted, "the list was taken");
        QCOMPARE(catalogue.Lookup(PhotoCatalogue::StationList).size(), PhotoCatalogue::SplitLookupList(bytes).size());
    } catch (const std::runtime_error &e) {
        QVERIFY2(!accepted, e.what());
        QVERIFY(QString(e.what()).endsWith("statnum.txt\" has too many lines for a lookup list"));
    }
}

// The names expected are in the order of the records, and a name comes up once for each record
// that matches.
void TestPhotoIndex::matchPhotos_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<Bytes>("key");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("station, lower-case key") << 1 << Bytes("st-1a") << QStringList{"A.JPG", "C.JPG"};
    QTest::newRow("key with a trailing blank matches no trimmed field") << 1 << Bytes("st-1a ") << QStringList{};
    // The field holds the accented capital and the key the small letter, so ignoring case must
    // cover accented bytes too.
    QTest::newRow("accented key in lower case") << 3 << Bytes("lac bleu\xE9") << QStringList{"B.JPG"};
    QTest::newRow("structure is field 10") << 10 << Bytes("FOLD") << QStringList{"A.JPG", "B.JPG"};
    // The whole field is compared: TILL finds Till, but neither "tills" nor "till ", whose blank
    // the last field keeps.
    QTest::newRow("surficial ignores case") << 11 << Bytes("TILL") << QStringList{"A.JPG"};
    QTest::newRow("surficial keeps its blanks") << 11 << Bytes("till ") << QStringList{"C.JPG"};
    QTest::newRow("flag 1") << 7 << Bytes("1") << QStringList{"A.JPG", "C.JPG", "A.JPG"};
    // The flags in this field are 01, YES and 0. The comparison is one of text, so 01 does not
    // count as 1.
    QTest::newRow("flag with other text is not 1") << 8 << Bytes("1") << QStringList{};
    QTest::newRow("empty key matches empty fields") << 4 << Bytes("") << QStringList{"C.JPG"};
    QTest::newRow("duplicates kept in record order") << 2 << Bytes("mpv") << QStringList{"A.JPG", "B.JPG", "A.JPG"};
    // Fields are numbered 0 to 11; a column outside them gives no matches and no error.
    QTest::newRow("column past the fields") << 12 << Bytes("1") << QStringList{};
    QTest::newRow("negative column") << -1 << Bytes("1") << QStringList{};
}

void TestPhotoIndex::matchPhotos()
{
    QFETCH(int, column);
    QFETCH(Bytes, key);
    QFETCH(QStringList, names);
    PhotoCatalogue catalogue;
    // The first and last records share a name but not a station, which is how the rows tell a
    // match by record from a match by name.
    catalogue.ReadPhotoIndexBytes("H\r\n"
                                  "a.jpg;St-1A;mPv;Unit A;North;First.;Ann;1;01;0;fold;Till\r\n"
                                  "b.jpg;st-2;MPV;Lac bleu\xC9;North;Second.;Bo;0;yes;0;Fold;tills\r\n"
                                  "c.jpg;ST-1A;Tk;Unit C;;Third.;Cy;1;0;0;joints;till \r\n"
                                  "a.jpg;st-3;mpv;Unit D;South;Again.;Di;1;0;0;fault;sand\r\n");
    QCOMPARE(Names(catalogue.MatchPhotos(column, Text(key))), names);
}

void TestPhotoIndex::matchPhotosAgreesWithPlainComparison()
{
    // Short random fields from a few letters in both cases, accented ones among them,
    // so that many fields share a length and a first or last letter: every query by a
    // field's value, in lower case too, finds exactly the records a plain comparison
    // without regard to case finds.
    const QByteArray letters("aAbB\xE9\xC9 ", 7);
    // A fixed seed again, so each run makes the same 400 records.
    quint32 seed = 99;
    auto next = [&seed] { seed = seed * 1664525u + 1013904223u; return seed >> 8; };
    std::string file = "H\n";
    for (int record = 0; record < 400; ++record) {
        for (int field = 0; field < tagGEOSTRING::FieldCount; ++field) {
            // Lengths from 0 to 3 with a blank among the letters: many fields are empty or become
            // so when trimmed, and many others differ in one letter only.
            const int length = int(next() % 4);
            for (int i = 0; i < length; ++i)
                file += letters[int(next() % letters.size())];
            // Eleven separators to a line, none after the last field, so every line can be cut
            // however its fields turn out.
            if (field < tagGEOSTRING::FieldCount - 1)
                file += ';';
        }
        file += '\n';
    }
    PhotoCatalogue catalogue;
    catalogue.ReadPhotoIndexBytes(file);
    QCOMPARE(catalogue.RecordCount(), std::size_t(400));
    for (int column = 0; column < tagGEOSTRING::FieldCount; ++column) {
        // Every seventh record gives a key, 58 of the 400, and each key is compared with all
        // records in the column.
        for (std::size_t source = 0; source < catalogue.RecordCount(); source += 7) {
            const std::string value(catalogue.Record(source).Field(column));
            std::string lower = value;
            // Takes the capitals that the fields can hold down to small letters; adding hex 20
            // turns A into a and C9 into E9.
            for (char &c : lower)
                if ((c >= 'A' && c <= 'Z') || c == '\xC9')
                    c = char(c + 0x20);
            // The key with a blank added can match only in the last field, where blanks are kept;
            // in the trimmed fields the right answer is no records.
            for (const std::string &key : {value, lower, value + " "}) {
                QStringList expected;
                for (std::size_t i = 0; i < catalogue.RecordCount(); ++i)
                    if (AnsiSameText(catalogue.Record(i).Field(column), key))
                        expected << QString::fromLatin1(catalogue.Record(i).FileName.data(),
                                                        qsizetype(catalogue.Record(i).FileName.size()));
                QCOMPARE(Names(catalogue.MatchPhotos(column, key)), expected);
            }
        }
    }
}

void TestPhotoIndex::findPhoto()
{
    PhotoCatalogue catalogue;
    catalogue.ReadPhotoIndexBytes("H\nx.jpg;1;2;3;4;First.;Ann;0;0;0;10;11\nx.jpg;1;2;3;4;Second.;Bo;0;0;0;10;11\n");
    // Names are stored in capitals, so the name is given as the catalogue holds it. Both records
    // have it, and the first must be returned.
    const auto found = catalogue.FindPhoto("X.JPG");
    QVERIFY(found.has_value());
    QCOMPARE(found->Description, std::string_view("FIRST."));
    QCOMPARE(found->Photographer, std::string_view("ANN"));
    QVERIFY(!catalogue.FindPhoto("x.jpg").has_value()); // exact, case included
    QVERIFY(!catalogue.FindPhoto("Y.JPG").has_value());
}

// This main creates a QCoreApplication only, so the tests run without a display.
QTEST_GUILESS_MAIN(TestPhotoIndex)
#include "tst_photoindex.moc"

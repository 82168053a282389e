// Finding photographs by their words: a table of queries against a small index, each
// with the records it must find, in the index's order.

#include "PhotoIndex.h"
#include "PhotoSearch.h"

#include <QtTest>

#include <string>
#include <vector>

namespace {

// Five records whose words differ field by field; Windows-1252 text, as on a disc.
const std::string kIndex =
    "FILENAME;STATION;MAPUNIT;UNITNAME;TERRANE;DESCRIPTION;PHOTOGRAPHER;SCENERY;CAMPCREW;MINERALIZATION;STRUCTURE;"
    "SURFICIAL\r\n"
    "ridge_vein.jpg;24AB-001;Tq;Quillet Sandstone;Ostrel Belt;Quartz vein at the ridge.;Mira Sandoval;1;0;1;"
    "fault;till\r\n"
    "camp\\tents.jpg;24AB-002;Kv;Vessa Granite;C\xF4te Nord;Tents by the creek.;Tomas Ferrand;0;1;0;bedding;"
    "outwash\r\n"
    "creek_bank.JPG;24AB-003;Tq;Quillet Sandstone;Ostrel Belt;Cut bank with veins of calcite.;Zo\xEB B\xE9rub\xE9;"
    "1;0;0;joint;alluvium; gravel\r\n"
    "vent.jpg;25CD-010;Ev;Ember Volcanics;\xC5sa Fell;Fumarole vent, sulphur crust.;Mira Sandoval;0;0;1;fold;"
    "colluvium\r\n"
    "vent_2.jpg;25CD-011;Ev;Ember Volcanics;\xC5sa Fell;Steam over the vent.;Ian Ruel;0;0;0;fold;talus\r\n";

} // namespace

// Both tests share one catalogue, filled once and only read afterwards, and each builds its own
// PhotoSearch over it. Expected records are zero-based positions of the data lines in kIndex, the
// header not counted: 0 is ridge_vein.jpg, 4 is vent_2.jpg.
class TestPhotoSearch : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this once before the first test, so the records are there for every row.
    void initTestCase() { m_records.ReadPhotoIndexBytes(kIndex); }

    void find_data()
    {
        // Bytes rather than QString, because the queries are Windows-1252 like the index: a lone
        // \xCB is not valid UTF-8.
        QTest::addColumn<QByteArray>("query");
        QTest::addColumn<bool>("ignoreAccents");
        QTest::addColumn<QList<int>>("found");
        const auto row = [](const char *name, const QByteArray &query, bool accents, QList<int> found) {
            QTest::newRow(name) << query << accents << found;
        };
        row("a word of the description", "quartz", false, {0});
        row("every word must match", "vein ridge", false, {0});
        // "sandoval" is in records 0 and 3, but "fault" only in 0, so the words may come from
        // different fields yet must share a record.
        row("words in different fields", "sandoval fault", false, {0});
        row("a word inside a longer one", "vein", false, {0, 2});
        row("a word in no record", "basalt", false, {});
        row("one word of two that matches nothing", "vein basalt", false, {});
        // \xCB and \xC9 are the capitals of the index's \xEB and \xE9, so folding only A to Z
        // would miss record 2.
        row("case aside, the disc's rules", "ZO\xCB b\xC9RUB\xE9", false, {2});
        row("accents kept unless asked", "cote", false, {});
        row("accents aside when asked", "cote", true, {1});
        row("accents aside in the query too", "C\xD4TE nord", true, {1});
        row("a letter with a ring, written in lower case", "\xE5sa", false, {3, 4});
        row("the station", "24ab-002", false, {1});
        row("the map unit", "ev", false, {3, 4});
        row("the unit name", "granite", false, {1});
        row("the terrane", "ostrel", false, {0, 2});
        row("the photographer", "ferrand", false, {1});
        row("the structure", "bedding", false, {1});
        // The last field itself holds a semicolon ("alluvium; gravel"); splitting there would lose
        // "gravel".
        row("the surficial unit, the rest of its line", "gravel", false, {2});
        row("the file name, sub-folder included", "camp\\tents", false, {1});
        row("a word never spans two fields", "fault till", false, {0});
        row("two fields run together do not match", "faulttill", false, {});
        row("blanks around and between words", "  mira\t sandoval  ", false, {0, 3});
        // Record 2 holds "vein" just once, so a repeated word asks for no second occurrence.
        row("the same word twice", "vein vein", false, {0, 2});
        // With no words, no word can fail to match; the search must still give nothing, not the
        // whole index.
        row("an empty query", "", false, {});
        row("blanks only", "   ", false, {});
    }

    void find()
    {
        QFETCH(QByteArray, query);
        QFETCH(bool, ignoreAccents);
        QFETCH(QList<int>, found);
        const PhotoSearch search(m_records, ignoreAccents);
        QList<int> got;
        for (std::size_t record : search.Find(query.toStdString()))
            got << int(record);
        QCOMPARE(got, found);
    }

    // As a query is typed letter by letter, narrowing the last matches gives what a full
    // search gives.
    void narrowAsTyped()
    {
        const PhotoSearch search(m_records, true);
        const std::string typed = "mira sandoval vent";
        std::vector<std::size_t> matches;
        for (std::size_t length = 1; length <= typed.size(); ++length) {
            const std::string query = typed.substr(0, length);
            // The first letter has no earlier matches to narrow. After that each result feeds the
            // next step, which holds because the query only grows: "mira sandoval ve" still keeps
            // 0 and 3, and "ven" drops 0, whose word is "vein".
            matches = length == 1 ? search.Find(query) : search.Narrow(query, matches);
            QCOMPARE(matches, search.Find(query));
        }
        // Agreement alone would also pass if both searches found nothing.
        QCOMPARE(matches, std::vector<std::size_t>{3});
    }

private:
    PhotoCatalogue m_records;
};

// No widgets are used, so a QCoreApplication is enough and no display is needed.
QTEST_GUILESS_MAIN(TestPhotoSearch)
#include "tst_photosearch.moc"

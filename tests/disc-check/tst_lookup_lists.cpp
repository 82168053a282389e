// The lookup lists made from the photo index: which values a list gets, spelled how, in
// which order; and that writing them to a disc changes nothing but the seven list files,
// and a second time writes nothing at all; an index the gallery stops reading part-way.

#include "DiscCheckFixture.h"
#include "DiscRoot.h"
#include "LookupLists.h"

#include <QDirIterator>
#include <QFile>
#include <QtTest>

#include <map>

#include <sys/stat.h>

namespace {

const std::string kIndexHeader = "FILENAME;STATION;MAPUNIT;UNITNAME;TERRANE;DESCRIPTION;PHOTOGRAPHER;SCENERY;CAMPCREW;"
                                 "MINERALIZATION;STRUCTURE;SURFICIAL\r\n";

// A record line whose station, unit name, photographer and surficial unit are given.
QByteArray Line(const QByteArray &station, const QByteArray &unitName = "U", const QByteArray &photographer = "P",
                const QByteArray &surficial = "S")
{
    return "a.jpg;" + station + ";mu;" + unitName + ";te;Desc.;" + photographer + ";0;0;0;st;" + surficial + "\r\n";
}

// A file as a second writing would change it: its bytes, its permissions, and the file
// itself (a file replaced by a new one has another inode, one written over another
// modification time).
struct FileState {
    QByteArray bytes;
    int permissions = 0;
    ino_t inode = 0;
    std::int64_t modified = 0; // nanoseconds
    bool operator==(const FileState &) const = default;
};

// Every file under `root`.
std::map<QString, FileState> Snapshot(const std::string &root)
{
    std::map<QString, FileState> files;
    QDirIterator it(QString::fromStdString(root), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        file.open(QIODevice::ReadOnly);
        struct stat info {};
        ::stat(QFile::encodeName(it.filePath()).constData(), &info);
        files[it.filePath()] = {file.readAll(), int(file.permissions()), info.st_ino,
                                std::int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
    }
    return files;
}

// The bytes of each file in `files`.
std::map<QString, QByteArray> Bytes(const std::map<QString, FileState> &files)
{
    std::map<QString, QByteArray> bytes;
    for (const auto &file : files)
        bytes[file.first] = file.second.bytes;
    return bytes;
}

} // namespace

class TestLookupLists : public QObject
{
    Q_OBJECT

private slots:
    void values_data()
    {
        QTest::addColumn<QByteArray>("records");
        QTest::addColumn<int>("list");
        QTest::addColumn<QByteArrayList>("entries");
        QTest::addColumn<int>("stopLine");
        const int station = PhotoCatalogue::StationList, units = PhotoCatalogue::UnitNameList,
                  surficial = PhotoCatalogue::SurficialList, people = PhotoCatalogue::PhotographerList;

        QTest::newRow("repeated values, first-seen order")
            << Line("B2") + Line("A1") + Line("B2") + Line("C3") + Line("A1") << station << QByteArrayList{"B2", "A1", "C3"} << 0;
        QTest::newRow("values differing in case are one entry, as first written")
            << Line("st-1") + Line("ST-1") + Line("St-2") << station << QByteArrayList{"st-1", "St-2"} << 0;
        QTest::newRow("blanks around a field are the reader's to drop")
            << Line("x", "  Blue Lake\t") + Line("x", "Blue Lake") + Line("x", " Red  Hill ") << units
            << QByteArrayList{"Blue Lake", "Red  Hill"} << 0;
        QTest::newRow("empty values make no entry")
            << Line("") + Line("   ") + Line("D4") + Line("") << station << QByteArrayList{"D4"} << 0;
        QTest::newRow("Windows-1252 letters, matched case-blind as the gallery does")
            << Line("x", "U", "Zo\xEB B\xE9rub\xE9") + Line("x", "U", "ZO\xCB B\xC9RUB\xC9") + Line("x", "U", "\xC5sa \x9Avik")
            << people << QByteArrayList{"Zo\xEB B\xE9rub\xE9", "\xC5sa \x9Avik"} << 0;
        QTest::newRow("the surficial unit is the rest of the line, blanks kept")
            << Line("x", "U", "P", "till") + Line("x", "U", "P", "TILL") + Line("x", "U", "P", " till")
                   + Line("x", "U", "P", "till; boulders")
            << surficial << QByteArrayList{"till", " till", "till; boulders"} << 0;
        QTest::newRow("a line that stops the reading ends the values")
            << Line("E5") + "\r\n" + Line("F6") << station << QByteArrayList{"E5"} << 3;
        QTest::newRow("a line with too few fields stops the reading")
            << Line("E5") + "a.jpg;G7;mu\r\n" + Line("F6") << station << QByteArrayList{"E5"} << 3;
        QTest::newRow("an over-long line stops the reading")
            << Line("E5") + Line("H8", QByteArray(600, 'u')) + Line("F6") << station << QByteArrayList{"E5"} << 3;
        QTest::newRow("too few separators: spaces cut the fields as in the reader")
            << QByteArray("a.jpg k9 mu un te de ph 0 0 0 st su\r\n") + Line("k9") << station << QByteArrayList{"k9"} << 0;
        QTest::newRow("a carriage return inside a field is dropped")
            << Line("m\r1") + Line("M1") << station << QByteArrayList{"m1"} << 0;
        QTest::newRow("a last line without a line feed is read")
            << Line("p1") + Line("q2").chopped(2) << station << QByteArrayList{"p1", "q2"} << 0;
        QTest::newRow("the header is no record") << QByteArray() << station << QByteArrayList{} << 0;
    }

    void values()
    {
        QFETCH(QByteArray, records);
        QFETCH(int, list);
        QFETCH(QByteArrayList, entries);
        QFETCH(int, stopLine);
        const IndexLists lists = ListsFromIndex(kIndexHeader + records.toStdString());
        QByteArrayList made;
        for (const std::string &entry : lists.entries[std::size_t(list)])
            made << QByteArray::fromStdString(entry);
        QCOMPARE(made, entries);
        QCOMPARE(int(lists.stopLine), stopLine);
    }

    void listBytes()
    {
        QCOMPARE(LookupListBytes({"Ann", "Zo\xEB"}), std::string("Ann\r\nZo\xEB\r\n"));
        QCOMPARE(LookupListBytes({}), std::string());
    }

    // Written twice on a disc whose list files are named in another case: the same
    // bytes, the author's names kept, nothing else touched; the gallery reads them back.
    void writeToDisc()
    {
        FixtureDisc disc;
        AddCleanDisc(disc, "red.jpg; st-1 ;mPv;Blue Lake;North;Red.;Ann;0;0;1;fold;till\r\n"
                           "sub\\green.png;ST-1;Tk;Red Hill;South;Green.;Bo;1;0;0;fault;Sand\r\n");
        QVERIFY(QFile::rename(QString::fromStdString(disc.Root() + kGallery + "statnum.txt"),
                              QString::fromStdString(disc.Root() + kGallery + "STATNUM.TXT")));
        const auto before = Snapshot(disc.Root());

        QByteArray out, error;
        QCOMPARE(WriteLookupLists(disc.Root(), out, error), 0);
        QVERIFY2(error.isEmpty(), error.constData());
        const auto first = Snapshot(disc.Root());
        QCOMPARE(first.size(), before.size());
        const QString gallery = QString::fromStdString(disc.Root() + kGallery);
        QCOMPARE(first.at(gallery + "STATNUM.TXT").bytes, QByteArray("st-1\r\n"));
        QCOMPARE(first.at(gallery + "surficial.txt").bytes, QByteArray("till\r\nSand\r\n"));
        QCOMPARE(first.at(gallery + "photographers.txt").bytes, QByteArray("Ann\r\nBo\r\n"));
        for (const auto &entry : first) {
            // Named here: clang 14 cannot capture a structured binding in a lambda.
            const auto &path = entry.first;
            const auto &bytes = entry.second;
            const bool list = std::any_of(kListFiles.begin(), kListFiles.end(), [&](const char *name) {
                return path.compare(gallery + name, Qt::CaseInsensitive) == 0;
            });
            if (!list)
                QVERIFY2(before.at(path) == bytes, qPrintable(path));
        }

        // Nothing is written again: every file the same file, not only the same bytes.
        out.clear();
        QCOMPARE(WriteLookupLists(disc.Root(), out, error), 0);
        const auto second = Snapshot(disc.Root());
        for (const auto &entry : first)
            QVERIFY2(second.at(entry.first) == entry.second, qPrintable(entry.first + " was written again"));
        QCOMPARE(second.size(), first.size());
        QCOMPARE(out.count("unchanged"), 7);

        const DiscRootOverride root(disc.Root()); // the writing put CdRoot() back
        PhotoCatalogue catalogue;
        catalogue.LoadLookupLists();
        QCOMPARE(catalogue.Lookup(PhotoCatalogue::MapUnitList), (std::vector<std::string>{"mPv", "Tk"}));
    }

    // An index with a blank line: the lists hold the records before it, and the run says
    // so with status 1, naming the line, so that an author does not take them for all.
    void indexStoppedPartWay()
    {
        FixtureDisc disc;
        AddCleanDisc(disc, "red.jpg;st-1;mPv;Blue Lake;North;Red.;Ann;0;0;1;fold;till\r\n"
                           "\r\n"
                           "sub\\green.png;ST-2;Tk;Red Hill;South;Green.;Bo;1;0;0;fault;Sand\r\n");
        QByteArray out, error;
        QCOMPARE(WriteLookupLists(disc.Root(), out, error), 1);
        QVERIFY2(error.contains("photo_gallery.txt:3: the gallery stops reading here; the lists hold the 1 record before "
                                "it (quorrin-disc-check tells"),
                 error.constData());
        const auto files = Bytes(Snapshot(disc.Root()));
        const QString gallery = QString::fromStdString(disc.Root() + kGallery);
        QCOMPARE(files.at(gallery + "statnum.txt"), QByteArray("st-1\r\n"));
        QCOMPARE(files.at(gallery + "photographers.txt"), QByteArray("Ann\r\n"));
        QCOMPARE(out.count("written"), 7);
    }

    // A disc without its index gets nothing written.
    void noIndex()
    {
        FixtureDisc disc;
        disc.AddFolder(kGallery);
        QByteArray out, error;
        QCOMPARE(WriteLookupLists(disc.Root(), out, error), 2);
        QVERIFY(error.contains("photo_gallery.txt"));
        QVERIFY(Snapshot(disc.Root()).empty());
    }
};

QTEST_GUILESS_MAIN(TestLookupLists)
#include "tst_lookup_lists.moc"

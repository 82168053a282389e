// Finding disc files by the disc text's names from folders read once: the spellings that
// NativePath accepts, links followed as the system follows them and never off the disc,
// and each folder read only once.

#include "DiscLookup.h"
#include "DiscPath.h"
#include "FixtureDisc.h"

#include <QtTest>

#include <unistd.h>

// Builds small disc trees in a temporary folder, asks DiscLookup for names in them and compares
// the kind and path of the answers. The table of names runs one row at a time, with a new tree and
// a new lookup for each, so no row profits from folders read for another. The later tests hold the
// lookup to NativePath's answers and count folder reads. A tree has to be complete before the
// lookup is asked, because a folder's list is kept once it is read.
class TestDiscLookup : public QObject
{
    Q_OBJECT
private slots:
    void find_data();
    void find();
    void sameAnswersAsNativePath();
    void eachFolderReadOnce();
    void unreachableRoot();
};

namespace {

// The fixture: a disc in "disc/" of a temporary folder, with "outside/" beside it.
//   photos/Red.JPG, photos/sub/Deep.jpg, photos/Folder/, photos/b.jpg and photos/B.jpg,
//   photos/<e-acute>.jpg in UTF-8, cover.jpg at the root, and links:
//   photos/inside.jpg -> ../cover.jpg        photos/alias -> sub
//   photos/out.jpg -> ../../outside/x.jpg    photos/away -> ../../outside/deep/er
//   photos/dangling.jpg -> nothing           photos/absolute.jpg -> <outside>/x.jpg (absolute)
void MakeDisc(FixtureDisc &disc)
{
    disc.AddFile("photos/Red.JPG");
    disc.AddFile("photos/sub/Deep.jpg");
    disc.AddFolder("photos/Folder");
    disc.AddFile("photos/b.jpg");
    disc.AddFile("photos/B.jpg");
    disc.AddFile("photos/\xC3\xA9t\xC3\xA9.jpg"); // "été" in UTF-8
    disc.AddFile("cover.jpg");
    const std::string outside = disc.Root() + "../outside/";
    QVERIFY(QDir().mkpath(QString::fromStdString(outside + "deep/er")));
    QFile(QString::fromStdString(outside + "x.jpg")).open(QIODevice::WriteOnly);
    QFile(QString::fromStdString(outside + "deep/y.jpg")).open(QIODevice::WriteOnly);
    const std::string photos = disc.Root() + "photos/";
    QCOMPARE(::symlink("../cover.jpg", (photos + "inside.jpg").c_str()), 0);
    QCOMPARE(::symlink("sub", (photos + "alias").c_str()), 0);
    QCOMPARE(::symlink("../../outside/x.jpg", (photos + "out.jpg").c_str()), 0);
    QCOMPARE(::symlink("../../outside/deep/er", (photos + "away").c_str()), 0);
    QCOMPARE(::symlink("gone.jpg", (photos + "dangling.jpg").c_str()), 0);
    // The target's text begins with the disc's own root and then climbs out through "..", so
    // comparing the beginnings of the two paths would not show that it leaves the disc.
    QCOMPARE(::symlink((outside + "x.jpg").c_str(), (photos + "absolute.jpg").c_str()), 0);
}

} // namespace

void TestDiscLookup::find_data()
{
    QTest::addColumn<QByteArray>("relative"); // as the disc's text writes it (Windows-1252)
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("path");  // below the root, for a File

    const int file = DiscLookup::Found::File, missing = DiscLookup::Found::Missing;
    const int notAFile = DiscLookup::Found::NotAFile, offDisc = DiscLookup::Found::OffDisc;
    QTest::newRow("as written") << QByteArray("photos\\Red.JPG") << file << QByteArray("photos/Red.JPG");
    QTest::newRow("another case") << QByteArray("PHOTOS\\RED.JPG") << file << QByteArray("photos/Red.JPG");
    QTest::newRow("forward separators, sub-folder") << QByteArray("photos/SUB/deep.JPG") << file << QByteArray("photos/sub/Deep.jpg");
    QTest::newRow("as written among case twins") << QByteArray("photos\\b.jpg") << file << QByteArray("photos/b.jpg");
    // Neither twin is spelt B.JPG, so bytes settle the tie: B is 0x42 and b is 0x62, which puts
    // B.jpg first.
    QTest::newRow("first in byte order among case twins") << QByteArray("photos\\B.JPG") << file << QByteArray("photos/B.jpg");
    QTest::newRow("UTF-8 name, Windows-1252 text") << QByteArray("photos\\\xC9T\xC9.JPG") << file << QByteArray("photos/\xC3\xA9t\xC3\xA9.jpg");
    QTest::newRow("dot components") << QByteArray("photos\\.\\sub\\.\\Deep.jpg") << file << QByteArray("photos/sub/Deep.jpg");
    // Single dots vanish from the path found, but climbing components stay in it: where a folder
    // is a link, cancelling it against the ".." after it could lead somewhere else.
    QTest::newRow("climbing, staying on the disc") << QByteArray("photos\\sub\\..\\..\\cover.jpg") << file << QByteArray("photos/sub/../../cover.jpg");
    QTest::newRow("missing") << QByteArray("photos\\gone.jpg") << missing << QByteArray("");
    QTest::newRow("below a missing folder") << QByteArray("photos\\none\\Red.JPG") << missing << QByteArray("");
    QTest::newRow("below a file") << QByteArray("photos\\Red.JPG\\x.jpg") << missing << QByteArray("");
    QTest::newRow("a folder") << QByteArray("photos\\Folder") << notAFile << QByteArray("");
    QTest::newRow("a file named as a folder") << QByteArray("photos\\Red.JPG\\") << notAFile << QByteArray("");
    QTest::newRow("the root") << QByteArray("") << notAFile << QByteArray("");
    QTest::newRow("climbing above the root") << QByteArray("photos\\..\\..\\outside\\x.jpg") << offDisc << QByteArray("");
    QTest::newRow("leading separator") << QByteArray("\\photos\\Red.JPG") << offDisc << QByteArray("");
    QTest::newRow("drive letter") << QByteArray("d:\\photos\\Red.JPG") << offDisc << QByteArray("");
    QTest::newRow("link to a file on the disc") << QByteArray("photos\\INSIDE.JPG") << file << QByteArray("photos/inside.jpg");
    QTest::newRow("through a link to a folder on the disc") << QByteArray("photos\\alias\\deep.jpg") << file << QByteArray("photos/alias/Deep.jpg");
    QTest::newRow("climbing from a linked folder as the system does") << QByteArray("photos\\alias\\..\\Red.JPG") << file << QByteArray("photos/alias/../Red.JPG");
    QTest::newRow("link to a file off the disc") << QByteArray("photos\\out.jpg") << offDisc << QByteArray("");
    QTest::newRow("absolute link off the disc") << QByteArray("photos\\absolute.jpg") << offDisc << QByteArray("");
    // The link leads to outside/deep/er, the climb gives outside/deep, and y.jpg exists there, off
    // the disc. Cancelling away against ".." in the text would look for photos/y.jpg and report it
    // missing.
    QTest::newRow("link to a folder off the disc") << QByteArray("photos\\away\\..\\y.jpg") << offDisc << QByteArray("");
    QTest::newRow("dangling link") << QByteArray("photos\\dangling.jpg") << missing << QByteArray("");
}

void TestDiscLookup::find()
{
    QFETCH(QByteArray, relative);
    QFETCH(int, kind);
    QFETCH(QByteArray, path);
    FixtureDisc disc("disc");
    MakeDisc(disc);
    DiscLookup lookup(disc.Root());
    const DiscLookup::Found found = lookup.Find(relative.toStdString());
    QCOMPARE(int(found.kind), kind);
    // An empty path in the table stands for an empty answer and not for the root, so a kind other
    // than File has to come back without a path.
    QCOMPARE(found.path, path.isEmpty() ? std::string() : disc.Root() + path.toStdString());
    if (found.kind == DiscLookup::Found::File)
        QVERIFY(IsRegularFile(found.path));
}

// Wherever NativePath finds a regular file on the disc without passing a link, the
// lookup finds the same one.
void TestDiscLookup::sameAnswersAsNativePath()
{
    FixtureDisc disc("disc");
    MakeDisc(disc);
    DiscLookup lookup(disc.Root());
    for (const char *relative : {"photos\\Red.JPG", "photos\\red.jpg", "PHOTOS\\SUB\\DEEP.JPG", "photos\\b.jpg",
                                 "photos\\B.JPG", "photos\\\xC9t\xE9.jpg", "photos\\sub\\..\\..\\cover.jpg"}) {
        const std::string native = NativePath(disc.Root() + relative);
        // NativePath gives a path for a missing file too, so this makes sure that the two are
        // compared on a file that exists.
        QVERIFY2(IsRegularFile(native), relative);
        QCOMPARE(lookup.FilePath(relative), native);
    }
}

void TestDiscLookup::eachFolderReadOnce()
{
    FixtureDisc disc("disc");
    for (int i = 0; i < 300; ++i)
        disc.AddFile("photos/p" + std::to_string(i) + ".jpg");
    disc.AddFile("photos/sub/q.jpg");
    DiscLookup lookup(disc.Root());
    // The names are asked for in capitals, so none matches its entry byte for byte and the
    // folder's list is needed. The second round repeats the 300 questions, and after 600 the count
    // must still be 2.
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 300; ++i)
            QVERIFY(!lookup.FilePath("PHOTOS\\P" + std::to_string(i) + ".JPG").empty());
    QCOMPARE(lookup.FoldersRead(), std::size_t(2)); // the root and photos/
    // Searching the parent did not read sub; this first name inside it adds the third read. The
    // missing r.jpg is then answered from the same list, so the count stays at 3.
    QVERIFY(!lookup.FilePath("photos\\sub\\Q.JPG").empty());
    QVERIFY(lookup.FilePath("photos\\sub\\r.jpg").empty());
    QCOMPARE(lookup.FoldersRead(), std::size_t(3));
    // Read once: a file added afterwards is not seen (a disc does not change).
    disc.AddFile("photos/late.jpg");
    // The name is spelt as on the disc, so a direct look at the file system would find it; the
    // empty answer shows that the kept list decides.
    QVERIFY(lookup.FilePath("photos\\late.jpg").empty());
}

void TestDiscLookup::unreachableRoot()
{
    DiscLookup lookup("/no/such/disc/");
    QCOMPARE(int(lookup.Find("photos\\Red.JPG").kind), int(DiscLookup::Found::Missing));
    // A folder that cannot be opened does not count as read.
    QCOMPARE(lookup.FoldersRead(), std::size_t(0));
}

QTEST_MAIN(TestDiscLookup)
#include "tst_disclookup.moc"

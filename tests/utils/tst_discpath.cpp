// CdRoot and the making of native paths from disc paths.

#include "AnsiText.h"
#include "DiscPath.h"
#include "ProgramFiles.h"
#include "FixtureDisc.h"

#include <QStringDecoder>
#include <QtTest>

#include <algorithm>

// Checks the work done on disc paths: finding the root folder from the executable's path, turning
// a path as the disc writes it into the spelling on the medium, looking for files, changing folder
// and judging whether a relative name stays on the disc. Most tests make a FixtureDisc first and
// call CdRoot after it, since the root follows that disc for as long as it lives; in the other
// order they would get the real program's folder. Functions ending in _data supply the rows, and
// the test of the same name runs once for each.
class TestDiscPath : public QObject
{
    Q_OBJECT
private slots:
    void cdRootOf_data();
    void cdRootOf();
    void cdRootFollowsTheExecutable();
    void nativePath_data();
    void nativePath();
    void fileExists_data();
    void fileExists();
    void spellings_data();
    void spellings();
    void everyCharacterOfTheCodePage();
    void setCurrentDirResolvesCase();
    void staysOnDisc_data();
    void staysOnDisc();
    void programFilesOnTheDisc();
};

void TestDiscPath::cdRootOf_data()
{
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("root");
    QTest::newRow("disc root") << "/media/cdrom/quorrin-cd" << "/media/cdrom/";
    QTest::newRow("deep folder") << "/home/a/b/c/d/e/launch/start" << "/home/a/b/c/d/e/launch/";
    QTest::newRow("blanks in folders") << "/mnt/My Disc/Copy of CD/quorrin-cd" << "/mnt/My Disc/Copy of CD/";
    // The root keeps its closing slash, also when it is the file system's own or the current
    // folder, so a relative part can be appended to it directly.
    QTest::newRow("file system root") << "/quorrin-cd" << "/";
    QTest::newRow("no folder at all") << "quorrin-cd" << "./";
}

void TestDiscPath::cdRootOf()
{
    QFETCH(QString, executable);
    QFETCH(QString, root);
    QCOMPARE(QString::fromStdString(CdRootOf(executable.toStdString())), root);
}

void TestDiscPath::cdRootFollowsTheExecutable()
{
    // Asked afresh at every call: moving the executable moves the root.
    const std::string real = CdRoot();
    QVERIFY(real.size() > 1 && real.back() == '/');
    {
        FixtureDisc disc("deep/a b/launch");
        QCOMPARE(CdRoot(), disc.Root());
        QVERIFY(QString::fromStdString(CdRoot()).endsWith("/deep/a b/launch/"));
    }
    QCOMPARE(CdRoot(), real);
}

void TestDiscPath::nativePath_data()
{
    QTest::addColumn<QString>("discPath"); // relative to the disc root, as the windows write it
    QTest::addColumn<QString>("expected"); // relative to the disc root, as it is on disk

    QTest::newRow("exact case") << "data\\gis_projects\\esri\\bedrock.AEP" << "data/gis_projects/esri/bedrock.AEP";
    QTest::newRow("folder in capitals on disc") << "software\\acrobat5\\ar505enu.exe" << "SOFTWARE/Acrobat5/AR505ENU.EXE";
    QTest::newRow("name in capitals in the text") << "PHOTOS\\IMG_0001.JPG" << "photos/img_0001.jpg";
    QTest::newRow("blanks in names") << "my folder\\a file.txt" << "My Folder/A File.txt";
    QTest::newRow("missing file keeps its name") << "data\\gis_projects\\esri\\nothere.AEP" << "data/gis_projects/esri/nothere.AEP";
    // What exists takes the disc's spelling and the rest stays as written, with its separators
    // turned. Nope is not there, so Deeper and File.TXT below it keep their case too.
    QTest::newRow("missing folder keeps the rest as written") << "Nope\\Deeper\\File.TXT" << "Nope/Deeper/File.TXT";
    QTest::newRow("folder itself") << "data\\gis_projects\\mapinfo" << "data/gis_projects/MapInfo";
    QTest::newRow("trailing separator") << "data\\gis_projects\\mapinfo\\" << "data/gis_projects/MapInfo/";
    QTest::newRow("empty relative part") << "" << "";
}

void TestDiscPath::nativePath()
{
    QFETCH(QString, discPath);
    QFETCH(QString, expected);
    FixtureDisc disc("cd");
    disc.AddFile("data/gis_projects/esri/bedrock.AEP");
    disc.AddFolder("data/gis_projects/MapInfo");
    disc.AddFile("SOFTWARE/Acrobat5/AR505ENU.EXE");
    disc.AddFile("photos/img_0001.jpg");
    disc.AddFile("My Folder/A File.txt");
    QCOMPARE(QString::fromStdString(NativePath(CdRoot() + discPath.toStdString())),
             QString::fromStdString(disc.Root()) + expected);
}

void TestDiscPath::fileExists_data()
{
    QTest::addColumn<QString>("discPath");
    QTest::addColumn<bool>("exists");
    QTest::newRow("file") << "software\\arcexplorer2\\ae2setup.exe" << true;
    QTest::newRow("file in another case") << "SOFTWARE\\ARCEXPLORER2\\AE2SETUP.EXE" << true;
    QTest::newRow("folder named like a file") << "software\\acrobat5\\ar505enu.exe" << false;
    QTest::newRow("missing") << "software\\nothing.exe" << false;
    QTest::newRow("the root folder") << "" << false;
}

void TestDiscPath::fileExists()
{
    QFETCH(QString, discPath);
    QFETCH(bool, exists);
    FixtureDisc disc;
    disc.AddFile("software/arcexplorer2/ae2setup.exe");
    disc.AddFolder("software/acrobat5/ar505enu.exe");
    QCOMPARE(FileExists(CdRoot() + discPath.toStdString()), exists);
}

// A Windows-1252 name as a file system that gives UTF-8 names stores it, made with Qt's
// codec so that the program's own conversion is not the one under test.
static std::string Utf8Spelling(const QByteArray &ansi)
{
    QStringDecoder codec("windows-1252");
    // The decoder returns a proxy that converts only when a QString is built from it. Byte 0xC4
    // becomes U+00C4 here and then the two bytes C3 84.
    return QString(codec.decode(ansi)).toUtf8().toStdString();
}

void TestDiscPath::spellings_data()
{
    QTest::addColumn<bool>("utf8");         // names on the medium in UTF-8, else in Windows-1252
    QTest::addColumn<QByteArrayList>("onDisc"); // Windows-1252; "!" at the start: these bytes as they stand
    QTest::addColumn<QByteArray>("indexName");  // Windows-1252, as the photo index holds it
    QTest::addColumn<QByteArray>("found");      // the entry of onDisc found, or empty

    struct Row {
        const char *name;
        QByteArrayList onDisc;
        QByteArray indexName;
        QByteArray found;
    };
    // Some literals are split in two because a hex escape takes in every hex digit after it: the d
    // after \xFC would become part of the number. The capital of 0xFF is 0x9F, so case cannot be
    // folded by a fixed distance of 0x20, as between 0xE9 and 0xC9. In the row for byte order the
    // entry expected is added last, and it sorts first in both encodings: C9 before E9, and C3 89
    // before C3 A9.
    const Row rows[] = {
        {"accents", {"\xC4rger.jpg"}, "\xC4rger.jpg", "\xC4rger.jpg"},
        {"accents in other case", {"\xE9t\xE9.jpg"}, "\xC9T\xC9.JPG", "\xE9t\xE9.jpg"},
        {"characters where the code page differs from Latin-1",
         {"\x8Cuvre \x96 \x8A\x80\x99\x85.jpg"}, "\x9CUVRE \x96 \x9A\x80\x99\x85.JPG",
         "\x8Cuvre \x96 \x8A\x80\x99\x85.jpg"},
        {"y diaeresis and its capital", {"\xFFs.jpg"}, "\x9FS.JPG", "\xFFs.jpg"},
        {"folder with accents", {"Fotos S\xFC" "d/\xD6" "de.jpg"}, "fotos s\xDC" "d\\\xF6" "DE.JPG", "Fotos S\xFC" "d/\xD6" "de.jpg"},
        {"a name that is not valid UTF-8", {"!caf\xE9 \xFF.jpg"}, "CAF\xC9 \x9F.JPG", "!caf\xE9 \xFF.jpg"},
        {"two entries that differ only in case: exact spelling first",
         {"\xC9t\xE9.jpg", "\xE9t\xE9.jpg"}, "\xE9t\xE9.jpg", "\xE9t\xE9.jpg"},
        {"two entries that differ only in case: the first in byte order",
         {"\xE9t\xE9.jpg", "\xC9t\xE9.jpg"}, "\xC9T\xC9.JPG", "\xC9t\xE9.jpg"},
        {"missing in both spellings", {"\xC4rger.jpg"}, "Aerger.jpg", ""},
        {"an accent does not match its plain letter", {"cafe.jpg"}, "caf\xE9.jpg", ""},
    };
    for (const bool utf8 : {false, true})
        for (const Row &row : rows)
            QTest::addRow("%s, %s", utf8 ? "UTF-8" : "Windows-1252", row.name)
                << utf8 << row.onDisc << row.indexName << row.found;
}

void TestDiscPath::spellings()
{
    QFETCH(bool, utf8);
    QFETCH(QByteArrayList, onDisc);
    QFETCH(QByteArray, indexName);
    QFETCH(QByteArray, found);
    // A Windows-1252 name as the medium stores it.
    const auto stored = [utf8](QByteArray name) {
        // The mark covers the whole name, so these bytes skip the conversion in the UTF-8 rows
        // too, where the medium then holds a name that is not valid UTF-8.
        if (name.startsWith('!'))
            return name.mid(1).toStdString();
        std::string path;
        for (const QByteArray &part : name.split('/')) {
            if (!path.empty())
                path += '/';
            path += utf8 ? Utf8Spelling(part) : part.toStdString();
        }
        return path;
    };
    FixtureDisc disc("cd");
    for (const QByteArray &name : onDisc)
        disc.AddFile("photos/" + stored(name));
    const std::string discPath = CdRoot() + "photos\\" + indexName.toStdString();
    if (found.isEmpty()) {
        QVERIFY(!FileExists(discPath));
    } else {
        QVERIFY(FileExists(discPath));
        // Compared as bytes: a QString would turn bytes that are not valid UTF-8 into replacement
        // characters, and different names could then look equal.
        QCOMPARE(QByteArray::fromStdString(NativePath(discPath)),
                 QByteArray::fromStdString(disc.Root() + "photos/" + stored(found)));
    }
}

void TestDiscPath::everyCharacterOfTheCodePage()
{
    // Every byte that a name can hold, stored in UTF-8 and found from the upper-cased
    // Windows-1252 name, as the index holds names in capitals: each name in a folder of
    // its own, so that it can resolve to its own file only, not to a capital's.
    FixtureDisc disc;
    QByteArrayList missed;
    // Starts at the blank, leaving out the control characters below it, and skips three bytes, so
    // 221 names are tried. The two separators among those three would split the name into parts.
    for (int byte = 0x20; byte < 0x100; ++byte) {
        if (byte == '/' || byte == '\\' || byte == '.')
            continue;
        const QByteArray name = "n" + QByteArray(1, char(byte)) + ".jpg";
        // The folder is named by the byte in hex: 0x61 goes to p61 and 0x41 to p41, so na.jpg,
        // asked for as NA.JPG, cannot be answered by nA.jpg.
        const std::string folder = "p" + QByteArray::number(byte, 16).toStdString();
        disc.AddFile(folder + "/" + Utf8Spelling(name));
        const std::string discPath = CdRoot() + folder + "\\" + AnsiUpperCase(name.toStdString());
        // FileExists alone would not show which file was met, so the path is compared too. Misses
        // are gathered instead of failing at once, and the message then lists each failing name in
        // hex.
        if (!FileExists(discPath) || NativePath(discPath) != disc.Root() + folder + "/" + Utf8Spelling(name))
            missed << name.toHex();
    }
    QVERIFY2(missed.isEmpty(), missed.join(' ').constData());
}

void TestDiscPath::setCurrentDirResolvesCase()
{
    FixtureDisc disc;
    disc.AddFolder("Data/GIS_Projects/MapInfo");
    QVERIFY(SetCurrentDir(CdRoot() + "data\\gis_projects\\mapinfo"));
    QCOMPARE(QString::fromStdString(CurrentDir()), QString::fromStdString(disc.Root() + "Data/GIS_Projects/MapInfo"));
    // A failed change must leave the current folder as it was, which the repeated comparison
    // shows.
    QVERIFY(!SetCurrentDir(CdRoot() + "data\\nowhere"));
    QCOMPARE(QString::fromStdString(CurrentDir()), QString::fromStdString(disc.Root() + "Data/GIS_Projects/MapInfo"));
}

void TestDiscPath::staysOnDisc_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("stays");
    QTest::newRow("plain name") << "data\\photos\\a.jpg" << true;
    QTest::newRow("empty") << "" << true;
    // Depth below the root runs 1, 2, 1, 0 here and does not fall under 0, so the name stays on
    // the disc.
    QTest::newRow("climbs back down") << "data\\photos\\..\\..\\cover.jpg" << true;
    QTest::newRow("dots and doubled separators") << "data\\.\\\\photos/./..\\x.jpg" << true;
    QTest::newRow("one level above the root") << "data\\..\\..\\x.jpg" << false;
    // Depth falls to -1 at the first component, and going down again afterwards does not make up
    // for it.
    QTest::newRow("above, then back in") << "..\\disc\\x.jpg" << false;
    QTest::newRow("leading backslash") << "\\etc\\passwd" << false;
    QTest::newRow("leading slash") << "/etc/passwd" << false;
    QTest::newRow("drive letter") << "c:\\x.jpg" << false;
    QTest::newRow("three dots is a name") << "data\\...\\x.jpg" << true;
    // Here a: opens a later component; a drive letter counts only at the start of the whole path.
    QTest::newRow("a colon later is a name") << "data\\a:b.jpg" << true;
}

void TestDiscPath::staysOnDisc()
{
    QFETCH(QString, path);
    QFETCH(bool, stays);
    QCOMPARE(StaysOnDisc(path.toStdString()), stays);
}

// The files read ahead are this process's mapped files below the disc root, each once:
// here the test program itself, in its build folder.
void TestDiscPath::programFilesOnTheDisc()
{
    const QString executable = QCoreApplication::applicationFilePath();
    // The closing slash keeps out a sibling folder whose name merely begins alike, as build-old
    // does beside build.
    const std::string folder = QFileInfo(executable).absolutePath().toStdString() + "/";
    const std::vector<std::string> files = MappedFilesUnder(folder);
    // The system maps an executable in several pieces, and the list still has to name it just
    // once.
    QCOMPARE(std::count(files.begin(), files.end(), executable.toStdString()), 1);
    for (const std::string &file : files)
        QVERIFY2(file.starts_with(folder), file.c_str());
    QVERIFY(MappedFilesUnder("/no/such/disc/").empty());
}

// Gives the tests a QCoreApplication, which applicationFilePath needs, without asking for a
// display.
QTEST_GUILESS_MAIN(TestDiscPath)
#include "tst_discpath.moc"

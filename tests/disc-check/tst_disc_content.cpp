// What the gallery reads without complaint but shows wrongly or not at all, and what a
// disc that starts on its own lacks: a fixture disc with one planted fault a row is
// checked, and the row's finding must be there, at its place, with words an author can
// act on, and no other problem beside it.

#include "DiscCheck.h"
#include "DiscCheckFixture.h"
#include "JpegMaking.h"
#include "ProgramCheck.h"

#include <QCoreApplication>
#include <QFile>
#include <QtTest>

// Lets QTest carry std::string in a column. The records thus travel as plain bytes, and no text
// conversion can alter their UTF-8 or Windows-1252 sequences.
Q_DECLARE_METATYPE(std::string)

namespace {

const QString kGalleryPath = QString::fromStdString(kGallery);
const std::string kRed = "red.jpg;st-1;mPv;Blue Lake;North;Red outcrop.;Ann;0;0;1;fold;till\r\n";
const std::string kGreen = "sub\\green.png;ST-2;Tk;Red Hill;South;Green valley.;Bo;1;0;0;fault;Sand\r\n";

// The pieces a staged disc puts beside its content: the program (this test program, an
// ELF file that needs Qt), qt.conf, the autostart script, the X11 platform plugin and a
// file in lib/ for every library the program needs (but the host's).
void AddStandalone(FixtureDisc &disc, const std::string &leaveOut)
{
    const std::string self = QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
    std::vector<std::string> files{"qt.conf", "autorun.sh", "lib/plugins/platforms/libqxcb.so"};
    // The names are read from the program itself, so lib/ fits whatever this build links. Those
    // that HostLibrary knows are skipped, as the system supplies them.
    for (const std::string &library : NeededLibraries(self))
        if (!HostLibrary(library))
            files.push_back("lib/" + library);
    // `leaveOut` is the path, from the root, of the one file to omit; an empty string omits
    // nothing. The same few bytes serve for each file, libraries included, since the check looks
    // for their presence and not their content.
    for (const std::string &file : files)
        if (file != leaveOut)
            disc.AddFile(file, "[Paths]\n");
    // Without the run bit the script would be a fault of its own, beside the planted one.
    QFile::setPermissions(QString::fromStdString(disc.Root() + "autorun.sh"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // This has to be a real program and not a stub, because the libraries to look for are read
    // from its ELF data.
    if (leaveOut != "quorrin-cd")
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), QString::fromStdString(disc.Root() + "quorrin-cd")));
}

// Lists the problems first, then the notices. The address of the list being walked decides which
// word goes in front.
QString Describe(const DiscCheckResult &result)
{
    QStringList lines;
    for (const auto *list : {&result.problems, &result.notices})
        for (const DiscProblem &p : *list)
            lines << QStringLiteral("%1 %2:%3 %4 %5")
                         .arg(list == &result.problems ? "problem" : "note", p.path).arg(p.line).arg(p.kind, p.message);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

class TestDiscContent : public QObject
{
    Q_OBJECT

private slots:
    void findings_data();
    void findings();
    void standaloneDiscWithEverything();
    void developmentDiscWithoutRuntime();
    void neededLibrariesOfAnElfFile();
};

// findings() reads `plant` as one of these: empty for no change, "name=content" for a file in the
// gallery folder, "remove=path", "standalone-path" for a staged disc without that file, or a
// single word such as cut or huge that spoils a photograph.
void TestDiscContent::findings_data()
{
    QTest::addColumn<std::string>("records"); // the index's records, after the header
    QTest::addColumn<QString>("plant");       // a further change: "file=content" or a named one
    QTest::addColumn<bool>("problem");        // false: a note
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("says");        // a part of the message

    const std::string records = kRed + kGreen;
    // The ';' after Red ends field 6 early, so all that follows moves one field on and Ann lands
    // in field 8, the Scenery flag. The report must name the description as the cause, not the
    // flag.
    QTest::newRow("';' in the description shifts the photographer into a flag")
        << "red.jpg;st-1;mPv;Blue Lake;North;Red; outcrop.;Ann;0;0;1;fold;till\r\n" + kGreen << QString() << true
        << kIndexPath << 2 << "separator-in-field"
        << "12 separators ';' where a record has 11: the description (field 6) probably holds a ';' (\"Red; outcrop.\")";
    // The surplus ';' stands in the last field, so nothing after it can shift: field 12 keeps
    // "Sand; gravel" whole.
    QTest::newRow("';' in the surficial unit")
        << kRed + "sub\\green.png;ST-2;Tk;Red Hill;South;Green valley.;Bo;1;0;0;fault;Sand; gravel\r\n" << QString()
        << true << kIndexPath << 3 << "separator-in-field" << "the surficial unit (field 12) holds \"Sand; gravel\"";
    QTest::newRow("a flag that is neither 0 nor 1")
        << "red.jpg;st-1;mPv;Blue Lake;North;Red outcrop.;Ann;yes;0;1;fold;till\r\n" + kGreen << QString() << true
        << kIndexPath << 2 << "flag-not-0-or-1" << "the Scenery flag (field 8) is \"YES\"; a flag is 0 or 1";
    // Six separators mark off six fields, and the rest falls apart at its spaces into six more:
    // Bo, 1, 0, 0, fault and Sand. The twelve fields are complete, so the line is not reported as
    // too-few-separators.
    QTest::newRow("too few ';', the rest cut at spaces")
        << kRed + "sub\\green.png;ST-2;Tk;Red Hill;South;Green valley.;Bo 1 0 0 fault Sand\r\n" << QString() << true
        << kIndexPath << 3 << "fields-cut-at-spaces" << "only 6 separators ';' where a record has 11";
    QTest::newRow("a station no list entry reaches")
        << kRed + "sub\\green.png;ST-9;Tk;Red Hill;South;Green valley.;Bo;1;0;0;fault;Sand\r\n" << QString() << false
        << kIndexPath << 3 << "unreachable-record"
        << "the station (field 2) \"ST-9\" is no entry of statnum.txt, so \"Field Station\" never shows photograph "
           "\"SUB\\GREEN.PNG\"";
    // Case is set aside but the blank at the end is not: "SAND " misses the entry Sand for that
    // blank alone.
    QTest::newRow("a surficial unit no list entry reaches, case aside")
        << kRed + "sub\\green.png;ST-2;Tk;Red Hill;South;Green valley.;Bo;1;0;0;fault;SAND \r\n" << QString() << false
        << kIndexPath << 3 << "unreachable-record" << "the surficial unit (field 12) \"SAND \" is no entry of surficial.txt";
    // In UTF-8 ë is the two bytes C3 AB, which Windows-1252 reads as the two letters Ã and «.
    QTest::newRow("index text saved as UTF-8")
        << kRed + "sub\\green.png;ST-2;Tk;Red Hill;South;Green valley.;Zo\xC3\xAB B\xC3\xA9rub\xC3\xA9;1;0;0;fault;Sand\r\n"
        << QString() << true << kIndexPath << 3 << "utf8-text"
        << QString::fromUtf8("looks like UTF-8; save it as Windows-1252: the gallery shows \"ZOË\" as \"ZOÃ«\"");
    QTest::newRow("lookup list saved as UTF-8")
        << records << "terranes.txt=North\r\nC\xC3\xB4te Nord\r\nSouth\r\n" << true << kGalleryPath + "terranes.txt" << 2
        << "utf8-text" << QString::fromUtf8("the gallery shows \"Côte\" as \"CÃ´te\"");
    QTest::newRow("index without its header line")
        << records << "photo_gallery.txt=red.jpg;st-1;mPv;Blue Lake;North;First.;Ann;0;0;1;fold;till\r\n" + QString::fromStdString(records) << false << kIndexPath
        << 1 << "header-missing" << "the first line looks like a record (\"red.jpg\"); the gallery takes the first line as the header";
    QTest::newRow("a JPEG cut short") << records << "cut" << true << kIndexPath << 2 << "photo-damaged"
                                      << "photograph \"red.jpg\" is damaged (libjpeg: corrupt or truncated data: Premature end of JPEG file)";
    QTest::newRow("a PNG under a .jpg name") << records << "png" << true << kIndexPath << 2 << "photo-undecodable"
                                             << "cannot be loaded: it is a PNG picture under a .jpg name";
    // 0x6e and 0x6f are the letters n and o, with which the text written into Red.JPG begins.
    QTest::newRow("not a picture") << records << "text" << true << kIndexPath << 2 << "photo-undecodable"
                                   << "cannot be loaded: Not a JPEG file: starts with 0x6e 0x6f";
    QTest::newRow("an empty file") << records << "empty" << true << kIndexPath << 2 << "photo-undecodable"
                                   << "cannot be loaded: the file is empty";
    QTest::newRow("a picture too large") << records << "huge" << true << kIndexPath << 2 << "photo-undecodable"
                                         << "cannot be loaded: picture too large (60000 x 60000 pixels)";
    QTest::newRow("a picture format with no reader")
        << kRed + "sub\\green.tif;ST-2;Tk;Red Hill;South;Green valley.;Bo;1;0;0;fault;Sand\r\n" << "tif" << true
        << kIndexPath << 3 << "photo-undecodable" << "cannot be loaded: there is no reader for .tif files";
    QTest::newRow("fewer than twelve fields: the separator, the error, the records lost")
        << kRed + "x.jpg;st-1;mPv\r\n" + kGreen + RecordFor("red.jpg") << QString() << true << kIndexPath << 3
        << "too-few-separators"
        << "fewer than twelve fields: a record has twelve fields separated by ';' (eleven ';' in all). The gallery "
           "stops reading here and does not open; it shows the error \"Token not found in \"photo_gallery.txt\", "
           "line 3.\" The 2 records after this line (\"SUB\\GREEN.PNG\", \"RED.JPG\") are never shown.";
    // The blanks around the name are dropped, but its case stays as the index has it, and the
    // searched path is shown with it.
    QTest::newRow("a missing photograph, named as written, with the path searched")
        << records + RecordFor(" Gone Away.jpg ") << QString() << true << kIndexPath << 4 << "photo-missing"
        << "photograph \"Gone Away.jpg\" does not exist: looked for " + QString::fromStdString(kPhotos)
               + "Gone Away.jpg (in any case)";
    QTest::newRow("a setup program missing, named without internal numbers")
        << records << "remove=software/acrobat5/ar505enu.exe" << true << "software/acrobat5/ar505enu.exe" << 0
        << "file-missing" << "the PDF reader's setup program (Publications window) is missing";
    QTest::newRow("autostart files without the program")
        << records << "standalone-quorrin-cd" << true << "quorrin-cd" << 0 << "program-missing"
        << "the disc has its autostart files but not the program quorrin-cd at its root";
    QTest::newRow("the program without qt.conf") << records << "standalone-qt.conf" << true << "qt.conf" << 0
                                                 << "qt-conf-missing" << "qt.conf is missing next to quorrin-cd";
    // The finding is placed at the program whose need is not met. The platform plugin in the next
    // row is reported at its own path instead: Qt loads it at run time, so the program's list of
    // libraries does not name it.
    QTest::newRow("the program without a library it needs")
        << records << "standalone-lib/libQt6Core.so.6" << true << "quorrin-cd" << 0 << "library-missing"
        << "needs libQt6Core.so.6, which is not in lib/";
    QTest::newRow("the program without the X11 platform plugin")
        << records << "standalone-lib/plugins/platforms/libqxcb.so" << true << "lib/plugins/platforms/libqxcb.so" << 0
        << "library-missing" << "the X11 platform plugin is missing";
}

void TestDiscContent::findings()
{
    QFETCH(std::string, records);
    QFETCH(QString, plant);
    QFETCH(bool, problem);
    QFETCH(QString, path);
    QFETCH(int, line);
    QFETCH(QString, kind);
    QFETCH(QString, says);

    FixtureDisc disc;
    AddCleanDisc(disc, records);
    const QImage photo = PlainPicture(Qt::red, {320, 240});
    const std::string red = kPhotos + "Red.JPG";
    // "remove=" must be tested before the general '=', which would otherwise write a file named
    // remove into the gallery folder. section('=', 1) returns all that follows the first '=', so
    // the content may hold that character too.
    if (plant.startsWith("remove="))
        QVERIFY(QFile::remove(QString::fromStdString(disc.Root()) + plant.mid(7)));
    else if (plant.contains('='))
        disc.AddFile(kGallery + plant.section('=', 0, 0).toStdString(), plant.section('=', 1).toStdString());
    else if (plant == "cut")
        disc.AddFile(red, JpegCutInScan(CompressJpeg(photo), 0.5).toStdString());
    else if (plant == "png")
        disc.AddFile(red, PngFile(photo).toStdString());
    else if (plant == "text")
        disc.AddFile(red, "not a picture");
    else if (plant == "empty")
        disc.AddFile(red, "");
    else if (plant == "huge")
        disc.AddFile(red, JpegWithClaimedSize(CompressJpeg(photo), 60000, 60000).toStdString());
    else if (plant == "tif") {
        // This row's record names green.tif, so the file must follow; otherwise the photograph
        // would be reported as missing and not as undecodable.
        QVERIFY(QFile::rename(QString::fromStdString(disc.Root() + kPhotos + "Sub/GREEN.png"),
                              QString::fromStdString(disc.Root() + kPhotos + "Sub/GREEN.tif")));
    } else if (plant.startsWith("standalone-"))
        AddStandalone(disc, plant.mid(11).toStdString());

    const DiscCheckResult result = CheckDisc(disc.Root());
    const std::vector<DiscProblem> &found = problem ? result.problems : result.notices;
    // Takes the first finding of the row's kind. Notices of other kinds may stand beside it, while
    // a second problem is caught by the count further down.
    const auto match = std::find_if(found.begin(), found.end(), [&](const DiscProblem &p) { return p.kind == kind; });
    QVERIFY2(match != found.end(), qPrintable(Describe(result)));
    QCOMPARE(match->path, path);
    QCOMPARE(match->line, std::size_t(line));
    QVERIFY2(match->message.contains(says), qPrintable(match->message));
    QVERIFY2(!match->message.contains(QLatin1String("kind ")), qPrintable(match->message));
    // The planted fault is the one problem.
    QVERIFY2(result.problems.size() == (problem ? 1u : 0u), qPrintable(Describe(result)));
    // A ';' inside a field is told once, as the cause: not again as the values it shifted
    // at its line, nor as list entries that the record meant matching nothing.
    if (kind == "separator-in-field") {
        for (const DiscProblem &note : result.notices)
            QVERIFY2(note.path != path || note.line != std::size_t(line), qPrintable(Describe(result)));
        // A clean disc supplies the number of notices to expect. If the shifted fields left list
        // entries without a match, the faulty disc would have more.
        FixtureDisc clean;
        AddCleanDisc(clean);
        QVERIFY2(result.notices.size() == CheckDisc(clean.Root()).notices.size(), qPrintable(Describe(result)));
    }
}

void TestDiscContent::standaloneDiscWithEverything()
{
    FixtureDisc disc;
    AddCleanDisc(disc);
    // The empty name leaves nothing out. With the whole stage in place no problem remains, so the
    // findings of the "standalone-" rows come from the file each one omits and not from the stage
    // itself.
    AddStandalone(disc, {});
    const DiscCheckResult result = CheckDisc(disc.Root());
    QVERIFY2(result.problems.empty(), qPrintable(Describe(result)));
}

// A development build's disc: the program and the autostart files, run on the system's
// Qt, with no runtime of its own to check.
void TestDiscContent::developmentDiscWithoutRuntime()
{
    FixtureDisc disc;
    AddCleanDisc(disc);
    // Neither qt.conf nor lib/ is added here. The program still needs Qt, yet with no runtime on
    // the disc this must draw neither qt-conf-missing nor library-missing.
    disc.AddFile("autorun.sh", "#!/bin/sh\n");
    QFile::setPermissions(QString::fromStdString(disc.Root() + "autorun.sh"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    disc.AddFile("autorun.inf", "[autorun]\n");
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), QString::fromStdString(disc.Root() + "quorrin-cd")));
    const DiscCheckResult result = CheckDisc(disc.Root());
    QVERIFY2(result.problems.empty(), qPrintable(Describe(result)));
}

void TestDiscContent::neededLibrariesOfAnElfFile()
{
    // This program needs Qt's test library (not the host's) and the C library (the host's).
    const std::vector<std::string> needed
        = NeededLibraries(QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString());
    // Comparing the count with 1, and not just looking for the name, also shows that a library is
    // not listed twice.
    QVERIFY(std::count(needed.begin(), needed.end(), "libQt6Test.so.6") == 1);
    QVERIFY(std::count(needed.begin(), needed.end(), "libc.so.6") == 1);
    QVERIFY(HostLibrary("libc.so.6"));
    QVERIFY(!HostLibrary("libQt6Test.so.6"));
    QVERIFY(!HostLibrary("libcrypto.so.3")); // "libc" alone is no prefix
    FixtureDisc disc;
    // A file that is not ELF, such as a script, gives an empty list.
    disc.AddFile("notelf", "#!/bin/sh\n");
    QVERIFY(NeededLibraries(disc.Root() + "notelf").empty());
}

QTEST_MAIN(TestDiscContent)
#include "tst_disc_content.moc"

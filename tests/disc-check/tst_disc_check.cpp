// The disc check: a fixture disc with one planted fault a row reports exactly that fault
// at the right place; the report as text and as JSON from the built program; its exit
// status; what --records prints; and a freshly generated sample disc.

#include "Catalogue.h"
#include "DatabaseFiles.h"
#include "DiscCheck.h"
#include "DiscCheckFixture.h"
#include "DiscInstallers.h"
#include "FixtureDisc.h"
#include "ManualFile.h"
#include "MapProjects.h"
#include "MediumCheck.h"
#include "ReadMeFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

#include <unistd.h>

namespace {

// Deletes one file of the fixture. `relative` is appended straight to disc.Root(), so the root
// must end with a slash. QVERIFY returns from this helper only: a failed delete marks the test as
// failed, but the caller goes on.
void Remove(FixtureDisc &disc, const std::string &relative)
{
    QVERIFY(QFile::remove(QString::fromStdString(disc.Root() + relative)));
}

// Plants the fault named `fault` on a clean disc.
void Plant(FixtureDisc &disc, const QString &fault)
{
    const std::string red = "red.jpg;st-1;mPv;Blue Lake;North;Red outcrop.;Ann;0;0;1;fold;till\r\n";
    const std::string green = "sub\\green.png;ST-2;Tk;Red Hill;South;Green valley.;Bo;1;0;0;fault;Sand";
    // This chain decides the content of the index and must leave a complete disc behind: a fault
    // it does not know falls to the last branch and gets a clean disc, which the second chain then
    // spoils.
    if (fault == "blank line")
        AddCleanDisc(disc, red + " \t \r\n" + green + "\r\n");
    else if (fault == "too few separators")
        AddCleanDisc(disc, red + "x.jpg;st-1;mPv\r\n" + green + "\r\n");
    else if (fault == "long line")
        AddCleanDisc(disc, red + std::string(512, 'a') + "\r\n" + green + "\r\n");
    else if (fault == "last line taken")
        AddCleanDisc(disc, red + green);
    else if (fault == "last line dropped")
        AddCleanDisc(disc, red + green + "\r\nleftover");
    else if (fault == "missing photograph")
        AddCleanDisc(disc, kRecords + RecordFor("gone.jpg"));
    else if (fault == "photograph outside the disc")
        AddCleanDisc(disc, kRecords + RecordFor("..\\..\\..\\..\\..\\..\\outside.jpg"));
    else if (fault == "photograph linked off the disc")
        AddCleanDisc(disc, kRecords + RecordFor("out.jpg"));
    else if (fault == "photograph climbing out of a link")
        AddCleanDisc(disc, kRecords + RecordFor("deep\\..\\..\\outside.jpg"));
    else
        AddCleanDisc(disc);

    // From here single files of the finished disc are removed, replaced or added. The "no " names
    // are tested last: what follows those three characters is the path to delete, so "no
    // readme.txt" removes readme.txt.
    if (fault == "missing index")
        Remove(disc, kGallery + "photo_gallery.txt");
    else if (fault == "missing list")
        Remove(disc, kGallery + "terranes.txt");
    else if (fault == "list is a folder") {
        // The file must go first, since a folder cannot be made under a name that a file still
        // holds.
        Remove(disc, kGallery + "surficial.txt");
        disc.AddFolder(kGallery + "surficial.txt");
    } else if (fault == "unmatched entry")
        disc.AddFile(kGallery + "statnum.txt", "st-1\r\nST-2\r\nst-7\r\n");
    else if (fault == "trailing blank")
        disc.AddFile(kGallery + "mapunit.txt", "mPv\r\nTk \r\n");
    else if (fault == "duplicate entry")
        disc.AddFile(kGallery + "unitnames.txt", "Blue Lake\r\nRed Hill\r\nBLUE LAKE\r\n");
    else if (fault == "undecodable photograph")
        disc.AddFile(kPhotos + "Red.JPG", "not a picture");
    else if (fault == "unnamed photograph")
        disc.AddFile(kPhotos + "extra/Spare.Gif", Picture("png", Qt::white));
    else if (fault == "case twins")
        disc.AddFile(kPhotos + "NOTES.txt", "more notes");
    else if (fault == "name not UTF-8")
        disc.AddFile(kPhotos + "not\xE9s.txt", "notes");
    else if (fault == "photograph in decomposed UTF-8") {
        // The index writes "René.jpg" (Windows-1252); the file's name was written with the
        // accent as a separate character, as some systems store names.
        AddCleanDisc(disc, kRecords + RecordFor("Ren\xE9.jpg"));
        // CC 81 is the combining acute accent in UTF-8, so this name has an "e" and an accent
        // where the index has the single byte E9. The index is written a second time because the
        // first chain gave this fault the standard one.
        disc.AddFile(kPhotos + "Rene\xCC\x81.jpg", Picture("jpeg", Qt::gray));
    } else if (fault.startsWith("no "))
        Remove(disc, fault.mid(3).toStdString());

    // Links, and a picture just outside the disc for them to reach.
    const std::string outside = disc.Root() + "../";
    // The target has to be a real picture beside the root: a link to a file that does not exist
    // would be dangling, which is another fault than leading off the disc.
    QFile picture(QString::fromStdString(outside + "outside.jpg"));
    QVERIFY(picture.open(QIODevice::WriteOnly));
    picture.write(QByteArray::fromStdString(Picture("jpeg", Qt::red)));
    picture.close();
    // The depth of two matters to the record deep\..\..\outside.jpg. Through the link, deep is
    // a/b, so two steps up end beside the disc, at outside.jpg. Read as plain text, the same path
    // would stay on the disc, in the folder above the photographs.
    QVERIFY(QDir().mkpath(QString::fromStdString(outside + "a/b")));
    const auto link = [&disc](const std::string &target, const std::string &relative) {
        // symlink() stores the target text as given and does not ask whether it exists, which
        // makes the dangling link possible. A relative target is resolved from the folder that
        // holds the link, not from the disc's root.
        QCOMPARE(::symlink(target.c_str(), (disc.Root() + relative).c_str()), 0);
    };
    if (fault == "photograph linked off the disc")
        link("../../../../../../outside.jpg", kPhotos + "out.jpg");
    else if (fault == "photograph climbing out of a link")
        link(outside + "a/b", kPhotos + "deep");
    else if (fault == "link off the disc")
        link(outside + "outside.jpg", "readme-link.txt");
    else if (fault == "dangling link")
        link("nothing-here.txt", "data/gone.txt");
}

QString Describe(const std::vector<DiscProblem> &problems)
{
    QStringList lines;
    for (const DiscProblem &p : problems)
        lines << QStringLiteral("%1:%2 %3 %4").arg(p.path).arg(p.line).arg(p.kind, p.message);
    return lines.join(QLatin1Char('\n'));
}

struct Run {
    // Stays -1 when the program did not start, ran out of time or crashed. The tests expect 0, 1
    // or 2, so such a run cannot pass for a result.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Waits at most `timeout` milliseconds and reads the output only after a normal end; otherwise the
// untouched Run is returned, and a process still running is killed by QProcess's destructor.
// `environment` replaces the inherited one as a whole, so a caller who changes single variables
// starts from systemEnvironment().
Run RunProgram(const QString &program, const QStringList &args, int timeout = 60000,
               const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, args);
    Run run;
    if (!process.waitForFinished(timeout) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

Run RunChecker(const QStringList &args)
{
    return RunProgram(QStringLiteral(DISC_CHECK_PATH), args);
}

} // namespace

// QTest runs each private slot as a test and first calls the slot of the same name with _data
// added, if there is one, to get its rows. The class has no members to share, so a test can be
// moved or run alone.
class TestDiscCheck : public QObject
{
    Q_OBJECT

private slots:
    void cleanFixtureHasNoProblems();
    void emptyListIsANoticeOnly();
    void eachFaultReportedOnce_data();
    void eachFaultReportedOnce();
    void unmatchedEntryIsANotice();
    void photographSlowToRead();
    void namesInEitherSpellingAreFound();
    void medium_data();
    void medium();
    void forbiddenCharactersToldOnce();
    void unreadableFolder_data();
    void unreadableFolder();
    void jsonHoldsTheSameProblems();
    void nothingButItsOwnWordsFromAPlainShell();
    void recordsAsTheGallerySeesThem();
    void recordsOfABadIndex();
    void sampleDiscIsClean();
};

// The other tests plant one fault and expect one finding. That means something only while the
// untouched fixture gives neither a problem nor a notice, which is held here.
void TestDiscCheck::cleanFixtureHasNoProblems()
{
    FixtureDisc disc;
    AddCleanDisc(disc);
    const DiscCheckResult result = CheckDisc(disc.Root());
    QVERIFY(result.readable);
    QVERIFY2(result.problems.empty(), qPrintable(Describe(result.problems)));
    QVERIFY(result.notices.empty());
    QCOMPARE(DiscCheckExitStatus(result), 0);
    QVERIFY(DiscCheckText(result).startsWith("0 problems: "));
}

void TestDiscCheck::emptyListIsANoticeOnly()
{
    FixtureDisc disc;
    AddCleanDisc(disc);
    // Replaces the list with a file of zero length. The count of one below also means that the
    // records get no notices of their own for values the emptied list no longer holds.
    disc.AddFile(kGallery + "structure.txt", "");
    const DiscCheckResult result = CheckDisc(disc.Root());
    QVERIFY2(result.problems.empty(), qPrintable(Describe(result.problems)));
    QCOMPARE(result.notices.size(), std::size_t(1));
    QCOMPARE(result.notices[0].path, QString::fromStdString(kGallery + "structure.txt"));
    QCOMPARE(DiscCheckExitStatus(result), 0);
}

void TestDiscCheck::eachFaultReportedOnce_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("area");

    const QString list = QString::fromStdString(kGallery);
    const QString photos = QString::fromStdString(kPhotos);
    // The values must follow the columns above in order and type, as QTest checks the type of each
    // one. Hence the conversions: the kind becomes a QString and the area an int.
    const auto row = [](const char *name, const QString &fault, const QString &path, int line, const char *kind,
                        DiscProblem::Area area) {
        QTest::newRow(name) << fault << path << line << QString::fromLatin1(kind) << int(area);
    };
    row("blank index line", "blank line", kIndexPath, 3, "blank-line", DiscProblem::PhotoIndex);
    row("too few separators", "too few separators", kIndexPath, 3, "too-few-separators", DiscProblem::PhotoIndex);
    row("512 characters", "long line", kIndexPath, 3, "line-too-long", DiscProblem::PhotoIndex);
    row("last line without line feed, taken", "last line taken", kIndexPath, 3, "last-line-taken",
        DiscProblem::PhotoIndex);
    row("last line without line feed, dropped", "last line dropped", kIndexPath, 4, "last-line-dropped",
        DiscProblem::PhotoIndex);
    row("missing index", "missing index", kIndexPath, 0, "index-missing", DiscProblem::PhotoIndex);
    row("missing lookup list", "missing list", list + "terranes.txt", 0, "list-missing", DiscProblem::LookupList);
    row("lookup list is a folder", "list is a folder", list + "surficial.txt", 0, "list-unreadable",
        DiscProblem::LookupList);
    row("trailing-blank entry", "trailing blank", list + "mapunit.txt", 2, "trailing-blank", DiscProblem::LookupList);
    row("duplicate entry", "duplicate entry", list + "unitnames.txt", 3, "duplicate-entry", DiscProblem::LookupList);
    row("missing photograph", "missing photograph", kIndexPath, 4, "photo-missing", DiscProblem::Photograph);
    row("undecodable photograph", "undecodable photograph", kIndexPath, 2, "photo-undecodable",
        DiscProblem::Photograph);
    row("photograph outside the disc", "photograph outside the disc", kIndexPath, 4, "photo-outside-disc",
        DiscProblem::Photograph);
    row("photograph behind a link off the disc", "photograph linked off the disc", kIndexPath, 4,
        "photo-link-off-disc", DiscProblem::Photograph);
    row("photograph climbing out of a linked folder", "photograph climbing out of a link", kIndexPath, 4,
        "photo-link-off-disc", DiscProblem::Photograph);
    row("a link off the disc that no record names", "link off the disc", "readme-link.txt", 0, "link-off-disc",
        DiscProblem::DiscFile);
    row("a link that leads nowhere", "dangling link", "data/gone.txt", 0, "link-dangling", DiscProblem::DiscFile);
    row("unnamed photograph", "unnamed photograph", photos + "extra/Spare.Gif", 0, "photo-unnamed",
        DiscProblem::Photograph);
    row("photograph only in a spelling the program cannot match", "photograph in decomposed UTF-8", kIndexPath, 4,
        "photo-spelling", DiscProblem::Photograph);
    // chopped(1) takes off the closing slash: the problem belongs to the folder that holds both
    // names, not to one of the two files.
    row("two names that differ only in case", "case twins", photos.chopped(1), 0, "case-twins", DiscProblem::DiscFile);
    row("a name that is not UTF-8", "name not UTF-8", photos + QString::fromUtf8("not\u00E9s.txt"), 0, "name-not-utf8",
        DiscProblem::DiscFile);
    // The file's path serves as row name and as expected path; with "no " in front it is the fault
    // that Plant turns back into a deletion of that file.
    for (const char *file : {"data/gis_projects/mapinfo/rgs.WOR", "data/gis_projects/esri/bedrock.apr",
                             "data/databases/ms_access/field_data/surficial_geol/surficial_geol.mdb",
                             "publications/adobe_pdfs/pdn_papers/kelbeck_1999a.pdf",
                             "cd_manual.pdf", "readme.txt", "software/acrobat5/ar505enu.exe",
                             "software/arcexplorer2/ae2setup.exe"})
        row(file, QStringLiteral("no ") + file, QString::fromLatin1(file), 0, "file-missing", DiscProblem::DiscFile);
}

void TestDiscCheck::eachFaultReportedOnce()
{
    QFETCH(QString, fault);
    QFETCH(QString, path);
    QFETCH(int, line);
    QFETCH(QString, kind);
    QFETCH(int, area);

    FixtureDisc disc("disc"); // with room beside it for what links reach off the disc
    Plant(disc, fault);
    const DiscCheckResult result = CheckDisc(disc.Root());
    // The count is checked before front(), which must not be called on an empty vector. A failure
    // leaves the test here and prints the problems found.
    QVERIFY2(result.problems.size() == 1, qPrintable(Describe(result.problems)));
    const DiscProblem &problem = result.problems.front();
    QCOMPARE(problem.kind, kind);
    QCOMPARE(problem.path, path);
    QCOMPARE(problem.line, std::size_t(line));
    QCOMPARE(int(problem.area), area);
    QCOMPARE(result.counts[std::size_t(area)], std::size_t(1));
    QCOMPARE(DiscCheckExitStatus(result), 1);

    // Builds the opening of the text report: path, line and colon for a fault with a line, as in
    // "...:3: ", and the path with a colon alone when the line is 0.
    const QByteArray where = path.toUtf8() + (line ? ":" + QByteArray::number(line) : QByteArray()) + ": ";
    QVERIFY2(DiscCheckText(result).startsWith(where), DiscCheckText(result).constData());
}

// A photograph that a 24x drive reads in more than 2 s (about 7 MB) is noted, not counted.
void TestDiscCheck::photographSlowToRead()
{
    FixtureDisc disc;
    AddCleanDisc(disc);
    // The red photograph, followed by padding that no decoder reads: 7.5 MB in all.
    const std::string red = Picture("jpeg", Qt::red);
    // The total is 7,500,000 bytes, the "7.5 MB" of the message. The picture itself must stay
    // smaller than that: size() is unsigned, so the subtraction would otherwise wrap round to a
    // huge padding.
    disc.AddFile(kPhotos + "Red.JPG", red + std::string(7'500'000 - red.size(), '\0'));
    const DiscCheckResult result = CheckDisc(disc.Root());
    QVERIFY2(result.problems.empty(), qPrintable(Describe(result.problems)));
    QStringList notes;
    for (const DiscProblem &notice : result.notices)
        if (notice.kind == "photo-slow-to-read")
            notes << QStringLiteral("%1:%2 %3").arg(notice.path).arg(notice.line).arg(notice.message);
    QCOMPARE(notes.size(), 1);
    QVERIFY2(notes[0].startsWith(kIndexPath + ":2 photograph \"red.jpg\" has 7.5 MB and takes "
                                 "about 2.2 s"),
             qPrintable(notes[0]));
}

void TestDiscCheck::unmatchedEntryIsANotice()
{
    // A sub-type without photographs is allowed (the gallery shows it empty): it is told,
    // with its line, but is no problem.
    FixtureDisc disc;
    // The planted list has st-7 as its third entry, and no record names it. The first two entries
    // still match, so a single notice is left.
    Plant(disc, "unmatched entry");
    const DiscCheckResult result = CheckDisc(disc.Root());
    QVERIFY2(result.problems.empty(), qPrintable(Describe(result.problems)));
    QCOMPARE(result.notices.size(), std::size_t(1));
    QCOMPARE(result.notices.front().kind, QStringLiteral("unmatched-entry"));
    QCOMPARE(result.notices.front().path, QString::fromStdString(kGallery) + "statnum.txt");
    QCOMPARE(result.notices.front().line, std::size_t(3));
    QCOMPARE(DiscCheckExitStatus(result), 0);
    QVERIFY2(DiscCheckText(result).contains("statnum.txt:3: note: "), DiscCheckText(result).constData());
}

void TestDiscCheck::namesInEitherSpellingAreFound()
{
    // Index names in Windows-1252, in other case than the files; the files named in
    // UTF-8 and in Windows-1252, one in a sub-folder with an accent.
    FixtureDisc disc;
    // In Windows-1252 the bytes C4, 8C, 80, DC and C9 are Ä, Œ, €, Ü and É. The literal is broken
    // after \xDC because a hex escape swallows the hex digits that follow, and D is one; the break
    // before "d/" below has the same reason.
    AddCleanDisc(disc, kRecords + RecordFor("\xC4RGER.JPG") + RecordFor("\x8Cuvre \x80.jpg")
                           + RecordFor("S\xDC" "D\\\xC9T\xC9.jpg") + RecordFor("CAF\xC9.JPG"));
    disc.AddFile(kPhotos + "\xC3\x84rger.jpg", Picture("jpeg", Qt::cyan));         // UTF-8
    disc.AddFile(kPhotos + "\xC5\x93uvre \xE2\x82\xAC.jpg", Picture("jpeg", Qt::cyan)); // UTF-8
    disc.AddFile(kPhotos + "s\xC3\xBC" "d/\xC3\xA9t\xC3\xA9.jpg", Picture("jpeg", Qt::cyan));
    disc.AddFile(kPhotos + "caf\xE9.jpg", Picture("jpeg", Qt::cyan));               // Windows-1252
    const DiscCheckResult result = CheckDisc(disc.Root());
    // The one name in Windows-1252 bytes cannot be carried into an image's Joliet tree.
    QVERIFY2(result.problems.size() == 1, qPrintable(Describe(result.problems)));
    // No photo-missing is reported, so the four records found their files, CAF\xC9.JPG even the
    // one in Windows-1252 bytes and lower case. What remains concerns the file's name, not the
    // record.
    QCOMPARE(result.problems[0].kind, QStringLiteral("name-not-utf8"));
    QCOMPARE(result.problems[0].path, QString::fromStdString(kPhotos) + QString::fromUtf8("caf\u00E9.jpg"));
}

// A disc's entries for CheckMedium, one a text: "d:" a folder, "x:" an executable file,
// "4g:" a file of 4 GiB, "4g-1:" one byte less, "link:" a symbolic link to a file on the
// disc, "off:" one to a file off it, "nowhere:" one that leads nowhere, else a plain file.
std::vector<MediumEntry> Entries(const QByteArrayList &lines)
{
    std::vector<MediumEntry> entries;
    for (const QByteArray &line : lines) {
        MediumEntry entry;
        QByteArray type;
        // The colon is part of the test, so "4g:" does not match a "4g-1:" text and at most one
        // prefix fits. A plain name such as a:b.jpg matches none and keeps its colon in the path
        // below.
        for (const char *prefix : {"d", "x", "4g", "4g-1", "link", "off", "nowhere"})
            if (line.startsWith(QByteArray(prefix) + ':'))
                type = prefix;
        entry.path = line.mid(type.isEmpty() ? 0 : type.size() + 1).toStdString();
        entry.folder = type == "d";
        entry.executable = type == "x";
        entry.size = type == "4g" ? kLevel3FileSize : type == "4g-1" ? kLevel3FileSize - 1 : 1;
        entry.link = type == "link" || type == "off" || type == "nowhere";
        entry.linkText = entry.link ? "../target.jpg" : "";
        // linkText is what the link holds and linkTarget where it leads; an empty target on a link
        // stands for one that leads nowhere.
        entry.linkTarget = type == "link" ? "/disc/target.jpg" : type == "off" ? "/elsewhere/target.jpg" : "";
        entry.offDisc = type == "off";
        entries.push_back(entry);
    }
    return entries;
}

// `findings` must be the complete list in the order CheckMedium gives it, because medium()
// compares the two lists as a whole. An empty one means that the entries draw neither a problem
// nor a note.
void TestDiscCheck::medium_data()
{
    QTest::addColumn<QByteArrayList>("entries");
    QTest::addColumn<QStringList>("findings"); // "problem|note kind path"

    const QByteArray name64 = QByteArray(60, 'n') + ".jpg";
    const QByteArray name65 = QByteArray(61, 'n') + ".jpg";
    // 64 characters of two bytes each: too long for neither tree.
    const QByteArray accented64 = QByteArray("\xC3\xA9").repeated(60) + ".jpg";
    const QByteArray folder = QByteArray(59, 'f');
    // Three folders of 59 letters with their slashes make 180, and the last name adds 60: 240 in
    // all. No single name passes 64, so with one letter more only the length of the path is at
    // fault.
    const QByteArray path240 = folder + '/' + folder + '/' + folder + '/' + QByteArray(60, 'n');
    const QByteArray deep7 = "a/b/c/d/e/f/g";
    QTest::newRow("nothing to say") << QByteArrayList{"d:photos", "photos/a.jpg", "readme.txt"} << QStringList{};
    QTest::newRow("Joliet name of 64 characters") << QByteArrayList{name64, accented64} << QStringList{};
    QTest::newRow("Joliet name of 65 characters")
        << QByteArrayList{name65} << QStringList{"problem joliet-name-too-long " + name65};
    // At 256 characters the name breaks the path limit of 240 too, and both are told. It is also
    // over Joliet's 64 for a name, but joliet-name-too-long is not added when name-too-long is
    // reported.
    QTest::newRow("Rock Ridge name over 255 bytes")
        << QByteArrayList{QByteArray(256, 'r')}
        << QStringList{"problem name-too-long " + QByteArray(256, 'r'), "problem joliet-path-too-long " + QByteArray(256, 'r')};
    // At the limits in letters of more than one byte: Rock Ridge counts bytes (255 held),
    // Joliet counts UTF-16 units.
    const QByteArray euro = "\xE2\x82\xAC";
    // The euro sign takes three bytes but one UTF-16 unit. 85 of them are 255 bytes, which Rock
    // Ridge still holds, and 85 units, which is over Joliet's 64 for a name.
    QTest::newRow("Rock Ridge name of 255 bytes in 85 letters")
        << QByteArrayList{euro.repeated(85)} << QStringList{"problem joliet-name-too-long " + euro.repeated(85)};
    QTest::newRow("Rock Ridge name of 256 bytes in 86 letters")
        << QByteArrayList{euro.repeated(85) + "a"} << QStringList{"problem name-too-long " + euro.repeated(85) + "a"};
    const QByteArray eAcute = "\xC3\xA9", accentedFolder = eAcute.repeated(59);
    const QByteArray accentedPath = accentedFolder + '/' + accentedFolder + '/' + accentedFolder + '/';
    // 3 x (59 + 1) + 56 + 4 = 240 letters; in bytes it is 3 x (118 + 1) + 112 + 4 = 473. A check
    // that counted bytes here would fail this row.
    QTest::newRow("Joliet path of 240 letters in 473 bytes")
        << QByteArrayList{accentedPath + eAcute.repeated(56) + ".jpg"} << QStringList{};
    QTest::newRow("Joliet path of 241 letters")
        << QByteArrayList{accentedPath + eAcute.repeated(57) + ".jpg"}
        << QStringList{"problem joliet-path-too-long " + accentedPath + eAcute.repeated(57) + ".jpg"};
    // The rows are named by the character's hex value, since control characters cannot be read in
    // a name: "*" gives "Joliet forbids 2a".
    for (const char *c : {"*", ":", ";", "?", "\\", "\x01", "\x1F"}) {
        const QByteArray name = QByteArray("a") + c + "b.jpg";
        QTest::addRow("Joliet forbids %s", QByteArray(c).toHex().constData())
            << QByteArrayList{name} << QStringList{"problem joliet-character " + name};
    }

    QTest::newRow("not UTF-8") << QByteArrayList{"caf\xE9.jpg"}
                               << QStringList{"problem name-not-utf8 caf" + QString(QChar(0xE9)) + ".jpg"};
    QTest::newRow("folders 8 levels deep") << QByteArrayList{"d:" + deep7, deep7 + "/x.jpg"} << QStringList{};
    // The root counts as the first level, so the seven folders of deep7 reach level 8 and h is on
    // level 9. Only h is noted: neither the file in it nor the folder i below it is told again.
    QTest::newRow("a folder 9 levels deep")
        << QByteArrayList{"d:" + deep7, "d:" + deep7 + "/h", deep7 + "/h/x.jpg", "d:" + deep7 + "/h/i"}
        << QStringList{"note path-too-deep " + deep7 + "/h"};
    QTest::newRow("Joliet path of 240 characters") << QByteArrayList{path240} << QStringList{};
    QTest::newRow("Joliet path of 241 characters, told for the first entry over")
        << QByteArrayList{"d:" + path240 + "5", path240 + "5/a.jpg"}
        << QStringList{"problem joliet-path-too-long " + path240 + "5"};
    QTest::newRow("a file of 4 GiB") << QByteArrayList{"4g:big.dat", "4g-1:almost.dat"}
                                     << QStringList{"note file-4gib big.dat"};
    // other/img.jpg has the same name as well but lies in another folder. Names are compared
    // within one folder, and the finding carries that folder's path.
    QTest::newRow("two names that differ only in case")
        << QByteArrayList{"d:photos", "photos/IMG.jpg", "photos/img.JPG", "other/img.jpg"}
        << QStringList{"problem case-twins photos"};
    // Once decoded and with case set aside, both entries are the same name. The finding for twins
    // at the root writes the folder as ".".
    QTest::newRow("the same name in UTF-8 and Windows-1252, other case")
        << QByteArrayList{"\xC3\x89t\xC3\xA9.jpg", "\xE9t\xE9.jpg"}
        << QStringList{"problem name-not-utf8 " + QString::fromUtf8("\u00E9t\u00E9.jpg"), "problem case-twins ."};
    // An executable quorrin-cd at the root makes the entries a disc that starts on its own. A
    // missing autorun.sh is then only noted, while one without its run bit is a problem.
    QTest::newRow("a disc that starts on its own, without autorun.sh")
        << QByteArrayList{"x:quorrin-cd"} << QStringList{"note autorun-missing autorun.sh"};
    QTest::newRow("autorun.sh without its run bit")
        << QByteArrayList{"x:quorrin-cd", "autorun.sh"} << QStringList{"problem autorun-not-executable autorun.sh"};
    QTest::newRow("autorun.sh as it should be") << QByteArrayList{"x:quorrin-cd", "x:autorun.sh"} << QStringList{};
    QTest::newRow("content without the program needs no autorun.sh") << QByteArrayList{"data/a.txt"} << QStringList{};
    QTest::newRow("a link on the disc") << QByteArrayList{"link:data/a.txt"} << QStringList{"note symbolic-link data/a.txt"};
    QTest::newRow("a link off the disc") << QByteArrayList{"off:data/a.txt"} << QStringList{"problem link-off-disc data/a.txt"};
    QTest::newRow("a link that leads nowhere")
        << QByteArrayList{"nowhere:data/a.txt"} << QStringList{"problem link-dangling data/a.txt"};
    // A 24x drive reads a folder of 20,000 such names in about 0.9 s, one of 30,000 in 1.3 s.
    const auto folderOf = [](int count) {
        // folderOf(2) would give d:photos, photos/p00000.jpg and photos/p00001.jpg. Five digits
        // keep the names equally long, so the two rows below differ in the number of files alone.
        QByteArrayList entries{"d:photos"};
        for (int i = 0; i < count; ++i)
            entries << QStringLiteral("photos/p%1.jpg").arg(i, 5, 10, QLatin1Char('0')).toLatin1();
        return entries;
    };
    QTest::newRow("a folder of 20,000 photographs") << folderOf(20000) << QStringList{};
    QTest::newRow("a folder of 30,000 photographs")
        << folderOf(30000) << QStringList{"note folder-slow-to-read photos"};
}

void TestDiscCheck::medium()
{
    QFETCH(QByteArrayList, entries);
    QFETCH(QStringList, findings);
    QStringList found;
    // Readable turns the path's raw bytes into text, which lets a name that is not UTF-8 be
    // compared with the letters the row expects.
    for (const MediumFinding &finding : CheckMedium(Entries(entries)))
        found << QStringLiteral("%1 %2 %3").arg(finding.problem ? "problem" : "note", finding.kind,
                                               Readable(finding.path));
    QCOMPARE(found, findings);
}

void TestDiscCheck::forbiddenCharactersToldOnce()
{
    // "?" and \x01 occur twice here and ":" once. One finding covers the whole name, lists each
    // character once in the order of first appearance, and writes the control character out as
    // \x01.
    const std::vector<MediumFinding> findings = CheckMedium(Entries({"a?b?\x01\x01:.jpg"}));
    QCOMPARE(findings.size(), std::size_t(1));
    QVERIFY2(findings[0].message.startsWith(QStringLiteral("the name holds ?\\x01:, which")),
             qPrintable(findings[0].message));
}

void TestDiscCheck::unreadableFolder_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("no such folder") << "missing";
    QTest::newRow("a file, not a folder") << "file";
}

// Exit status 2 sets a disc that could not be checked apart from one with problems, which gives 1.
// The reason goes to standard error, so standard output holds nothing that could be taken for a
// report.
void TestDiscCheck::unreadableFolder()
{
    QFETCH(QString, what);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("disc"));
    if (what == "file") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const Run run = RunChecker({path});
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    QVERIFY(run.err.contains("cannot be read"));
}

void TestDiscCheck::jsonHoldsTheSameProblems()
{
    FixtureDisc disc;
    AddCleanDisc(disc, kRecords + RecordFor("gone.jpg"));
    Remove(disc, "readme.txt");
    disc.AddFile(kGallery + "statnum.txt", "st-1\r\nST-2\r\nst-1\r\n");
    const DiscCheckResult expected = CheckDisc(disc.Root());
    QCOMPARE(expected.problems.size(), std::size_t(3));

    const Run text = RunChecker({QString::fromStdString(disc.Root())});
    QCOMPARE(text.exitCode, 1);
    QCOMPARE(text.out, DiscCheckText(expected));

    const Run json = RunChecker({QStringLiteral("--format"), QStringLiteral("json"), QString::fromStdString(disc.Root())});
    QCOMPARE(json.exitCode, 1);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.out, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonArray problems = document.object().value("problems").toArray();
    QCOMPARE(problems.size(), qsizetype(expected.problems.size()));
    for (qsizetype i = 0; i < problems.size(); ++i) {
        const QJsonObject p = problems[i].toObject();
        const DiscProblem &e = expected.problems[std::size_t(i)];
        QCOMPARE(p.value("path").toString(), e.path);
        QCOMPARE(p.value("kind").toString(), e.kind);
        QCOMPARE(p.value("message").toString(), e.message);
        // A problem without a line has 0 in DiscProblem and null in JSON. isNull() is false for an
        // absent key, so the key must be written even then.
        if (e.line)
            QCOMPARE(p.value("line").toInteger(), qint64(e.line));
        else
            QVERIFY(p.value("line").isNull());
    }
    const QJsonObject counts = document.object().value("counts").toObject();
    QCOMPARE(counts.value("total").toInt(), 3);
    QCOMPARE(counts.value("lookupLists").toInt(), 1);
    QCOMPARE(counts.value("photographs").toInt(), 1);
    QCOMPARE(counts.value("files").toInt(), 1);
}

void TestDiscCheck::nothingButItsOwnWordsFromAPlainShell()
{
    // Started from a plain root shell: no runtime folder, no platform named, a temporary
    // folder of its own. The report goes to standard output; standard error stays empty.
    FixtureDisc disc;
    AddCleanDisc(disc);
    QTemporaryDir temp;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"XDG_RUNTIME_DIR", "QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    // `temp` has to outlive the run, as QTemporaryDir deletes its folder when it goes out of
    // scope.
    environment.insert(QStringLiteral("TMPDIR"), temp.path());
    const Run run = RunProgram(QStringLiteral(DISC_CHECK_PATH), {QString::fromStdString(disc.Root())}, 60000, environment);
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.startsWith("0 problems: "));
    QVERIFY2(run.err.isEmpty(), run.err.constData());
}

void TestDiscCheck::recordsAsTheGallerySeesThem()
{
    FixtureDisc disc;
    // Windows-1252: e-acute (0xE9) is upper-cased in the fields up to Structure; the
    // surficial field keeps its case; a quote and a backslash need escaping.
    AddCleanDisc(disc, "red.jpg;st-1;mPv;Blue Lake;North;Caf\xE9 \"rock\" a\\b.;Ann;0;0;1;fold;till \xE0 blocs\r\n");
    const Run run = RunChecker({QStringLiteral("--records"), QString::fromStdString(disc.Root())});
    QCOMPARE(run.exitCode, 0);
    // trimmed() drops the last line end, which split() would otherwise turn into an extra, empty
    // line and so upset the count.
    const QList<QByteArray> lines = run.out.trimmed().split('\n');
    QCOMPARE(lines.size(), 1 + 7);

    const QJsonObject record{
        {"FileName", "RED.JPG"}, {"Station", "ST-1"}, {"MapUnit", "MPV"}, {"UnitName", "BLUE LAKE"},
        {"Terrane", "NORTH"}, {"Description", QString::fromUtf8("CAFÉ \"ROCK\" A\\B.")}, {"Photographer", "ANN"},
        {"Scenery", "0"}, {"CampCrew", "0"}, {"Mineralization", "1"}, {"Structure", "FOLD"},
        {"Surficial", QString::fromUtf8("till à blocs")},
    };
    // Comparing parsed objects ignores the order of the keys and the way characters are escaped.
    // The two checks that follow therefore look at the raw bytes.
    QCOMPARE(QJsonDocument::fromJson(lines[0]).object(), record);
    QVERIFY(lines[0].contains("\"CAF\xC3\x89 \\\"ROCK\\\" A\\\\B.\"")); // UTF-8 and escaped
    QVERIFY(lines[0].startsWith("{\"FileName\":"));
    for (std::size_t i = 0; i < kListFiles.size(); ++i) {
        const QJsonObject list = QJsonDocument::fromJson(lines[qsizetype(1 + i)]).object();
        QCOMPARE(list.value("list").toString(), QString::fromLatin1(kListFiles[i]));
        QStringList entries;
        for (const QJsonValue &entry : list.value("entries").toArray())
            entries << entry.toString();
        QCOMPARE(entries.join('|'), QString::fromStdString(kLists[i]).trimmed().replace("\r\n", "|"));
    }
}

void TestDiscCheck::recordsOfABadIndex()
{
    FixtureDisc disc;
    AddCleanDisc(disc, std::string(kRecords) + "\r\nblue.jpg;st-1\r\n");
    const Run run = RunChecker({QStringLiteral("--records"), QString::fromStdString(disc.Root())});
    QCOMPARE(run.exitCode, 1);
    // The two records before the blank line, then the lookup lists; then the error.
    const QList<QByteArray> lines = run.out.trimmed().split('\n');
    QCOMPARE(lines.size(), 2 + 7);
    QCOMPARE(QJsonDocument::fromJson(lines[0]).object().value("FileName").toString(), QStringLiteral("RED.JPG"));
    QCOMPARE(QJsonDocument::fromJson(lines[1]).object().value("FileName").toString(), QStringLiteral("SUB\\GREEN.PNG"));
    // The error box's text, full stop added, on a line of its own (Qt may warn before it).
    QVERIFY2(run.err.split('\n').contains("Token not found in \"photo_gallery.txt\", line 4."), run.err.constData());
}

// The build's sample disc, as the build wrote it (with the program at its root).
void TestDiscCheck::sampleDiscIsClean()
{
    const Run run = RunChecker({QStringLiteral("--format"), QStringLiteral("json"), QStringLiteral(SAMPLE_DISC_DIR)});
    const QJsonObject report = QJsonDocument::fromJson(run.out).object();
    // The problems are gathered first so that a failure prints them and not just an exit status.
    // Output that is no JSON would leave this list empty too; the count of notices below catches
    // that.
    QStringList problems;
    for (const QJsonValue &problem : report.value("problems").toArray())
        problems << problem.toObject().value("path").toString() + ": " + problem.toObject().value("message").toString();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    QCOMPARE(run.exitCode, 0);
    // The generator keeps one station without photographs on purpose, to show the
    // gallery's empty sub-type: the one notice.
    const QJsonArray notices = report.value("notices").toArray();
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices[0].toObject().value("kind").toString(), QStringLiteral("unmatched-entry"));
    QVERIFY(notices[0].toObject().value("message").toString().contains("02AM-118"));
}

QTEST_MAIN(TestDiscCheck)
#include "tst_disc_check.moc"

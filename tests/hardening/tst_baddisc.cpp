// Bad discs: the real windows, opened from the main window as a user would, on fixture
// discs whose index, lookup lists, photographs and documents are missing, empty, huge,
// binary, folders, unreadable or hostile. Each case has its exact outcome (the boxes
// shown, the photograph shown, the requests made), stays within a memory bound, and
// leaves the program working: the gallery opens again on a repaired disc.

#include "Application.h"
#include "Database.h"
#include "DiscPath.h"
#include "FixtureDisc.h"
#include "JpegMaking.h"
#include "Main.h"
#include "MessageBoxCatcher.h"
#include "PhotoGallery.h"
#include "PhotoWaiting.h"
#include "ProcessUsage.h"
#include "Publications.h"
#include "ShellRecorder.h"
#include "Unprivileged.h"
#include "WindowDriving.h"
#include "iMaps.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QtTest>

#include <cerrno>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string kPhotos = "data/gis_projects/esri/hyperlinks/photos/";
const std::string kGallery = kPhotos + "photo_gallery/";
const std::array<const char *, 7> kListFiles{"statnum.txt", "mapunit.txt", "unitnames.txt", "terranes.txt",
                                             "structure.txt", "surficial.txt", "photographers.txt"};

// The index of the good disc: three photographs of the first station, the second of them
// the photograph under test ("test.jpg" unless a case names another).
std::string IndexWith(const std::string &testName)
{
    return "FILENAME;STATION;...\r\n"
           "red.jpg;st-1;mPv;Blue Lake;North;Red outcrop.;Ann;0;0;0;fold;till\r\n"
           + testName + ";st-1;mPv;Blue Lake;North;Under test.;Ann;0;0;0;fold;till\r\n"
           "blue.jpg;st-1;Tk;Red Hill;South;Blue lake.;Bo;0;0;0;fault;sand\r\n";
}

// The disc's relative path in upper case, for a disc whose names differ in case.
std::string OnDisc(const std::string &relative, bool upperCase)
{
    return upperCase ? QString::fromStdString(relative).toUpper().toStdString() : relative;
}

void WriteGallery(FixtureDisc &disc, bool upperCase, const std::string &index)
{
    for (const char *list : kListFiles)
        disc.AddFile(OnDisc(kGallery + list, upperCase), std::string(list) == "statnum.txt" ? "st-1\r\n" : "x\r\n");
    disc.AddFile(OnDisc(kGallery + "photo_gallery.txt", upperCase), index);
}

// A good disc: the gallery with red, (test) and blue photographs; no documents.
void StageGoodDisc(FixtureDisc &disc, bool upperCase)
{
    WriteGallery(disc, upperCase, IndexWith("test.jpg"));
    disc.AddFile(OnDisc(kPhotos + "Red.JPG", upperCase), CompressJpeg(PlainPicture(Qt::red)).toStdString());
    disc.AddFile(OnDisc(kPhotos + "blue.jpg", upperCase), CompressJpeg(PlainPicture(Qt::blue)).toStdString());
}

// Puts back a good gallery (index and lists) where the disc keeps it.
void RepairGallery(FixtureDisc &disc)
{
    const QString folder = QString::fromStdString(NativePath(CdRoot() + "data\\gis_projects\\esri\\hyperlinks\\photos\\photo_gallery"));
    for (const QFileInfo &entry : QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
        ::chmod(QFile::encodeName(entry.filePath()).constData(), 0755);
    QVERIFY(QDir(folder).removeRecursively());
    const std::string relative = folder.toStdString().substr(disc.Root().size()) + "/";
    for (const char *list : kListFiles)
        disc.AddFile(relative + list, std::string(list) == "statnum.txt" ? "st-1\r\n" : "x\r\n");
    disc.AddFile(relative + "photo_gallery.txt", IndexWith("test.jpg"));
}

// The gallery file at `relative` (below the gallery folder) replaced by a folder.
void MakeFolder(FixtureDisc &disc, const std::string &relative)
{
    QVERIFY(QFile::remove(QString::fromStdString(disc.Root() + relative)));
    disc.AddFolder(relative);
}

// A sparse file of `size` bytes: `start`, then a hole.
void MakeSparse(FixtureDisc &disc, const std::string &relative, const std::string &start, qint64 size)
{
    disc.AddFile(relative, start);
    QFile file(QString::fromStdString(disc.Root() + relative));
    QVERIFY(file.resize(size));
}

// Every byte value in turn, 16 times over; `withoutCtrlZ` leaves out the byte that ends
// a text file.
std::string BinaryBytes(bool withoutCtrlZ)
{
    std::string bytes;
    for (int round = 0; round < 16; ++round)
        for (int b = 0; b < 256; ++b)
            bytes += char(withoutCtrlZ && b == 0x1A ? 0x1B : b);
    return bytes;
}

// Makes the disc as the case `spoil` says. Photograph cases put their file where
// "test.jpg" is looked for.
void Spoil(FixtureDisc &disc, const QString &spoil)
{
    const std::string index = kGallery + "photo_gallery.txt";
    const std::string test = kPhotos + "test.jpg";
    const QByteArray green = CompressJpeg(PlainPicture(Qt::green, {320, 240}));
    if (spoil == "index missing")
        QVERIFY(QFile::remove(QString::fromStdString(disc.Root() + index)));
    else if (spoil == "index empty")
        disc.AddFile(index, "");
    else if (spoil == "index header only")
        disc.AddFile(index, "FILENAME;STATION;...");
    else if (spoil == "index 4 GB sparse")
        MakeSparse(disc, index, "", 4LL << 30);
    else if (spoil == "index records, then a 4 GB line") {
        MakeSparse(disc, index, IndexWith("test.jpg"), 4LL << 30);
        disc.AddFile(test, green.toStdString());
    }
    else if (spoil == "index of empty records at the bound") {
        // Records of eleven separators and nothing else, as many as the bound holds.
        std::string text = "H\n";
        text.reserve(MaxIndexBytes);
        while (text.size() + 12 <= MaxIndexBytes)
            text += ";;;;;;;;;;;\n";
        disc.AddFile(index, text);
    } else if (spoil == "index over the bound")
        disc.AddFile(index, "H\n" + std::string(MaxIndexBytes, ';'));
    else if (spoil == "index line 511")
        disc.AddFile(index, "H\r\nred.jpg;st-1;mPv;U;N;" + std::string(478, 'd') + ";A;0;0;0;f;t\r\n");
    else if (spoil == "index line 512")
        disc.AddFile(index, "H\r\nred.jpg;st-1;mPv;U;N;" + std::string(479, 'd') + ";A;0;0;0;f;t\r\n");
    else if (spoil == "index binary")
        disc.AddFile(index, BinaryBytes(false));
    else if (spoil == "index binary without Ctrl-Z")
        disc.AddFile(index, BinaryBytes(true));
    else if (spoil == "index a folder")
        MakeFolder(disc, index);
    else if (spoil == "list missing")
        QVERIFY(QFile::remove(QString::fromStdString(disc.Root() + kGallery + "statnum.txt")));
    else if (spoil == "list empty")
        disc.AddFile(kGallery + "statnum.txt", "");
    else if (spoil == "list a folder")
        MakeFolder(disc, kGallery + "statnum.txt");
    else if (spoil == "list 4 GB sparse")
        MakeSparse(disc, kGallery + "statnum.txt", "st-1\r\n", 4LL << 30);
    else if (spoil == "list unreadable")
        QVERIFY(::chmod((disc.Root() + kGallery + "statnum.txt").c_str(), 0) == 0);
    else if (spoil == "list of 1,000,000 entries") {
        std::string lines = "st-1\r\n";
        for (int i = 2; i <= 1'000'000; ++i)
            lines += "st-" + std::to_string(i) + "\r\n";
        disc.AddFile(kGallery + "statnum.txt", lines);
        disc.AddFile(test, green.toStdString());
    } else if (spoil == "list of 2,000,000 empty lines") {
        std::string lines;
        for (int i = 0; i < 2'000'000; ++i)
            lines += "\r\n";
        disc.AddFile(kGallery + "statnum.txt", lines);
    } else if (spoil == "photo empty")
        disc.AddFile(test, "");
    else if (spoil == "photo truncated")
        disc.AddFile(test, JpegCutInScan(green, 0.4).toStdString());
    else if (spoil == "photo corrupt")
        disc.AddFile(test, (green.left(20) + QByteArray(4000, 'Z')).toStdString());
    else if (spoil == "photo not a JPEG")
        disc.AddFile(test, "This is not a picture.\r\n");
    else if (spoil == "photo 12-bit")
        disc.AddFile(test, JpegWithPrecision(green, 12).toStdString());
    else if (spoil == "photo CMYK")
        disc.AddFile(test, CompressJpeg(PlainPicture(Qt::green), {.colours = JpegColours::Cmyk}).toStdString());
    else if (spoil == "photo claims 65000 x 65000")
        disc.AddFile(test, JpegWithClaimedSize(green, 65000, 65000).toStdString());
    else if (spoil == "photo a folder")
        disc.AddFolder(test);
    else if (spoil == "photo a PNG")
        disc.AddFile(test, PngFile(PlainPicture(Qt::green)).toStdString());
    else if (spoil == "photo off the disc") {
        // A good picture just outside the disc's root, which the name would reach.
        disc.AddFile(index, IndexWith("..\\..\\..\\..\\..\\..\\outside.jpg"));
        QFile outside(QString::fromStdString(disc.Root()) + "../outside.jpg");
        QVERIFY(outside.open(QIODevice::WriteOnly));
        outside.write(green);
    } else if (spoil == "photo named from the root") {
        // "\test.jpg" must not be read as "test.jpg" in the photo folder, which exists.
        disc.AddFile(index, IndexWith("\\test.jpg"));
        disc.AddFile(test, green.toStdString());
    } else if (spoil == "photo named with a drive") {
        disc.AddFile(index, IndexWith("D:test.jpg"));
        disc.AddFile(kPhotos + "D:test.jpg", green.toStdString());
    } else if (spoil == "photo in other case")
        disc.AddFile(OnDisc(test, true), green.toStdString());
    else if (spoil == "documents in other case") {
        disc.AddFile("DATA/GIS_PROJECTS/ESRI/BEDROCK.AEP");
        disc.AddFile("DATA/DATABASES/MS_ACCESS/FIELD_DATA/BEDROCK_GEOL/BEDROCK.MDB");
        disc.AddFile("PUBLICATIONS/ADOBE_PDFS/PDN_PAPERS/TARROW_1997.PDF");
    }
}

// How a box reads: its caption, "(error)" for the error box (and "(icon)" for any other
// icon, which the program's simple boxes never have), and its text.
QString Describe(const CaughtBox &box)
{
    const QString icon = box.icon == QMessageBox::Critical ? QStringLiteral(" (error)")
                         : box.icon == QMessageBox::NoIcon ? QString()
                                                           : QStringLiteral(" (icon)");
    return box.caption + icon + ": " + box.text;
}

QStringList Described(const MessageBoxCatcher &boxes)
{
    QStringList texts;
    for (const CaughtBox &box : boxes.Boxes())
        texts << Describe(box);
    return texts;
}

// A user's click on a line of a list.
void ClickLine(ListBox *list, int line)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->LineRect(line).center());
}


// The gallery as a user sees it: the photograph shown on opening, the photograph list,
// the photograph shown after choosing the one under test (its second line), and after
// choosing the third line.
struct GalleryView {
    QString shown;
    QStringList photos;
    QString chosen;
    QString next;
};

// The colour shown once the photograph chosen last is shown or has failed to load;
// "says why" when the picture area tells why it cannot be shown.
QString SettledColour(TPhotoForm &window)
{
    if (!PhotoSettles(window))
        return QStringLiteral("still awaited");
    if (window.ui.ImageAspect1->Message().startsWith("This photograph cannot be shown: "))
        return QStringLiteral("says why");
    return ShownColour(window.ui.ImageAspect1);
}

GalleryView BrowseGallery(TPhotoForm &window)
{
    GalleryView view;
    view.shown = SettledColour(window);
    view.photos = Lines(window.ui.jpgListBox);
    if (window.ui.jpgListBox->Count() == 3) {
        ClickLine(window.ui.jpgListBox, 1);
        view.chosen = SettledColour(window);
        ClickLine(window.ui.jpgListBox, 2);
        view.next = SettledColour(window);
    }
    Click(window.ui.CloseButton);
    return view;
}

} // namespace

class TestBadDisc : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void badDisc_data();
    void badDisc();
};

void TestBadDisc::initTestCase()
{
    QCOMPARE(QApplication::applicationDisplayName(), QStringLiteral("Quorrin CD"));
}

void TestBadDisc::badDisc_data()
{
    QTest::addColumn<QString>("spoil");
    QTest::addColumn<QString>("folder");  // where the disc lies in its temporary folder
    QTest::addColumn<bool>("upperCase");  // the disc's names in upper case
    QTest::addColumn<QString>("place");   // the window used, and its action
    QTest::addColumn<bool>("opens");      // the window came up
    QTest::addColumn<QStringList>("boxes");  // "@" stands for the disc root
    QTest::addColumn<QStringList>("photos"); // the gallery's photograph list
    QTest::addColumn<QString>("chosen");     // after choosing the photograph under test
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<int>("memoryMb");       // peak resident memory may grow by this much

    const QString gallery = "gallery";
    const QStringList none;
    const QStringList three{"RED.JPG", "TEST.JPG", "BLUE.JPG"};
    const QString listPath = "@data/gis_projects/esri/hyperlinks/photos/photo_gallery/statnum.txt";
    auto error = [](const QString &text) { return QStringList{"Quorrin CD (error): " + text}; };
    auto simple = [](const QString &text) { return QStringList{"Quorrin CD: " + text}; };
    auto row = [&](const char *name, const QString &spoil, const QString &place, bool opens, const QStringList &boxes,
                   const QStringList &photos, const QString &chosen, const QStringList &requests = {},
                   int memoryMb = 32, const QString &folder = {}, bool upperCase = false) {
        QTest::newRow(name) << spoil << folder << upperCase << place << opens << boxes << photos << chosen << requests
                            << memoryMb;
    };

    // The index file.
    row("index missing", "index missing", gallery, true, simple("Error opening file photo gallery index file"), none, "");
    row("index empty", "index empty", gallery, true, none, none, "");
    row("index of only a header", "index header only", gallery, true, none, none, "");
    row("index 4 GB sparse", "index 4 GB sparse", gallery, false,
        error("Token not found in \"photo_gallery.txt\", line 1."), none, "");
    // The last line has no line feed, so it is not taken; holes are not read.
    row("index: records, then a 4 GB line", "index records, then a 4 GB line", gallery, true, none, three, "green");
    // The most text an index may hold, as records without fields: the gallery opens.
    row("index of empty records at the bound (64 MiB)", "index of empty records at the bound", gallery, true, none,
        none, "", {}, 600);
    row("index over the bound (64 MiB and 3 bytes)", "index over the bound", gallery, false,
        error("File \"photo_gallery.txt\" is too large for a photo index."), none, "");
    row("index line of 511 characters", "index line 511", gallery, true, none, {"RED.JPG"}, "");
    row("index line of 512 characters", "index line 512", gallery, false,
        error("Token not found in \"photo_gallery.txt\", line 2."), none, "");
    // Ctrl-Z ends the text within the second line, which has no line feed: no records.
    row("index binary", "index binary", gallery, true, none, none, "");
    row("index binary without Ctrl-Z", "index binary without Ctrl-Z", gallery, false,
        error("Token not found in \"photo_gallery.txt\", line 2."), none, "");
    row("index a folder", "index a folder", gallery, true, simple("Error opening file photo gallery index file"), none,
        "");

    // A lookup list.
    row("list missing", "list missing", gallery, false, error("Cannot open file \"" + listPath + "\": No such file or directory."),
        none, "");
    // No stations: "Field Station" lists the photographs whose station is "1".
    row("list empty", "list empty", gallery, true, none, none, "");
    row("list a folder", "list a folder", gallery, false, error("Cannot open file \"" + listPath + "\": Is a directory."),
        none, "");
    row("list 4 GB sparse", "list 4 GB sparse", gallery, false,
        error("File \"" + listPath + "\" is too large for a lookup list."), none, "");
    row("list unreadable", "list unreadable", gallery, false,
        error("Cannot open file \"" + listPath + "\": Permission denied."), none, "");
    row("list of 1,000,000 entries", "list of 1,000,000 entries", gallery, true, none, three, "green", {}, 400);
    // Each entry costs far more than its two bytes once listed: the number is bounded.
    row("list of 2,000,000 empty lines", "list of 2,000,000 empty lines", gallery, false,
        error("File \"" + listPath + "\" has too many lines for a lookup list."), none, "");

    // The photograph under test (the second of three): the first stays shown when it
    // cannot be, and the third shows after it.
    row("photo missing", "", gallery, true, simple("Yikes! File does not exist"), three, "red");
    row("photo empty", "photo empty", gallery, true, none, three, "says why");
    row("photo truncated (shown as far as it goes)", "photo truncated", gallery, true, none, three, "green");
    row("photo corrupt", "photo corrupt", gallery, true, none, three, "says why");
    row("photo not a JPEG", "photo not a JPEG", gallery, true, none, three, "says why");
    row("photo 12-bit", "photo 12-bit", gallery, true, none, three, "says why");
    row("photo CMYK", "photo CMYK", gallery, true, none, three, "green");
    row("photo claims 65000 x 65000", "photo claims 65000 x 65000", gallery, true, none, three, "says why");
    row("photo a folder", "photo a folder", gallery, true, simple("Yikes! File does not exist"), three, "red");
    row("photo a PNG named .jpg", "photo a PNG", gallery, true, none, three, "says why");
    row("photo named off the disc", "photo off the disc", gallery, true, simple("Yikes! File does not exist"),
        {"RED.JPG", "..\\..\\..\\..\\..\\..\\OUTSIDE.JPG", "BLUE.JPG"}, "red", {}, 32, "disc");
    // Absolute names count as missing; they are not joined to the photo folder.
    row("photo named from the root", "photo named from the root", gallery, true, simple("Yikes! File does not exist"),
        {"RED.JPG", "\\TEST.JPG", "BLUE.JPG"}, "red");
    row("photo named with a drive", "photo named with a drive", gallery, true, simple("Yikes! File does not exist"),
        {"RED.JPG", "D:TEST.JPG", "BLUE.JPG"}, "red");

    // Documents and setup programs the disc lacks: the desktop is asked all the same; a
    // missing setup program has its box.
    row("map project missing", "", "maps", true, none, none, "", {"@data/gis_projects/esri/bedrock.AEP"});
    row("database missing", "", "databases", true, none, none, "",
        {"@data/databases/ms_access/field_data/bedrock_geol/bedrock.mdb"});
    row("publication missing", "", "publications", true, none, none, "",
        {"@publications/adobe_pdfs/pdn_papers/tarrow_1997.pdf"});
    row("GIS viewer setup missing", "", "maps installer", true, {"File Error: File to open does not exist"}, none, "");
    row("PDF reader setup missing", "", "publications installer", true, {"File Error: File to open does not exist"},
        none, "");

    // Where the disc lies, and the case of its names.
    const QString odd = QString::fromUtf8("Fältdaten Ørsted/disc with spaces ÆØÅ");
    row("disc in a folder with spaces and non-ASCII letters", "photo CMYK", gallery, true, none, three, "green", {}, 32,
        odd);
    row("list missing, disc in a folder with spaces and non-ASCII letters", "list missing", gallery, false,
        error("Cannot open file \"" + listPath + "\": No such file or directory."), none, "", {}, 32, odd);
    row("map project, disc in a folder with spaces and non-ASCII letters", "", "maps", true, none, none, "",
        {"@data/gis_projects/esri/bedrock.AEP"}, 32, odd);
    row("disc names in upper case", "photo in other case", gallery, true, none, three, "green", {}, 32, {}, true);
    row("documents named in upper case", "documents in other case", "maps", true, none, none, "",
        {"@DATA/GIS_PROJECTS/ESRI/BEDROCK.AEP"}, 32, {}, true);
    row("database named in upper case", "documents in other case", "databases", true, none, none, "",
        {"@DATA/DATABASES/MS_ACCESS/FIELD_DATA/BEDROCK_GEOL/BEDROCK.MDB"}, 32, {}, true);
    row("publication named in upper case", "documents in other case", "publications", true, none, none, "",
        {"@PUBLICATIONS/ADOBE_PDFS/PDN_PAPERS/TARROW_1997.PDF"}, 32, {}, true);
}

void TestBadDisc::badDisc()
{
    QFETCH(QString, spoil);
    QFETCH(QString, folder);
    QFETCH(bool, upperCase);
    QFETCH(QString, place);
    QFETCH(bool, opens);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, photos);
    QFETCH(QString, chosen);
    QFETCH(QStringList, requests);
    QFETCH(int, memoryMb);

    FixtureDisc disc(folder.toStdString());
    StageGoodDisc(disc, upperCase);
    Spoil(disc, spoil);
    if (QTest::currentTestFailed())
        return;
    const QString root = QString::fromStdString(disc.Root());
    boxes.replaceInStrings("@", root);
    requests.replaceInStrings("@", root);

    // Under root the unreadable list is read as an unprivileged user would; the disc's
    // folders are opened to that user first (a temporary folder is its owner's alone).
    const bool unreadable = spoil == "list unreadable";
    if (unreadable && ::geteuid() == 0)
        QVERIFY(::chmod(disc.Root().c_str(), 0755) == 0);
    std::optional<AsUnprivilegedUser> unprivileged;
    unprivileged.emplace(unreadable);
    const bool cannotRead = AsUnprivilegedUser::CannotRead(disc.Root() + kGallery + "statnum.txt");
    unprivileged.reset();
    if (unreadable && !cannotRead)
        QSKIP("a file of mode 000 can be read by this user, who is neither root nor bound by modes");

    ShellRecorder shell;
    MessageBoxCatcher caught;
    TForm1 form;
    ShowWindow(form);
    TrimFreeMemory();
    // The process's figures are read as root: the unprivileged user may not read them.
    const bool peakReset = ResetPeakResident();
    const long residentBefore = ResidentKb();
    const long long readBefore = BytesReadSoFar();
    QElapsedTimer clock;
    clock.start();
    unprivileged.emplace(unreadable);

    bool opened = false;
    GalleryView view;
    if (place == "gallery") {
        opened = OpenFromMain<TPhotoForm>(form.ui.PhotoButton, [&](TPhotoForm &w) { view = BrowseGallery(w); });
    } else if (place.startsWith("maps")) {
        opened = OpenFromMain<TInteractiveMaps>(form.ui.MapsButton, [&](TInteractiveMaps &w) {
            Click(place == "maps" ? w.ui.LbButton1 : w.ui.ArcExplorerButton);
        });
    } else if (place == "databases") {
        opened = OpenFromMain<TDatabaseForm>(form.ui.DatabaseButton, [&](TDatabaseForm &w) { Click(w.ui.OKButton); });
    } else if (place.startsWith("publications")) {
        opened = OpenFromMain<TPublicationForm>(form.ui.PublicationButton, [&](TPublicationForm &w) {
            Click(place == "publications" ? w.ui.OKButton : w.ui.InstallButton);
        });
    }
    // An error box comes once control is back in the event loop.
    QTest::qWait(30);
    QTRY_COMPARE(Described(caught), boxes);
    // Boxes may name the disc's files: their text is never read as markup.
    for (const CaughtBox &box : caught.Boxes())
        QCOMPARE(box.format, Qt::PlainText);
    unprivileged.reset();
    const qint64 elapsed = clock.elapsed();
    const long peakKb = PeakResidentKb();
    const long long readAfter = BytesReadSoFar();
    // A figure that cannot be read (-1) would make every difference pass its bound.
    QVERIFY2(peakReset && residentBefore >= 0 && peakKb >= 0, "the memory figures cannot be read from /proc");
    QVERIFY2(readBefore >= 0 && readAfter >= 0, "the bytes read cannot be read from /proc");
    const long grownKb = peakKb - residentBefore;
    const long long readKb = (readAfter - readBefore) / 1024;
    qInfo("%s: %lld ms, peak resident memory +%ld KiB, %lld KiB read", QTest::currentDataTag(), elapsed, grownKb,
          readKb);

    QCOMPARE(opened, opens);
    QCOMPARE(view.photos, photos);
    if (place == "gallery" && opens)
        QCOMPARE(view.shown, photos.isEmpty() ? QStringLiteral("none") : QStringLiteral("red"));
    QCOMPARE(view.chosen, chosen);
    QCOMPARE(view.next, photos.size() == 3 ? QStringLiteral("blue") : QString());
    QCOMPARE(shell.Targets(), requests);
    if (!kAddressSanitizer)
        QVERIFY2(grownKb < memoryMb * 1024L, qPrintable(QString("peak memory grew by %1 KiB").arg(grownKb)));
    // No file is read much beyond what it holds: 32 MB at most (the largest list holds
    // 11 MB), the 64 MiB index at the bound and 1 MB more.
    const long readLimitKb = spoil == "index of empty records at the bound" ? 65 * 1024 : 32 * 1024;
    QVERIFY2(readKb < readLimitKb, qPrintable(QString("%1 KiB read").arg(readKb)));

    // The program goes on: on a repaired disc the gallery opens on its first photograph.
    RepairGallery(disc);
    QString shownAfter;
    QVERIFY(OpenFromMain<TPhotoForm>(form.ui.PhotoButton, [&](TPhotoForm &w) {
        shownAfter = SettledColour(w);
        Click(w.ui.CloseButton);
    }));
    QCOMPARE(shownAfter, QStringLiteral("red"));
    QVERIFY(form.isVisible());
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(Described(caught), boxes);
}

int main(int argc, char **argv)
{
    Application app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    TestBadDisc test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_baddisc.moc"

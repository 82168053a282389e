// The Photo Gallery window on small fixture discs: the first photograph on opening, each
// category's sub-types and photographs, what stays when a sub-type matches nothing, and
// the files that keep the window from opening. The photographs' own files are in
// tst_photofiles.

#include "DiscLook.h"
#include "FixtureDisc.h"
#include "GalleryFixture.h"
#include "MessageBoxCatcher.h"
#include "PhotoGallery.h"
#include "PhotoWaiting.h"
#include "WindowDriving.h"

#include <QPointer>
#include <QDir>
#include <QRadioButton>
#include <QtTest>

#include <array>
#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// Qt Test runs each private slot as a test, once for each row of the slot named the same with
// _data added. Each window test builds its own disc before its TPhotoForm, so the window is
// destroyed first and its files are there for as long as it lives.
class TestPhotoGallery : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls the slot of this name once, before the other tests.
    void initTestCase();
    void layout_data();
    void layout();
    void opensOnFirstStation();
    void categories_data();
    void categories();
    void choosingTheChosenCategoryDoesNothing();
    void subTypeWithoutPhotographsKeepsTheLastOne();
    void keyboardChoosesSubTypes();
    void flagsOfAnEmptyLookupList();
    void duplicateNamesShowTheFirstRecord();
    void emptyUnitFields();
    void discTextIsNeverMarkup();
    void missingIndex();
    void filesThatKeepTheWindowShut_data();
    void filesThatKeepTheWindowShut();
    void listsAreReadBeforeTheIndex();
    void indexThatIsNotARegularFile_data();
    void indexThatIsNotARegularFile();
    void emptyAndBlankEndedEntries_data();
    void emptyAndBlankEndedEntries();
    void runsModallyAndExits();
};

void TestPhotoGallery::initTestCase()
{
    // The box in missingIndex is expected to carry this name as its caption.
    QApplication::setApplicationDisplayName(QStringLiteral("Quorrin CD"));
    ApplyDiscLook(*qApp);
}

// Each row gives an object name for findChild and a rectangle counted from the control's own
// parent. So ImageAspect1 starts at 0, 0, and its 489 x 393 equals the size of ScrollBox1 around
// it.
void TestPhotoGallery::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry"); // in its parent
    QTest::newRow("CloseButton") << "CloseButton" << QRect(62, 490, 75, 23);
    QTest::newRow("CatGroup") << "CatGroup" << QRect(16, 11, 185, 162);
    QTest::newRow("SubTypesListBox") << "SubTypesListBox" << QRect(16, 185, 185, 128);
    QTest::newRow("jpgListBox") << "jpgListBox" << QRect(16, 320, 185, 163);
    QTest::newRow("Memo1") << "Memo1" << QRect(225, 448, 489, 64);
    QTest::newRow("ScrollBox1") << "ScrollBox1" << QRect(224, 16, 489, 393);
    QTest::newRow("ImageAspect1 fills the scroll box") << "ImageAspect1" << QRect(0, 0, 489, 393);
    QTest::newRow("Panel1") << "Panel1" << QRect(224, 417, 489, 21);
    QTest::newRow("Label2") << "Label2" << QRect(5, 4, 22, 13);
}

void TestPhotoGallery::layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    FixtureDisc disc;
    // The index holds its header line and no records, so the geometry is checked without any
    // photograph chosen.
    AddGallery(disc, "HEADER\r\n");
    TPhotoForm window;
    ShowWindow(window);
    QVERIFY(PhotoSettles(window));
    QWidget *control = window.findChild<QWidget *>(name);
    // findChild gives null when no control has the name, so the test has to stop here before the
    // pointer is used.
    QVERIFY(control);
    QCOMPARE(control->geometry(), geometry);
    // The picture comes last, after the window's own controls.
    QCOMPARE(TabOrder(window), (QStringList{"CatGroup", "SubTypesListBox", "jpgListBox", "Memo1", "ImageAspect1"}));
}

// Nothing is clicked before the first block of checks: the category, the station, the photograph
// and its texts must all come from opening the window.
void TestPhotoGallery::opensOnFirstStation()
{
    FixtureDisc disc;
    AddGallery(disc);
    AddStandardPhotos(disc);
    // The catcher is made before the window so that a box opened while the window is being built
    // is recorded too.
    MessageBoxCatcher boxes;
    TPhotoForm window;
    ShowWindow(window);
    QVERIFY(PhotoSettles(window));

    QCOMPARE(window.windowTitle(), QStringLiteral("Photo Gallery"));
    QCOMPARE(window.size(), QSize(742, 523));
    // The category code counts from 1 while the radio buttons count from 0, so item 0 goes with
    // code 1. The column is the record field that the category compares, here the station.
    QCOMPARE(window.CategoryCode(), 1);
    QCOMPARE(window.ColumnIndex(), 1);
    QCOMPARE(window.ui.CatGroup->ItemIndex(), 0);
    // The doubled ampersand shows, and is read out, as one.
    QCOMPARE(window.ui.CatGroup->Button(8)->text(), QStringLiteral("Camp && Crew"));
    QCOMPARE(window.ui.CatGroup->Button(8)->accessibleName(), QStringLiteral("Camp & Crew"));
    QCOMPARE(Lines(window.ui.SubTypesListBox), (QStringList{"st-1", "ST-2", "st-9"}));
    QCOMPARE(window.ui.SubTypesListBox->ItemIndex(), 0);
    // Both photographs belong to the first station, st-1. Their names are in capitals because the
    // index reader upper-cases the fields it cuts.
    QCOMPARE(Lines(window.ui.jpgListBox), (QStringList{"RED.JPG", "GREEN.JPG"}));
    QCOMPARE(window.ui.jpgListBox->ItemIndex(), 0);
    QCOMPARE(ShownColour(window.ui.ImageAspect1), QStringLiteral("red"));
    // The memo holds the description, a line of one blank, and the photographer. The word
    // "Photographer" keeps its case because the window adds it; the two fields were upper-cased on
    // reading.
    QCOMPARE(window.ui.Memo1->toPlainText(), QStringLiteral("RED OUTCROP.\n \nPhotographer: ANN"));
    // Position 0 lies before the first character, so the text cursor rests at the start of the
    // description and not at its end.
    QCOMPARE(window.ui.Memo1->textCursor().position(), 0);
    // The label joins the unit's name, the fourth field of a record, with the unit's code, the
    // third field, in parentheses.
    QCOMPARE(window.ui.UnitLabel->text(), QStringLiteral("BLUE LAKE (MPV)"));
    QVERIFY(window.ui.UnitLabel->width() > 7); // it grew with its text
    QVERIFY(boxes.Boxes().empty());
    // The picture is fitted: 64 x 48 in 489 x 393 draws 489 x 366, from the top-left.
    const QImage shown = window.ui.ImageAspect1->grab().toImage();
    // The bounds leave room for the small colour changes that compression and scaling make, so the
    // test does not ask for pure red.
    auto isRed = [&shown](int x, int y) {
        const QColor c = shown.pixelColor(x, y);
        return c.red() > 200 && c.green() < 60 && c.blue() < 60;
    };
    // Width is the tighter side: 489 / 64 is about 7.64 and 393 / 48 about 8.19, so the drawn
    // height is 48 x 7.64, about 366. Row 362 is inside the picture and row 369 below it, and
    // column 486 shows that the picture reaches almost to the right edge.
    QVERIFY(isRed(486, 362));
    QVERIFY(!isRed(486, 369));

    // A user's click on another photograph shows it and its texts.
    QTest::mouseClick(window.ui.jpgListBox->viewport(), Qt::LeftButton, {},
                      window.ui.jpgListBox->LineRect(1).center());
    QVERIFY(PhotoSettles(window));
    QCOMPARE(ShownColour(window.ui.ImageAspect1), QStringLiteral("green"));
    QCOMPARE(window.ui.Memo1->toPlainText(), QStringLiteral("GREEN VALLEY.\n \nPhotographer: BO"));
    QCOMPARE(window.ui.UnitLabel->text(), QStringLiteral("RED HILL (TK)"));
}

// A row gives the radio button, the category code (the button's index plus one), the record field
// compared, and what the lists then show. Item 0 has no row, since it is already chosen on opening
// and a click on it changes nothing.
void TestPhotoGallery::categories_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("subTypes");
    QTest::addColumn<QStringList>("photos");
    QTest::addColumn<QString>("shown");
    // The photographs are those of the first sub-type, which the click selects by itself.
    // Sub-types appear as their list file writes them, "mPv", though the records hold the field in
    // capitals.
    QTest::newRow("Map Unit") << 1 << 2 << 2 << QStringList{"mPv", "Tk"} << QStringList{"RED.JPG", "BLUE.JPG"} << "red";
    QTest::newRow("Map Unit Names") << 2 << 3 << 3 << QStringList{"Blue Lake", "Red Hill"}
                                    << QStringList{"RED.JPG", "BLUE.JPG"} << "red";
    QTest::newRow("Terrane") << 3 << 4 << 4 << QStringList{"North", "South"} << QStringList{"RED.JPG", "BLUE.JPG"} << "red";
    QTest::newRow("Structure compares field 10") << 4 << 5 << 10 << QStringList{"fold", "fault"}
                                                 << QStringList{"RED.JPG", "BLUE.JPG"} << "red";
    // A flag category has no sub-types, so its list is empty and the photographs are the records
    // whose flag field is 1.
    QTest::newRow("Mineralization: flag field 9") << 5 << 6 << 9 << QStringList{} << QStringList{"RED.JPG"} << "red";
    QTest::newRow("Surficial compares field 11") << 6 << 7 << 11 << QStringList{"till", "Sand"} << QStringList{"RED.JPG"} << "red";
    QTest::newRow("Scenery: flag field 7") << 7 << 8 << 7 << QStringList{} << QStringList{"GREEN.JPG", "BLUE.JPG"} << "green";
    QTest::newRow("Camp && Crew: flag field 8") << 8 << 9 << 8 << QStringList{} << QStringList{"BLUE.JPG"} << "blue";
}

void TestPhotoGallery::categories()
{
    QFETCH(int, item);
    QFETCH(int, category);
    QFETCH(int, column);
    QFETCH(QStringList, subTypes);
    QFETCH(QStringList, photos);
    QFETCH(QString, shown);
    FixtureDisc disc;
    AddGallery(disc);
    AddStandardPhotos(disc);
    MessageBoxCatcher boxes;
    TPhotoForm window;
    ShowWindow(window);
    QVERIFY(PhotoSettles(window));
    // Start from an empty picture area, so the category's first photograph is seen.
    window.ui.ImageAspect1->ClearPicture();

    // The click goes through the radio button, so the whole path from the category to the
    // sub-types, the photographs and the picture is run.
    ClickItem(window.ui.CatGroup, item);
    QVERIFY(PhotoSettles(window));
    QCOMPARE(window.CategoryCode(), category);
    QCOMPARE(window.ColumnIndex(), column);
    QCOMPARE(Lines(window.ui.SubTypesListBox), subTypes);
    // With no sub-types there is no row to select, which the list reports as -1; otherwise the
    // first row is selected.
    QCOMPARE(window.ui.SubTypesListBox->ItemIndex(), subTypes.isEmpty() ? -1 : 0);
    QCOMPARE(Lines(window.ui.jpgListBox), photos);
    QCOMPARE(window.ui.jpgListBox->ItemIndex(), 0);
    QCOMPARE(ShownColour(window.ui.ImageAspect1), shown);
    QVERIFY(boxes.Boxes().empty());
}

// The second photograph is chosen first because it tells the two outcomes apart: filling the lists
// again would put the selection back on row 0 and show red.
void TestPhotoGallery::choosingTheChosenCategoryDoesNothing()
{
    FixtureDisc disc;
    AddGallery(disc);
    AddStandardPhotos(disc);
    TPhotoForm window;
    ShowWindow(window);
    QVERIFY(PhotoSettles(window));
    QTest::mouseClick(window.ui.jpgListBox->viewport(), Qt::LeftButton, {},
                      window.ui.jpgListBox->LineRect(1).center());
    QVERIFY(PhotoSettles(window));
    ClickItem(window.ui.CatGroup, 0);
    QVERIFY(PhotoSettles(window));
    QCOMPARE(window.ui.jpgListBox->ItemIndex(), 1);
    QCOMPARE(ShownColour(window.ui.ImageAspect1), QStringLiteral("green"));
}

// The third station, st-9, is in the list but in no record. Choosing it empties the photograph
// list, while the picture, the memo and the unit label keep the photograph shown before.
void TestPhotoGallery::subTypeWithoutPhotographsKeepsTheLastOne()
{
    FixtureDisc disc;
    AddGallery(disc);
    AddStandardPhotos(disc);
    TPhotoForm window;
    ShowWindow(window);
    QVERIFY(PhotoSettles(window));
    ListBox *subTypes = window.ui.SubTypesListBox;
    // The click is sent to the viewport because a Qt scroll area receives its mouse events there
    // and not on the outer widget.
    QTest::mouseClick(subTypes->viewport(), Qt::LeftButton, {}, subTypes->LineRect(2).center());
    QVERIFY(PhotoSettles(window));
    QCOMPARE(subTypes->ItemIndex(), 2);
    QCOMPARE(Lines(window.ui.jpgListBox), QStringList{});
    QCOMPARE(ShownColour(window.ui.ImageAspect1), QStringLiteral("red"));
    QCOMPARE(window.ui.Memo1->toPlainText(), QStringLiteral("RED OUTCROP.\n \nPhotographer: ANN"));
    QCOMPARE(window.ui.UnitLabel->text(), QStringLiteral("BLUE LAKE (MPV)"));
}

// Moving the selection with a key must do the same as a click: one step down from st-1 reaches
// ST-2 and its single photograph.
void TestPhotoGallery::keyboardChoosesSubTypes()
{
    FixtureDisc disc;
    AddGallery(disc);
    AddStandardPhotos(disc);
    TPhotoForm window;
    ShowWindow(window);
    QVERIFY(PhotoSettles(window));
    window.ui.SubTypesListBox->setFocus();
    QTest::keyClick(window.ui.SubTypesListBox, Qt::Key_Down);
    QVERIFY(PhotoSettles(window));
    QCOMPARE(window.ui.SubTypesListBox->ItemIndex(), 1);
    QCOMPARE(Lines(window.ui.jpgListBox), QStringList{"BLUE.JPG"});
    QCOMPARE(ShownColour(window.ui.ImageAspect1), QStringLiteral("blue"));
    window.ui.jpgListBox->setFocus();
    QTest::keyClick(window.ui.jpgListBox, Qt::Key_Down); // no row below: nothing changes
    QVERIFY(PhotoSettles(window));
    QCOMPARE(ShownColour(window.ui.ImageAspect1), QStringLiteral("blue"));
}

// With no entries in its list the category behaves like a flag category. Both records share
// station st-1, so the window opens on red, and only the second one's " 1 ", trimmed to "1",
// matches afterwards.
void TestPhotoGallery::flagsOfAnEmptyLookupList()
{
    FixtureDisc disc;
    std::array<std::string, 7> lists = kLists;
    lists[3] = ""; // no terranes: the category compares its field with "1"
    AddGallery(disc,
               "H\r\nred.jpg;st-1;mPv;U;0;R.;Ann;0;0;0;f;t\r\n"
               "green.jpg;st-1;mPv;U; 1 ;G.;Ann;0;0;0;f;t\r\n",
               lists);
    AddStandardPhotos(disc);
    TPhotoForm window;
    ShowWindow(window);
    QVERIFY(PhotoSettles(window));
    ClickItem(window.ui.CatGroup, 3);
    QVERIFY(PhotoSettles(window));
    QCOMPARE(Lines(window.ui.SubTypesListBox), QStringList{});
    QCOMPARE(Lines(window.ui.jpgListBox), QStringList{"GREEN.JPG"});
    QCOMPARE(ShownColour(window.ui.ImageAspect1), QStringLiteral("green"));
}

// The two records differ in unit, description and photographer but share a name. The texts are
// found by name, so the second row is selected and still shows the first record's texts.
void TestPhotoGallery::duplicateNamesShowTheFirstRecord()
{
    FixtureDisc disc;
    AddGallery(disc,
               "H\r\nred.jpg;st-1;mPv;First;N;One.;Ann;0;0;0;f;t\r\n"
               "red.jpg;st-1;Tk;Second;N;Two.;Bo;0;0;0;f;t\r\n");
    AddStandardPhotos(disc);
    TPhotoForm window;
    ShowWindow(window);
    QVERIFY(PhotoSettles(window));
    QCOMPARE(Lines(window.ui.jpgListBox), (QStringList{"RED.JPG", "RED.JPG"}));
    QTest::mouseClick(window.ui.jpgListBox->viewport(), Qt::LeftButton, {},
                      window.ui.jpgListBox->LineRect(1).center());
    QVERIFY(PhotoSettles(window));
    QCOMPARE(window.ui.jpgListBox->ItemIndex(), 1);
    QCOMPARE(window.ui.Memo1->toPlainText(), QStringLiteral("ONE.\n \nPhotographer: ANN"));
    QCOMPARE(window.ui.UnitLabel->text(), QStringLiteral("FIRST (MPV)"));
}

// The fixed parts of the texts stay when the fields are empty: the label is an empty name, a blank
// and an empty pair of parentheses. The window is not shown here, so the texts must be filled in
// without that.
void TestPhotoGallery::emptyUnitFields()
{
    FixtureDisc disc;
    AddGallery(disc, "H\r\nred.jpg;st-1;;;N;One.;;0;0;0;f;t\r\n");
    AddStandardPhotos(disc);
    TPhotoForm window;
    QVERIFY(PhotoSettles(window));
    QCOMPARE(window.ui.UnitLabel->text(), QStringLiteral(" ()"));
    QCOMPARE(window.ui.Memo1->toPlainText(), QStringLiteral("ONE.\n \nPhotographer: "));
}

// Tags in the index's fields are shown as the characters they are: never bold, never a
// picture loaded from a file.
void TestPhotoGallery::discTextIsNeverMarkup()
{
    FixtureDisc disc;
    // The tags pass through the reader like other characters, so they come out in capitals in the
    // expected texts.
    AddGallery(disc, "H\r\nred.jpg;st-1;<img src=\"x.png\">;SHALE <B>;N;<i>One</i>.;<b>Ann</b>;0;0;0;f;t\r\n");
    AddStandardPhotos(disc);
    TPhotoForm window;
    QVERIFY(PhotoSettles(window));
    QCOMPARE(window.ui.UnitLabel->text(), QStringLiteral("SHALE <B> (<IMG SRC=\"X.PNG\">)"));
    // QLabel's default format, AutoText, turns a text that looks like tags into rich text;
    // PlainText prevents that.
    QCOMPARE(window.ui.UnitLabel->textFormat(), Qt::PlainText);
    QCOMPARE(window.ui.Memo1->toPlainText(), QStringLiteral("<I>ONE</I>.\n \nPhotographer: <B>ANN</B>"));
}

// Only the lookup lists are written. The window must still open, with its station list filled,
// after one box about the index.
void TestPhotoGallery::missingIndex()
{
    FixtureDisc disc;
    // kListFiles and kLists run in parallel, so entry i is the name and the content of the same
    // list.
    for (std::size_t i = 0; i < kLists.size(); ++i)
        disc.AddFile(kGallery + kListFiles[i], kLists[i]);
    MessageBoxCatcher boxes;
    TPhotoForm window;
    ShowWindow(window);
    QVERIFY(PhotoSettles(window));
    QCOMPARE(YikesBoxes(boxes), QStringList{"Error opening file photo gallery index file"});
    QCOMPARE(boxes.Boxes()[0].caption, QStringLiteral("Quorrin CD"));
    QCOMPARE(boxes.Boxes()[0].icon, QMessageBox::NoIcon);
    QCOMPARE(Lines(window.ui.SubTypesListBox), (QStringList{"st-1", "ST-2", "st-9"}));
    QCOMPARE(window.ui.jpgListBox->Count(), 0);
    QCOMPARE(ShownColour(window.ui.ImageAspect1), QStringLiteral("none"));
    // No photograph was chosen, so the label still has the text it had before any record could
    // replace it.
    QCOMPARE(window.ui.UnitLabel->text(), QStringLiteral("A"));
    QCOMPARE(window.ui.Memo1->toPlainText(), QString());
}

void TestPhotoGallery::filesThatKeepTheWindowShut_data()
{
    QTest::addColumn<QString>("broken");
    QTest::addColumn<QString>("error");
    QTest::newRow("a blank index line") << "blank line" << "Token not found in \"photo_gallery.txt\", line 3";
    QTest::newRow("an index line of 512 characters") << "long line" << "Token not found in \"photo_gallery.txt\", line 2";
    QTest::newRow("station list missing") << "statnum.txt" << "statnum.txt\": No such file or directory";
    QTest::newRow("photographers list missing") << "photographers.txt"
                                                << "photographers.txt\": No such file or directory";
}

void TestPhotoGallery::filesThatKeepTheWindowShut()
{
    QFETCH(QString, broken);
    // Compared as the end of the message, because the errors about lists have the disc's own
    // changing path in front.
    QFETCH(QString, error);
    FixtureDisc disc;
    std::string index = kIndex;
    if (broken == "blank line")
        index = "H\r\nred.jpg;st-1;mPv;U;N;R.;A;0;0;0;f;t\r\n \r\n";
    else if (broken == "long line")
        index = "H\r\nred.jpg;st-1;mPv;U;N;" + std::string(479, 'd') + ";A;0;0;0;f;t\r\n";
    // Checks the fixture itself: 21 characters before the description, 479 of description and 12
    // after it make 512. The 3 is the header with its line end and the 2 is the record's CR LF.
    QCOMPARE(broken != "long line" || index.size() == 3 + 512 + 2, true);
    AddGallery(disc, index);
    AddStandardPhotos(disc);
    if (broken.endsWith(".txt"))
        QVERIFY(QFile::remove(QString::fromStdString(disc.Root() + kGallery) + broken));
    MessageBoxCatcher boxes;
    // The message is checked as well as the type, so the exception is caught by hand. It has to
    // come out of the constructor; reaching the next statement after it is a failure.
    try {
        TPhotoForm window;
        QFAIL("the window was built");
    } catch (const std::runtime_error &e) {
        QVERIFY2(QString(e.what()).endsWith(error), e.what());
    }
    QVERIFY(boxes.Boxes().empty()); // nothing was shown on the way
}

// The lists are read first: with a list and the index both missing, the list's error
// keeps the window shut before the index's box could be shown.
void TestPhotoGallery::listsAreReadBeforeTheIndex()
{
    FixtureDisc disc;
    AddGallery(disc);
    // Both files are first written by AddGallery and then deleted, which leaves the other lists in
    // place.
    QVERIFY(QFile::remove(QString::fromStdString(disc.Root() + kGallery + "photographers.txt")));
    QVERIFY(QFile::remove(QString::fromStdString(disc.Root() + kGallery + "photo_gallery.txt")));
    MessageBoxCatcher boxes;
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, TPhotoForm window);
    QVERIFY(boxes.Boxes().empty());
}

// The kind picks the branch that puts something else under the index's name; a kind that no branch
// names gets the link to nothing.
void TestPhotoGallery::indexThatIsNotARegularFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a folder") << "folder";
    QTest::newRow("a named pipe") << "fifo";
    QTest::newRow("a socket") << "socket";
    QTest::newRow("a link to a device") << "device";
    QTest::newRow("a link to a folder") << "folder link";
    QTest::newRow("a link to nothing") << "dangling link";
}

// Counts as a file that cannot be opened: its box, and the window opens without
// records. Nothing waits for a writer or reads a device without end.
void TestPhotoGallery::indexThatIsNotARegularFile()
{
    QFETCH(QString, kind);
    FixtureDisc disc;
    AddGallery(disc);
    AddStandardPhotos(disc);
    const QString index = QString::fromStdString(disc.Root() + kGallery + "photo_gallery.txt");
    QVERIFY(QFile::remove(index));
    // The POSIX calls below take the name as bytes in the file system's encoding, not as a
    // QString.
    const QByteArray path = QFile::encodeName(index);
    if (kind == "folder")
        QVERIFY(QDir().mkdir(index));
    else if (kind == "fifo")
        QCOMPARE(::mkfifo(path.constData(), 0644), 0);
    else if (kind == "socket") {
        // Binding creates the socket's entry in the folder, and the entry stays after the
        // descriptor is closed, so nothing has to listen on it.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // Zeroed first, so the path copied in below without its terminator still ends in a zero
        // byte.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // sun_path is a short array of fixed size. The strict comparison leaves one byte over for
        // the terminator; with a longer path the copy would run past the array.
        QVERIFY(std::size_t(path.size()) < sizeof address.sun_path);
        std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        ::close(fd);
    } else if (kind == "device")
        QVERIFY(QFile::link("/dev/zero", index));
    else if (kind == "folder link")
        QVERIFY(QFile::link(QString::fromStdString(disc.Root() + kGallery), index));
    else
        QVERIFY(QFile::link(index + ".gone", index));
    MessageBoxCatcher boxes;
    TPhotoForm window;
    QVERIFY(PhotoSettles(window));
    QCOMPARE(YikesBoxes(boxes), QStringList{"Error opening file photo gallery index file"});
    // An index that cannot be opened leaves an empty catalogue, and the window is built all the
    // same.
    QCOMPARE(window.Catalogue().RecordCount(), std::size_t(0));
}

void TestPhotoGallery::emptyAndBlankEndedEntries_data()
{
    QTest::addColumn<std::string>("stations");   // statnum.txt
    QTest::addColumn<int>("line");               // the station chosen
    QTest::addColumn<QStringList>("shownLines"); // the sub-type list as shown
    QTest::addColumn<QStringList>("photos");     // the photographs it lists
    // An empty line is an entry; it matches the records with an empty station.
    QTest::newRow("an empty entry") << std::string("st-1\r\n\r\nst-2\r\n") << 1
                                    << QStringList{"st-1", "", "st-2"} << QStringList{"GONE.JPG"};
    // An entry is kept as written: a blank at its end matches no trimmed field.
    QTest::newRow("an entry ending in a blank") << std::string("st-1 \r\nst-2\r\n") << 0
                                                << QStringList{"st-1 ", "st-2"} << QStringList{};
    // Fields are trimmed when the index is read, so no record's station can equal an entry of two
    // blanks, not even the record whose station is empty.
    QTest::newRow("an entry of blanks only") << std::string("st-1\r\n  \r\n") << 1 << QStringList{"st-1", "  "}
                                             << QStringList{};
    QTest::newRow("a last line without its line end") << std::string("st-1\r\nst-2") << 1
                                                      << QStringList{"st-1", "st-2"} << QStringList{"BLUE.JPG"};
}

// Lookup entries reach the list as written and are matched as written.
void TestPhotoGallery::emptyAndBlankEndedEntries()
{
    QFETCH(std::string, stations);
    QFETCH(int, line);
    QFETCH(QStringList, shownLines);
    QFETCH(QStringList, photos);
    FixtureDisc disc;
    std::array<std::string, 7> lists = kLists;
    // List 0 is the station list, which fills the sub-types when the window opens.
    lists[0] = stations;
    // The added record has an empty station, so it is the one that the empty entry must find.
    AddGallery(disc, kIndex + "gone.jpg;;Tk;Red Hill;South;Not there.;Bo;0;0;0;fault;Sand\r\n", lists);
    AddStandardPhotos(disc);
    MessageBoxCatcher boxes;
    TPhotoForm window;
    QVERIFY(PhotoSettles(window));
    QCOMPARE(Lines(window.ui.SubTypesListBox), shownLines);
    // Read from the window and not written as a fixed colour, since what shows on opening differs
    // by row: the entry "st-1" finds photographs, "st-1 " finds none.
    const QString shownBefore = ShownColour(window.ui.ImageAspect1);
    window.ui.SubTypesListBox->SetItemIndex(line);
    // The click handler is called directly once the row is set, standing in for a user's click.
    window.SubTypesListBoxClick();
    QVERIFY(PhotoSettles(window));
    QCOMPARE(Lines(window.ui.jpgListBox), photos);
    if (photos.isEmpty()) // nothing matched: the photograph shown stays
        QCOMPARE(ShownColour(window.ui.ImageAspect1), shownBefore);
}

// The checks run inside the modal loop, through the function handed to RunModalAndAct, and the
// click on the close button is what ends the loop.
void TestPhotoGallery::runsModallyAndExits()
{
    FixtureDisc disc;
    AddGallery(disc);
    AddStandardPhotos(disc);
    // A QPointer turns null when its object is destroyed. It is declared outside the lambda so
    // that it can still be asked after the window has gone.
    QPointer<TPhotoForm> seen;
    QVERIFY(RunModalAndAct<TPhotoForm>([&](TPhotoForm &window) {
        seen = &window;
        QVERIFY(window.isModal());
        QCOMPARE(window.parentWidget(), nullptr);
        QCOMPARE(window.pos(), QPoint(134, 134));
        Click(window.ui.CloseButton);
    }));
    // Null here means that the window was destroyed by the end of the run and not just hidden.
    QVERIFY(seen.isNull());
}

// QTEST_MAIN creates the QApplication that widgets need. The .moc include below it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestPhotoGallery)
#include "tst_photogallery.moc"

// The gallery's Find window through the real gallery: what it lists as the user types,
// what the gallery shows when a match is chosen (through its own controls, as a person
// would have clicked), the keyboard, and what assistive tools read.

#include "Accessibility.h"
#include "GalleryFixture.h"
#include "MessageBoxCatcher.h"
#include "PhotoGallery.h"
#include "PhotoWaiting.h"
#include "WindowDriving.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QtTest>

namespace {

// The standard gallery, and two photographs out of the way: "odd" has no value of any
// sub-type list but is a scenery photograph; "lost" is in no list and has no flag.
const std::string kFindIndex = kIndex
                               + "odd.jpg;st-7;Zz;Nowhere;West;Odd st\xF4ne by the lake.;Cy;1;0;0;none;none\r\n"
                                 "lost.jpg;st-8;Zz;Nowhere;West;Lost c\xF4te.;Cy;0;0;0;none;none\r\n";

void AddFindPhotos(FixtureDisc &disc)
{
    AddGallery(disc, kFindIndex);
    AddStandardPhotos(disc);
    disc.AddFile(kPhotos + "odd.jpg", Jpeg(Qt::yellow).toStdString());
    disc.AddFile(kPhotos + "lost.jpg", Jpeg(Qt::cyan).toStdString());
}

// The gallery on that disc, shown with its first photograph, and its Find window.
struct GalleryWithFind {
    FixtureDisc disc;
    std::unique_ptr<TPhotoForm> window;

    // False when the first photograph did not come.
    [[nodiscard]] bool Open(bool withFind = true)
    {
        AddFindPhotos(disc);
        window = std::make_unique<TPhotoForm>();
        ShowWindow(*window);
        if (!PhotoSettles(*window))
            return false;
        if (withFind)
            window->ShowFind();
        return true;
    }
};

QStringList Listed(const TPhotoFind &find)
{
    QStringList lines;
    const QAbstractItemModel *model = find.MatchView()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        lines << model->index(row, 0).data().toString().section(QStringLiteral("  "), 0, 0);
    return lines;
}

// Types `text` into the Find window's field, a key at a time.
void Type(TPhotoFind &find, const QString &text)
{
    find.Query()->clear();
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(find.Query(), c.toLatin1());
        } else { // a key of another keyboard
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(find.Query(), &press);
        }
    }
}

} // namespace

class TestPhotoFind : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { InstallAccessibility(); }
    void listsAsTyped_data();
    void listsAsTyped();
    void choosingShowsThroughTheGallery_data();
    void choosingShowsThroughTheGallery();
    void keyboardAlone();
    void retypedQuery();
    void countText_data();
    void countText();
    void readAloud();
};

void TestPhotoFind::listsAsTyped_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("accents");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("count");
    const auto names = [](const char *list) { return QString::fromLatin1(list).split(' ', Qt::SkipEmptyParts); };
    QTest::newRow("one word") << "green" << false << names("GREEN.JPG") << "1 photograph found";
    QTest::newRow("a field of two records") << "blue lake" << false << names("RED.JPG BLUE.JPG")
                                            << "2 photographs found";
    QTest::newRow("every word must match") << "ann valley" << false << QStringList{} << "No photographs found";
    QTest::newRow("case aside") << "OuTcRoP" << false << names("RED.JPG") << "1 photograph found";
    QTest::newRow("the photographer") << "cy" << false << names("ODD.JPG LOST.JPG") << "2 photographs found";
    QTest::newRow("accents kept") << "cote" << false << QStringList{} << "No photographs found";
    QTest::newRow("accents aside") << "cote" << true << names("LOST.JPG") << "1 photograph found";
    QTest::newRow("accented query, accents aside") << QString::fromUtf8("STÔNE") << true << names("ODD.JPG")
                                                   << "1 photograph found";
    QTest::newRow("a letter the disc cannot hold") << QString::fromUtf8("lake \u4E00") << false << QStringList{}
                                                   << "No photographs found";
    QTest::newRow("blanks only") << "   " << false << QStringList{} << "";
}

void TestPhotoFind::listsAsTyped()
{
    QFETCH(QString, query);
    QFETCH(bool, accents);
    QFETCH(QStringList, listed);
    QFETCH(QString, count);
    GalleryWithFind gallery;
    QVERIFY(gallery.Open());
    TPhotoForm &window = *gallery.window;
    TPhotoFind &find = *window.FindWindow();
    find.IgnoreAccents()->setChecked(accents);
    Type(find, query);
    QCOMPARE(Listed(find), listed);
    QCOMPARE(find.CountLabel()->text(), count);
    QCOMPARE(find.findChild<QPushButton *>("ShowMatch")->isEnabled(), !listed.isEmpty());
}

void TestPhotoFind::choosingShowsThroughTheGallery_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("subType"); // the sub-type line chosen, or none
    QTest::addColumn<int>("photoRow");
    QTest::addColumn<QString>("shown"); // the file shown, or why nothing is
    QTest::newRow("first of its station") << "red" << 0 << 0 << "st-1" << 0 << "Red.JPG";
    QTest::newRow("second of its station") << "green" << 0 << 0 << "st-1" << 1 << "green.jpg";
    QTest::newRow("another station") << "blue lake" << 1 << 0 << "ST-2" << 0 << "BLUE.jpg";
    QTest::newRow("no station listed: a flag category") << "odd" << 0 << 7 << "" << 2 << "odd.jpg";
    QTest::newRow("in no list at all") << "lost" << 0 << 0 << "st-1" << 0
                                       << "This photograph is in none of the gallery's lists.";
}

void TestPhotoFind::choosingShowsThroughTheGallery()
{
    QFETCH(QString, query);
    QFETCH(int, row);
    QFETCH(int, category);
    QFETCH(QString, subType);
    QFETCH(int, photoRow);
    QFETCH(QString, shown);
    GalleryWithFind gallery;
    QVERIFY(gallery.Open());
    TPhotoForm &window = *gallery.window;
    TPhotoFind &find = *window.FindWindow();
    Type(find, query);
    find.Choose(row);
    QVERIFY(PhotoSettles(window));
    QCOMPARE(window.ui.CatGroup->ItemIndex(), category);
    QCOMPARE(window.ui.SubTypesListBox->ItemIndex() >= 0 ? window.ui.SubTypesListBox->Line(window.ui.SubTypesListBox->ItemIndex())
                                                         : QString(),
             subType);
    QCOMPARE(window.ui.jpgListBox->ItemIndex(), photoRow);
    if (shown.endsWith(".jpg", Qt::CaseInsensitive)) {
        QCOMPARE(QString::fromStdString(window.ShownPhotoPath()), QString::fromStdString(gallery.disc.Root() + kPhotos) + shown);
        QCOMPARE(find.CountLabel()->text(), TPhotoFind::CountText(find.Matches().size(), true));
    } else {
        QCOMPARE(find.CountLabel()->text(), shown);
    }
}

// Ctrl+F, typing, Down into the list, a line down, Enter; Escape closes the Find window
// and leaves the gallery open.
void TestPhotoFind::keyboardAlone()
{
    GalleryWithFind gallery;
    QVERIFY(gallery.Open(false));
    TPhotoForm &window = *gallery.window;
    const FixtureDisc &disc = gallery.disc;
    QVERIFY(!window.FindWindow());
    QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
    TPhotoFind *find = window.FindWindow();
    QVERIFY(find && find->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(find));
    QTRY_COMPARE(QApplication::focusWidget(), find->Query());
    QTest::keyClicks(QApplication::focusWidget(), "lake");
    QCOMPARE(Listed(*find), QString("RED.JPG BLUE.JPG ODD.JPG").split(' '));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), find->MatchView());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(PhotoSettles(window));
    QCOMPARE(QString::fromStdString(window.ShownPhotoPath()), QString::fromStdString(disc.Root() + kPhotos + "BLUE.jpg"));
    QVERIFY(find->isVisible());
    // Enter in the field shows the first match.
    find->Query()->setFocus();
    Type(*find, "green");
    QTest::keyClick(find->Query(), Qt::Key_Return);
    QVERIFY(PhotoSettles(window));
    QCOMPARE(QString::fromStdString(window.ShownPhotoPath()), QString::fromStdString(disc.Root() + kPhotos + "green.jpg"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!find->isVisible());
    QVERIFY(window.isVisible());
    // Back in the gallery, on the photograph's line.
    QTRY_COMPARE(QApplication::focusWidget(), window.ui.jpgListBox);
}

// A query typed over another is searched afresh, not within the other's matches.
void TestPhotoFind::retypedQuery()
{
    GalleryWithFind gallery;
    QVERIFY(gallery.Open());
    TPhotoForm &window = *gallery.window;
    TPhotoFind &find = *window.FindWindow();
    Type(find, "blue lake");
    QCOMPARE(Listed(find), QString("RED.JPG BLUE.JPG").split(' '));
    find.Query()->selectAll();
    QTest::keyClicks(find.Query(), "odd");
    QCOMPARE(Listed(find), QStringList{"ODD.JPG"});
    // Back to "o", which matches more than "odd" did: as many as a fresh search finds.
    QTest::keyClick(find.Query(), Qt::Key_Backspace);
    QTest::keyClick(find.Query(), Qt::Key_Backspace);
    QCOMPARE(find.Matches(), PhotoSearch(window.Catalogue(), false).Find("o"));
    QCOMPARE(find.Matches().size(), std::size_t(5));
}

void TestPhotoFind::countText_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("queried");
    QTest::addColumn<QString>("text");
    QTest::newRow("no query") << 0 << false << "";
    QTest::newRow("none") << 0 << true << "No photographs found";
    QTest::newRow("one") << 1 << true << "1 photograph found";
    QTest::newRow("many") << 27162 << true << "27162 photographs found";
}

void TestPhotoFind::countText()
{
    QFETCH(int, count);
    QFETCH(bool, queried);
    QFETCH(QString, text);
    QCOMPARE(TPhotoFind::CountText(std::size_t(count), queried), text);
}

// The field is named by its label, the list by its role and name with the count as its
// description, and the count label tells of each new count.
void TestPhotoFind::readAloud()
{
    GalleryWithFind gallery;
    QVERIFY(gallery.Open());
    TPhotoForm &window = *gallery.window;
    TPhotoFind &find = *window.FindWindow();
    QAccessibleInterface *field = QAccessible::queryAccessibleInterface(find.Query());
    QVERIFY(field);
    QCOMPARE(field->role(), QAccessible::EditableText);
    QCOMPARE(field->text(QAccessible::Name), QStringLiteral("Find:"));
    QAccessibleInterface *accents = QAccessible::queryAccessibleInterface(find.IgnoreAccents());
    QCOMPARE(accents->role(), QAccessible::CheckBox);
    QCOMPARE(accents->text(QAccessible::Name), QStringLiteral("Ignore accents"));
    Type(find, "lake");
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(find.MatchView());
    QCOMPARE(list->role(), QAccessible::List);
    QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Matching photographs"));
    QCOMPARE(list->text(QAccessible::Description), QStringLiteral("3 photographs found"));
    // Each line is read with the whole description, not only its start.
    QAccessibleInterface *line = list->child(0);
    QVERIFY(line);
    QCOMPARE(line->text(QAccessible::Description), QStringLiteral("RED OUTCROP."));
    QAccessibleInterface *count = QAccessible::queryAccessibleInterface(find.CountLabel());
    QCOMPARE(count->text(QAccessible::Name), QStringLiteral("3 photographs found"));
    QCOMPARE(find.windowTitle(), QStringLiteral("Find Photographs"));
}

QTEST_MAIN(TestPhotoFind)
#include "tst_photofind.moc"

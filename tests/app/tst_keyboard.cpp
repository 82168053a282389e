// Every window from the keyboard alone: from the main window's bar, a window is opened,
// driven by Tab, Shift-Tab, arrows, Space, Enter and Escape, and closed; then what the
// desktop was asked to open, the current folder, the window's end and where the focus
// went back to are checked.

#include "Application.h"
#include "DiscPath.h"
#include "FixtureDisc.h"
#include "ListBox.h"
#include "Main.h"
#include "MessageBoxCatcher.h"
#include "PhotoWaiting.h"
#include "RadioGroup.h"
#include "ShellRecorder.h"
#include "StatusBar.h"

#include <QBuffer>
#include <QImageWriter>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QtTest>

namespace {

const std::string kPhotos = "data/gis_projects/esri/hyperlinks/photos/";
const std::string kGallery = kPhotos + "photo_gallery/";

QByteArray Jpeg()
{
    QImage image(QSize(32, 24), QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "jpeg").write(image);
    return bytes;
}

// What the windows need: the maps' and databases' folders, the viewer's setup program,
// and a gallery whose first station has no photographs and whose second has two.
void AddDisc(FixtureDisc &disc)
{
    disc.AddFolder("data/gis_projects/esri");
    disc.AddFolder("data/gis_projects/mapinfo");
    disc.AddFolder("data/databases/ms_access/field_data");
    disc.AddFile("software/arcexplorer2/ae2setup.exe");
    disc.AddFile("software/acrobat5/ar505enu.exe");
    const std::pair<const char *, const char *> lists[] = {
        {"statnum.txt", "st-1\r\nst-2\r\n"}, {"mapunit.txt", "mPv\r\nTk\r\n"}, {"unitnames.txt", "Blue Lake\r\nRed Hill\r\n"},
        {"terranes.txt", "North\r\n"},      {"structure.txt", "fold\r\n"},    {"surficial.txt", "till\r\n"},
        {"photographers.txt", "Ann\r\nBo\r\n"}};
    for (const auto &[name, content] : lists)
        disc.AddFile(kGallery + name, content);
    disc.AddFile(kGallery + "photo_gallery.txt",
                 "FILENAME;STATION;...\r\n"
                 "red.jpg;st-2;Tk;Blue Lake;North;Red outcrop.;Ann;0;0;0;fold;till\r\n"
                 "blue.jpg;st-2;Tk;Red Hill;North;Blue lake.;Bo;0;0;0;fold;till\r\n");
    const std::string jpeg = Jpeg().toStdString();
    disc.AddFile(kPhotos + "red.jpg", jpeg);
    disc.AddFile(kPhotos + "blue.jpg", jpeg);
}

const QMap<QString, Qt::Key> kKeys{{"Tab", Qt::Key_Tab},       {"Backtab", Qt::Key_Backtab}, {"Down", Qt::Key_Down},
                                   {"Up", Qt::Key_Up},         {"End", Qt::Key_End},         {"Space", Qt::Key_Space},
                                   {"Return", Qt::Key_Return}, {"Enter", Qt::Key_Enter},     {"Escape", Qt::Key_Escape}};

// The control that has the focus, a radio item counting as its group.
QString FocusedControl()
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return "(none)";
    if (qobject_cast<RadioGroup *>(focus->parentWidget()))
        focus = focus->parentWidget();
    return focus->objectName();
}

// The text a control shows: a memo's or label's text, a list's selected line, a status
// bar's simple text.
QString ShownText(QWidget *control)
{
    if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
        return memo->toPlainText();
    if (auto *list = qobject_cast<ListBox *>(control))
        return list->ItemIndex() >= 0 ? list->Line(list->ItemIndex()) : QString();
    if (auto *bar = qobject_cast<TStatusBar *>(control))
        return bar->SimpleText();
    if (auto *label = qobject_cast<QLabel *>(control))
        return label->text();
    return "(no text)";
}

// One step of a path: a key name from kKeys, sent to the focused control; "@Name": the
// focus is on that control; "?Name=text": that control shows text containing `text`.
void Step(QWidget &window, const QString &step)
{
    if (step.startsWith('@')) {
        QCOMPARE(FocusedControl(), step.mid(1));
    } else if (step.startsWith('?')) {
        const QString name = step.mid(1).section('=', 0, 0);
        auto *control = window.findChild<QWidget *>(name);
        QVERIFY2(control, qPrintable(name));
        QVERIFY2(ShownText(control).contains(step.section('=', 1)), qPrintable(step + " shows " + ShownText(control)));
    } else {
        QVERIFY2(kKeys.contains(step), qPrintable("unknown step " + step));
        QVERIFY(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), kKeys[step]);
        if (const auto *gallery = qobject_cast<const TPhotoForm *>(&window))
            QVERIFY(PhotoSettles(*gallery));
    }
}

// Waits until the window has the keyboard, then takes the path's steps in it.
void Drive(QPointer<QWidget> &window, const QStringList &steps)
{
    QTRY_VERIFY(window && QApplication::activeWindow() == window);
    for (const QString &step : steps) {
        Step(*window, step);
        if (QTest::currentTestFailed() || !window || !window->isVisible())
            return;
    }
}

// Notes whether the watched window got a close event: closing the way the close box does.
class CloseWatcher : public QObject
{
public:
    bool closed = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Close)
            closed = true;
        return false;
    }
};

} // namespace

class TestKeyboard : public QObject
{
    Q_OBJECT
private slots:
    void windowPaths_data();
    void windowPaths();
    void exitButton_data();
    void exitButton();
};

void TestKeyboard::windowPaths_data()
{
    QTest::addColumn<QStringList>("barKeys"); // from the Maps button to the button
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("openKey");
    QTest::addColumn<QString>("windowClass"); // empty: the button opens no window
    QTest::addColumn<QStringList>("keys");    // in the window, from its first stop
    QTest::addColumn<QString>("target");      // what the desktop is asked to open ("@" the disc root); empty: nothing
    QTest::addColumn<QString>("currentDir");  // below the disc root; empty: left as it was

    const QStringList none;
    const QString maps = "TInteractiveMaps";
    QTest::newRow("Maps: ArcView by Down, project by Tab Down Down, Tab to Open, Space")
        << none << "MapsButton" << "Space" << maps
        << QStringList{"@ViewersGroup", "Down", "?StatusBar= View map using ArcView", "Tab", "@MapGroup", "Down", "Down",
                       "Tab", "@LbButton1", "Space"}
        << "@data/gis_projects/esri/rgs.apr" << "data/gis_projects/esri";
    QTest::newRow("Maps: opened by Enter, MapInfo by arrows, Enter in the projects opens")
        << none << "MapsButton" << "Return" << maps
        << QStringList{"Down", "Down", "Down", "Tab", "@MapGroup", "Down", "Return"}
        << "@data/gis_projects/mapinfo/geophysics.WOR" << "data/gis_projects/mapinfo";
    QTest::newRow("Maps: keypad Enter on the focused Open")
        << none << "MapsButton" << "Enter" << maps << QStringList{"Tab", "Tab", "@LbButton1", "Enter"}
        << "@data/gis_projects/esri/bedrock.AEP" << "data/gis_projects/esri";
    QTest::newRow("Maps: Exit by Tab and Space")
        << none << "MapsButton" << "Space" << maps << QStringList{"Down", "Tab", "Tab", "Tab", "@Exit", "Space"} << ""
        << "";
    QTest::newRow("Maps: Exit by Shift-Tab and Enter, not the default Open")
        << none << "MapsButton" << "Space" << maps
        << QStringList{"Backtab", "@Memo1", "Backtab", "@ArcExplorerButton", "Backtab", "@Exit", "Return"} << "" << "";
    QTest::newRow("Maps: install the viewer by Space, then Escape")
        << none << "MapsButton" << "Space" << maps
        << QStringList{"Tab", "Tab", "Tab", "Tab", "@ArcExplorerButton", "Space", "@ArcExplorerButton", "Escape"}
        << "@software/arcexplorer2/ae2setup.exe" << "";
    QTest::newRow("Maps: Escape") << none << "MapsButton" << "Space" << maps << QStringList{"Down", "Escape"} << ""
                                  << "";

    const QStringList toDatabases{"Tab"};
    const QString databases = "TDatabaseForm";
    QTest::newRow("Databases: surficial by Down, Enter opens")
        << toDatabases << "DatabaseButton" << "Space" << databases
        << QStringList{"@DatabaseGroup", "Down", "?StatusBar1=surficial", "Return"}
        << "@data/databases/ms_access/field_data/surficial_geol/surficial_geol.mdb"
        << "data/databases/ms_access/field_data";
    QTest::newRow("Databases: opened by Enter, Enter opens the first")
        << toDatabases << "DatabaseButton" << "Return" << databases << QStringList{"Return"}
        << "@data/databases/ms_access/field_data/bedrock_geol/bedrock.mdb" << "data/databases/ms_access/field_data";
    QTest::newRow("Databases: Enter in the note is typed, Escape cancels")
        << toDatabases << "DatabaseButton" << "Space" << databases << QStringList{"Tab", "@Memo1", "Return", "Escape"}
        << "" << "";
    QTest::newRow("Databases: Escape cancels") << toDatabases << "DatabaseButton" << "Space" << databases
                                               << QStringList{"Down", "Escape"} << "" << "";

    const QStringList toPublications{"Tab", "Tab"};
    const QString publications = "TPublicationForm";
    QTest::newRow("Publications: maps by Down, Tab to the list, Down, Enter opens")
        << toPublications << "PublicationButton" << "Space" << publications
        << QStringList{"@PDFGroup", "Down", "Tab", "@PubList", "Down", "?PubList=Korvin River", "Return"}
        << "@publications/adobe_pdfs/zrv_maps/zrv_of1999-2.pdf" << "";
    QTest::newRow("Publications: opened by Enter, Shift-Tab to the list, End, Enter opens")
        << toPublications << "PublicationButton" << "Return" << publications
        << QStringList{"Backtab", "@InstallButton", "Backtab", "@Memo1", "Backtab", "@PubList", "End", "Return"}
        << "@publications/adobe_pdfs/pdn_papers/tarrow_etal_2002.pdf" << "";
    QTest::newRow("Publications: install the reader by Shift-Tab and Space, then Escape")
        << toPublications << "PublicationButton" << "Space" << publications
        << QStringList{"@PDFGroup", "Backtab", "@InstallButton", "Space", "Escape"}
        << "@software/acrobat5/ar505enu.exe" << "";
    QTest::newRow("Publications: Escape cancels")
        << toPublications << "PublicationButton" << "Space" << publications
        << QStringList{"Down", "Down", "Tab", "Down", "Escape"} << "" << "";

    const QStringList toPhotos{"Tab", "Tab", "Tab", "Tab"};
    const QString photos = "TPhotoForm";
    QTest::newRow("Photos: second station by Tab Down, second photograph by Tab Down, Escape")
        << toPhotos << "PhotoButton" << "Space" << photos
        << QStringList{"@CatGroup", "Tab", "@SubTypesListBox", "Down", "?jpgListBox=RED.JPG", "?Memo1=RED OUTCROP.",
                       "Tab", "@jpgListBox", "Down", "?jpgListBox=BLUE.JPG", "?Memo1=Photographer: BO",
                       "?UnitLabel=RED HILL (TK)", "Escape"}
        << "" << "";
    QTest::newRow("Photos: terrane by Down x3, Shift-Tab past the picture to the photographs, End, Escape")
        << toPhotos << "PhotoButton" << "Return" << photos
        << QStringList{"Down", "Down", "Down", "?SubTypesListBox=North", "?Memo1=RED OUTCROP.", "Backtab", "@ImageAspect1",
                       "Backtab", "@Memo1", "Backtab", "@jpgListBox", "End",
                       "?Memo1=BLUE LAKE.", "Escape"}
        << "" << "";

    const QStringList toAbout{"Tab", "Tab", "Tab", "Tab", "Tab"};
    QTest::newRow("About: Tab through the links to the fifth, Enter opens it, Escape")
        << toAbout << "AboutButton" << "Space" << "TAboutBox"
        << QStringList{"@RichEdit1", "Tab", "@AsUrlLabel1", "Tab", "Tab", "Tab", "Tab", "@AsUrlLabel5", "Return", "Escape"}
        << "https://www.wfa.example/" << "";
    QTest::newRow("About: the home page link by Tab x3 and Space, Escape")
        << toAbout << "AboutButton" << "Space" << "TAboutBox"
        << QStringList{"Tab", "Tab", "Tab", "@AsUrlLabel3", "Space", "Escape"} << "https://zrv.example.org/" << "";
    QTest::newRow("About: ReadMe by Shift-Tab x2 and Space, then Ok by Tab and Enter")
        << toAbout << "AboutButton" << "Space" << "TAboutBox"
        << QStringList{"Backtab", "@OkButton", "Backtab", "@CloseButton", "Space", "Tab", "@OkButton", "Return"}
        << "@readme.txt" << "";
    QTest::newRow("About: Escape closes") << QStringList{"Tab", "Tab", "Tab", "Tab", "Tab"} << "AboutButton" << "Space"
                                          << "TAboutBox" << QStringList{"@RichEdit1", "Escape"} << "" << "";

    QTest::newRow("Manual: six Tabs, Enter") << QStringList{"Tab", "Tab", "Tab", "Tab", "Tab", "Tab"} << "DocButton"
                                             << "Return" << "" << none << "@cd_manual.pdf" << "";
    QTest::newRow("Explore CD: Shift-Tab, Space")
        << QStringList{"Backtab"} << "ExploreButton" << "Space" << "" << none << "@" << "";
}

void TestKeyboard::windowPaths()
{
    QFETCH(QStringList, barKeys);
    QFETCH(QString, button);
    QFETCH(QString, openKey);
    QFETCH(QString, windowClass);
    QFETCH(QStringList, keys);
    QFETCH(QString, target);
    QFETCH(QString, currentDir);

    FixtureDisc disc;
    AddDisc(disc);
    const QString root = QString::fromStdString(disc.Root());
    SetCurrentDir(disc.Root());
    const QString startDir = QString::fromStdString(CurrentDir());
    ShellRecorder shell;
    MessageBoxCatcher boxes;
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));

    form.ui.MapsButton->setFocus();
    for (const QString &key : barKeys)
        QTest::keyClick(QApplication::focusWidget(), kKeys[key]);
    QCOMPARE(FocusedControl(), button);
    QWidget *barButton = QApplication::focusWidget();

    // Drives the window once its modal loop runs; a window the path leaves open is closed
    // here so that the test goes on.
    QPointer<QWidget> window;
    QString openedClass;
    CloseWatcher watcher;
    bool leftOpen = false;
    QTimer driver; // until the window is up (the gallery's after its files are read)
    driver.setInterval(1);
    connect(&driver, &QTimer::timeout, this, [&] {
        window = QApplication::activeModalWidget();
        if (!window || window->objectName() == QStringLiteral("GalleryProgress"))
            return;
        driver.stop();
        openedClass = window->metaObject()->className();
        window->installEventFilter(&watcher);
        Drive(window, keys);
        if (window && window->isVisible()) {
            leftOpen = true;
            window->close();
        }
    });
    if (!windowClass.isEmpty())
        driver.start();
    QTest::keyClick(barButton, kKeys[openKey]);
    if (QTest::currentTestFailed())
        return;

    if (!windowClass.isEmpty()) {
        QCOMPARE(openedClass, windowClass);
        QVERIFY2(!leftOpen, "the path left the window open");
        QVERIFY2(watcher.closed, "the window did not close the way its close box does");
        QVERIFY2(window.isNull(), "the window survived its handler");
    }
    const QStringList expected = target.isEmpty() ? QStringList{} : QStringList{QString(target).replace("@", root)};
    QCOMPARE(shell.Targets(), expected);
    const QString expectedDir = currentDir.isEmpty() ? startDir : root + currentDir;
    if (!shell.Requests().empty())
        QCOMPARE(shell.Requests().front().currentDir, expectedDir);
    QCOMPARE(QString::fromStdString(CurrentDir()), expectedDir);
    QVERIFY(boxes.Boxes().empty());
    // Back on the main window, the bar button that opened the window has the focus again.
    QVERIFY(form.isVisible());
    QTRY_COMPARE(FocusedControl(), button);
}

void TestKeyboard::exitButton_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("Space") << "Space";
    QTest::newRow("Enter") << "Return";
}

void TestKeyboard::exitButton()
{
    QFETCH(QString, key);
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.ui.MapsButton->setFocus();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(FocusedControl(), QStringLiteral("ExitButton"));
    QTest::keyClick(QApplication::focusWidget(), kKeys[key]);
    QVERIFY(!form.isVisible());
}

int main(int argc, char **argv)
{
    Application app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    TestKeyboard test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_keyboard.moc"

// The gallery's photograph beyond its picture area, through the real window: opened at
// full size by a double click or Enter, and its menu (open, copy the full picture, save
// the file); and what assistive tools read of the picture and the unit line.

#include "Accessibility.h"
#include "ExifMaking.h"
#include "ExifWriter.h"
#include "GalleryFixture.h"
#include "JpegMaking.h"
#include "MessageBoxCatcher.h"
#include "PhotoGallery.h"
#include "PhotoWaiting.h"
#include "PropertiesWindow.h"
#include "ShellRecorder.h"
#include "WindowDriving.h"

#include <QAccessible>
#include <QClipboard>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// The standard gallery and photographs.
void AddPhotos(FixtureDisc &disc)
{
    AddGallery(disc);
    AddStandardPhotos(disc);
}

// The picture menu's action named `text`, after the menu was asked for with the mouse.
QAction *MenuAction(TPhotoForm &window, const QString &text)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), window.ui.ImageAspect1->mapToGlobal(QPoint(10, 10)));
    QCoreApplication::sendEvent(window.ui.ImageAspect1, &event);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!menu)
        return nullptr;
    for (QAction *action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

void CloseMenu()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
}

// The full path of the red photograph on `disc`, as the window resolved it.
QString RedPath(const FixtureDisc &disc)
{
    return QString::fromStdString(disc.Root() + kPhotos + "Red.JPG");
}

} // namespace

class TestPhotoView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { InstallAccessibility(); }
    void openedAtFullSize_data();
    void openedAtFullSize();
    void nothingOpensForAPhotographNotShown();
    void pictureTakesTheLastTabStop();
    void menuOffersItsActions();
    void copyPutsTheFullPictureOnTheClipboard();
    void saveCopiesTheFile();
    void saveDoesNotOverwrite();
    void readAloud();
    void properties_data();
    void properties();
};

void TestPhotoView::openedAtFullSize_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("double click") << "double click";
    QTest::newRow("Enter") << "Enter";
    QTest::newRow("Return") << "Return";
    QTest::newRow("menu: Open in Image Viewer") << "menu";
}

// The photograph's own file goes to the desktop's open action, as the other windows' files do.
void TestPhotoView::openedAtFullSize()
{
    QFETCH(QString, how);
    FixtureDisc disc;
    AddPhotos(disc);
    ShellRecorder shell;
    TPhotoForm window;
    ShowWindow(window);
    QVERIFY(PhotoSettles(window));
    QCOMPARE(ShownColour(window.ui.ImageAspect1), QStringLiteral("red"));
    if (how == "double click") {
        QTest::mouseDClick(window.ui.ImageAspect1, Qt::LeftButton, {}, QPoint(20, 20));
    } else if (how == "menu") {
        QAction *open = MenuAction(window, "Open in Image Viewer");
        QVERIFY(open && open->isEnabled());
        open->trigger();
        CloseMenu();
    } else {
        window.ui.ImageAspect1->setFocus();
        QTest::keyClick(window.ui.ImageAspect1, how == "Enter" ? Qt::Key_Enter : Qt::Key_Return);
    }
    QCOMPARE(shell.Targets(), QStringList{RedPath(disc)});
}

void TestPhotoView::nothingOpensForAPhotographNotShown()
{
    FixtureDisc disc;
    AddGallery(disc);
    disc.AddFile(kPhotos + "Red.JPG", Jpeg(Qt::red).toStdString());
    disc.AddFile(kPhotos + "green.jpg", "not a picture");
    ShellRecorder shell;
    MessageBoxCatcher boxes;
    TPhotoForm window;
    ShowWindow(window);
    QVERIFY(PhotoSettles(window));
    // "Scenery": green (cannot be loaded: why, in the picture's place) and blue (missing).
    window.ui.CatGroup->SetItemIndex(7);
    QVERIFY(PhotoSettles(window));
    QVERIFY(window.ui.ImageAspect1->Picture().isNull());
    QVERIFY(window.ui.ImageAspect1->Message().startsWith("This photograph cannot be shown: "));
    QTest::mouseDClick(window.ui.ImageAspect1, Qt::LeftButton, {}, QPoint(20, 20));
    QAction *open = MenuAction(window, "Open in Image Viewer");
    QVERIFY(open);
    QVERIFY(!open->isEnabled());
    CloseMenu();
    // Blue is missing: its box, and still nothing to open.
    window.ui.jpgListBox->SetItemIndex(1);
    window.jpgListBoxClick();
    QVERIFY(PhotoSettles(window));
    QCOMPARE(boxes.Boxes().size(), std::size_t(1));
    QTest::mouseDClick(window.ui.ImageAspect1, Qt::LeftButton, {}, QPoint(20, 20));
    window.OpenShownPhoto();
    QVERIFY(shell.Requests().empty());
}

void TestPhotoView::pictureTakesTheLastTabStop()
{
    FixtureDisc disc;
    AddPhotos(disc);
    TPhotoForm window;
    ShowWindow(window);
    QVERIFY(PhotoSettles(window));
    const QImage unfocused = window.ui.ImageAspect1->grab().toImage();
    window.ui.Memo1->setFocus();
    QTest::keyClick(window.ui.Memo1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window.ui.ImageAspect1);
    // With the keyboard the picture keeps its colours: only a frame at its edge shows it.
    const QImage focused = window.ui.ImageAspect1->grab().toImage();
    const QPoint inside(focused.width() / 4, focused.height() / 2);
    QCOMPARE(focused.pixelColor(inside), unfocused.pixelColor(inside));
    int framed = 0; // the frame: pixels of the top edge's second row that changed
    for (int x = 0; x < focused.width(); ++x)
        framed += focused.pixelColor(x, 1) != unfocused.pixelColor(x, 1) ? 1 : 0;
    QVERIFY2(framed > focused.width() / 4, qPrintable(QString::number(framed)));
    // The window's own order before it is as it was.
    window.ui.jpgListBox->setFocus();
    QTest::keyClick(window.ui.jpgListBox, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window.ui.Memo1);
}

void TestPhotoView::menuOffersItsActions()
{
    FixtureDisc disc;
    AddPhotos(disc);
    TPhotoForm window;
    ShowWindow(window);
    QVERIFY(PhotoSettles(window));
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), window.ui.ImageAspect1->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(window.ui.ImageAspect1, &event);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QStringList texts;
    for (QAction *action : menu->actions())
        texts << action->text();
    QCOMPARE(texts, (QStringList{"Open in Image Viewer", "Copy Picture", QStringLiteral("Save a Copy\u2026"),
                                 QStringLiteral("Properties\u2026"), "", QStringLiteral("Find Photographs\u2026")}));
    menu->close();
}

void TestPhotoView::copyPutsTheFullPictureOnTheClipboard()
{
    FixtureDisc disc;
    AddGallery(disc);
    // 1200 x 900 stored turned (EXIF orientation 6), far larger than the area: the
    // clipboard gets every pixel of it, upright (900 x 1200).
    disc.AddFile(kPhotos + "Red.JPG",
                 CompressJpeg(PlainPicture(Qt::red, {1200, 900}), {.exif = OrientationBlock(6)}).toStdString());
    TPhotoForm window;
    ShowWindow(window);
    QVERIFY(PhotoSettles(window));
    QVERIFY(window.ui.ImageAspect1->Picture().width() < 1200);
    QGuiApplication::clipboard()->clear();
    QAction *copy = MenuAction(window, "Copy Picture");
    QVERIFY(copy);
    copy->trigger();
    CloseMenu();
    const QImage copied = QGuiApplication::clipboard()->image();
    QCOMPARE(copied.size(), QSize(900, 1200));
    QVERIFY(QColor(copied.pixel(450, 600)).red() > 200);
}

void TestPhotoView::saveCopiesTheFile()
{
    FixtureDisc disc;
    AddPhotos(disc);
    QTemporaryDir folder;
    TPhotoForm window;
    ShowWindow(window);
    QVERIFY(PhotoSettles(window));
    QAction *save = MenuAction(window, QStringLiteral("Save a Copy\u2026"));
    QVERIFY(save);
    CloseMenu();
    bool dialogSeen = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        dialogSeen = true;
        dialog->setDirectory(folder.path());
        dialog->selectFile(folder.path());
        QMetaObject::invokeMethod(dialog, "accept");
    });
    save->trigger();
    QVERIFY(dialogSeen);
    QFile copy(folder.filePath("Red.JPG"));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QFile original(RedPath(disc));
    QVERIFY(original.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), original.readAll()); // the file as it is
}

void TestPhotoView::saveDoesNotOverwrite()
{
    FixtureDisc disc;
    AddPhotos(disc);
    QTemporaryDir folder;
    QFile existing(folder.filePath("Red.JPG"));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("mine");
    existing.close();
    MessageBoxCatcher boxes;
    TPhotoForm window;
    ShowWindow(window);
    QVERIFY(PhotoSettles(window));
    QTimer::singleShot(0, [&] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            dialog->setDirectory(folder.path());
            dialog->selectFile(folder.path());
            QMetaObject::invokeMethod(dialog, "accept");
        }
    });
    window.SaveShownPhoto();
    QVERIFY(existing.open(QIODevice::ReadOnly));
    QCOMPARE(existing.readAll(), QByteArray("mine"));
    QCOMPARE(boxes.Boxes().size(), std::size_t(1));
    QVERIFY(boxes.Boxes()[0].text.contains("Red.JPG"));
}

// What a screen reader reads once a photograph is chosen: the unit line by its text,
// labelled by "Unit:", and the picture by the photograph's name and description.
void TestPhotoView::readAloud()
{
    FixtureDisc disc;
    AddPhotos(disc);
    TPhotoForm window;
    ShowWindow(window);
    QVERIFY(PhotoSettles(window));
    window.ui.CatGroup->SetItemIndex(7); // Scenery: green first
    QVERIFY(PhotoSettles(window));
    QAccessibleInterface *unit = QAccessible::queryAccessibleInterface(window.ui.UnitLabel);
    QVERIFY(unit);
    QCOMPARE(unit->text(QAccessible::Name), QStringLiteral("RED HILL (TK)"));
    // Qt gives the labels of an object as its relations of kind Label ("labelled by").
    const auto labelledBy = unit->relations(QAccessible::Label);
    QCOMPARE(labelledBy.size(), qsizetype(1));
    QCOMPARE(labelledBy.first().first->text(QAccessible::Name), QStringLiteral("Unit:"));

    QAccessibleInterface *picture = QAccessible::queryAccessibleInterface(window.ui.ImageAspect1);
    QVERIFY(picture);
    QCOMPARE(picture->role(), QAccessible::Graphic);
    QCOMPARE(picture->text(QAccessible::Name), QStringLiteral("Photograph GREEN.JPG"));
    QCOMPARE(picture->text(QAccessible::Description), QStringLiteral("GREEN VALLEY."));
    QVERIFY(picture->state().focusable);
}

void TestPhotoView::properties_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("photo"); // the line of the first station's list
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("map"); // what Show on Map hands on; empty when it is greyed
    const QString none = QStringLiteral("Not recorded");
    const QStringList red{"RED.JPG", "2024-07-14 10:32:05", "Korvel Optics KX-200", "1/250 s", "f/5.6", "35 mm",
                          QString::fromUtf8("64 × 48 pixels"), "file size", QString::fromUtf8("58.51230° N"),
                          QString::fromUtf8("129.40120° W"), "1,450 m"};
    QTest::newRow("Alt+Enter, a position") << "Alt+Enter" << 0 << red << "geo:58.5123,-129.4012,1450";
    QTest::newRow("menu, a position") << "menu" << 0 << red << "geo:58.5123,-129.4012,1450";
    QTest::newRow("no EXIF: the map greyed") << "Alt+Enter" << 1
                                             << QStringList{"GREEN.JPG", none, none, none, none, none,
                                                            QString::fromUtf8("64 × 48 pixels"), "file size", none,
                                                            none, none}
                                             << "";
}

// What the photograph shown records, through the window: each line named by its label
// for assistive tools, and the position handed to the desktop as a geo address.
void TestPhotoView::properties()
{
    QFETCH(QString, how);
    QFETCH(int, photo);
    QFETCH(QStringList, lines);
    QFETCH(QString, map);
    FixtureDisc disc;
    AddGallery(disc);
    JpegEncoding camera;
    camera.exif = ExifWriter()
                      .SetAscii(ExifWriter::Ifd0, 0x010F, "Korvel Optics")
                      .SetAscii(ExifWriter::Ifd0, 0x0110, "KX-200")
                      .SetAscii(ExifWriter::ExifIfd, 0x9003, "2024:07:14 10:32:05")
                      .SetRationals(ExifWriter::ExifIfd, 0x829A, {{1, 250}})
                      .SetRationals(ExifWriter::ExifIfd, 0x829D, {{56, 10}})
                      .SetRationals(ExifWriter::ExifIfd, 0x920A, {{35, 1}})
                      .SetPosition(58.5123, -129.4012, 1450)
                      .Block();
    const QByteArray redFile = CompressJpeg(PlainPicture(Qt::red), camera);
    const QByteArray greenFile = CompressJpeg(PlainPicture(Qt::green));
    disc.AddFile(kPhotos + "Red.JPG", redFile.toStdString());
    disc.AddFile(kPhotos + "green.jpg", greenFile.toStdString());
    lines[7] = PropertyText::FileSize((photo == 0 ? redFile : greenFile).size()); // the file's own size

    ShellRecorder shell;
    TPhotoForm window;
    ShowWindow(window);
    QVERIFY(PhotoSettles(window));
    if (photo != 0) {
        window.ui.jpgListBox->SetItemIndex(photo);
        window.jpgListBoxClick();
        QVERIFY(PhotoSettles(window));
    }

    QStringList shown;
    QStringList names;
    bool mapEnabled = false;
    bool ready = false;
    const auto act = OnceModalShows([&] {
        auto *properties = qobject_cast<TPhotoProperties *>(QApplication::activeModalWidget());
        if (!properties)
            return;
        ready = QTest::qWaitFor([properties] { return properties->Ready(); }, 10000);
        for (int line = 0; line < TPhotoProperties::LineCount; ++line) {
            QLineEdit *edit = properties->LineEdit(TPhotoProperties::Line(line));
            shown << edit->text();
            names << QAccessible::queryAccessibleInterface(edit)->text(QAccessible::Name);
        }
        mapEnabled = properties->ShowOnMapButton()->isEnabled();
        if (mapEnabled)
            Click(properties->ShowOnMapButton());
        properties->close();
    });
    if (how == "menu") {
        QAction *action = MenuAction(window, QString::fromUtf8("Properties…"));
        QVERIFY(action && action->isEnabled());
        CloseMenu();
        action->trigger();
    } else {
        QTest::keyClick(&window, Qt::Key_Return, Qt::AltModifier);
    }
    QVERIFY(ready);
    QCOMPARE(shown, lines);
    QStringList labels;
    for (const char *label : TPhotoProperties::kLabels)
        labels << QString::fromLatin1(label);
    QCOMPARE(names, labels);
    QCOMPARE(mapEnabled, !map.isEmpty());
    QCOMPARE(shell.Targets(), map.isEmpty() ? QStringList{} : QStringList{map});
}

QTEST_MAIN(TestPhotoView)
#include "tst_photoview.moc"

// The main window: layout, fixed bounds, what each button asks of the desktop, and the
// application's error box for an exception that escapes a handler or a window's
// construction.

#include "Application.h"
#include "DiscPath.h"
#include "FixtureDisc.h"
#include "FlatButtons.h"
#include "Main.h"
#include "MessageBoxCatcher.h"
#include "ShellRecorder.h"
#include "ThrowingDispatch.h"
#include "WindowDriving.h"

#include <QFontInfo>
#include <QScreen>
#include <QtTest>

#include <memory>

class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void layout_data();
    void layout();
    void barButtons();
    void tabOrder();
    void fontStandsIn();
    void recordedBoundsAndResize();
    void shellRequests_data();
    void shellRequests();
    void logoOpensItsHint_data();
    void logoOpensItsHint();
    void windowButtons_data();
    void windowButtons();
    void exitClosesWindow();
    void exceptionFromHandlerShowsOneBox();
    void galleryThatCannotOpenShowsTheError();
};


void TestMainWindow::layout_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("window client area") << "TForm1" << QRect(211, 131, 575, 490);
    QTest::newRow("cover picture") << "Image2" << QRect(0, 0, 575, 438);
    QTest::newRow("programme logo") << "ZRVButton" << QRect(13, 370, 109, 65);
    QTest::newRow("agency logo") << "WFAButton" << QRect(489, 370, 74, 68);
    QTest::newRow("bottom bar") << "Panel1" << QRect(0, 438, 575, 52);
    QTest::newRow("Maps") << "MapsButton" << QRect(6, 7, 66, 33);
    QTest::newRow("Explore CD") << "ExploreButton" << QRect(433, 7, 66, 33);
    QTest::newRow("Exit") << "ExitButton" << QRect(504, 7, 66, 33);
}

void TestMainWindow::layout()
{
    QFETCH(QString, control);
    QFETCH(QRect, geometry);
    TForm1 form;
    QWidget *widget = control == "TForm1" ? &form : form.findChild<QWidget *>(control);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), geometry);
}

void TestMainWindow::barButtons()
{
    TForm1 form;
    const QList<std::tuple<TFlatButton *, QString, int>> expected{
        {form.ui.MapsButton, "Maps", 6},        {form.ui.DatabaseButton, "Databases", 77},
        {form.ui.PublicationButton, "Publications", 148}, {form.ui.PhotoButton, "Photos", 219},
        {form.ui.DocButton, "Manual", 291},     {form.ui.AboutButton, "About", 362},
        {form.ui.ExploreButton, "Explore CD", 433}, {form.ui.ExitButton, "Exit", 504}};
    for (const auto &[button, caption, left] : expected) {
        QCOMPARE(button->text(), caption);
        QCOMPARE(button->geometry(), QRect(left, 7, 66, 33));
        QCOMPARE(button->parentWidget(), form.ui.Panel1);
        QCOMPARE(button->FaceColor(), clBlack);
        QCOMPARE(button->FocusedColor(), TColor(3487029));
        QCOMPARE(button->FontColor(), TColor(0xFFFFFF));
        // Every caption fits its button in the stand-in font.
        QVERIFY2(button->fontMetrics().horizontalAdvance(caption) <= 66 - 4, qPrintable(caption));
    }
    QCOMPARE(form.ui.ZRVButton->Hint(), QStringLiteral("https://zrv.example.org/"));
    QCOMPARE(form.ui.WFAButton->Hint(), QStringLiteral("https://www.wfa.example/"));
    QCOMPARE(form.ui.ZRVButton->toolTip(), form.ui.ZRVButton->Hint());
    QCOMPARE(form.ui.ZRVButton->Glyph().size(), QSize(105, 61));
    QCOMPARE(form.ui.WFAButton->Glyph().size(), QSize(72, 66));
    QCOMPARE(form.ui.Image2->pixmap().size(), QSize(574, 437));
}

void TestMainWindow::tabOrder()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.ui.MapsButton->setFocus();
    QStringList order;
    for (int i = 0; i < 8; ++i) {
        order << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(order, (QStringList{"MapsButton", "DatabaseButton", "PublicationButton", "ExitButton", "PhotoButton",
                                 "AboutButton", "DocButton", "ExploreButton"}));
}

void TestMainWindow::fontStandsIn()
{
    TForm1 form;
    const QFontInfo info(form.ui.MapsButton->font());
    QCOMPARE(info.family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(info.pixelSize(), 11);
}

void TestMainWindow::recordedBoundsAndResize()
{
    TForm1 form;
    QCOMPARE(form.FixedLeftValue(), 211);
    QCOMPARE(form.FixedTopValue(), 131);
    QCOMPARE(form.FixedWidthValue(), 575);
    QCOMPARE(form.FixedHeightValue(), 490);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Shown in the middle of the screen; the recorded bounds stay the designed ones.
    const QPoint offCentre = form.geometry().center() - form.screen()->availableGeometry().center();
    QVERIFY2(qAbs(offCentre.x()) <= 2 && qAbs(offCentre.y()) <= 2, qPrintable(QString("%1,%2").arg(offCentre.x()).arg(offCentre.y())));
    QCOMPARE(form.FixedLeftValue(), 211);
    form.move(40, 50); // moving raises no resize and is not undone
    QCOMPARE(form.pos(), QPoint(40, 50));
    form.resize(700, 300);
    QCOMPARE(form.size(), QSize(575, 490));
    QCOMPARE(form.pos(), QPoint(211, 131));
}

void TestMainWindow::shellRequests_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("target"); // "@" stands for the disc root
    QTest::newRow("Manual") << "DocButton" << "@cd_manual.pdf";
    QTest::newRow("Explore CD") << "ExploreButton" << "@";
    QTest::newRow("programme logo") << "ZRVButton" << "https://zrv.example.org/";
    QTest::newRow("agency logo") << "WFAButton" << "https://www.wfa.example/";
}

void TestMainWindow::shellRequests()
{
    QFETCH(QString, button);
    QFETCH(QString, target);
    // The manual is missing on this disc: the request is made all the same.
    FixtureDisc disc("E/launch");
    ShellRecorder shell;
    MessageBoxCatcher boxes;
    TForm1 form;
    form.show();
    QTest::mouseClick(form.findChild<QAbstractButton *>(button), Qt::LeftButton);
    QCOMPARE(shell.Targets(), QStringList{target.replace("@", QString::fromStdString(disc.Root()))});
    QCoreApplication::processEvents();
    QVERIFY(boxes.Boxes().empty());
    QVERIFY(form.isVisible());
}

void TestMainWindow::logoOpensItsHint_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("programme logo") << "ZRVButton";
    QTest::newRow("agency logo") << "WFAButton";
}

void TestMainWindow::logoOpensItsHint()
{
    // A logo opens whatever its hint says, not an address of its own.
    QFETCH(QString, button);
    FixtureDisc disc;
    ShellRecorder shell;
    TForm1 form;
    form.show();
    auto *logo = form.findChild<TFlatSpeedButton *>(button);
    QVERIFY(logo);
    logo->setHint(QStringLiteral("https://changed.example.net/page"));
    QTest::mouseClick(logo, Qt::LeftButton);
    QCOMPARE(shell.Targets(), QStringList{"https://changed.example.net/page"});
}

void TestMainWindow::windowButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("windowClass");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("ownedByMain");
    QTest::newRow("Maps") << "MapsButton" << "TInteractiveMaps" << "Interactive Maps" << false;
    QTest::newRow("Databases") << "DatabaseButton" << "TDatabaseForm" << "Databases - Browse Field Data" << false;
    QTest::newRow("Publications") << "PublicationButton" << "TPublicationForm" << "Publications" << false;
    QTest::newRow("Photos") << "PhotoButton" << "TPhotoForm" << "Photo Gallery" << false;
    QTest::newRow("About") << "AboutButton" << "TAboutBox" << "About QuorrinCD" << true;
}

void TestMainWindow::windowButtons()
{
    QFETCH(QString, button);
    QFETCH(QString, windowClass);
    QFETCH(QString, caption);
    QFETCH(bool, ownedByMain);
    FixtureDisc disc;
    AddEmptyGallery(disc);
    ShellRecorder shell;
    TForm1 form;
    form.show();

    // Each opening builds a new window, shows it modally and destroys it afterwards.
    for (int opening = 0; opening < 2; ++opening) {
        QPointer<QWidget> seen;
        bool mainBlocked = false;
        const auto whenShown = OnceModalShows([&] {
            seen = QApplication::activeModalWidget();
            QVERIFY(seen);
            QCOMPARE(QString(seen->metaObject()->className()), windowClass);
            QCOMPARE(seen->windowTitle(), caption);
            QCOMPARE(seen->parentWidget() == &form, ownedByMain);
            // The bar does not answer while the window is open: a click on "Manual"
            // asks nothing of the desktop.
            // (Sent to the window as the window system sends it, so modality applies.)
            const QPoint manual = form.ui.DocButton->mapTo(&form, form.ui.DocButton->rect().center());
            QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, manual);
            QCoreApplication::processEvents();
            mainBlocked = shell.Requests().empty();
            seen->close();
        });
        form.findChild<QAbstractButton *>(button)->click();
        QVERIFY(mainBlocked);
        QVERIFY2(seen.isNull(), "the window survived its handler");
    }
    QVERIFY(shell.Requests().empty());
}

void TestMainWindow::exitClosesWindow()
{
    TForm1 form;
    form.show();
    QTest::mouseClick(form.ui.ExitButton, Qt::LeftButton);
    QVERIFY(!form.isVisible()); // the program's own end is checked end to end
}

void TestMainWindow::exceptionFromHandlerShowsOneBox()
{
    FixtureDisc disc;
    ShellRecorder shell;
    MessageBoxCatcher boxes;
    // Outside the leak check: the window's making and the throwing click. The unwinding
    // leaves behind the counts of guarded pointers to the window's buttons, made when it
    // was shown; everything after is checked.
    std::unique_ptr<TForm1> shown;
    ThrowingDispatch([&] {
        shown = std::make_unique<TForm1>();
        shown->show();
        connect(shown->ui.ExploreButton, &QAbstractButton::clicked, shown.get(),
                [] { throw std::runtime_error("Cannot open file \"x.txt\": No such file or directory"); });
        QTest::mouseClick(shown->ui.ExploreButton, Qt::LeftButton);
    });
    TForm1 &form = *shown;
    QTRY_COMPARE(boxes.Boxes().size(), size_t(1));
    QCOMPARE(boxes.Boxes()[0].text, QStringLiteral("Cannot open file \"x.txt\": No such file or directory."));
    QCOMPARE(boxes.Boxes()[0].caption, QStringLiteral("Quorrin CD"));
    QCOMPARE(boxes.Boxes()[0].icon, QMessageBox::Critical);
    QTest::qWait(50);
    QCOMPARE(boxes.Boxes().size(), size_t(1));

    // The program goes on.
    QTest::mouseClick(form.ui.DocButton, Qt::LeftButton);
    QCOMPARE(shell.Requests().size(), size_t(2));
    QVERIFY(form.isVisible());
}

void TestMainWindow::galleryThatCannotOpenShowsTheError()
{
    // A bad index line abandons the window's construction; the error box names the file
    // and the line, and the main window goes on.
    FixtureDisc disc;
    AddEmptyGallery(disc, "HEADER\r\nred.jpg;1;2;3;4;5;6;7;8;9;10;11\r\n\r\n");
    MessageBoxCatcher boxes;
    TForm1 form;
    form.show();
    QTest::mouseClick(form.ui.PhotoButton, Qt::LeftButton);
    QTRY_COMPARE(boxes.Boxes().size(), size_t(1));
    QCOMPARE(boxes.Boxes()[0].text, QStringLiteral("Token not found in \"photo_gallery.txt\", line 3."));
    QCOMPARE(boxes.Boxes()[0].icon, QMessageBox::Critical);
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(form.isVisible());
}

int main(int argc, char **argv)
{
    Application app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    TestMainWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainwindow.moc"

// What ShellOpen and RunDiscInstaller hand to the desktop, and the boxes they show.

#include "DiscPath.h"
#include "FixtureDisc.h"
#include "MessageBoxCatcher.h"
#include "MessageBoxes.h"
#include "ShellRecorder.h"
#include "Utils.h"

#include <QtTest>

// Checks, row by row, what reaches the desktop when a path, an address or an installer is opened,
// and which message boxes follow. A fixture disc supplies the files, a ShellRecorder takes the
// requests and a MessageBoxCatcher collects the boxes; where used, they are created before the
// call under test. Each _data slot fills the columns that the slot of the same name fetches. The
// remaining tests cover how error text is finished and that queued error boxes appear later, in
// order.
class TestShellOpen : public QObject
{
    Q_OBJECT
private slots:
    void shellOpen_data();
    void shellOpen();
    void shellOpenRefusedShowsNotice();
    void runDiscInstaller_data();
    void runDiscInstaller();
    void errorBoxText_data();
    void errorBoxText();
    void errorBoxesQueueOneAtATime();
};

void TestShellOpen::shellOpen_data()
{
    QTest::addColumn<QString>("text");     // "@" stands for the disc root
    QTest::addColumn<QString>("url");      // the URL the desktop gets; "@" for the disc root's file URL
    QTest::newRow("file") << "@cd_manual.pdf" << "file://@cd_manual.pdf";
    // The name is matched without regard to case and the URL carries the spelling on the disc, so
    // CD_MANUAL.PDF arrives as cd_manual.pdf.
    QTest::newRow("file named in another case") << "@CD_MANUAL.PDF" << "file://@cd_manual.pdf";
    QTest::newRow("missing file is still asked for") << "@nothing.pdf" << "file://@nothing.pdf";
    QTest::newRow("folder") << "@" << "file://@";
    QTest::newRow("disc path with backslashes") << "@data\\gis_projects\\esri\\rgs.apr" << "file://@data/gis_projects/esri/rgs.apr";
    QTest::newRow("blanks are kept and encoded") << "@Field Notes\\read me.txt" << "file://@Field%20Notes/read%20me.txt";
    QTest::newRow("web address") << "https://zrv.example.org/" << "https://zrv.example.org/";
    QTest::newRow("plain web address") << "http://www.wfa.example/maps" << "http://www.wfa.example/maps";
    QTest::newRow("mail link") << "mailto:cd.help@wfa.example" << "mailto:cd.help@wfa.example";
    QTest::newRow("scheme in capitals") << "HTTP://ZRV.EXAMPLE.ORG/" << "http://zrv.example.org/";
    QTest::newRow("map position") << "geo:58.512345,-129.401234,1450" << "geo:58.512345,-129.401234,1450";
    QTest::newRow("relative path made absolute") << "cd_manual.pdf" << "file://@cd_manual.pdf";
}

void TestShellOpen::shellOpen()
{
    QFETCH(QString, text);
    QFETCH(QString, url);
    FixtureDisc disc("launch dir");
    disc.AddFile("cd_manual.pdf");
    disc.AddFile("data/gis_projects/esri/rgs.apr");
    disc.AddFile("Field Notes/read me.txt");
    const QString root = QString::fromStdString(disc.Root());
    const QString rootUrl = QUrl::fromLocalFile(root).toString(QUrl::FullyEncoded).mid(7);

    // The relative path row is resolved against the current directory, so this has to come before
    // ShellOpen.
    SetCurrentDir(disc.Root());
    ShellRecorder shell;
    MessageBoxCatcher boxes;
    ShellOpen(text.replace("@", root).toStdString());
    QCOMPARE(shell.Requests().size(), size_t(1));
    QCOMPARE(shell.Requests()[0].url.toString(QUrl::FullyEncoded), url.replace("@", rootUrl));
    // A notice may be queued rather than shown at once; events run first so that a late box is
    // caught too.
    QCoreApplication::processEvents();
    QVERIFY(boxes.Boxes().empty());
}

void TestShellOpen::shellOpenRefusedShowsNotice()
{
    // No handler and no desktop here: the request cannot be taken, and the user is told,
    // without a modal box.
    MessageBoxCatcher boxes;
    ShellOpen("");
    ShellOpen("/nowhere/x.pdf");
    QTRY_COMPARE(boxes.Boxes().size(), size_t(2));
    for (const CaughtBox &box : boxes.Boxes()) {
        QVERIFY(!box.modal);
        QCOMPARE(box.icon, QMessageBox::Warning);
    }
    // Searches both boxes, so the test does not depend on which notice appears first.
    QVERIFY(std::any_of(boxes.Boxes().begin(), boxes.Boxes().end(),
                        [](const CaughtBox &box) { return box.text.contains("/nowhere/x.pdf"); }));
}

void TestShellOpen::runDiscInstaller_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("placed");   // what lies on the disc: "file:PATH" or "folder:PATH" or ""
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("opened");   // relative path handed to the desktop, or ""
    QTest::addColumn<int>("boxes");

    QTest::newRow("viewer setup present") << 4 << "file:software/arcexplorer2/ae2setup.exe" << true
                                          << "software/arcexplorer2/ae2setup.exe" << 0;
    QTest::newRow("reader setup present") << 7 << "file:software/acrobat5/ar505enu.exe" << true
                                          << "software/acrobat5/ar505enu.exe" << 0;
    // The opened path keeps the capitals found on the disc, while the row above finds the same
    // setup in lower case.
    QTest::newRow("reader setup in capitals") << 7 << "file:SOFTWARE/ACROBAT5/AR505ENU.EXE" << true
                                              << "SOFTWARE/ACROBAT5/AR505ENU.EXE" << 0;
    QTest::newRow("viewer setup missing") << 4 << "" << false << "" << 1;
    QTest::newRow("reader setup missing") << 7 << "file:software/arcexplorer2/ae2setup.exe" << false << "" << 1;
    QTest::newRow("folder named like the setup") << 4 << "folder:software/arcexplorer2/ae2setup.exe" << false << "" << 1;
    // A kind without a setup fails silently, even with an installer on the disc; the box is kept
    // for a known setup that is missing.
    QTest::newRow("kind 0 has no setup") << 0 << "file:software/arcexplorer2/ae2setup.exe" << false << "" << 0;
    QTest::newRow("kind 5 has no setup") << 5 << "file:software/acrobat5/ar505enu.exe" << false << "" << 0;
    QTest::newRow("kind 255 has no setup") << 255 << "" << false << "" << 0;
}

void TestShellOpen::runDiscInstaller()
{
    QFETCH(int, kind);
    QFETCH(QString, placed);
    QFETCH(bool, result);
    QFETCH(QString, opened);
    QFETCH(int, boxes);

    FixtureDisc disc;
    // The prefix tells file from folder and is cut off by its length, 5 or 7 characters; a value
    // with neither prefix adds nothing to the disc.
    if (placed.startsWith("file:"))
        disc.AddFile(placed.mid(5).toStdString());
    else if (placed.startsWith("folder:"))
        disc.AddFolder(placed.mid(7).toStdString());

    ShellRecorder shell;
    MessageBoxCatcher catcher;
    // The cast narrows to 8 bits, so rows must keep kind within 0 to 255; 256 would run as kind 0.
    QCOMPARE(RunDiscInstaller(std::uint8_t(kind)), result);
    // Read with no event loop in between: the box is modal and must have been shown by the time
    // the call returns.
    QCOMPARE(int(catcher.Boxes().size()), boxes);
    for (const CaughtBox &box : catcher.Boxes()) {
        QCOMPARE(box.text, QStringLiteral("File to open does not exist"));
        QCOMPARE(box.caption, QStringLiteral("File Error"));
        QCOMPARE(box.icon, QMessageBox::NoIcon);
        QVERIFY(box.modal);
    }
    if (opened.isEmpty()) {
        QVERIFY(shell.Requests().empty());
    } else {
        QCOMPARE(shell.Targets(), QStringList{QString::fromStdString(disc.Root()) + opened});
    }
}

void TestShellOpen::errorBoxText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter gets a full stop") << "Token not found" << "Token not found.";
    QTest::newRow("full stop stays single") << "File missing." << "File missing.";
    QTest::newRow("exclamation mark sorts before the full stop") << "Yikes!" << "Yikes!";
    QTest::newRow("closing parenthesis sorts before it") << "bad line (3)" << "bad line (3)";
    QTest::newRow("digit sorts after it") << "line 12" << "line 12.";
    QTest::newRow("slash sorts after it") << "folder c:/" << "folder c:/.";
    QTest::newRow("blank sorts before it") << "trailing " << "trailing ";
    QTest::newRow("empty stays empty") << "" << "";
}

void TestShellOpen::errorBoxText()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(ErrorBoxText(message), shown);
}

void TestShellOpen::errorBoxesQueueOneAtATime()
{
    QApplication::setApplicationDisplayName("Quorrin CD");
    MessageBoxCatcher catcher;
    QueueErrorBox("first");
    QueueErrorBox("second");
    QVERIFY(catcher.Boxes().empty()); // nothing is shown inside the failed dispatch
    QTRY_COMPARE(catcher.Boxes().size(), size_t(2));
    QCOMPARE(catcher.Boxes()[0].text, QStringLiteral("first."));
    QCOMPARE(catcher.Boxes()[1].text, QStringLiteral("second."));
    QCOMPARE(catcher.Boxes()[0].caption, QStringLiteral("Quorrin CD"));
    QCOMPARE(catcher.Boxes()[0].icon, QMessageBox::Critical);
}

// Supplies main with the application object the boxes need. The moc include below is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestShellOpen)
#include "tst_shellopen.moc"

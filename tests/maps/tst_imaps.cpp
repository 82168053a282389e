// The Interactive Maps window on fixture discs: the project file opened for every viewer
// and project, the folder it leaves as the current directory, the status texts, the
// setup program, closing without opening, and the window's life under the scoped owner.

#include "DiscLook.h"
#include "DiscPath.h"
#include "FixtureDisc.h"
#include "Form.h"
#include "MessageBoxCatcher.h"
#include "ShellRecorder.h"
#include "WindowDriving.h"
#include "iMaps.h"

#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace {

// The disc root lies below a folder with a blank, as copied discs often do.
const char *const kDiscFolder = "copied disc/launch";

QString Root(const FixtureDisc &disc)
{
    return QString::fromStdString(disc.Root());
}

void StageProjectFolders(FixtureDisc &disc)
{
    disc.AddFolder("data/gis_projects/esri");
    disc.AddFolder("data/gis_projects/mapinfo");
}

// Plays choices written as "V3 P4" (viewer 3, then project 4) on the window.
void Choose(TInteractiveMaps &window, const QString &choices)
{
    for (const QString &choice : choices.split(' ', Qt::SkipEmptyParts)) {
        RadioGroup *group = choice.startsWith('V') ? window.ui.ViewersGroup : window.ui.MapGroup;
        ClickItem(group, choice.mid(1).toInt());
    }
}

// Runs `act` on the window once RunModal has shown it.
void RunMapsModal(const std::function<void(TInteractiveMaps &)> &act)
{
    QVERIFY(RunModalAndAct<TInteractiveMaps>(act));
}

} // namespace

class TestInteractiveMaps : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void freshWindow();
    void layout_data();
    void layout();
    void itemsAndNote();
    void tabOrderAndNames();
    void controlsInDeclaredOrder_data();
    void controlsInDeclaredOrder();

    void open_data();
    void open();
    void openWithoutProjectFolder();
    void statusAfterChoices_data();
    void statusAfterChoices();
    void installArcExplorer_data();
    void installArcExplorer();
    void closingOpensNothing_data();
    void closingOpensNothing();

    void destroyedOnceUnderScopedOwner_data();
    void destroyedOnceUnderScopedOwner();
    void freedOnCloseWithoutScopedOwner();
    void freshWindowAfterClosing();
};

void TestInteractiveMaps::initTestCase()
{
    ApplyDiscLook(*qobject_cast<QApplication *>(QCoreApplication::instance()));
}

void TestInteractiveMaps::freshWindow()
{
    TInteractiveMaps window;
    QCOMPARE(window.ui.ViewersGroup->ItemIndex(), 0);
    QVERIFY(window.ui.ViewersGroup->Button(0)->isChecked());
    QCOMPARE(window.ui.MapGroup->ItemIndex(), 0);
    QVERIFY(window.ui.MapGroup->Button(0)->isChecked());
    QCOMPARE(window.ViewerCode(), 0);
    QCOMPARE(window.MapProjectCode(), 0);
    // The viewer's handler ran once; the project's did not.
    QCOMPARE(window.ui.StatusBar->SimpleText(), QStringLiteral(" View map using ArcExplorer"));
    QVERIFY(window.ui.ArcExplorerButton->isEnabled());
}

void TestInteractiveMaps::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parentName");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");

    QTest::newRow("Panel1") << "Panel1" << "TInteractiveMaps" << QRect(15, 6, 354, 67) << "Panel1";
    QTest::newRow("Memo1 inside the panel") << "Memo1" << "Panel1" << QRect(2, 2, 351, 63) << "";
    QTest::newRow("ViewersGroup") << "ViewersGroup" << "TInteractiveMaps" << QRect(14, 75, 160, 105) << "Viewing Software";
    QTest::newRow("MapGroup") << "MapGroup" << "TInteractiveMaps" << QRect(193, 75, 177, 105) << "Map Project";
    QTest::newRow("LbButton1") << "LbButton1" << "TInteractiveMaps" << QRect(17, 187, 75, 23) << "Open";
    QTest::newRow("Exit") << "Exit" << "TInteractiveMaps" << QRect(105, 187, 75, 23) << "Exit";
    QTest::newRow("ArcExplorerButton") << "ArcExplorerButton" << "TInteractiveMaps" << QRect(215, 187, 137, 23)
                                       << "Install ArcExplorer";
    QTest::newRow("StatusBar") << "StatusBar" << "TInteractiveMaps" << QRect(0, 217, 381, 24) << "";
}

void TestInteractiveMaps::layout()
{
    QFETCH(QString, name);
    QFETCH(QString, parentName);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);

    TInteractiveMaps window;
    QCOMPARE(window.windowTitle(), QStringLiteral("Interactive Maps"));
    QCOMPARE(window.size(), QSize(381, 241));
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QCOMPARE(window.pos(), QPoint(510, 180));
    QVERIFY(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(window.windowFlags() & Qt::WindowCloseButtonHint);

    auto *control = window.findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->parentWidget()->objectName(), parentName);
    QCOMPARE(control->geometry(), geometry);
    if (auto *button = qobject_cast<HotTrackButton *>(control)) {
        QCOMPARE(button->text(), caption);
        QCOMPARE(button->Color(), clBtnFaceValue);
        QCOMPARE(button->focusPolicy(), Qt::StrongFocus);
    } else if (auto *group = qobject_cast<RadioGroup *>(control)) {
        QCOMPARE(group->title(), caption);
    } else if (auto *panel = qobject_cast<TPanel *>(control)) {
        QCOMPARE(panel->Caption(), caption);
        QCOMPARE(panel->BevelOuter(), int(TPanel::Lowered));
        QCOMPARE(panel->BevelInner(), int(TPanel::Raised));
    }
}

void TestInteractiveMaps::itemsAndNote()
{
    TInteractiveMaps window;
    QCOMPARE(window.ui.ViewersGroup->Items(), (QStringList{"ArcExplorer 2.0", "ArcView 3.x", "ArcMap 8.x", "MapInfo"}));
    QCOMPARE(window.ui.MapGroup->Items(),
             (QStringList{"Bedrock Geology", "Geophysics", "RGS", "Surficial Geology", "Till Geochemistry"}));
    // The first line keeps its trailing blank and the two blanks after "view.".
    QCOMPARE(window.ui.Memo1->toPlainText().split('\n'),
             (QStringList{"Select desired GIS viewing software, then select map project to view.  All ",
                          "map projects contain the same data, but have different layers visible.", "",
                          "NOTE: GIS software required to view maps"}));
    QVERIFY(!window.ui.Memo1->isReadOnly());
    QCOMPARE(window.ui.Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(window.ui.Memo1->frameShape(), QFrame::NoFrame);
}

void TestInteractiveMaps::tabOrderAndNames()
{
    TInteractiveMaps window;
    ShowWindow(window);
    QCOMPARE(window.focusWidget(), window.ui.ViewersGroup->Button(0));
    QCOMPARE(TabOrder(window),
             (QStringList{"ViewersGroup", "MapGroup", "LbButton1", "Exit", "ArcExplorerButton", "Memo1"}));
    QCOMPARE(window.ui.StatusBar->focusPolicy(), Qt::NoFocus);

    // Every control can be found by a name through the accessibility bridge.
    for (const char *name : {"Panel1", "Memo1", "ViewersGroup", "MapGroup", "LbButton1", "Exit", "ArcExplorerButton",
                             "StatusBar"}) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(window.findChild<QWidget *>(name));
        QVERIFY2(accessible && !accessible->text(QAccessible::Name).isEmpty(), name);
    }
}

void TestInteractiveMaps::controlsInDeclaredOrder_data()
{
    QTest::addColumn<QString>("parentName");
    QTest::addColumn<QStringList>("children");

    QTest::newRow("the window's controls: groups, buttons, status bar, then the panel")
        << "TInteractiveMaps"
        << QStringList{"ViewersGroup", "MapGroup", "LbButton1", "Exit", "ArcExplorerButton", "StatusBar", "Panel1"};
    QTest::newRow("the panel holds the memo") << "Panel1" << QStringList{"Memo1"};
}

void TestInteractiveMaps::controlsInDeclaredOrder()
{
    QFETCH(QString, parentName);
    QFETCH(QStringList, children);

    TInteractiveMaps window;
    QWidget *parent = parentName == window.objectName() ? &window : window.findChild<QWidget *>(parentName);
    QVERIFY(parent);
    QStringList names;
    for (QWidget *child : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!child->objectName().isEmpty() && !child->objectName().startsWith("qt_"))
            names << child->objectName();
    QCOMPARE(names, children);
}

void TestInteractiveMaps::open_data()
{
    QTest::addColumn<QString>("choices");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("file");

    QTest::newRow("fresh window: ArcExplorer, Bedrock") << "" << "data/gis_projects/esri" << "bedrock.AEP";
    QTest::newRow("ArcExplorer, Geophysics") << "P1" << "data/gis_projects/esri" << "geophysics.AEP";
    QTest::newRow("ArcExplorer, RGS") << "P2" << "data/gis_projects/esri" << "rgs.AEP";
    QTest::newRow("ArcExplorer, Surficial") << "P3" << "data/gis_projects/esri" << "surficial.AEP";
    QTest::newRow("ArcExplorer, Till") << "P4" << "data/gis_projects/esri" << "geochem.AEP";
    QTest::newRow("ArcView, Bedrock") << "V1" << "data/gis_projects/esri" << "bedrock.apr";
    QTest::newRow("ArcView, Geophysics") << "V1 P1" << "data/gis_projects/esri" << "geophysics.apr";
    QTest::newRow("ArcView, RGS") << "V1 P2" << "data/gis_projects/esri" << "rgs.apr";
    QTest::newRow("ArcView, Surficial") << "V1 P3" << "data/gis_projects/esri" << "surficial.apr";
    QTest::newRow("ArcView, Till") << "V1 P4" << "data/gis_projects/esri" << "geochem.apr";
    QTest::newRow("ArcMap, Bedrock") << "V2" << "data/gis_projects/esri" << "bedrock.mxd";
    QTest::newRow("ArcMap, Geophysics") << "V2 P1" << "data/gis_projects/esri" << "geophysics.mxd";
    QTest::newRow("ArcMap, RGS") << "V2 P2" << "data/gis_projects/esri" << "rgs.mxd";
    QTest::newRow("ArcMap, Surficial") << "V2 P3" << "data/gis_projects/esri" << "surficial.mxd";
    QTest::newRow("ArcMap, Till") << "V2 P4" << "data/gis_projects/esri" << "geochem.mxd";
    QTest::newRow("MapInfo, Bedrock") << "V3" << "data/gis_projects/mapinfo" << "bedrock.WOR";
    QTest::newRow("MapInfo, Geophysics") << "V3 P1" << "data/gis_projects/mapinfo" << "geophysics.WOR";
    QTest::newRow("MapInfo, RGS") << "V3 P2" << "data/gis_projects/mapinfo" << "rgs.WOR";
    QTest::newRow("MapInfo, Surficial") << "V3 P3" << "data/gis_projects/mapinfo" << "surficial.WOR";
    QTest::newRow("MapInfo, Till") << "V3 P4" << "data/gis_projects/mapinfo" << "geochem.WOR";
    QTest::newRow("project chosen before the viewer") << "P2 V3" << "data/gis_projects/mapinfo" << "rgs.WOR";
    QTest::newRow("viewer changed back to ArcExplorer") << "V3 P1 V0" << "data/gis_projects/esri" << "geophysics.AEP";
}

void TestInteractiveMaps::open()
{
    QFETCH(QString, choices);
    QFETCH(QString, folder);
    QFETCH(QString, file);

    FixtureDisc disc(kDiscFolder);
    StageProjectFolders(disc); // folders only: the file names must come out exactly as written
    ShellRecorder recorder;
    MessageBoxCatcher boxes;
    TInteractiveMaps window;
    ShowWindow(window);
    Choose(window, choices);
    Click(window.ui.LbButton1);

    QVERIFY(!window.isVisible());
    QCOMPARE(recorder.Requests().size(), size_t(1));
    const ShellRequest &request = recorder.Requests().front();
    QVERIFY(request.url.isLocalFile());
    QCOMPARE(request.target, Root(disc) + folder + "/" + file);
    QCOMPARE(request.currentDir, Root(disc) + folder);
    // The folder stays the current directory after the window has gone.
    QCOMPARE(QString::fromStdString(CurrentDir()), Root(disc) + folder);
    QVERIFY(boxes.Boxes().empty());
}

void TestInteractiveMaps::openWithoutProjectFolder()
{
    FixtureDisc disc(kDiscFolder);
    ShellRecorder recorder;
    SetCurrentDir(disc.Root());
    TInteractiveMaps window;
    ShowWindow(window);
    Choose(window, "V3 P4");
    Click(window.ui.LbButton1);

    // Nothing is checked: the file is still asked for by its full path, from where we were.
    QCOMPARE(recorder.Targets(), QStringList{Root(disc) + "data/gis_projects/mapinfo/geochem.WOR"});
    QCOMPARE(recorder.Requests().front().currentDir + "/", Root(disc));
    QVERIFY(!window.isVisible());
}

void TestInteractiveMaps::statusAfterChoices_data()
{
    QTest::addColumn<QString>("choices");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("installEnabled");
    QTest::addColumn<int>("viewer");
    QTest::addColumn<int>("project");

    QTest::newRow("ArcView") << "V1" << " View map using ArcView" << false << 1 << 0;
    QTest::newRow("ArcMap") << "V2" << " View map using ArcMap" << false << 2 << 0;
    QTest::newRow("MapInfo") << "V3" << " View map using MapInfo" << false << 3 << 0;
    QTest::newRow("back to ArcExplorer") << "V2 V0" << " View map using ArcExplorer" << true << 0 << 0;
    QTest::newRow("Geophysics") << "P1" << " Bedrock geology contacts and faults on aeromagnetic image" << true << 0 << 1;
    QTest::newRow("RGS") << "P2" << " Regional Geochemical Survey results (stream sediment silts) on topography" << true
                         << 0 << 2;
    QTest::newRow("Surficial Geology")
        << "P3" << " Till clast lithology and surficial photo locations on surficial geology background" << true << 0 << 3;
    QTest::newRow("Till Geochemistry")
        << "P4" << " Till geochemistry analysis results (gold shown, but other elements available)" << true << 0 << 4;
    QTest::newRow("back to Bedrock Geology")
        << "P4 P0" << " Bedrock geology, fossils, geochronology and LODEX on topography" << true << 0 << 0;
    QTest::newRow("viewer after project replaces the description") << "P4 V3" << " View map using MapInfo" << false << 3
                                                                   << 4;
    QTest::newRow("project after viewer keeps the button state")
        << "V2 P3" << " Till clast lithology and surficial photo locations on surficial geology background" << false << 2
        << 3;
    QTest::newRow("click on the chosen viewer runs nothing")
        << "P2 V0" << " Regional Geochemical Survey results (stream sediment silts) on topography" << true << 0 << 2;
    QTest::newRow("click on the chosen project runs nothing") << "V1 P0" << " View map using ArcView" << false << 1 << 0;
}

void TestInteractiveMaps::statusAfterChoices()
{
    QFETCH(QString, choices);
    QFETCH(QString, status);
    QFETCH(bool, installEnabled);
    QFETCH(int, viewer);
    QFETCH(int, project);

    TInteractiveMaps window;
    ShowWindow(window);
    Choose(window, choices);
    QCOMPARE(window.ui.StatusBar->SimpleText(), status);
    QCOMPARE(window.ui.ArcExplorerButton->isEnabled(), installEnabled);
    QCOMPARE(window.ViewerCode(), viewer);
    QCOMPARE(window.MapProjectCode(), project);
    QCOMPARE(window.ui.ViewersGroup->ItemIndex(), viewer);
    QCOMPARE(window.ui.MapGroup->ItemIndex(), project);
}

void TestInteractiveMaps::installArcExplorer_data()
{
    QTest::addColumn<QString>("setup");   // what lies where the setup program belongs
    QTest::addColumn<QString>("choices"); // before "Install ArcExplorer" is clicked
    QTest::addColumn<bool>("started");
    QTest::addColumn<bool>("missingBox");
    QTest::addColumn<QString>("openedAfterwards");

    QTest::newRow("setup present") << "file" << "P3" << true << false << "data/gis_projects/esri/surficial.AEP";
    QTest::newRow("setup missing") << "none" << "P3" << false << true << "data/gis_projects/esri/surficial.AEP";
    QTest::newRow("folder in place of the setup") << "folder" << "" << false << true << "data/gis_projects/esri/bedrock.AEP";
    QTest::newRow("button disabled for MapInfo") << "file" << "V3 P1" << false << false
                                                 << "data/gis_projects/mapinfo/geophysics.WOR";
}

void TestInteractiveMaps::installArcExplorer()
{
    QFETCH(QString, setup);
    QFETCH(QString, choices);
    QFETCH(bool, started);
    QFETCH(bool, missingBox);
    QFETCH(QString, openedAfterwards);

    FixtureDisc disc(kDiscFolder);
    StageProjectFolders(disc);
    if (setup == "file")
        disc.AddFile("software/arcexplorer2/ae2setup.exe");
    else if (setup == "folder")
        disc.AddFolder("software/arcexplorer2/ae2setup.exe");
    SetCurrentDir(disc.Root());
    ShellRecorder recorder;
    MessageBoxCatcher boxes;
    TInteractiveMaps window;
    ShowWindow(window);
    Choose(window, choices);
    const int viewerBefore = window.ViewerCode();

    Click(window.ui.ArcExplorerButton);
    QTest::qWait(30); // let the catcher see any late box

    QVERIFY(window.isVisible());
    QCOMPARE(window.ViewerCode(), viewerBefore);
    QCOMPARE(QString::fromStdString(CurrentDir()) + "/", Root(disc));
    if (started)
        QCOMPARE(recorder.Targets(), QStringList{Root(disc) + "software/arcexplorer2/ae2setup.exe"});
    else
        QVERIFY(recorder.Requests().empty());
    if (missingBox) {
        QCOMPARE(boxes.Boxes().size(), size_t(1));
        QCOMPARE(boxes.Boxes().front().text, QStringLiteral("File to open does not exist"));
        QCOMPARE(boxes.Boxes().front().caption, QStringLiteral("File Error"));
        QCOMPARE(boxes.Boxes().front().icon, QMessageBox::NoIcon);
    } else {
        QVERIFY(boxes.Boxes().empty());
    }

    // The chosen viewer and project still open afterwards.
    recorder.Clear();
    Click(window.ui.LbButton1);
    QCOMPARE(recorder.Targets(), QStringList{Root(disc) + openedAfterwards});
    QVERIFY(!window.isVisible());
}

void TestInteractiveMaps::closingOpensNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Exit") << "exit";
    QTest::newRow("close box") << "close box";
    QTest::newRow("Escape key") << "escape";
}

void TestInteractiveMaps::closingOpensNothing()
{
    QFETCH(QString, how);

    FixtureDisc disc(kDiscFolder);
    StageProjectFolders(disc);
    SetCurrentDir(disc.Root());
    ShellRecorder recorder;
    MessageBoxCatcher boxes;
    TInteractiveMaps window;
    ShowWindow(window);
    Choose(window, "V3 P4");

    if (how == "exit")
        Click(window.ui.Exit);
    else if (how == "close box")
        window.close();
    else
        QTest::keyClick(window.focusWidget(), Qt::Key_Escape);

    QVERIFY(!window.isVisible());
    QVERIFY(recorder.Requests().empty());
    QCOMPARE(QString::fromStdString(CurrentDir()) + "/", Root(disc));
    QVERIFY(boxes.Boxes().empty());
}

void TestInteractiveMaps::destroyedOnceUnderScopedOwner_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Open") << "open";
    QTest::newRow("Exit") << "exit";
    QTest::newRow("close box") << "close box";
}

void TestInteractiveMaps::destroyedOnceUnderScopedOwner()
{
    QFETCH(QString, how);

    FixtureDisc disc(kDiscFolder);
    StageProjectFolders(disc);
    ShellRecorder recorder;
    int destroyed = 0;
    QPointer<TInteractiveMaps> seen;
    bool aliveAfterClose = false;

    RunMapsModal([&](TInteractiveMaps &window) {
        seen = &window;
        connect(&window, &QObject::destroyed, [&destroyed] { ++destroyed; });
        if (how == "open")
            Click(window.ui.LbButton1);
        else if (how == "exit")
            Click(window.ui.Exit);
        else
            window.close();
        // A request to free the window must not delete it under the scoped owner.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        aliveAfterClose = !seen.isNull();
    });

    QVERIFY(aliveAfterClose);
    QCOMPARE(destroyed, 1);
    QVERIFY(seen.isNull());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCOMPARE(destroyed, 1);
    QCOMPARE(recorder.Requests().size(), size_t(how == "open" ? 1 : 0));
}

void TestInteractiveMaps::freedOnCloseWithoutScopedOwner()
{
    // Outside the scoped owner the close action frees the window.
    QPointer<TInteractiveMaps> window = new TInteractiveMaps;
    int destroyed = 0;
    connect(window, &QObject::destroyed, [&destroyed] { ++destroyed; });
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    Click(window->ui.Exit);
    QTRY_VERIFY(window.isNull());
    QCOMPARE(destroyed, 1);
}

void TestInteractiveMaps::freshWindowAfterClosing()
{
    FixtureDisc disc(kDiscFolder);
    ShellRecorder recorder;

    RunMapsModal([](TInteractiveMaps &window) {
        Choose(window, "V3 P4");
        QCOMPARE(window.ViewerCode(), 3);
        Click(window.ui.Exit);
    });

    int viewer = -1, project = -1, viewerItem = -1, projectItem = -1;
    QString status;
    bool installEnabled = false;
    RunMapsModal([&](TInteractiveMaps &window) {
        viewer = window.ViewerCode();
        project = window.MapProjectCode();
        viewerItem = window.ui.ViewersGroup->ItemIndex();
        projectItem = window.ui.MapGroup->ItemIndex();
        status = window.ui.StatusBar->SimpleText();
        installEnabled = window.ui.ArcExplorerButton->isEnabled();
        Click(window.ui.Exit);
    });

    QCOMPARE(viewer, 0);
    QCOMPARE(project, 0);
    QCOMPARE(viewerItem, 0);
    QCOMPARE(projectItem, 0);
    QCOMPARE(status, QStringLiteral(" View map using ArcExplorer"));
    QVERIFY(installEnabled);
    QVERIFY(recorder.Requests().empty());
}

QTEST_MAIN(TestInteractiveMaps)
#include "tst_imaps.moc"

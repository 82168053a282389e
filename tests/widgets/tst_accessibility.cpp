// What assistive tools are told: every control a user can reach in each window, found by
// walking the window's accessibility tree, has the role and name the table gives; radio
// items report their checked state; a status bar's text change is announced.

#include "Accessibility.h"
#include "Application.h"
#include "Database.h"
#include "FixtureDisc.h"
#include "Main.h"
#include "PhotoGallery.h"
#include "Publications.h"
#include "RadioGroup.h"
#include "StatusBar.h"
#include "WindowDriving.h"
#include "about.h"
#include "iMaps.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QRadioButton>
#include <QtTest>
#include <functional>
#include <memory>
#include <vector>

// Opens the program's windows one at a time and compares what their accessibility interfaces
// report with tables of expected roles, names and states. Rows hold a function that builds the
// window, not the window itself, because the tables are filled before init() puts a fixture disc
// in place. One test walks the accessibility tree, one presses radio items through the action
// interface, and one listens for the name change of a status bar. The window is a local of each
// test, so it is gone before cleanup() removes the disc.
class TestAccessibility : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void reachableControls_data();
    void reachableControls();
    void radioItems_data();
    void radioItems();
    void statusTextChangeIsAnnounced_data();
    void statusTextChangeIsAnnounced();
};

namespace {

// Filled and emptied by init() and cleanup() alone; the windows are built without being handed it,
// so it has to exist before they do.
std::unique_ptr<FixtureDisc> g_disc;

using WindowMaker = std::function<std::unique_ptr<QWidget>()>;

// Returns a recipe for a default-constructed W behind a QWidget pointer, so one column type serves
// different window classes. Each call builds a new window, owned by the caller.
template <class W>
WindowMaker Maker()
{
    return [] { return std::unique_ptr<QWidget>(new W); };
}

QString RoleName(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Window: return QStringLiteral("window");
    case QAccessible::Dialog: return QStringLiteral("dialog");
    case QAccessible::Client: return QStringLiteral("filler");
    case QAccessible::PushButton: return QStringLiteral("push button");
    case QAccessible::RadioButton: return QStringLiteral("radio button");
    case QAccessible::CheckBox: return QStringLiteral("check box");
    case QAccessible::List: return QStringLiteral("list");
    case QAccessible::EditableText: return QStringLiteral("text");
    case QAccessible::StatusBar: return QStringLiteral("status bar");
    case QAccessible::Link: return QStringLiteral("link");
    case QAccessible::StaticText: return QStringLiteral("label");
    case QAccessible::Grouping: return QStringLiteral("grouping");
    case QAccessible::Pane: return QStringLiteral("panel");
    case QAccessible::Graphic: return QStringLiteral("picture");
    // An unlisted role still gets a readable entry with its number, so a mismatch shows what was
    // found: Slider, 0x33, becomes "role 51".
    default: return QStringLiteral("role %1").arg(int(role));
    }
}

// "object: role 'name'", as a table row states it.
QString Describe(QAccessibleInterface *iface)
{
    // The interface must have an object, which Walk checks before calling. Passing the three
    // strings in one arg call keeps a % in a name from being taken for a placeholder. MapsButton
    // with the name Maps gives "MapsButton: push button 'Maps'".
    return QStringLiteral("%1: %2 '%3'")
        .arg(iface->object()->objectName(), RoleName(iface->role()), iface->text(QAccessible::Name));
}

// A control a user can reach: one that takes the focus, or one that is clicked.
bool Reachable(QWidget *widget)
{
    // Focus alone would miss buttons that refuse it, hence the QAbstractButton test; the link
    // labels are let in by class name. isVisible() is false until the window is shown, so the
    // caller must show it before walking.
    return widget->isVisible()
           && (widget->focusPolicy() != Qt::NoFocus || qobject_cast<QAbstractButton *>(widget)
               || widget->inherits("TAsUrlLabel"));
}

// The window and every reachable control below it in its accessibility tree.
void Walk(QAccessibleInterface *iface, QStringList &found)
{
    // Goes depth first, adding a reachable child before that child's own children. The starting
    // interface is not added; the caller describes it.
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface *child = iface->child(i);
        // The widget check also makes the cast below valid. A child skipped here is not descended
        // into.
        if (!child || !child->object() || !child->object()->isWidgetType())
            continue; // list lines and the like belong to their control
        if (Reachable(static_cast<QWidget *>(child->object())))
            found << Describe(child);
        // Runs for unreachable children too, since a panel or group that is not listed itself can
        // hold buttons that are.
        Walk(child, found);
    }
}

// The accessibility events our controls raise while one is alive. Read through the
// widgets' observer: the offscreen platform has no bridge, so Qt passes no event on.
class EventRecorder
{
public:
    // Earlier events are cleared and the observer in force is kept for the destructor to put back.
    // Both live in statics, so only one recorder may be alive at a time: a second would empty the
    // first one's list and overwrite its saved observer.
    EventRecorder() { s_events.clear(), s_previous = SetAccessibilityObserver(&Record); }
    ~EventRecorder() { SetAccessibilityObserver(s_previous); }
    const QList<std::pair<QObject *, QAccessible::Event>> &Events() const { return s_events; }

private:
    // Static, as the observer is called without an instance. It copies the object pointer and the
    // type out of the event, so nothing refers to the event after the call.
    static void Record(QAccessibleEvent *event) { s_events.append({event->object(), event->type()}); }
    static inline AccessibilityObserver s_previous = nullptr;
    static inline QList<std::pair<QObject *, QAccessible::Event>> s_events;
};

} // namespace

void TestAccessibility::init()
{
    g_disc = std::make_unique<FixtureDisc>();
    AddEmptyGallery(*g_disc);
}

void TestAccessibility::cleanup()
{
    // The test's window has already been destroyed when this runs, so no window outlives its disc.
    g_disc.reset();
}

void TestAccessibility::reachableControls_data()
{
    QTest::addColumn<WindowMaker>("make");
    // The lists are complete: a control missing, added or renamed fails the row. Status bars do
    // not appear, even for Interactive Maps, which has one, because Reachable() lets through only
    // focusable widgets, buttons and link labels.
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("main window") << WindowMaker([] { return std::unique_ptr<QWidget>(new TForm1); })
                                 << QStringList{"TForm1: window 'Quorrin CD'",
                                                "ZRVButton: push button 'ZRV home page'",
                                                "WFAButton: push button 'WFA home page'",
                                                "MapsButton: push button 'Maps'",
                                                "DatabaseButton: push button 'Databases'",
                                                "PublicationButton: push button 'Publications'",
                                                "PhotoButton: push button 'Photos'",
                                                "DocButton: push button 'Manual'",
                                                "AboutButton: push button 'About'",
                                                "ExploreButton: push button 'Explore CD'",
                                                "ExitButton: push button 'Exit'"};
    // Radio groups are not entries themselves; their items are, numbered from 0, so MapGroup_item4
    // is the fifth choice.
    QTest::newRow("Interactive Maps") << Maker<TInteractiveMaps>()
                                      << QStringList{"TInteractiveMaps: dialog 'Interactive Maps'",
                                                     "ViewersGroup_item0: radio button 'ArcExplorer 2.0'",
                                                     "ViewersGroup_item1: radio button 'ArcView 3.x'",
                                                     "ViewersGroup_item2: radio button 'ArcMap 8.x'",
                                                     "ViewersGroup_item3: radio button 'MapInfo'",
                                                     "MapGroup_item0: radio button 'Bedrock Geology'",
                                                     "MapGroup_item1: radio button 'Geophysics'",
                                                     "MapGroup_item2: radio button 'RGS'",
                                                     "MapGroup_item3: radio button 'Surficial Geology'",
                                                     "MapGroup_item4: radio button 'Till Geochemistry'",
                                                     "LbButton1: push button 'Open'",
                                                     "Exit: push button 'Exit'",
                                                     "ArcExplorerButton: push button 'Install ArcExplorer'",
                                                     "Memo1: text 'Instructions'"};
    QTest::newRow("Databases") << Maker<TDatabaseForm>()
                               << QStringList{"TDatabaseForm: dialog 'Databases - Browse Field Data'",
                                              "DatabaseGroup_item0: radio button 'Bedrock geology field data'",
                                              "DatabaseGroup_item1: radio button 'Surficial geology field data'",
                                              "OKButton: push button 'Open'",
                                              "CloseButton: push button 'Exit'",
                                              "Memo1: text 'Note'"};
    QTest::newRow("Publications") << Maker<TPublicationForm>()
                                  << QStringList{"TPublicationForm: dialog 'Publications'",
                                                 "OKButton: push button 'Open'",
                                                 "CloseButton: push button 'Cancel'",
                                                 "PDFGroup_item0: radio button 'PDN Papers'",
                                                 "PDFGroup_item1: radio button 'ZRV Bedrock Geology Maps'",
                                                 "PDFGroup_item2: radio button 'WFA Surficial Geology Maps'",
                                                 "PDFGroup_item3: radio button 'Other Figures'",
                                                 "PubList: list 'Publications'",
                                                 "InstallButton: push button 'Install Acrobat Reader'",
                                                 "Memo1: text 'Note'"};
    QTest::newRow("Photo Gallery") << Maker<TPhotoForm>()
                                   << QStringList{"TPhotoForm: dialog 'Photo Gallery'",
                                                  "CloseButton: push button 'Exit'",
                                                  "CatGroup_item0: radio button 'Field Station'",
                                                  "CatGroup_item1: radio button 'Map Unit'",
                                                  "CatGroup_item2: radio button 'Map Unit Names'",
                                                  "CatGroup_item3: radio button 'Terrane'",
                                                  "CatGroup_item4: radio button 'Structure'",
                                                  "CatGroup_item5: radio button 'Mineralization'",
                                                  "CatGroup_item6: radio button 'Surficial'",
                                                  "CatGroup_item7: radio button 'Scenery'",
                                                  "CatGroup_item8: radio button 'Camp & Crew'",
                                                  "SubTypesListBox: list 'Sub-types'",
                                                  "jpgListBox: list 'Photographs'",
                                                  "Memo1: text 'Description'",
                                                  // Reached last; named by the photograph once one is shown.
                                                  "ImageAspect1: picture 'Photograph'"};
    // The constructor is given an argument, which the plain "new W" in Maker cannot pass.
    QTest::newRow("About") << WindowMaker([] { return std::unique_ptr<QWidget>(new TAboutBox(nullptr)); })
                           << QStringList{"TAboutBox: dialog 'About QuorrinCD'",
                                          "RichEdit1: text 'Credits'",
                                          "OkButton: push button 'Ok'",
                                          "CloseButton: push button 'ReadMe'",
                                          "AsUrlLabel1: link 'a.tarrow@zrv.example.org'",
                                          "AsUrlLabel2: link 'c.kelbeck@zrv.example.org'",
                                          "AsUrlLabel3: link 'https://zrv.example.org/'",
                                          "AsUrlLabel4: link 'geosales@zrv.example.org'",
                                          "AsUrlLabel5: link 'https://www.wfa.example/'",
                                          "AsUrlLabel6: link 'https://quill.example.net/'"};
}

void TestAccessibility::reachableControls()
{
    QFETCH(WindowMaker, make);
    QFETCH(QStringList, expected);
    const std::unique_ptr<QWidget> window = make();
    ShowWindow(*window);
    QAccessibleInterface *root = QAccessible::queryAccessibleInterface(window.get());
    QVERIFY(root);
    QStringList found{Describe(root)};
    Walk(root, found);
    // Both sides are sorted, so the order in the tree is not tested and the tables may list
    // controls in any order. Duplicates still count.
    found.sort();
    expected.sort();
    QCOMPARE(found, expected);
}

void TestAccessibility::radioItems_data()
{
    QTest::addColumn<WindowMaker>("make");
    QTest::addColumn<QString>("group");
    QTest::addColumn<int>("chosenBefore"); // set by code first; -1 leaves the window's own
    QTest::addColumn<int>("pressed");      // item pressed through the bridge
    QTest::addColumn<int>("clicks");       // Click() raised by the press
    QTest::addColumn<int>("checkedAfter");

    QTest::newRow("map project: press another item") << Maker<TInteractiveMaps>() << "MapGroup" << -1 << 3 << 1 << 3;
    // Relies on the window opening with item 0 chosen: pressing it again changes nothing, so no
    // Click() is expected.
    QTest::newRow("map project: press the chosen item") << Maker<TInteractiveMaps>() << "MapGroup" << -1 << 0 << 0 << 0;
    // Item 1 is set by code before the spy exists, so the single click counted comes from pressing
    // item 0.
    QTest::newRow("database: chosen by code, then pressed") << Maker<TDatabaseForm>() << "DatabaseGroup" << 1 << 0 << 1 << 0;
    QTest::newRow("photo category: press an item") << Maker<TPhotoForm>() << "CatGroup" << 4 << 8 << 1 << 8;
}

void TestAccessibility::radioItems()
{
    QFETCH(WindowMaker, make);
    QFETCH(QString, group);
    QFETCH(int, chosenBefore);
    QFETCH(int, pressed);
    QFETCH(int, clicks);
    QFETCH(int, checkedAfter);
    const std::unique_ptr<QWidget> window = make();
    ShowWindow(*window);
    auto *radio = window->findChild<RadioGroup *>(group);
    QVERIFY(radio);
    if (chosenBefore >= 0)
        radio->SetItemIndex(chosenBefore);

    // Queries the buttons anew on each call, so the same helper gives the states before and after
    // the press.
    const auto states = [radio] {
        QList<QAccessible::State> result;
        for (int i = 0; i < radio->Items().size(); ++i)
            result << QAccessible::queryAccessibleInterface(radio->Button(i))->state();
        return result;
    };
    const int before = radio->ItemIndex();
    // The counter moves on only in the last check of the body, so the role line before it still
    // asks for the current button.
    for (int i = 0; const QAccessible::State &s : states()) {
        QCOMPARE(QAccessible::queryAccessibleInterface(radio->Button(i))->role(), QAccessible::RadioButton);
        QVERIFY(s.checkable);
        QCOMPARE(bool(s.checked), i++ == before);
    }

    QSignalSpy spy(radio, &RadioGroup::Click);
    QAccessibleInterface *item = QAccessible::queryAccessibleInterface(radio->Button(pressed));
    QAccessibleActionInterface *actions = item->actionInterface();
    // The null test comes first because an interface may offer no actions at all, and the calls
    // that follow need the pointer.
    QVERIFY(actions && actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    // Counted with no event loop in between, so the press has to take effect inside doAction.
    QCOMPARE(spy.count(), clicks);
    QCOMPARE(radio->ItemIndex(), checkedAfter);
    // Going over all the items shows that the old choice was cleared as well as the new one set.
    for (int i = 0; const QAccessible::State &s : states())
        QCOMPARE(bool(s.checked), i++ == checkedAfter);
}

void TestAccessibility::statusTextChangeIsAnnounced_data()
{
    QTest::addColumn<WindowMaker>("make");
    QTest::addColumn<QString>("group");
    QTest::addColumn<int>("choose");
    QTest::addColumn<QString>("bar");
    QTest::addColumn<QString>("text");

    QTest::newRow("Databases: surficial chosen") << Maker<TDatabaseForm>() << "DatabaseGroup" << 1 << "StatusBar1"
                                                 << " View surficial geology database";
    QTest::newRow("Publications: maps chosen") << Maker<TPublicationForm>() << "PDFGroup" << 1 << "StatusBar1"
                                               << "";
    QTest::newRow("Interactive Maps: MapInfo chosen") << Maker<TInteractiveMaps>() << "ViewersGroup" << 3
                                                      << "StatusBar" << " View map using MapInfo";
}

void TestAccessibility::statusTextChangeIsAnnounced()
{
    QFETCH(WindowMaker, make);
    QFETCH(QString, group);
    QFETCH(int, choose);
    QFETCH(QString, bar);
    QFETCH(QString, text);
    const std::unique_ptr<QWidget> window = make();
    ShowWindow(*window);
    auto *status = window->findChild<TStatusBar *>(bar);
    QVERIFY(status);
    // Fetched before the change and read again at the end, so the last check shows that the name
    // follows the text and is not a copy from when the interface was made.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(status);
    QCOMPARE(iface->role(), QAccessible::StatusBar);

    // Starts after the window is shown, so a text set during construction cannot satisfy the check
    // below.
    EventRecorder recorder;
    // The choice is made by code, not by a press, and must reach the status bar within this call,
    // as no events are processed before the checks.
    window->findChild<RadioGroup *>(group)->SetItemIndex(choose);
    // A row without a text asks only for the announcement and for a name that agrees with the bar.
    if (!text.isEmpty())
        QCOMPARE(status->SimpleText(), text);
    QVERIFY(recorder.Events().contains(std::pair<QObject *, QAccessible::Event>(status, QAccessible::NameChanged)));
    QCOMPARE(iface->text(QAccessible::Name), status->SimpleText());
}

int main(int argc, char **argv)
{
    Application app(argc, argv); // installs the program's accessibility factory
    // Windows go away as rows end; by default, closing the last one asks the application to quit.
    app.setQuitOnLastWindowClosed(false);
    TestAccessibility test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_accessibility.moc"

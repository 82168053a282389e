// The Databases window on fixture discs: the database file opened for each choice, the
// folder it leaves as the current directory, the status texts, closing without opening,
// and a fresh window at every opening.

#include "Database.h"
#include "DiscLook.h"
#include "DiscPath.h"
#include "FixtureDisc.h"
#include "Form.h"
#include "MessageBoxCatcher.h"
#include "ShellRecorder.h"
#include "WindowDriving.h"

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
// Relative to the disc root, with no slash at either end: tests append it straight to the root and
// put "/" before a file name.
const char *const kDatabaseFolder = "data/databases/ms_access/field_data";

// The returned path ends in a slash, whereas a current directory is reported without one, so
// comparing the two needs "/" added to the latter.
QString Root(const FixtureDisc &disc)
{
    return QString::fromStdString(disc.Root());
}

// User's clicks on the database items listed in `choices` ("1 0": surficial, then bedrock),
// each on its radio indicator.
void Choose(TDatabaseForm &window, const QString &choices)
{
    // Skipping empty parts matters for "": a plain split would give one empty part, toInt() would
    // turn it into 0, and a fresh window would get a click on item 0. As written, "" clicks
    // nothing and "1 0" clicks item 1, then item 0.
    for (const QString &choice : choices.split(' ', Qt::SkipEmptyParts)) {
        QRadioButton *button = window.ui.DatabaseGroup->Button(choice.toInt());
        // QVERIFY returns from the function it stands in, so a missing item ends the clicking here
        // while the calling test continues with the failure recorded.
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(7, button->height() / 2));
    }
}

// Runs `act` on the window once RunModal has shown it; records its destruction.
void RunDatabaseModal(const std::function<void(TDatabaseForm &)> &act, int &destroyed)
{
    QVERIFY(RunModalAndAct<TDatabaseForm>([&](TDatabaseForm &window) {
        // QObject emits this signal from its destructor, so hiding or closing the window does not
        // count. The lambda holds a reference to the caller's counter, which must therefore
        // outlive the window.
        QObject::connect(&window, &QObject::destroyed, [&destroyed] { ++destroyed; });
        act(window);
    }));
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data is not a test of
// its own: it fills the table for the slot of the same name, which then runs once per row.
class TestDatabaseForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void freshWindow();
    void layout_data();
    void layout();
    void itemsNoteAndFocus();

    void open_data();
    void open();
    void openWithoutDatabaseFolder();
    void closingOpensNothing_data();
    void closingOpensNothing();
    void freshWindowAtEveryOpening();
};

// Qt Test calls this once before the other slots, so the windows below are built after the look is
// applied. The cast result is dereferenced at once, which requires the running application to be a
// QApplication.
void TestDatabaseForm::initTestCase()
{
    ApplyDiscLook(*qobject_cast<QApplication *>(QCoreApplication::instance()));
}

void TestDatabaseForm::freshWindow()
{
    TDatabaseForm window;
    QCOMPARE(window.ui.DatabaseGroup->ItemIndex(), 0);
    QVERIFY(window.ui.DatabaseGroup->Button(0)->isChecked());
    QCOMPARE(window.FieldDatabaseCode(), 0);
    QCOMPARE(window.ui.StatusBar1->SimpleText(), QStringLiteral(" View bedrock geology database"));
}

// The name is the object name by which layout() finds the control. The caption is compared only
// for speed buttons and radio groups, so the empty ones for Memo1 and StatusBar1 are not checked.
void TestDatabaseForm::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");

    QTest::newRow("Memo1") << "Memo1" << QRect(10, 10, 231, 43) << "";
    QTest::newRow("DatabaseGroup") << "DatabaseGroup" << QRect(8, 64, 233, 73) << "Database";
    QTest::newRow("OKButton") << "OKButton" << QRect(21, 145, 75, 23) << "Open";
    QTest::newRow("CloseButton") << "CloseButton" << QRect(110, 145, 75, 23) << "Exit";
    QTest::newRow("StatusBar1") << "StatusBar1" << QRect(0, 178, 249, 20) << "";
}

void TestDatabaseForm::layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);

    TDatabaseForm window;
    QCOMPARE(window.windowTitle(), QStringLiteral("Databases - Browse Field Data"));
    QCOMPARE(window.size(), QSize(249, 198));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QCOMPARE(window.pos(), QPoint(400, 261));
    QVERIFY(window.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(window.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));

    // The controls exist in the order the window declares them.
    QStringList declared;
    // Qt lists children in the order they were added to their parent. Looking at direct children
    // only leaves out the radio items, which belong to the group, and names starting with qt_ are
    // Qt's own helper widgets.
    for (QWidget *child : window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!child->objectName().isEmpty() && !child->objectName().startsWith("qt_"))
            declared << child->objectName();
    QCOMPARE(declared, (QStringList{"StatusBar1", "DatabaseGroup", "OKButton", "CloseButton", "Memo1"}));

    auto *control = window.findChild<QWidget *>(name);
    QVERIFY(control);
    // Geometry is relative to the parent, so the rectangle below means a place in the window only
    // if the window is the direct parent.
    QCOMPARE(control->parentWidget(), &window);
    QCOMPARE(control->geometry(), geometry);
    if (auto *button = qobject_cast<TLbSpeedButton *>(control)) {
        QCOMPARE(button->text(), caption);
        QCOMPARE(button->HotTrackColorValue(), TColor(14740203));
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    } else if (auto *group = qobject_cast<RadioGroup *>(control)) {
        QCOMPARE(group->title(), caption);
    }
    // Found by a name through the accessibility bridge.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
    QVERIFY(accessible && !accessible->text(QAccessible::Name).isEmpty());
}

void TestDatabaseForm::itemsNoteAndFocus()
{
    TDatabaseForm window;
    QCOMPARE(window.ui.DatabaseGroup->Items(),
             (QStringList{"Bedrock geology field data", "Surficial geology field data"}));
    // The note's text starts with a line break, hence the empty first entry.
    QCOMPARE(window.ui.Memo1->toPlainText().split('\n'),
             (QStringList{"", " NOTE: MS Access required to view these files"}));
    QVERIFY(!window.ui.Memo1->isReadOnly());
    QCOMPARE(window.ui.Memo1->frameShape(), QFrame::NoFrame);

    // Tab goes from the chosen database to the note and back; the buttons take no focus.
    ShowWindow(window);
    QWidget *first = window.ui.DatabaseGroup->Button(0);
    QCOMPARE(window.focusWidget(), first);
    QStringList order;
    QWidget *widget = first;
    // The focus chain is a ring that also holds widgets Tab does not stop at, so the walk filters
    // by policy and ends on returning to its start. The test comes last because the walk begins at
    // that very widget. The second radio item is left out since an unchosen item is no tab stop.
    do {
        if (widget->focusPolicy() & Qt::TabFocus)
            order << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != first);
    QCOMPARE(order, (QStringList{"DatabaseGroup_item0", "Memo1"}));

    // The group is one stop: its chosen item. The arrow keys move the choice within it.
    QTest::keyClick(first, Qt::Key_Down);
    // One key press moves the choice, the status text, the focus and the tab stop together; the
    // checks below cover each of them.
    QCOMPARE(window.ui.DatabaseGroup->ItemIndex(), 1);
    QCOMPARE(window.ui.StatusBar1->SimpleText(), QStringLiteral(" View surficial geology database"));
    QCOMPARE(window.focusWidget(), window.ui.DatabaseGroup->Button(1));
    QVERIFY(window.ui.DatabaseGroup->Button(1)->focusPolicy() & Qt::TabFocus);
    QVERIFY(!(first->focusPolicy() & Qt::TabFocus));
}

void TestDatabaseForm::open_data()
{
    QTest::addColumn<QString>("choices");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("fieldDatabase");
    QTest::addColumn<QString>("file");

    QTest::newRow("fresh window: bedrock") << "" << " View bedrock geology database" << 0 << "bedrock_geol/bedrock.mdb";
    QTest::newRow("surficial") << "1" << " View surficial geology database" << 1
                               << "surficial_geol/surficial_geol.mdb";
    // Item 1 and then item 0 are clicked, so the code goes 0, 1, 0. This shows that the last
    // choice decides the file.
    QTest::newRow("surficial, then bedrock again") << "1 0" << " View bedrock geology database" << 0
                                                   << "bedrock_geol/bedrock.mdb";
    // Clicking a radio button that is already checked changes nothing, so the state must match
    // that of a fresh window.
    QTest::newRow("click on the chosen bedrock") << "0" << " View bedrock geology database" << 0
                                                 << "bedrock_geol/bedrock.mdb";
}

void TestDatabaseForm::open()
{
    QFETCH(QString, choices);
    QFETCH(QString, status);
    QFETCH(int, fieldDatabase);
    QFETCH(QString, file);

    FixtureDisc disc(kDiscFolder);
    disc.AddFolder(kDatabaseFolder); // the folder only: file names must come out exactly as written
    ShellRecorder recorder;
    MessageBoxCatcher boxes;
    TDatabaseForm window;
    ShowWindow(window);
    Choose(window, choices);
    QCOMPARE(window.ui.StatusBar1->SimpleText(), status);
    QCOMPARE(window.FieldDatabaseCode(), fieldDatabase);

    Click(window.ui.OKButton);

    QVERIFY(!window.isVisible());
    QCOMPARE(recorder.Requests().size(), size_t(1));
    const ShellRequest &request = recorder.Requests().front();
    QVERIFY(request.url.isLocalFile());
    const QString folder = Root(disc) + kDatabaseFolder;
    // The root contains a blank, so this also fails if the path arrives percent-encoded.
    QCOMPARE(request.target, folder + "/" + file);
    // This is the directory recorded with the request, so the change of folder must come before
    // the file is asked for.
    QCOMPARE(request.currentDir, folder);
    // The folder stays the current directory after the window has gone.
    QCOMPARE(QString::fromStdString(CurrentDir()), folder);
    QVERIFY(boxes.Boxes().empty());
}

void TestDatabaseForm::openWithoutDatabaseFolder()
{
    FixtureDisc disc(kDiscFolder);
    ShellRecorder recorder;
    // A known starting directory lets the test tell that the attempt to enter the absent folder
    // left it unchanged.
    SetCurrentDir(disc.Root());
    TDatabaseForm window;
    ShowWindow(window);
    Choose(window, "1");
    Click(window.ui.OKButton);

    // Nothing is checked: the file is still asked for by its full path, from where we were.
    QCOMPARE(recorder.Targets(), QStringList{Root(disc) + kDatabaseFolder + "/surficial_geol/surficial_geol.mdb"});
    QCOMPARE(recorder.Requests().front().currentDir + "/", Root(disc));
    QVERIFY(!window.isVisible());
}

void TestDatabaseForm::closingOpensNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Exit") << "exit";
    QTest::newRow("close box") << "close box";
    QTest::newRow("Escape key") << "escape";
}

// Item 1 is chosen first so that there is a pending choice to discard, and the current directory
// starts at the root so that a move to the database folder would show. Escape is sent to the
// focused widget, as a real key press would be.
void TestDatabaseForm::closingOpensNothing()
{
    QFETCH(QString, how);

    FixtureDisc disc(kDiscFolder);
    disc.AddFolder(kDatabaseFolder);
    SetCurrentDir(disc.Root());
    ShellRecorder recorder;
    MessageBoxCatcher boxes;
    TDatabaseForm window;
    ShowWindow(window);
    Choose(window, "1");

    if (how == "exit")
        Click(window.ui.CloseButton);
    else if (how == "close box")
        window.close();
    else
        QTest::keyClick(window.focusWidget(), Qt::Key_Escape);

    QVERIFY(!window.isVisible());
    QVERIFY(recorder.Requests().empty());
    QCOMPARE(QString::fromStdString(CurrentDir()) + "/", Root(disc));
    QVERIFY(boxes.Boxes().empty());
}

// The first window is left on item 1 and opened from there; the second must start again at item 0.
// One recorder and one counter span both runs, so the later totals include the first run.
void TestDatabaseForm::freshWindowAtEveryOpening()
{
    FixtureDisc disc(kDiscFolder);
    disc.AddFolder(kDatabaseFolder);
    ShellRecorder recorder;
    int destroyed = 0;

    RunDatabaseModal(
        [](TDatabaseForm &window) {
            Choose(window, "1");
            QCOMPARE(window.FieldDatabaseCode(), 1);
            Click(window.ui.OKButton);
        },
        destroyed);
    // Checked straight after the call returns: the window must be gone by then, not merely closed.
    QCOMPARE(destroyed, 1);
    QCOMPARE(recorder.Targets(), QStringList{Root(disc) + kDatabaseFolder + "/surficial_geol/surficial_geol.mdb"});

    // A window cannot report -1 here if it starts afresh, so these values reveal an action that
    // did not run. The state is copied out because the window no longer exists when it is
    // compared.
    int fieldDatabase = -1, item = -1;
    QString status;
    RunDatabaseModal(
        [&](TDatabaseForm &window) {
            fieldDatabase = window.FieldDatabaseCode();
            item = window.ui.DatabaseGroup->ItemIndex();
            status = window.ui.StatusBar1->SimpleText();
            Click(window.ui.CloseButton);
        },
        destroyed);
    QCOMPARE(destroyed, 2);
    QCOMPARE(fieldDatabase, 0);
    QCOMPARE(item, 0);
    QCOMPARE(status, QStringLiteral(" View bedrock geology database"));
    // Still the single request from the first run: leaving by Exit added none.
    QCOMPARE(recorder.Requests().size(), size_t(1));
}

QTEST_MAIN(TestDatabaseForm)
#include "tst_database.moc"

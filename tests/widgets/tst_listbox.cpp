// The list box's rules: Click only after the user changed the selected line (mouse,
// drag, keys, typed search), never from code or focus; double clicks; the selection
// cannot be cleared by the user.

#include "ListBox.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A window with a line edit and, after it in the tab order, a list ten lines tall whose
// lines begin with distinct letters (Alpha, Bravo, Charlie, Delta, Echo, Line 5, ...).
// It records every Click with the ItemIndex its handler sees, and why the list got focus.
class ListWindow : public QWidget
{
public:
    ListWindow(int lines, int selected)
    {
        edit->setGeometry(0, 0, 120, 20);
        list->setGeometry(0, 30, 120, 10 * 13 + 2 * list->frameWidth());
        const QStringList names{"Alpha", "Bravo", "Charlie", "Delta", "Echo"};
        for (int line = 0; line < lines; ++line)
            list->Add(line < names.size() ? names[line] : QStringLiteral("Line %1").arg(line));
        list->SetItemIndex(selected);
        list->installEventFilter(this);
        connect(list, &ListBox::Click, this, [this] { seen << list->ItemIndex(); });
    }

    QLineEdit *edit = new QLineEdit(this);
    ListBox *list = new ListBox(this);
    QList<int> seen;
    Qt::FocusReason focusReason = Qt::OtherFocusReason; // of the list's last focus-in

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == list && event->type() == QEvent::FocusIn)
            focusReason = static_cast<QFocusEvent *>(event)->reason();
        return false;
    }
};

bool Activate(QWidget &window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}


} // namespace

class TestListBox : public QObject
{
    Q_OBJECT
private slots:
    void listBoxClickRule();
    void listBoxDoubleClickAndNoClearing();
    void listBoxClickOnlyFromUser_data();
    void listBoxClickOnlyFromUser();
};

void TestListBox::listBoxClickRule()
{
    ListBox list;
    list.resize(200, 150);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QSignalSpy spy(&list, &ListBox::Click);
    for (const char *line : {"one", "two", "three"})
        list.Add(line);
    list.SetItemIndex(0);
    list.SetItemIndex(2);
    QCOMPARE(spy.count(), 0); // code never raises the click

    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.LineRect(1).center());
    QCOMPARE(list.ItemIndex(), 1);
    QCOMPARE(spy.count(), 1);
    QTest::keyClick(&list, Qt::Key_Down);
    QCOMPARE(list.ItemIndex(), 2);
    QCOMPARE(spy.count(), 2);
    QTest::keyClick(&list, Qt::Key_Down); // already on the last line
    QCOMPARE(spy.count(), 2);

    list.Clear();
    QCOMPARE(spy.count(), 2);
    QCOMPARE(list.Count(), 0);
}

void TestListBox::listBoxDoubleClickAndNoClearing()
{
    ListBox list;
    list.resize(200, 150);
    for (const char *line : {"one", "two"})
        list.Add(line);
    list.SetItemIndex(0);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QCOMPARE(list.LineRect(1).height(), 13);

    QSignalSpy dbl(&list, &ListBox::DblClick);
    const QPoint second = list.LineRect(1).center();
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, second);
    QCOMPARE(dbl.count(), 1);

    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, second);
    QCOMPARE(list.selectionModel()->selectedIndexes().size(), 1); // Ctrl-click does not clear the selection

    // Nor does a click on the empty space below the lines.
    const QPoint below(20, list.viewport()->height() - 5);
    QVERIFY(!list.indexAt(below).isValid());
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, below);
    QCOMPARE(list.ItemIndex(), 1);
    QCOMPARE(list.ItemIndex(), 1);
}

void TestListBox::listBoxClickOnlyFromUser_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("selected");     // set by code before the window is shown
    QTest::addColumn<QStringList>("steps"); // see RunListStep
    QTest::addColumn<QList<int>>("clicks"); // ItemIndex() seen by each Click handler
    QTest::addColumn<int>("final");         // ItemIndex() afterwards, the one line shown selected
    QTest::addColumn<int>("caret");         // the line with the focus rectangle
    auto row = [](const char *name, int lines, int selected, const QStringList &steps,
                  const QList<int> &clicks, int final, std::optional<int> caret = {}) {
        QTest::newRow(name) << lines << selected << steps << clicks << final << caret.value_or(final);
    };

    // Focus alone chooses nothing: the rectangle goes to the first line, unselected.
    row("Tab in, nothing selected", 5, -1, {"tab"}, {}, -1, 0);
    row("Tab in, a line selected", 5, 2, {"tab"}, {}, 2);
    row("window activated, list holding focus", 5, -1, {"away", "focus", "back"}, {}, -1, 0);
    row("window activated again", 5, -1, {"tab", "away", "back"}, {}, -1, 0);
    row("refilled by code, then Tab in", 5, 2, {"clear", "add", "add", "tab"}, {}, -1, 0);

    // The first movement key in a list with nothing selected chooses a line. A page is
    // nine lines in a list ten lines tall.
    row("Tab in, Down", 5, -1, {"tab", "key:Down"}, {0}, 0);
    row("Tab in, Up", 5, -1, {"tab", "key:Up"}, {0}, 0);
    row("Tab in, Down, Down", 5, -1, {"tab", "key:Down", "key:Down"}, {0, 1}, 1);
    row("Tab in, Home", 5, -1, {"tab", "key:Home"}, {0}, 0);
    row("Tab in, End", 5, -1, {"tab", "key:End"}, {4}, 4);
    row("Tab in, PageUp", 30, -1, {"tab", "key:PageUp"}, {0}, 0);
    row("Tab in, PageDown", 30, -1, {"tab", "key:PageDown"}, {9}, 9);
    row("Tab in, Space", 5, -1, {"tab", "key:Space"}, {0}, 0);
    row("Tab in, letter", 5, -1, {"tab", "type:c"}, {2}, 2);
    row("no focus-in, Down", 5, -1, {"key:Down"}, {0}, 0);
    row("no focus-in, End", 5, -1, {"key:End"}, {4}, 4);
    row("filled by code while focused, Down", 0, -1, {"tab", "add", "add", "key:Down"}, {0}, 0);
    row("filled by code while focused, End", 0, -1, {"tab", "add", "add", "key:End"}, {1}, 1);
    row("refilled by code while focused, Down", 5, 3, {"tab", "clear", "add", "add", "key:Down"}, {0}, 0);
    row("keys in an empty list", 0, -1, {"tab", "key:Down", "key:End", "type:a"}, {}, -1);

    // Keys from a selected line.
    row("Down", 5, 1, {"key:Down"}, {2}, 2);
    row("Up", 5, 1, {"key:Up"}, {0}, 0);
    row("Home", 5, 3, {"key:Home"}, {0}, 0);
    row("End", 5, 1, {"key:End"}, {4}, 4);
    row("PageDown", 30, 2, {"key:PageDown"}, {11}, 11);
    row("PageUp", 30, 20, {"key:PageUp"}, {11}, 11);
    row("letter", 5, 0, {"type:e"}, {4}, 4);
    row("Down on the last line", 5, 4, {"key:Down"}, {}, 4);
    row("Up on the first line", 5, 0, {"key:Up"}, {}, 0);
    row("Home on the first line", 5, 0, {"key:Home"}, {}, 0);
    row("Space on the selected line", 5, 2, {"key:Space"}, {}, 2);

    // Code never raises Click.
    row("SetItemIndex", 5, -1, {"set:3"}, {}, 3);
    row("SetItemIndex out of range", 5, 2, {"set:7"}, {}, -1);
    row("SetItemIndex -1", 5, 2, {"set:-1"}, {}, -1);
    row("setCurrentIndex", 5, 1, {"row:3"}, {}, 3);
    row("Clear", 5, 2, {"clear"}, {}, -1);
    row("Add", 5, 1, {"add"}, {}, 1);
    row("code changes while focused", 5, -1, {"tab", "set:3", "row:1", "add"}, {}, 1);

    // The mouse.
    row("click on a line", 5, -1, {"click:1"}, {1}, 1);
    row("click on another line", 5, 0, {"click:3"}, {3}, 3);
    row("click on the selected line", 5, 2, {"click:2"}, {}, 2);
    row("click below the last line", 5, 1, {"click:below"}, {}, 1);
    row("click below the last line, nothing selected", 5, -1, {"click:below"}, {}, -1);
    row("Ctrl-click on the selected line", 5, 1, {"ctrl-click:1"}, {}, 1);
    row("Ctrl-click on another line", 5, 1, {"ctrl-click:3"}, {3}, 3);
    row("double click on a line", 5, -1, {"dblclick:2"}, {2}, 2);
    row("drag across lines", 5, 0, {"press:1", "drag:2", "drag:3", "release"}, {1, 2, 3}, 3);
    row("drag back to the pressed line", 5, 0, {"press:1", "drag:3", "drag:1", "release"}, {1, 3, 1}, 1);
    row("drag below the last line", 5, 0, {"press:1", "drag:below", "release"}, {1}, 1);
    row("move without a button", 5, 1, {"hover:3", "hover:below"}, {}, 1);
    row("press on the selected line, release on another", 5, 1, {"press:1", "release:3"}, {3}, 3);
    row("double click landing on another line than its press", 5, -1, {"click:1", "dblclick-event:3"}, {1, 3}, 3);
    row("click after Tab in", 5, -1, {"tab", "click:0"}, {0}, 0);
}

namespace {

// One step of a listBoxClickOnlyFromUser row: "tab" from the line edit; "away" activates
// another window, "focus" gives the list the focus meanwhile, "back" activates the list's
// window again; "key:<name>", "type:<letter>"; "click:<line>" (or ":below", the empty space
// under the lines), "ctrl-click:", "dblclick:", "dblclick-event:" (the double-click event
// alone), "press:", "drag:" (a move with the button held), "release" (where the mouse is,
// or "release:<line>"), "hover:" (a move without a button); by code "set:<n>"
// (SetItemIndex), "row:<n>" (the view's own setCurrentIndex), "clear", "add".
void RunListStep(ListWindow &window, QWidget &other, const QString &step, QPoint &mouse)
{
    ListBox *list = window.list;
    QWidget *viewport = list->viewport();
    const QString verb = step.section(':', 0, 0);
    const QString arg = step.section(':', 1);
    auto at = [&](const QString &line) {
        if (line == "below") {
            const QPoint below(20, viewport->height() - 5);
            QVERIFY(!list->indexAt(below).isValid());
            mouse = below;
        } else {
            mouse = list->LineRect(line.toInt()).center();
        }
    };
    auto move = [&](Qt::MouseButtons buttons) {
        QMouseEvent event(QEvent::MouseMove, mouse, viewport->mapToGlobal(mouse), Qt::NoButton, buttons, {});
        QApplication::sendEvent(viewport, &event);
    };
    const QMap<QString, Qt::Key> keys{{"Down", Qt::Key_Down}, {"Up", Qt::Key_Up}, {"Home", Qt::Key_Home},
                                      {"End", Qt::Key_End}, {"PageUp", Qt::Key_PageUp},
                                      {"PageDown", Qt::Key_PageDown}, {"Space", Qt::Key_Space}};

    if (verb == "tab") {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(list->hasFocus());
        QCOMPARE(window.focusReason, Qt::TabFocusReason);
    } else if (verb == "away") {
        QVERIFY(Activate(other));
        QVERIFY(!list->hasFocus());
    } else if (verb == "focus") {
        list->setFocus();
    } else if (verb == "back") {
        QVERIFY(Activate(window));
        QVERIFY(list->hasFocus());
        QCOMPARE(window.focusReason, Qt::ActiveWindowFocusReason);
    } else if (verb == "key") {
        QVERIFY(keys.contains(arg));
        QTest::keyClick(list, keys[arg]);
    } else if (verb == "type") {
        QTest::keyClick(list, arg.at(0).toLatin1());
    } else if (verb == "click") {
        at(arg);
        QTest::mouseClick(viewport, Qt::LeftButton, {}, mouse);
    } else if (verb == "ctrl-click") {
        at(arg);
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, mouse);
    } else if (verb == "dblclick") {
        at(arg);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, mouse);
    } else if (verb == "press") {
        at(arg);
        QTest::mousePress(viewport, Qt::LeftButton, {}, mouse);
    } else if (verb == "drag") {
        at(arg);
        move(Qt::LeftButton);
    } else if (verb == "dblclick-event") {
        at(arg);
        QMouseEvent event(QEvent::MouseButtonDblClick, mouse, viewport->mapToGlobal(mouse), Qt::LeftButton,
                          Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &event);
    } else if (verb == "release") {
        if (!arg.isEmpty())
            at(arg);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, mouse);
    } else if (verb == "hover") {
        at(arg);
        move(Qt::NoButton);
    } else if (verb == "set") {
        list->SetItemIndex(arg.toInt());
    } else if (verb == "row") {
        list->setCurrentIndex(list->model()->index(arg.toInt(), 0));
    } else if (verb == "clear") {
        list->Clear();
    } else if (verb == "add") {
        list->Add(QStringLiteral("Added %1").arg(list->Count()));
    } else {
        QFAIL(qPrintable("unknown step " + step));
    }
}

} // namespace

void TestListBox::listBoxClickOnlyFromUser()
{
    QFETCH(int, lines);
    QFETCH(int, selected);
    QFETCH(QStringList, steps);
    QFETCH(QList<int>, clicks);
    QFETCH(int, final);
    QFETCH(int, caret);
    ListWindow window(lines, selected);
    QWidget other;
    other.resize(50, 50);
    window.edit->setFocus();
    QVERIFY(Activate(window));
    QVERIFY(window.edit->hasFocus());
    QCOMPARE(window.list->ItemIndex(), selected < lines ? selected : -1);

    QPoint mouse;
    for (const QString &step : steps) {
        RunListStep(window, other, step, mouse);
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(window.seen, clicks);
    QCOMPARE(window.list->ItemIndex(), final);
    QList<int> shownSelected;
    if (final >= 0)
        shownSelected << final;
    QList<int> selectedRows;
    for (const QModelIndex &index : window.list->selectionModel()->selectedIndexes())
        selectedRows << index.row();
    QCOMPARE(selectedRows, shownSelected);
    QCOMPARE(window.list->CurrentRow(), caret);
}

QTEST_MAIN(TestListBox)
#include "tst_listbox.moc"

// The Publications window on fixture discs: its catalogue as the window holds it, the
// status texts after every choice, and the requests it hands to the desktop.

#include "Catalogue.h"
#include "DiscLook.h"
#include "DiscPath.h"
#include "FixtureDisc.h"
#include "Publications.h"
#include "ShellRecorder.h"
#include "WindowDriving.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

namespace {

// Lines expected in each category, by category code. They are written out here instead of being
// taken from PubEntries(), so that a lost or added publication fails catalogue(). They add up to
// 26.
const int kCounts[PubCategoryCount] = {10, 6, 4, 6};

// Labels in catalogue order. Tests compare them with ListLines(), so a wrong order fails as well
// as a wrong label.
QStringList Labels(int category)
{
    QStringList labels;
    for (const PubEntry &entry : PubEntries(category))
        labels << QString::fromLatin1(entry.Label);
    return labels;
}

QString Description(int category, int line)
{
    // Nothing here checks the range: the line counts from 0 and must be below kCounts[category].
    return QString::fromLatin1(PubEntries(category)[std::size_t(line)].Description);
}

QStringList ListLines(const ListBox *list)
{
    // Read back row by row from the list itself, so a comparison covers the number of lines, their
    // text and their order.
    QStringList lines;
    for (int row = 0; row < list->Count(); ++row)
        lines << list->Line(row);
    return lines;
}

// Where the desktop should be asked to open a publication: the fixture's root, the
// category's folder with '/' for '\', the file name.
QString ExpectedPath(const FixtureDisc &disc, int category, int line)
{
    // The three parts join without separators: Root() ends in '/', and catalogue() checks that
    // each folder ends in '\', which becomes '/' here.
    return QString::fromStdString(disc.Root()) + QString::fromLatin1(PubCategory(category).Folder).replace('\\', '/')
        + QString::fromLatin1(PubEntries(category)[std::size_t(line)].FileName);
}

// A click on a category's radio button, on its indicator.
void ChooseCategory(TPublicationForm &window, int category)
{
    QRadioButton *button = window.ui.PDFGroup->Button(category);
    // A failed check in a helper returns from the helper only. The test function is marked as
    // failed but runs on to its next statement.
    QVERIFY(button);
    // Without a position the click would go to the centre of the button. This point lies 7 pixels
    // from its left edge, at half its height.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(7, button->height() / 2));
}

QPoint LinePoint(ListBox *list, int line)
{
    // Scrolling comes first: the click position is relative to the viewport, and a line out of
    // view has its centre outside it.
    list->ScrollToLine(line);
    return list->LineRect(line).center();
}

void ClickLine(TPublicationForm &window, int line)
{
    // An item view takes mouse events on its viewport, so the click is sent there and not to the
    // list itself.
    QTest::mouseClick(window.ui.PubList->viewport(), Qt::LeftButton, {}, LinePoint(window.ui.PubList, line));
}

void DoubleClickLine(TPublicationForm &window, int line)
{
    // open() uses this with no click before it, so the double click has to choose the line as well
    // as open it.
    QTest::mouseDClick(window.ui.PubList->viewport(), Qt::LeftButton, {}, LinePoint(window.ui.PubList, line));
}

// What a message box showed.
struct SeenBox {
    // The texts and the icon are copied out, so they can be compared after the box is gone.
    QString text;
    QString caption;
    QMessageBox::Icon icon;
};

// While it lives, presses OK on every message box that appears and records what it showed.
class MessageBoxCloser
{
public:
    // Must exist before the action that raises a box. A modal box runs its own event loop inside
    // that action, so the test's next statement waits until the box closes, while a timer still
    // fires in that loop.
    MessageBoxCloser()
    {
        // The lambda holds `this`. The connection ends with m_timer, a member, so it cannot run
        // after the closer is destroyed.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QMessageBox *>(widget);
                // topLevelWidgets() also returns hidden windows and windows of other kinds. A box
                // already handled is skipped, so one that is still visible at the next tick is not
                // recorded twice.
                if (!box || !box->isVisible() || m_handled.contains(box))
                    continue;
                m_handled << box;
                // Recorded before the click, as closing the box may lead to its destruction.
                m_seen.push_back({box->text(), box->windowTitle(), box->icon()});
                // button() returns null when the box has no OK button. Such a box is closed
                // instead, so that the test does not hang in its loop.
                if (QAbstractButton *ok = box->button(QMessageBox::Ok))
                    ok->click();
                else
                    box->close();
            }
        });
        // A tick every 10 ms finds a box soon after it appears. Nothing happens between ticks
        // unless an event loop is running.
        m_timer.start(10);
    }

    // The reference is good only while the closer lives; install() copies the list before the
    // closer goes.
    const std::vector<SeenBox> &Seen() const { return m_seen; }

private:
    QTimer m_timer;
    // Used only to compare addresses; the boxes belong to whoever made them.
    QList<QMessageBox *> m_handled;
    std::vector<SeenBox> m_seen;
};

} // namespace

// Qt Test runs the private slots as tests in the order declared, initTestCase() first, and runs a
// test once for each row of its _data() slot. Each test makes its own TPublicationForm, so no
// choice carries over. Tests that look at desktop requests also make a FixtureDisc and a
// ShellRecorder before the window; being declared first, they outlive it.
class TestPublications : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void freshWindow_data();
    void freshWindow();
    void catalogue_data();
    void catalogue();
    void catalogueTotals();
    void layout_data();
    void layout();
    void tabOrder();

    void categoryChoice_data();
    void categoryChoice();
    void clickOnChosenCategoryChangesNothing();
    void lineChoice_data();
    void lineChoice();
    void selectionCannotBeCleared_data();
    void selectionCannotBeCleared();

    void open_data();
    void open();
    void openEndsTheModalLoop();
    void closeOpensNothing_data();
    void closeOpensNothing();
    void install_data();
    void install();
};

void TestPublications::initTestCase()
{
    // Runs once, before any window is made. The cast relies on the QApplication that QTEST_MAIN
    // creates; with a plain QCoreApplication it would give null.
    ApplyDiscLook(*qobject_cast<QApplication *>(QCoreApplication::instance()));
}

void TestPublications::freshWindow_data()
{
    QTest::addColumn<bool>("afterUsedWindow");
    QTest::newRow("first opening") << false;
    QTest::newRow("after a window that chose Other Figures") << true;
}

void TestPublications::freshWindow()
{
    QFETCH(bool, afterUsedWindow);
    FixtureDisc disc;
    ShellRecorder recorder;
    // The inner scope destroys the used window before the new one is made.
    if (afterUsedWindow) {
        TPublicationForm used;
        ShowWindow(used);
        ChooseCategory(used, 3);
        ClickLine(used, 4);
        // Confirms that the earlier choice took effect; without it the comparison with a fresh
        // window would prove nothing.
        QCOMPARE(used.PubCategoryCode(), 3);
    }

    // Not shown on purpose of the checks below: the first category, its list and its status text
    // must be in place as soon as the window is constructed.
    TPublicationForm window;
    QCOMPARE(window.windowTitle(), QStringLiteral("Publications"));
    QCOMPARE(window.size(), QSize(469, 289));
    QCOMPARE(window.ui.PDFGroup->ItemIndex(), 0);
    QVERIFY(window.ui.PDFGroup->Button(0)->isChecked());
    QCOMPARE(window.PubCategoryCode(), 0);
    QCOMPARE(ListLines(window.ui.PubList), Labels(0));
    QCOMPARE(window.ui.PubList->ItemIndex(), 0);
    QCOMPARE(window.ui.StatusBar1->SimpleText(), Description(0, 0));
    QVERIFY(window.ui.StatusBar1->SimpleText().startsWith(' '));
    QCOMPARE(window.ui.Memo1->toPlainText(), QStringLiteral("\n NOTE: Acrobat Reader required to view these files"));
    QCOMPARE(window.ui.OKButton->text(), QStringLiteral("Open"));
    QCOMPARE(window.ui.CloseButton->text(), QStringLiteral("Cancel"));
    QCOMPARE(window.ui.InstallButton->text(), QStringLiteral("Install Acrobat Reader"));
    QCOMPARE(window.ui.PDFGroup->Items(),
             (QStringList{"PDN Papers", "ZRV Bedrock Geology Maps", "WFA Surficial Geology Maps", "Other Figures"}));
    // Making a window must not by itself ask the desktop for anything.
    QVERIFY(recorder.Requests().empty());
}

void TestPublications::catalogue_data()
{
    QTest::addColumn<int>("category");
    for (int c = 0; c < PubCategoryCount; ++c)
        QTest::newRow(PubCategory(c).RadioItem) << c;
}

void TestPublications::catalogue()
{
    QFETCH(int, category);
    TPublicationForm window;
    // The window's own two lists are compared with the catalogue, and both with kCounts, so the
    // three must agree in size before they are indexed together below.
    const auto &files = window.PubFileList(category);
    const auto &descriptions = window.PubDescriptionList(category);
    const int count = kCounts[category];
    QCOMPARE(int(files.size()), count);
    QCOMPARE(int(descriptions.size()), count);
    QCOMPARE(int(PubEntries(category).size()), count);
    QCOMPARE(window.ui.PDFGroup->Items().at(category), QString::fromLatin1(PubCategory(category).RadioItem));
    // The file name is appended straight to the folder, so a missing final '\' would merge the two
    // names.
    QVERIFY(std::string(PubCategory(category).Folder).ends_with('\\'));

    // Position i of the labels, the file names and the descriptions is one publication.
    for (int i = 0; i < count; ++i) {
        const PubEntry &entry = PubEntries(category)[std::size_t(i)];
        QCOMPARE(files[std::size_t(i)], std::string(entry.FileName));
        QCOMPARE(descriptions[std::size_t(i)], std::string(entry.Description));

        const std::string &file = files[std::size_t(i)];
        // The size check rejects a name that is nothing but the extension.
        QVERIFY2(file.ends_with(".pdf") && file.size() > 4, file.c_str());
        // A space or a separator in a file name fails here; folders come from PubCategory() alone.
        QVERIFY2(file.find_first_of(" \\/") == std::string::npos, file.c_str());
        const std::string &description = descriptions[std::size_t(i)];
        // Exactly one leading space. The size is tested first so that index 1 is a real character.
        QVERIFY2(description.size() > 1 && description[0] == ' ' && description[1] != ' ', description.c_str());
        QVERIFY2(entry.Label[0] != '\0' && entry.Label[0] != ' ', entry.Label);
    }
}

void TestPublications::catalogueTotals()
{
    TPublicationForm window;
    std::size_t appended = 0;
    for (int c = 0; c < PubCategoryCount; ++c)
        appended += window.PubFileList(c).size() + window.PubDescriptionList(c).size();
    // 26 publications, each with one file name and one description: 2 * (10 + 6 + 4 + 6) = 52.
    QCOMPARE(appended, std::size_t(52));
    // Codes outside 0..3 have no lists and no labels.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, window.PubFileList(4));
    // Unlike PubFileList(4), this must not throw: it empties the list, which held the 10 lines of
    // category 0 since construction.
    window.FillPubList(4);
    QCOMPARE(window.ui.PubList->Count(), 0);
    // A valid code after the bad one must fill the list again and select its first line.
    window.FillPubList(2);
    QCOMPARE(ListLines(window.ui.PubList), Labels(2));
    QCOMPARE(window.ui.PubList->ItemIndex(), 0);
}

void TestPublications::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");

    // In the order the window declares its controls.
    QTest::newRow("OKButton") << "OKButton" << QRect(21, 237, 75, 23) << "Open";
    QTest::newRow("CloseButton") << "CloseButton" << QRect(109, 237, 75, 23) << "Cancel";
    // As wide as the window and against its lower edge: 270 + 19 = 289.
    QTest::newRow("StatusBar1") << "StatusBar1" << QRect(0, 270, 469, 19) << "";
    QTest::newRow("PDFGroup") << "PDFGroup" << QRect(16, 61, 177, 164) << "Publication Type";
    QTest::newRow("PubList") << "PubList" << QRect(200, 67, 257, 158) << "";
    QTest::newRow("InstallButton, one pixel higher") << "InstallButton" << QRect(240, 236, 133, 23)
                                                     << "Install Acrobat Reader";
    QTest::newRow("Memo1") << "Memo1" << QRect(10, 10, 447, 43) << "";
}

void TestPublications::layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);

    TPublicationForm window;
    QCOMPARE(window.size(), QSize(469, 289));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    QCOMPARE(window.minimumSize(), window.maximumSize());
    // Checked without showing the window, so the position must come from its construction and not
    // from a window manager.
    QCOMPARE(window.pos(), QPoint(361, 251));
    QVERIFY(window.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(window.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));

    QStringList declared;
    // Direct children come back in the order they were added to the window, which is what the list
    // below fixes. Unnamed children and Qt's internal "qt_" ones are left out.
    for (QWidget *child : window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!child->objectName().isEmpty() && !child->objectName().startsWith("qt_"))
            declared << child->objectName();
    QCOMPARE(declared,
             (QStringList{"OKButton", "CloseButton", "StatusBar1", "PDFGroup", "PubList", "InstallButton", "Memo1"}));

    auto *control = window.findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->parentWidget(), &window);
    QCOMPARE(control->geometry(), geometry);
    // The casts pick the checks that suit the type of the control. The caption is compared for
    // buttons and the group only; for the other rows it is empty and unused.
    if (auto *button = qobject_cast<TLbSpeedButton *>(control)) {
        QCOMPARE(button->text(), caption);
        QCOMPARE(button->HotTrackColorValue(), TColor(14740203));
        // Enter and Escape reach "Open" and "Cancel"; Tab reaches "Install Acrobat Reader".
        QCOMPARE(button->focusPolicy(), button == window.ui.InstallButton ? Qt::TabFocus : Qt::NoFocus);
    } else if (auto *group = qobject_cast<RadioGroup *>(control)) {
        QCOMPARE(group->title(), caption);
    } else if (auto *list = qobject_cast<ListBox *>(control)) {
        QCOMPARE(list->frameShape(), QFrame::NoFrame);
        QCOMPARE(list->ItemHeight(), 13);
        QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(list->viewMode(), QListView::ListMode); // one column of lines, in the order given
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(control)) {
        QCOMPARE(memo->frameShape(), QFrame::NoFrame);
        // The note can be typed into, which is why tabOrder() also checks that Tab leaves its text
        // alone.
        QVERIFY(!memo->isReadOnly());
    }
}

void TestPublications::tabOrder()
{
    TPublicationForm window;
    ShowWindow(window);
    window.activateWindow();
    // Qt reports a focus widget only while one of its windows is active, so the focus checks have
    // to wait for activation.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(QApplication::focusWidget(), window.ui.PDFGroup->Button(0));

    // Tab from the group reaches the list, the note, "Install Acrobat Reader", then the
    // group again.
    QList<QWidget *> visited;
    // Each step records where the focus is and then leaves it by Tab. The fourth Tab, from
    // "Install Acrobat Reader", has to return to the group, which is checked after the loop.
    for (int step = 0; step < 4; ++step) {
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        // Inside the group the focus sits on a radio button, so its parent is recorded in its
        // place.
        visited << (focus->parentWidget() == window.ui.PDFGroup ? window.ui.PDFGroup : focus);
        // Leave the group from its last item, as Tab leaves a radio group.
        if (visited.back() == window.ui.PDFGroup)
            window.ui.PDFGroup->Button(3)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(visited, (QList<QWidget *>{window.ui.PDFGroup, window.ui.PubList, window.ui.Memo1, window.ui.InstallButton}));
    QCOMPARE(QApplication::focusWidget()->parentWidget(), window.ui.PDFGroup);
    // Tab was pressed while the note had the focus: it must have moved the focus and not inserted
    // a tab character.
    QCOMPARE(window.ui.Memo1->toPlainText(), QStringLiteral("\n NOTE: Acrobat Reader required to view these files"));
    for (QWidget *button : {static_cast<QWidget *>(window.ui.OKButton), static_cast<QWidget *>(window.ui.CloseButton)})
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    QCOMPARE(window.ui.InstallButton->focusPolicy(), Qt::TabFocus);
}

void TestPublications::categoryChoice_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("before");
    // Each row starts from another category, because a click on the one already chosen changes
    // nothing and would not test the choice.
    QTest::newRow("PDN Papers after Other Figures") << 0 << 3;
    QTest::newRow("ZRV Bedrock Geology Maps after PDN Papers") << 1 << 0;
    QTest::newRow("WFA Surficial Geology Maps after ZRV Bedrock Geology Maps") << 2 << 1;
    QTest::newRow("Other Figures after WFA Surficial Geology Maps") << 3 << 2;
}

void TestPublications::categoryChoice()
{
    QFETCH(int, category);
    QFETCH(int, before);
    TPublicationForm window;
    ShowWindow(window);
    // A new window already shows category 0, so only the other starting points need a click.
    if (before != 0)
        ChooseCategory(window, before);
    ClickLine(window, 2); // a selection further down, which the choice must reset
    ChooseCategory(window, category);

    QCOMPARE(window.ui.PDFGroup->ItemIndex(), category);
    QCOMPARE(window.PubCategoryCode(), category);
    QCOMPARE(ListLines(window.ui.PubList), Labels(category));
    QCOMPARE(window.ui.PubList->ItemIndex(), 0);
    QCOMPARE(window.ui.StatusBar1->SimpleText(), Description(category, 0));
}

void TestPublications::clickOnChosenCategoryChangesNothing()
{
    TPublicationForm window;
    ShowWindow(window);
    ChooseCategory(window, 1);
    ClickLine(window, 3);
    ChooseCategory(window, 1);
    QCOMPARE(window.PubCategoryCode(), 1);
    QCOMPARE(window.ui.PubList->ItemIndex(), 3);
    QCOMPARE(window.ui.StatusBar1->SimpleText(), Description(1, 3));
}

void TestPublications::lineChoice_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("line");
    QTest::addColumn<bool>("byKeyboard");
    for (int c = 0; c < PubCategoryCount; ++c) {
        for (bool keys : {false, true}) {
            const char *how = keys ? "arrow keys" : "mouse";
            const QByteArray item = PubCategory(c).RadioItem;
            QTest::addRow("%s, first line by %s", item.constData(), how) << c << 0 << keys;
            QTest::addRow("%s, last line by %s", item.constData(), how) << c << kCounts[c] - 1 << keys;
        }
    }
}

void TestPublications::lineChoice()
{
    QFETCH(int, category);
    QFETCH(int, line);
    QFETCH(bool, byKeyboard);
    TPublicationForm window;
    ShowWindow(window);
    if (category != 0)
        ChooseCategory(window, category);
    ListBox *list = window.ui.PubList;

    if (byKeyboard) {
        // Down to the line (or down one and back up to the first), checking every step.
        const int downs = line == 0 ? 1 : line;
        for (int step = 1; step <= downs; ++step) {
            QTest::keyClick(list, Qt::Key_Down);
            QCOMPARE(list->ItemIndex(), step);
            QCOMPARE(window.ui.StatusBar1->SimpleText(), Description(category, step));
        }
        if (line == 0)
            QTest::keyClick(list, Qt::Key_Up);
    } else {
        if (line == 0)
            ClickLine(window, 1);
        ClickLine(window, line);
    }
    QCOMPARE(list->ItemIndex(), line);
    QCOMPARE(window.ui.StatusBar1->SimpleText(), Description(category, line));
    QCOMPARE(window.PubCategoryCode(), category);
}

void TestPublications::selectionCannotBeCleared_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("click below the last line") << "click below";
    QTest::newRow("double click below the last line") << "double click below";
    // Qt's single selection mode lets Ctrl with a click or Space deselect the selected line, which
    // would leave "Open" with nothing to name.
    QTest::newRow("Ctrl-click on the selected line") << "ctrl click";
    QTest::newRow("Ctrl-Space on the selected line") << "ctrl space";
}

void TestPublications::selectionCannotBeCleared()
{
    QFETCH(QString, how);
    FixtureDisc disc;
    ShellRecorder recorder;
    TPublicationForm window;
    ShowWindow(window);
    ChooseCategory(window, 2); // four lines: the list has room below them
    ClickLine(window, 1);
    ListBox *list = window.ui.PubList;
    const QPoint below(20, list->viewport()->height() - 5);
    // Makes sure that the point really lies below the last line; on a line, the click would just
    // select that line.
    QVERIFY(!list->indexAt(below).isValid());

    if (how == "click below")
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, below);
    else if (how == "double click below")
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, below);
    else if (how == "ctrl click")
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, LinePoint(list, 1));
    else
        QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier);

    // A line stays selected, and the status bar and "Open" still name it.
    QCOMPARE(list->ItemIndex(), 1);
    QCOMPARE(list->ItemIndex(), 1);
    QCOMPARE(window.ui.StatusBar1->SimpleText(), Description(2, 1));
    // A double click below the lines already opens the selected publication and must do so once.
    // Pressing "Open" as well would spoil the check for a single request.
    if (!how.startsWith("double"))
        QTest::mouseClick(window.ui.OKButton, Qt::LeftButton);
    QCOMPARE(recorder.Targets(), QStringList{ExpectedPath(disc, 2, 1)});
}

void TestPublications::open_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("line");
    QTest::addColumn<bool>("byDoubleClick");
    for (int c = 0; c < PubCategoryCount; ++c) {
        const QByteArray item = PubCategory(c).RadioItem;
        QTest::addRow("%s, first, Open", item.constData()) << c << 0 << false;
        QTest::addRow("%s, last, Open", item.constData()) << c << kCounts[c] - 1 << false;
        // The double click is tried on the last line, which is not selected beforehand, so it must
        // choose the line too.
        QTest::addRow("%s, last, double click", item.constData()) << c << kCounts[c] - 1 << true;
    }
    QTest::newRow("Other Figures, sixth line, Open") << 3 << 5 << false;
    QTest::newRow("PDN Papers, first, double click") << 0 << 0 << true;
}

void TestPublications::open()
{
    QFETCH(int, category);
    QFETCH(int, line);
    QFETCH(bool, byDoubleClick);
    FixtureDisc disc;
    disc.AddFolder("elsewhere");
    const std::string elsewhere = disc.Root() + "elsewhere";
    // The current folder is moved away from the disc's root, so a path built from the current
    // folder would differ from the expected one. FixtureDisc puts the old folder back when it is
    // destroyed.
    QVERIFY(SetCurrentDir(elsewhere));
    ShellRecorder recorder;

    TPublicationForm window;
    ShowWindow(window);
    if (category != 0)
        ChooseCategory(window, category);
    if (byDoubleClick) {
        DoubleClickLine(window, line);
    } else {
        if (line != window.ui.PubList->ItemIndex())
            ClickLine(window, line);
        QTest::mouseClick(window.ui.OKButton, Qt::LeftButton);
    }

    // The publication is not on the fixture disc: nothing checks that it exists.
    QCOMPARE(recorder.Targets(), QStringList{ExpectedPath(disc, category, line)});
    // front() is valid here because the comparison above returns from the test unless there was
    // exactly one target.
    QCOMPARE(recorder.Requests().front().url.scheme(), QStringLiteral("file"));
    // The request must be made from the folder the process was in, and the next line checks that
    // it is still there afterwards.
    QCOMPARE(recorder.Requests().front().currentDir, QString::fromStdString(elsewhere));
    QCOMPARE(CurrentDir(), elsewhere);
    QVERIFY(!window.isVisible());
}

void TestPublications::openEndsTheModalLoop()
{
    FixtureDisc disc;
    ShellRecorder recorder;
    TPublicationForm window;
    // Queued before exec(), which does not return until the window closes; the click then happens
    // inside the modal loop.
    QTimer::singleShot(0, &window, [&window] { QTest::mouseClick(window.ui.OKButton, Qt::LeftButton); });
    window.exec();
    // Nothing was chosen, so "Open" takes the first line of the first category.
    QCOMPARE(recorder.Targets(), QStringList{ExpectedPath(disc, 0, 0)});
    QVERIFY(!window.isVisible());
}

void TestPublications::closeOpensNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel") << "Cancel";
    QTest::newRow("close box") << "close box";
    QTest::newRow("Escape key") << "Escape";
}

void TestPublications::closeOpensNothing()
{
    QFETCH(QString, how);
    FixtureDisc disc;
    ShellRecorder recorder;
    const std::string cwd = CurrentDir();
    TPublicationForm window;
    QTimer::singleShot(0, &window, [&window, how] {
        // A publication is chosen first, so closing is tested with something that could have been
        // opened.
        ChooseCategory(window, 2);
        ClickLine(window, 1);
        if (how == "Cancel")
            QTest::mouseClick(window.ui.CloseButton, Qt::LeftButton);
        else if (how == "close box")
            window.close();
        else
            QTest::keyClick(&window, Qt::Key_Escape);
    });
    window.exec(); // returns only when the window has closed
    QVERIFY(!window.isVisible());
    QVERIFY(recorder.Requests().empty());
    QCOMPARE(CurrentDir(), cwd);
}

void TestPublications::install_data()
{
    QTest::addColumn<QString>("onDisc"); // "file", "folder" or "" at the setup program's place
    QTest::newRow("setup program present") << "file";
    QTest::newRow("setup program missing") << "";
    QTest::newRow("folder in the setup program's place") << "folder";
}

void TestPublications::install()
{
    QFETCH(QString, onDisc);
    FixtureDisc disc;
    // AddFile() makes the parent folders too. The file is empty: only its presence matters, as the
    // recorder takes the request.
    if (onDisc == "file")
        disc.AddFile("software/acrobat5/ar505enu.exe");
    else if (onDisc == "folder")
        disc.AddFolder("software/acrobat5/ar505enu.exe");
    ShellRecorder recorder;
    TPublicationForm window;
    ShowWindow(window);
    ChooseCategory(window, 2);
    ClickLine(window, 3);

    std::vector<SeenBox> boxes;
    {
        // Lives only around the click. When a box appears, the click does not return until the
        // closer has pressed OK.
        MessageBoxCloser closer;
        QTest::mouseClick(window.ui.InstallButton, Qt::LeftButton);
        boxes = closer.Seen();
    }

    if (onDisc == "file") {
        QCOMPARE(recorder.Targets(), QStringList{QString::fromStdString(disc.Root()) + "software/acrobat5/ar505enu.exe"});
        QCOMPARE(boxes.size(), std::size_t(0));
    } else {
        QVERIFY(recorder.Requests().empty());
        QCOMPARE(boxes.size(), std::size_t(1));
        QCOMPARE(boxes[0].text, QStringLiteral("File to open does not exist"));
        QCOMPARE(boxes[0].caption, QStringLiteral("File Error"));
        // Tells the box apart from one made by QMessageBox::warning() or critical(), which set an
        // icon.
        QCOMPARE(boxes[0].icon, QMessageBox::NoIcon);
    }
    // The window stays open as it was.
    QVERIFY(window.isVisible());
    QCOMPARE(window.PubCategoryCode(), 2);
    QCOMPARE(window.ui.PDFGroup->ItemIndex(), 2);
    QCOMPARE(ListLines(window.ui.PubList), Labels(2));
    QCOMPARE(window.ui.PubList->ItemIndex(), 3);
    QCOMPARE(window.ui.StatusBar1->SimpleText(), Description(2, 3));
}

// Supplies main() with a QApplication. The moc file is included below because the Q_OBJECT class
// is defined in this source file and not in a header.
QTEST_MAIN(TestPublications)
#include "tst_publications.moc"

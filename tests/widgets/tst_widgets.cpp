// The event rules and looks of our control layer (the list box has a test of its own).

#include "AsUrlLabel.h"
#include "FixtureDisc.h"
#include "FlatButtons.h"
#include "Form.h"
#include "DiscLook.h"
#include "ImageAspect.h"
#include "LbButtons.h"
#include "ListBox.h"
#include "RadioGroup.h"
#include "ShellRecorder.h"

#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>
#include <optional>

namespace {

// A window that asks to be freed on close and counts its destructions.
class FreeOnCloseForm : public Form
{
public:
    // The counters are static so that they can still be read after the window is gone. They run on
    // from one window to the next until a test sets them back to 0.
    static inline int destroyed = 0;
    static inline int closes = 0;
    ~FreeOnCloseForm() override { ++destroyed; }

protected:
    void FormClose(TCloseAction &action) override
    {
        ++closes;
        // caFree asks for the window to be destroyed, not just hidden. Who carries that out
        // depends on whether RunModal owns the window, and runModalDestroysOnce checks both cases.
        action = TCloseAction::caFree;
    }
};

// A window whose construction fails.
class FailingForm : public Form
{
public:
    // The throw comes after the Form base has been built, so C++ destroys that base again although
    // the FailingForm never came to exist.
    FailingForm() { throw std::runtime_error("layout missing"); }
};

// Delivers the event directly, so the result does not depend on where the real pointer is.
// sendEvent returns after the widget has handled it, which is why the event can live on the stack.
void SendEnter(QWidget *w)
{
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)));
    QCoreApplication::sendEvent(w, &enter);
}

void SendLeave(QWidget *w)
{
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(w, &leave);
}

} // namespace

class TestWidgets : public QObject
{
    Q_OBJECT
private slots:
    void radioGroupClickRule_data();
    void radioGroupClickRule();
    void radioGroupUserClicks();
    void radioGroupKeyboard();
    void urlLabelLook();
    void urlLabelOpensTrimmedLink_data();
    void urlLabelOpensTrimmedLink();
    void imageAspectDrawnSize_data();
    void imageAspectDrawnSize();
    void switchedOffControlsAreGrey();
    void imageAspectDrawsTopLeft();
    void hotTrackFaces();
    void runModalDestroysOnce();
    void runModalConstructorThrows();
};

// Unlike the list box, the radio group raises Click for changes made by code too. What counts is
// whether the index really changes.
void TestWidgets::radioGroupClickRule_data()
{
    QTest::addColumn<QList<int>>("indices"); // SetItemIndex calls in order
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("final");
    QTest::newRow("first selection from none") << QList<int>{0} << 1 << 0;
    QTest::newRow("same item again") << QList<int>{0, 0} << 1 << 0;
    QTest::newRow("each change") << QList<int>{0, 2, 1} << 3 << 1;
    // Going back to none is a change like any other: none to 1, then 1 to none, makes two clicks.
    QTest::newRow("back to none") << QList<int>{1, -1} << 2 << -1;
    // 7 is taken as -1, and the group already stands at -1, so nothing changes and no click comes.
    QTest::newRow("out of range means none") << QList<int>{7} << 0 << -1;
}

void TestWidgets::radioGroupClickRule()
{
    QFETCH(QList<int>, indices);
    QFETCH(int, clicks);
    QFETCH(int, final);
    RadioGroup group;
    group.setItems({"ArcExplorer 2.0", "ArcView 3.x", "ArcMap 8.x"});
    QCOMPARE(group.ItemIndex(), -1);
    QSignalSpy spy(&group, &RadioGroup::Click);
    for (int i : indices)
        group.SetItemIndex(i);
    QCOMPARE(spy.count(), clicks);
    QCOMPARE(group.ItemIndex(), final);
    // When the final index is -1, every button has to be unchecked, including one that was checked
    // before.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(group.Button(i)->isChecked(), i == final);
}

void TestWidgets::radioGroupUserClicks()
{
    RadioGroup group;
    group.resize(160, 105);
    group.setItems({"a", "b", "c"});
    group.show();
    // -2 is not an index the group reports, since none is -1, so a handler that never ran cannot
    // be mistaken for one that saw no choice.
    int seenInHandler = -2;
    connect(&group, &RadioGroup::Click, this, [&] { seenInHandler = group.ItemIndex(); });
    QSignalSpy spy(&group, &RadioGroup::Click);

    const QPoint onIndicator(6, group.Button(0)->height() / 2);
    QTest::mouseClick(group.Button(1), Qt::LeftButton, {}, onIndicator);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(seenInHandler, 1); // the handler sees the new index
    QTest::mouseClick(group.Button(1), Qt::LeftButton, {}, onIndicator); // the selected item: nothing
    QCOMPARE(spy.count(), 1);
    QVERIFY(group.Button(1)->isChecked());
    QTest::mouseClick(group.Button(2), Qt::LeftButton, {}, onIndicator);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(group.ItemIndex(), 2);
    QVERIFY(!group.Button(1)->isChecked());

    // The whole row answers, not only the indicator and the caption.
    const QPoint farRight(group.Button(0)->width() - 3, group.Button(0)->height() / 2);
    // Three pixels in from the right edge, far from the short caption "a".
    QTest::mouseClick(group.Button(0), Qt::LeftButton, {}, farRight);
    QCOMPARE(group.ItemIndex(), 0);
    QCOMPARE(spy.count(), 3);
}

void TestWidgets::radioGroupKeyboard()
{
    RadioGroup group;
    group.resize(160, 105);
    group.setItems({"a", "b", "c"});
    group.show();
    QVERIFY(QTest::qWaitForWindowExposed(&group));
    QSignalSpy spy(&group, &RadioGroup::Click);
    // Lists the buttons that Tab can reach, read afresh at each call because the stop moves with
    // the choice.
    auto tabStops = [&] {
        QList<int> stops;
        for (int i = 0; i < 3; ++i)
            if (group.Button(i)->focusPolicy() & Qt::TabFocus)
                stops << i;
        return stops;
    };
    QCOMPARE(tabStops(), QList<int>{0}); // nothing chosen: the first item is the stop

    // Focus by itself must choose nothing. If it did, the first Down would go on to item 1 instead
    // of item 0.
    group.Button(0)->setFocus();
    QTest::keyClick(group.Button(0), Qt::Key_Down); // from no choice: the first item
    QCOMPARE(group.ItemIndex(), 0);
    QTest::keyClick(group.Button(0), Qt::Key_Down);
    // Right works like Down. The key goes to button 1 because the Down before it moved the choice
    // there.
    QTest::keyClick(group.Button(1), Qt::Key_Right);
    QCOMPARE(group.ItemIndex(), 2);
    // The focus has to travel with the choice, or the next key would start from the wrong button.
    QCOMPARE(QApplication::focusWidget(), group.Button(2));
    QTest::keyClick(group.Button(2), Qt::Key_Down); // stays on the last item
    QCOMPARE(group.ItemIndex(), 2);
    // None to 0, 0 to 1 and 1 to 2 make three clicks; the Down on the last item adds none.
    QCOMPARE(spy.count(), 3);
    QCOMPARE(tabStops(), QList<int>{2}); // one stop: the chosen item
    QTest::keyClick(group.Button(2), Qt::Key_Up);
    QCOMPARE(group.ItemIndex(), 1);
}


void TestWidgets::urlLabelLook()
{
    TAsUrlLabel label;
    label.setCaption("cd.help@wfa.example");
    label.setHoverCaption("cd.help@wfa.example");
    // Reads the palette at each call, so the same lambda shows the colour before, during and after
    // hovering.
    auto colour = [&] { return label.palette().color(QPalette::WindowText); };

    QCOMPARE(colour(), QColor(Qt::blue));
    QVERIFY(label.font().underline());
    QVERIFY(!label.autoFillBackground());
    // Hovering changes three things together: blue turns red, the underline goes and the
    // background is filled. Leaving must put back the colour and the underline.
    SendEnter(&label);
    QCOMPARE(colour(), QColor(Qt::red));
    QVERIFY(!label.font().underline());
    QVERIFY(label.autoFillBackground());
    QCOMPARE(label.text(), QStringLiteral("cd.help@wfa.example"));
    SendLeave(&label);
    QCOMPARE(colour(), QColor(Qt::blue));
    QVERIFY(label.font().underline());
    QCOMPARE(label.text(), QStringLiteral("cd.help@wfa.example"));
    QCOMPARE(label.alignment(), Qt::AlignLeft | Qt::AlignTop);
}

void TestWidgets::urlLabelOpensTrimmedLink_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("opened");
    QTest::newRow("web") << "https://zrv.example.org/" << "https://zrv.example.org/";
    QTest::newRow("mail") << "mailto:sales@zrv.example.org" << "mailto:sales@zrv.example.org";
    QTest::newRow("blanks around") << "  https://www.wfa.example/  " << "https://www.wfa.example/";
    QTest::newRow("tab and newline around") << "\thttps://www.wfa.example/\n" << "https://www.wfa.example/";
}

void TestWidgets::urlLabelOpensTrimmedLink()
{
    QFETCH(QString, link);
    QFETCH(QString, opened);
    TAsUrlLabel label;
    label.resize(145, 13);
    label.setCaption("link");
    label.setUrl(link);
    // The recorder has to exist before the click so that it is there to note what the label opens.
    ShellRecorder shell;
    QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(shell.Targets(), QStringList{opened});
    // A right click opens nothing: the number of requests stays at the one left by the left click.
    QTest::mouseClick(&label, Qt::RightButton, {}, QPoint(5, 5));
    QCOMPARE(shell.Requests().size(), size_t(1));
}

void TestWidgets::imageAspectDrawnSize_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("area");
    QTest::addColumn<QSize>("drawn");
    // The side that reaches the area first sets the scale. Here it is the width, and the height
    // follows as 200 * 300 / 400 = 150.
    QTest::newRow("landscape in square") << QSize(400, 300) << QSize(200, 200) << QSize(200, 150);
    QTest::newRow("portrait in landscape") << QSize(300, 400) << QSize(300, 200) << QSize(150, 200);
    QTest::newRow("enlarged") << QSize(100, 50) << QSize(300, 300) << QSize(300, 150);
    QTest::newRow("truncated, not rounded") << QSize(3, 3) << QSize(200, 101) << QSize(101, 101);
    // 333 * 480 / 640 is 249.75, and the fraction is dropped.
    QTest::newRow("fraction truncated") << QSize(640, 480) << QSize(333, 333) << QSize(333, 249);
    // Where a ratio worked out in floating point falls just short and both sides would
    // truncate below the area's.
    QTest::newRow("600 x 450 in the gallery's area") << QSize(600, 450) << QSize(489, 393) << QSize(489, 366);
    QTest::newRow("100 x 66 enlarged") << QSize(100, 66) << QSize(489, 393) << QSize(489, 322);
    // Here the height is the limit: 393 * 128 / 170 is 295.9, cut to 295, while the height must
    // keep the full 393.
    QTest::newRow("portrait 128 x 170") << QSize(128, 170) << QSize(489, 393) << QSize(295, 393);
    QTest::newRow("portrait 240 x 360") << QSize(240, 360) << QSize(489, 393) << QSize(262, 393);
    QTest::newRow("same proportions as the area") << QSize(978, 786) << QSize(489, 393) << QSize(489, 393);
    // 489 * 1 / 65535 is less than one pixel, so a drawn height of 0 is a valid result even though
    // there is a picture.
    QTest::newRow("largest picture, no overflow") << QSize(65535, 1) << QSize(489, 393) << QSize(489, 0);
    // An empty picture or area gives 0 x 0; the proportion must not be worked out by dividing by a
    // side of 0.
    QTest::newRow("no picture") << QSize(0, 0) << QSize(100, 100) << QSize(0, 0);
    QTest::newRow("no area") << QSize(100, 100) << QSize(0, 50) << QSize(0, 0);
}

void TestWidgets::imageAspectDrawnSize()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, area);
    QFETCH(QSize, drawn);
    QCOMPARE(TImageAspect::DrawnSize(picture, area), drawn);
}

// A control that is switched off shows it: grey text, not the black of one that is on.
void TestWidgets::switchedOffControlsAreGrey()
{
    // The look is applied to the whole application, so the tests that run after this one in the
    // same process have it too.
    ApplyDiscLook(*qobject_cast<QApplication *>(QCoreApplication::instance()));
    const QPalette palette = QApplication::palette();
    for (const QPalette::ColorRole role : {QPalette::ButtonText, QPalette::WindowText, QPalette::Text}) {
        QCOMPARE(palette.color(QPalette::Active, role), QColor(Qt::black));
        QCOMPARE(palette.color(QPalette::Disabled, role), QColor(0x80, 0x80, 0x80));
    }
}

void TestWidgets::imageAspectDrawsTopLeft()
{
    // 40 x 20 in an area of 100 x 100 is enlarged 2.5 times to 100 x 50, from which the sampled
    // points below are chosen.
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    TImageAspect view;
    view.resize(100, 100);
    view.SetPicture(picture);
    QImage shot(100, 100, QImage::Format_RGB32);
    shot.fill(Qt::white);
    // Empty render flags leave out the widget's background, so the white fill shows through
    // wherever the picture is not painted.
    view.render(&shot, QPoint(), QRegion(), QWidget::RenderFlags());
    QCOMPARE(shot.pixelColor(1, 1), QColor(Qt::red));
    // Close to the bottom right corner of the 100 x 50 picture: red here proves it was enlarged
    // and not drawn at 40 x 20.
    QCOMPARE(shot.pixelColor(98, 48), QColor(Qt::red));
    QCOMPARE(shot.pixelColor(50, 52), QColor(Qt::white)); // below the 100 x 50 picture

    view.ClearPicture();
    // Filled anew, because the red from the first rendering would otherwise still be in the image.
    shot.fill(Qt::white);
    view.render(&shot, QPoint(), QRegion(), QWidget::RenderFlags());
    QCOMPARE(shot.pixelColor(1, 1), QColor(Qt::white));
}

void TestWidgets::hotTrackFaces()
{
    TLbSpeedButton speed;
    TLbButton push;
    TFlatButton flat;
    flat.setFaceColor(clBlack);
    flat.setFocusedColor(3487029);
    // The speed button never takes the focus, while the push button takes it by Tab and by click.
    QCOMPARE(speed.focusPolicy(), Qt::NoFocus);
    QCOMPARE(push.focusPolicy(), Qt::StrongFocus);

    QCOMPARE(speed.CurrentFaceColor(), clBtnFaceValue);
    SendEnter(&speed);
    QCOMPARE(speed.CurrentFaceColor(), HotTrackColor);
    SendLeave(&speed);
    QCOMPARE(speed.CurrentFaceColor(), clBtnFaceValue);

    // The flat button changes between its own two colours, where the speed button goes from the
    // standard face to the shared HotTrackColor.
    SendEnter(&flat);
    QCOMPARE(flat.CurrentFaceColor(), TColor(3487029));
    SendLeave(&flat);
    QCOMPARE(flat.CurrentFaceColor(), clBlack);
}

void TestWidgets::runModalDestroysOnce()
{
    FreeOnCloseForm::destroyed = 0;
    FreeOnCloseForm::closes = 0;
    // RunModal does not return until the window closes, so the key press is queued beforehand and
    // runs inside the modal event loop.
    QTimer::singleShot(0, [] {
        auto *form = qobject_cast<Form *>(QApplication::activeModalWidget());
        QVERIFY(form);
        QTest::keyClick(form, Qt::Key_Escape); // closes through FormClose, as the close box does
    });
    RunModal<FreeOnCloseForm>();
    QCOMPARE(FreeOnCloseForm::closes, 1);
    QCOMPARE(FreeOnCloseForm::destroyed, 1);
    // Carries out any deletion still queued. If closing had posted one for a window that RunModal
    // had already destroyed, it would show up here, so the count is checked again afterwards.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCOMPARE(FreeOnCloseForm::destroyed, 1);

    // Without a scoped owner the same request frees the window by itself.
    auto *loose = new FreeOnCloseForm;
    // QPointer turns null when the object is destroyed, so the test can ask about the window
    // without touching freed memory.
    QPointer<FreeOnCloseForm> guard(loose);
    loose->show();
    loose->close();
    // No event loop runs in this part, so the deferred deletion has to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(guard.isNull());
    // One from RunModal and one from the loose window, as the counter was not reset in between.
    QCOMPARE(FreeOnCloseForm::destroyed, 2);
}

void TestWidgets::runModalConstructorThrows()
{
    // The exception must come out of RunModal unchanged, so that the caller can deal with it.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, RunModal<FailingForm>());
    // No half-made modal window may stay behind, as it would block input to the others.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

QTEST_MAIN(TestWidgets)
#include "tst_widgets.moc"

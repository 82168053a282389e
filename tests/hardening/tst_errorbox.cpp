// Errors from every kind of place: an exception thrown from a button's handler, a timer,
// a paint event, inside a modal window, while a window is being built, and while a box
// is already up. Each time the process lives on, each error is shown once in the
// standard error box, and the main window (and a modal window that was up) keeps working.

#include "Application.h"
#include "Database.h"
#include "FixtureDisc.h"
#include "Form.h"
#include "Main.h"
#include "MessageBoxCatcher.h"
#include "ShellRecorder.h"
#include "ThrowingDispatch.h"
#include "WindowDriving.h"
#include "iMaps.h"

#include <QFile>
#include <QPainter>
#include <QPushButton>
#include <QtTest>

#include <stdexcept>

namespace {

const char *const kGallery = "data/gis_projects/esri/hyperlinks/photos/photo_gallery/";

// How a box reads: its caption, "(error)" for the error box, and its text.
QStringList Described(const MessageBoxCatcher &boxes)
{
    QStringList texts;
    for (const CaughtBox &box : boxes.Boxes())
        texts << box.caption + (box.icon == QMessageBox::Critical ? QStringLiteral(" (error)") : QString()) + ": "
                     + box.text;
    return texts;
}

// A control that throws the first time it is painted.
class FaultyPicture : public QWidget
{
public:
    FaultyPicture(QWidget *parent, std::string message) : QWidget(parent), m_message(std::move(message)) {}
    int Paints() const { return m_paints; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::darkCyan);
        if (m_paints++ == 0)
            throw std::runtime_error(m_message);
    }

private:
    std::string m_message;
    int m_paints = 0;
};

// An object whose every event throws.
class FaultyObject : public QObject
{
public:
    explicit FaultyObject(std::string message) : m_message(std::move(message)) {}

protected:
    bool event(QEvent *) override { throw std::runtime_error(m_message); }

private:
    std::string m_message;
};

// A window that cannot be built: it throws once some of its controls exist.
class UnbuildableWindow : public Form
{
public:
    explicit UnbuildableWindow(QWidget *owner = nullptr) : Form(owner)
    {
        new QPushButton(QStringLiteral("Open"), this);
        setWindowTitle(QStringLiteral("Unbuildable"));
        throw std::runtime_error("Cannot read picture \"banner.jpg\": not a JPEG file");
    }
};

// A button added to `parent`, at its top-left corner, whose click runs `handler`.
QPushButton *AddButton(QWidget *parent, const std::function<void()> &handler)
{
    auto *button = new QPushButton(QStringLiteral("Fault"), parent);
    button->setGeometry(0, 0, 60, 20);
    button->show();
    QObject::connect(button, &QPushButton::clicked, parent, handler);
    return button;
}


} // namespace

class TestErrorBox : public QObject
{
    Q_OBJECT
private slots:
    void errorShownOnce_data();
    void errorShownOnce();
};

void TestErrorBox::errorShownOnce_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("requests"); // made by the case itself; "@" is the disc root

    auto error = [](const QString &text) { return "Quorrin CD (error): " + text; };
    // The message gets a full stop when its last character sorts after ".".
    QTest::newRow("button's handler") << "click" << QStringList{error("Cannot open file \"a.txt\": Permission denied.")}
                                      << QStringList{};
    QTest::newRow("timer") << "timer" << QStringList{error("Disc not ready!")} << QStringList{};
    QTest::newRow("paint event") << "paint" << QStringList{error("Cannot draw the picture (out of memory)")}
                                 << QStringList{};
    // The window stays up and opens its database afterwards.
    QTest::newRow("inside a modal window")
        << "modal" << QStringList{error("Token not found.")}
        << QStringList{"@data/databases/ms_access/field_data/bedrock_geol/bedrock.mdb"};
    QTest::newRow("window's construction")
        << "construction" << QStringList{error("Cannot read picture \"banner.jpg\": not a JPEG file.")}
        << QStringList{};
    QTest::newRow("the gallery's construction, from the main window's button")
        << "gallery's construction"
        << QStringList{error("Cannot open file \"@" + QString::fromLatin1(kGallery)
                             + "photographers.txt\": No such file or directory.")}
        << QStringList{};
    QTest::newRow("while the error box is up")
        << "error box up" << QStringList{error("First fault."), error("Second fault during the first box.")}
        << QStringList{};
    // The setup program is missing: its box, an error while it is up, then the window
    // still opens its map project.
    QTest::newRow("while a simple box is up")
        << "simple box up"
        << QStringList{"File Error: File to open does not exist", error("Fault during the File Error box.")}
        << QStringList{"@data/gis_projects/esri/bedrock.AEP"};
    QTest::newRow("exception of no known type") << "unknown" << QStringList{error("Unknown error.")} << QStringList{};
}

void TestErrorBox::errorShownOnce()
{
    QFETCH(QString, where);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, requests);

    FixtureDisc disc;
    requests.replaceInStrings("@", QString::fromStdString(disc.Root()));
    boxes.replaceInStrings("@", QString::fromStdString(disc.Root()));
    ShellRecorder shell;
    MessageBoxCatcher caught;
    TForm1 form;
    ShowWindow(form);
    const int widgetsBefore = int(QApplication::allWidgets().size());

    // Throws the second message from an event while the first box is up.
    FaultyObject secondFault(where == "error box up" ? "Second fault during the first box"
                                                     : "Fault during the File Error box");
    if (where.endsWith("box up"))
        caught.SetBeforeAnswer([&](QMessageBox &) {
            if (caught.Boxes().size() == 1) {
                QEvent event(QEvent::User);
                QCoreApplication::sendEvent(&secondFault, &event);
            }
        });

    QPushButton *fault = nullptr;
    FaultyPicture *picture = nullptr;
    bool windowUp = false;
    if (where == "click") {
        ThrowingDispatch([&] {
            fault = AddButton(&form, [] { throw std::runtime_error("Cannot open file \"a.txt\": Permission denied"); });
            QTest::mouseClick(fault, Qt::LeftButton);
        });
    } else if (where == "timer") {
        QTimer::singleShot(0, &form, [] { throw std::runtime_error("Disc not ready!"); });
    } else if (where == "paint") {
        picture = new FaultyPicture(&form, "Cannot draw the picture (out of memory)");
        picture->setGeometry(10, 10, 40, 30);
        picture->show();
        picture->update();
    } else if (where == "modal") {
        windowUp = OpenFromMain<TDatabaseForm>(form.ui.DatabaseButton, [&](TDatabaseForm &w) {
            ThrowingDispatch([&] {
                QPushButton *inside = AddButton(&w, [] { throw std::runtime_error("Token not found."); });
                QTest::mouseClick(inside, Qt::LeftButton);
            });
            QTRY_COMPARE(caught.Boxes().size(), std::size_t(1));
            QVERIFY(w.isVisible());
            QCOMPARE(QApplication::activeModalWidget(), &w);
            Click(w.ui.OKButton); // "Open"
        });
    } else if (where == "construction") {
        ThrowingDispatch([&] {
            fault = AddButton(&form, [] { RunModal<UnbuildableWindow>(); });
            QTest::mouseClick(fault, Qt::LeftButton);
        });
    } else if (where == "gallery's construction") {
        // The gallery cannot read its last lookup list.
        AddEmptyGallery(disc);
        QVERIFY(QFile::remove(QString::fromStdString(disc.Root() + kGallery + "photographers.txt")));
        Click(form.ui.PhotoButton);
    } else if (where == "error box up") {
        ThrowingDispatch([&] {
            fault = AddButton(&form, [] { throw std::runtime_error("First fault"); });
            QTest::mouseClick(fault, Qt::LeftButton);
        });
    } else if (where == "simple box up") {
        windowUp = OpenFromMain<TInteractiveMaps>(form.ui.MapsButton, [&](TInteractiveMaps &w) {
            Click(w.ui.ArcExplorerButton);
            QTRY_COMPARE(caught.Boxes().size(), std::size_t(2));
            QVERIFY(w.isVisible());
            Click(w.ui.LbButton1); // "Open"
        });
    } else if (where == "unknown") {
        ThrowingDispatch([&] {
            fault = AddButton(&form, [] { throw 42; });
            QTest::mouseClick(fault, Qt::LeftButton);
        });
    }

    QTRY_COMPARE(Described(caught), boxes);
    // Shown once: nothing follows.
    QTest::qWait(100);
    QCOMPARE(Described(caught), boxes);
    QCOMPARE(windowUp, where == "modal" || where == "simple box up");
    if (picture)
        QVERIFY(picture->Paints() >= 1);
    QCOMPARE(shell.Targets(), requests);
    QVERIFY(!QApplication::activeModalWidget());
    // Nothing of a window that could not be built is left.
    QCOMPARE(int(QApplication::allWidgets().size()), widgetsBefore + (fault ? 1 : 0) + (picture ? 1 : 0));

    // The main window goes on: a modal window opens and works, and "Manual" is handed on.
    shell.Clear();
    QVERIFY(OpenFromMain<TDatabaseForm>(form.ui.DatabaseButton, [](TDatabaseForm &w) { Click(w.ui.OKButton); }));
    Click(form.ui.DocButton);
    const QString root = QString::fromStdString(disc.Root());
    QCOMPARE(shell.Targets(), (QStringList{root + "data/databases/ms_access/field_data/bedrock_geol/bedrock.mdb",
                                           root + "cd_manual.pdf"}));
    QVERIFY(form.isVisible());
    QCOMPARE(Described(caught), boxes);
}

int main(int argc, char **argv)
{
    Application app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    TestErrorBox test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_errorbox.moc"

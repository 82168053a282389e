// The Photo Gallery's photographs as files on small fixture discs: a photograph that is
// missing or cannot be loaded, and names (and links) that would lead off the disc.

#include "FixtureDisc.h"
#include "GalleryFixture.h"
#include "MessageBoxCatcher.h"
#include "PhotoGallery.h"
#include "PhotoWaiting.h"
#include "WindowDriving.h"

#include <QDir>
#include <QtTest>

class TestPhotoFiles : public QObject
{
    Q_OBJECT
private slots:
    void unshowablePhotographs_data();
    void unshowablePhotographs();
    void namesOffTheDisc_data();
    void namesOffTheDisc();
};

void TestPhotoFiles::unshowablePhotographs_data()
{
    QTest::addColumn<QString>("greenFile"); // what lies where green.jpg should be
    QTest::addColumn<QStringList>("boxes");
    // For a file that exists but cannot be loaded: the picture area's words. Otherwise
    // empty: the box, and the photograph shown before stays with its texts.
    QTest::addColumn<QString>("message");
    const QString yikes = "Yikes! File does not exist";
    QTest::newRow("missing") << "missing" << QStringList{yikes} << "";
    QTest::newRow("a folder of its name") << "folder" << QStringList{yikes} << "";
    QTest::newRow("not a JPEG") << "text" << QStringList{}
                                << "This photograph cannot be shown: Not a JPEG file: starts with 0x6e 0x6f.";
    QTest::newRow("empty") << "empty" << QStringList{} << "This photograph cannot be shown: the file is empty.";
}

void TestPhotoFiles::unshowablePhotographs()
{
    QFETCH(QString, greenFile);
    QFETCH(QStringList, boxes);
    QFETCH(QString, message);
    FixtureDisc disc;
    // Green comes first for Scenery, so the category change itself meets it.
    AddGallery(disc);
    disc.AddFile(kPhotos + "Red.JPG", Jpeg(Qt::red).toStdString());
    disc.AddFile(kPhotos + "blue.jpg", Jpeg(Qt::blue).toStdString());
    if (greenFile == "folder")
        disc.AddFolder(kPhotos + "green.jpg");
    else if (greenFile == "text")
        disc.AddFile(kPhotos + "green.jpg", "not a picture");
    else if (greenFile == "empty")
        disc.AddFile(kPhotos + "green.jpg", "");
    MessageBoxCatcher caught;
    TPhotoForm window;
    ShowWindow(window);
    QVERIFY(PhotoSettles(window));

    ClickItem(window.ui.CatGroup, 7);
    QVERIFY(PhotoSettles(window));
    QCOMPARE(Lines(window.ui.jpgListBox), (QStringList{"GREEN.JPG", "BLUE.JPG"}));
    QCOMPARE(YikesBoxes(caught), boxes);
    if (message.isEmpty()) {
        QCOMPARE(ShownColour(window.ui.ImageAspect1), QStringLiteral("red"));
        QCOMPARE(window.ui.Memo1->toPlainText(), QStringLiteral("RED OUTCROP.\n \nPhotographer: ANN"));
        QCOMPARE(window.ui.UnitLabel->text(), QStringLiteral("BLUE LAKE (MPV)"));
    } else {
        // Nothing of the photograph shown before stays beside the chosen line.
        QVERIFY(window.ui.ImageAspect1->Picture().isNull());
        QCOMPARE(window.ui.ImageAspect1->Message(), message);
        QCOMPARE(window.ui.ImageAspect1->accessibleDescription(), message);
        QCOMPARE(window.ui.Memo1->toPlainText(), QStringLiteral("GREEN VALLEY.\n \nPhotographer: BO"));
        QCOMPARE(window.ui.UnitLabel->text(), QStringLiteral("RED HILL (TK)"));
        QCOMPARE(window.ShownPhotoPath(), std::string());
    }

    // Each attempt tells again; the next photograph shows.
    ClickItem(window.ui.CatGroup, 0);
    QVERIFY(PhotoSettles(window));
    ClickItem(window.ui.CatGroup, 7);
    QVERIFY(PhotoSettles(window));
    QCOMPARE(YikesBoxes(caught), boxes + boxes);
    QTest::mouseClick(window.ui.jpgListBox->viewport(), Qt::LeftButton, {},
                      window.ui.jpgListBox->LineRect(1).center());
    QVERIFY(PhotoSettles(window));
    QCOMPARE(ShownColour(window.ui.ImageAspect1), QStringLiteral("blue"));
}

void TestPhotoFiles::namesOffTheDisc_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fileOnDisc"); // relative to the disc root; "" for none
    QTest::addColumn<bool>("shown");
    // A symbolic link made in the photo folder: "NAME|TARGET", TARGET's "<outside>" being
    // the folder that holds the disc; "" for none.
    QTest::addColumn<QString>("link");
    QTest::newRow("absolute path") << "/etc/hostname" << "" << false << "";
    QTest::newRow("drive letter") << "c:\\photo.jpg" << "" << false << "";
    QTest::newRow("climbing above the disc") << "..\\..\\..\\..\\..\\..\\outside.jpg" << "" << false << "";
    QTest::newRow("elsewhere on the disc") << "..\\..\\..\\..\\..\\cover.jpg" << "cover.jpg" << true << "";
    QTest::newRow("in a sub-folder, mixed separators") << "field/Trip\\red2.jpg" << "field/trip/RED2.jpg" << true << "";
    // Absolute names count as missing even where the photo folder holds the rest.
    QTest::newRow("leading separator, the rest in the photo folder") << "\\red3.jpg" << "field/../red3.jpg" << false << "";
    QTest::newRow("drive letter, the rest in the photo folder") << "c:red3.jpg" << "field/../c:red3.jpg" << false << "";
    QTest::newRow("link to a picture on the disc")
        << "IN.JPG" << "cover.jpg" << true << "in.jpg|../../../../../cover.jpg";
    QTest::newRow("link to a picture off the disc")
        << "OUT.JPG" << "" << false << "out.jpg|../../../../../../outside.jpg";
    QTest::newRow("absolute link off the disc") << "OUT.JPG" << "" << false << "out.jpg|<outside>/outside.jpg";
    QTest::newRow("climbing back out of a linked folder off the disc")
        << "DEEP\\..\\..\\outside.jpg" << "" << false << "deep|<outside>/a/b";
}

void TestPhotoFiles::namesOffTheDisc()
{
    QFETCH(QString, name);
    QFETCH(QString, fileOnDisc);
    QFETCH(bool, shown);
    QFETCH(QString, link);
    FixtureDisc disc("disc");
    // A picture just outside the disc's root that a climbing name would reach.
    const QString outside = QString::fromStdString(disc.Root()) + "../outside.jpg";
    QFile file(outside);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(Jpeg(Qt::red));
    file.close();
    if (!fileOnDisc.isEmpty()) {
        const std::string path = fileOnDisc.startsWith("field") ? kPhotos + fileOnDisc.toStdString() : fileOnDisc.toStdString();
        disc.AddFile(path, Jpeg(Qt::red).toStdString());
    }
    AddGallery(disc, "H\r\n" + name.toStdString() + ";st-1;mPv;U;N;R.;A;0;0;0;f;t\r\n");
    if (!link.isEmpty()) {
        const QString folder = QDir::cleanPath(QString::fromStdString(disc.Root()) + "..");
        QVERIFY(QDir().mkpath(folder + "/a/b"));
        const QStringList parts = link.split('|');
        QVERIFY(QFile::link(QString(parts[1]).replace("<outside>", folder),
                            QString::fromStdString(disc.Root() + kPhotos) + parts[0]));
    }
    MessageBoxCatcher boxes;
    TPhotoForm window;
    QVERIFY(PhotoSettles(window));
    QCOMPARE(ShownColour(window.ui.ImageAspect1) == "red", shown);
    QCOMPARE(YikesBoxes(boxes), shown ? QStringList{} : QStringList{"Yikes! File does not exist"});
}

QTEST_MAIN(TestPhotoFiles)
#include "tst_photofiles.moc"

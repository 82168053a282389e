// The gallery's pictures decoded away from the window's thread: the picture and its texts
// change together when the picture is ready; a photograph chosen before and no longer
// wanted never shows; a missing photograph is told at once; the next photographs in the
// direction of movement show at once; the pictures kept stay within their bound; and a
// picture is drawn exactly as the area drew a picture loaded on its own.

#include "ExifMaking.h"
#include "FittedSize.h"
#include "GalleryFixture.h"
#include "JpegImage.h"
#include "JpegMaking.h"
#include "MessageBoxCatcher.h"
#include "PhotoGallery.h"
#include "PhotoWaiting.h"
#include "PictureFile.h"
#include "PictureLoader.h"
#include "ProcessUsage.h"
#include "WindowDriving.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

constexpr int kPhotoCount = 12;

// One station of twelve photographs, "p0.jpg" to "p11.jpg", each of its own colour and
// described as "Photo N.".
void AddTwelvePhotos(FixtureDisc &disc)
{
    std::string index = "FILENAME;STATION;...\r\n";
    for (int i = 0; i < kPhotoCount; ++i) {
        const std::string name = QStringLiteral("p%1.jpg").arg(i).toStdString();
        index += QStringLiteral("p%1.jpg;st-1;mPv;Blue Lake;North;Photo %1.;Ann;0;0;0;fold;till\r\n").arg(i).toStdString();
        disc.AddFile(kPhotos + name, Jpeg(QColor::fromHsv(i * 30, 255, 255), {320, 240}).toStdString());
    }
    AddGallery(disc, index);
}

// The photograph whose texts are shown: its description's first line.
QString ShownText(const TPhotoForm &window)
{
    return window.ui.Memo1->toPlainText().section('\n', 0, 0);
}

// The photograph whose picture is shown, told by its colour: "picture N".
QString ShownPicture(const TPhotoForm &window)
{
    const QImage &picture = window.ui.ImageAspect1->Picture();
    if (picture.isNull())
        return "no picture";
    const int hue = picture.pixelColor(picture.width() / 2, picture.height() / 2).hsvHue();
    return QStringLiteral("picture %1").arg((hue + 15) / 30 % kPhotoCount);
}

QString Described(int photo)
{
    return QStringLiteral("PHOTO %1.").arg(photo);
}

// Waits, without letting the window's thread deliver anything, until every decode asked
// for has finished: their pictures are then on their way to the window.
bool DecodesFinish(const TPhotoForm &window)
{
    for (int waited = 0; waited < 10000; waited += 5) {
        if (!window.Pictures().Busy())
            return true;
        QThread::msleep(5);
    }
    return false;
}

void ChooseLine(TPhotoForm &window, int line)
{
    QTest::mouseClick(window.ui.jpgListBox->viewport(), Qt::LeftButton, {}, window.ui.jpgListBox->LineRect(line).center());
}

} // namespace

class TestPhotoLoading : public QObject
{
    Q_OBJECT
private slots:
    void textsChangeWithThePicture();
    void photographNoLongerWantedNeverShows();
    void missingPhotographToldAtOnce();
    void nextPhotographsShowAtOnce();
    void drawnAsLoadedOnItsOwn_data();
    void drawnAsLoadedOnItsOwn();
    void loaderPictures_data();
    void loaderPictures();
    void drawnSizeFollowsTheProportions();
    void wantedAtRandom();
    void decodeNoLongerWantedStops();
    void loadingStoppedByItsFlag_data();
    void loadingStoppedByItsFlag();
    void stoppedDecodesCounted_data();
    void stoppedDecodesCounted();
    void decodeStoppedMidway_data();
    void decodeStoppedMidway();
};

namespace {

// Random pixels: slow to decode, whatever the scale.
QImage GrainPicture(QSize size)
{
    QImage grain(size, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < grain.height(); ++y)
        for (int x = 0; x < grain.width(); ++x)
            grain.setPixel(x, y, random.generate());
    return grain;
}

} // namespace

void TestPhotoLoading::textsChangeWithThePicture()
{
    FixtureDisc disc;
    AddTwelvePhotos(disc);
    TPhotoForm window;
    ShowWindow(window);
    QVERIFY(PhotoSettles(window));
    QCOMPARE(ShownText(window), Described(0));
    const QImage first = window.ui.ImageAspect1->Picture();

    // Line 7 is beyond those decoded ahead: until its picture is ready, the first
    // photograph and its texts stay, and there is no photograph to open.
    ChooseLine(window, 7);
    QCOMPARE(window.ui.jpgListBox->ItemIndex(), 7);
    QVERIFY(window.PhotoAwaited());
    QCOMPARE(ShownText(window), Described(0));
    QCOMPARE(window.ui.ImageAspect1->Picture(), first);
    QCOMPARE(window.ShownPhotoPath(), std::string());

    QVERIFY(PhotoSettles(window));
    QCOMPARE(ShownText(window), Described(7));
    QCOMPARE(ShownPicture(window), QStringLiteral("picture 7"));
    QVERIFY(window.ShownPhotoPath().ends_with("p7.jpg"));
    QCOMPARE(window.ui.ImageAspect1->accessibleName(), QStringLiteral("Photograph P7.JPG"));
}

// A picture decoded for a line the user has left is not shown, even when it is ready
// before the photograph now chosen.
void TestPhotoLoading::photographNoLongerWantedNeverShows()
{
    FixtureDisc disc;
    AddTwelvePhotos(disc);
    TPhotoForm window;
    ShowWindow(window);
    QVERIFY(PhotoSettles(window));
    // Each photograph shown: its texts and its picture.
    QStringList shown;
    connect(window.ui.Memo1, &QPlainTextEdit::textChanged, [&] {
        if (!window.ui.Memo1->toPlainText().isEmpty())
            shown << ShownText(window) + " with " + ShownPicture(window);
    });

    ChooseLine(window, 9);
    QVERIFY(DecodesFinish(window)); // line 9's picture is on its way
    ChooseLine(window, 8);
    QVERIFY(PhotoSettles(window));
    QVERIFY(DecodesFinish(window));
    QTest::qWait(50); // anything still on its way arrives
    QCOMPARE(shown, QStringList{Described(8) + " with picture 8"});
    QVERIFY(window.ShownPhotoPath().ends_with("p8.jpg"));
}

void TestPhotoLoading::missingPhotographToldAtOnce()
{
    FixtureDisc disc;
    AddTwelvePhotos(disc);
    QVERIFY(QFile::remove(QString::fromStdString(disc.Root() + kPhotos + "p10.jpg")));
    MessageBoxCatcher boxes;
    TPhotoForm window;
    ShowWindow(window);
    QVERIFY(PhotoSettles(window));
    const QImage first = window.ui.ImageAspect1->Picture();

    ChooseLine(window, 8);
    QVERIFY(DecodesFinish(window));
    // The box is up and answered while the window's thread takes its events, line 8's
    // picture among them.
    ChooseLine(window, 10);
    QCOMPARE(boxes.Boxes().size(), std::size_t(1));
    QCOMPARE(boxes.Boxes()[0].text, QStringLiteral("Yikes! File does not exist"));
    QVERIFY(!window.PhotoAwaited());
    QVERIFY(DecodesFinish(window));
    QTest::qWait(50);
    QCOMPARE(ShownText(window), Described(0));
    QCOMPARE(window.ui.ImageAspect1->Picture(), first);
}

// The photographs after the chosen one, in the direction the user moves, are decoded
// ahead: stepping onto them shows each with its texts at once.
void TestPhotoLoading::nextPhotographsShowAtOnce()
{
    FixtureDisc disc;
    AddTwelvePhotos(disc);
    TPhotoForm window;
    ShowWindow(window);
    QVERIFY(PhotoSettles(window));
    window.ui.jpgListBox->setFocus();
    const auto stepShowsAtOnce = [&window](Qt::Key key, int line) {
        QVERIFY(DecodesFinish(window));
        QTest::qWait(20); // their pictures arrive
        QTest::keyClick(window.ui.jpgListBox, key);
        QCOMPARE(window.ui.jpgListBox->ItemIndex(), line);
        QVERIFY2(!window.PhotoAwaited(), qPrintable(QStringLiteral("line %1 was not decoded ahead").arg(line)));
        QCOMPARE(ShownText(window), Described(line));
        QCOMPARE(ShownPicture(window), QStringLiteral("picture %1").arg(line));
    };
    for (int line = 1; line <= 3; ++line)
        stepShowsAtOnce(Qt::Key_Down, line);

    // From the end of the list upwards: the next ones are above.
    QTest::keyClick(window.ui.jpgListBox, Qt::Key_End);
    QVERIFY(PhotoSettles(window));
    QTest::keyClick(window.ui.jpgListBox, Qt::Key_Up);
    QVERIFY(PhotoSettles(window));
    QCOMPARE(ShownText(window), Described(10));
    for (int line = 9; line >= 7; --line)
        stepShowsAtOnce(Qt::Key_Up, line);

    QVERIFY(DecodesFinish(window));
    QTest::qWait(20);
    const PictureLoader &pictures = window.Pictures();
    QCOMPARE(pictures.KeptCount(), PictureLoader::kKept);
    const QSize drawn = FittedSize({320, 240}, window.ui.ImageAspect1->size()) * window.devicePixelRatioF();
    QCOMPARE(pictures.KeptBytes(), qint64(PictureLoader::kKept) * drawn.width() * drawn.height() * 4);
}

void TestPhotoLoading::drawnAsLoadedOnItsOwn_data()
{
    QTest::addColumn<QByteArray>("jpeg");
    QImage ramp(600, 450, QImage::Format_RGB32);
    for (int y = 0; y < ramp.height(); ++y)
        for (int x = 0; x < ramp.width(); ++x)
            ramp.setPixel(x, y, qRgb(x * 255 / 599, y * 255 / 449, (x + y) % 256));
    QTest::newRow("600 x 450: fitted sides in whole pixels") << CompressJpeg(ramp);
    QTest::newRow("enlarged") << CompressJpeg(ramp.scaled(64, 48));
    QTest::newRow("turned, decoded at a smaller scale") << CompressJpeg(ramp.scaled(1800, 1350), {.exif = OrientationBlock(6)});
}

// The picture made away from the window's thread is drawn pixel for pixel as the picture
// area draws the same file loaded on its own.
void TestPhotoLoading::drawnAsLoadedOnItsOwn()
{
    QFETCH(QByteArray, jpeg);
    FixtureDisc disc;
    AddGallery(disc, "H\r\nramp.jpg;st-1;mPv;U;N;R.;A;0;0;0;f;t\r\n");
    disc.AddFile(kPhotos + "ramp.jpg", jpeg.toStdString());
    TPhotoForm window;
    ShowWindow(window);
    QVERIFY(PhotoSettles(window));
    TImageAspect alone;
    alone.resize(window.ui.ImageAspect1->size());
    alone.SetPicture(LoadPictureFile(window.ShownPhotoPath(), alone.size(), window.devicePixelRatioF()));
    window.ui.ImageAspect1->clearFocus(); // no focus frame
    QCOMPARE(window.ui.ImageAspect1->grab().toImage(), alone.grab().toImage());
}

void TestPhotoLoading::loaderPictures_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<bool>("background");
    QTest::addColumn<QSize>("decoded"); // 1200 x 900 at the smallest scale M/8 that covers the drawn size
    QTest::newRow("background, ratio 1") << 1.0 << true << QSize(600, 450);
    QTest::newRow("background, ratio 1.5") << 1.5 << true << QSize(750, 563);
    QTest::newRow("background, ratio 2") << 2.0 << true << QSize(1050, 788);
    QTest::newRow("on the calling thread") << 1.0 << false << QSize(600, 450);
}

// Pictures are made at their drawn size in device pixels and kept, up to the bound; a
// file that cannot be loaded is delivered as a null picture and not kept. On the calling
// thread a picture comes at once, as decoded, and nothing is kept.
void TestPhotoLoading::loaderPictures()
{
    QFETCH(qreal, ratio);
    QFETCH(bool, background);
    QFETCH(QSize, decoded);
    QTemporaryDir folder;
    const QSize area(489, 393);
    const QSize stored(1200, 900);
    // A file that cannot be loaded first, then ten pictures.
    std::vector<PictureRequest> requests{{folder.filePath("missing.jpg").toStdString(), area, ratio}};
    for (int i = 0; i < 10; ++i) {
        const QString path = folder.filePath(QStringLiteral("p%1.jpg").arg(i));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(CompressJpeg(PlainPicture(Qt::red, stored)));
        requests.push_back({path.toStdString(), area, ratio});
    }
    PictureLoader::SetForm(background ? PictureLoader::Form::Background : PictureLoader::Form::OnCallingThread);
    const auto restoreForm = qScopeGuard([] { PictureLoader::SetForm(PictureLoader::Form::Background); });
    PictureLoader loader;
    std::vector<LoadedPicture> loaded;
    connect(&loader, &PictureLoader::Loaded, [&loaded](const PictureRequest &, const LoadedPicture &picture) {
        loaded.push_back(picture);
    });

    for (const PictureRequest &request : requests) {
        std::optional<LoadedPicture> picture = loader.Want(request, {});
        QCOMPARE(picture.has_value(), !background);
        if (background) {
            QTRY_COMPARE(loaded.size(), std::size_t(1));
            picture = loaded.front();
            loaded.clear();
        }
        const bool missing = &request == &requests.front();
        QCOMPARE(picture->picture.isNull(), missing);
        if (missing) {
            QCOMPARE(loader.KeptCount(), std::size_t(0));
            continue;
        }
        QCOMPARE(picture->proportions, decoded);
        const QSize expected = background ? FittedSize(decoded, area) * ratio : decoded;
        QCOMPARE(picture->picture.size(), expected);
        QVERIFY(!loader.Awaiting());
    }
    QCOMPARE(loader.KeptCount(), background ? PictureLoader::kKept : 0);
    // The newest are kept: the last picture again comes at once, the first does not.
    QCOMPARE(loader.Want(requests[10], {}).has_value(), true);
    QCOMPARE(loader.Want(requests[1], {}).has_value(), !background);
}

// A picture already scaled for a screen of another ratio is drawn at the size fitted
// from the proportions it was scaled from, not from its own rounded size: a 401 x 300
// picture fits 489 x 393 as 489 x 365; at a ratio of 1.25 that is 611 x 456 device pixels,
// whose own proportions fit as 489 x 364.
void TestPhotoLoading::drawnSizeFollowsTheProportions()
{
    const QImage picture = PlainPicture(Qt::red, {611, 456});
    TImageAspect area;
    area.resize(489, 393);
    // The rows of device pixels drawn red.
    const auto drawnRows = [&area] {
        const QImage shown = area.grab().toImage();
        int rows = 0;
        while (rows < shown.height() && shown.pixel(10, rows) == qRgb(255, 0, 0))
            ++rows;
        return rows;
    };
    const qreal ratio = area.devicePixelRatioF();
    area.SetPicture(picture);
    QCOMPARE(drawnRows(), qRound(364 * ratio));
    area.SetPicture(picture, {401, 300});
    QCOMPARE(drawnRows(), qRound(365 * ratio));
}

// Pictures asked for, dropped and asked for again in a random order, with the window's
// thread taking its events at random moments: only the picture wanted last is ever
// delivered, it is the picture of its file (or none for a file that cannot be loaded),
// every wanted picture comes, and the loader can go with decodes under way.
void TestPhotoLoading::wantedAtRandom()
{
    QTemporaryDir folder;
    std::vector<PictureRequest> requests;
    const auto addRequest = [&](const QString &name, const QByteArray &content) {
        const QString path = folder.filePath(name);
        QFile file(path);
        if (!content.isNull() && file.open(QIODevice::WriteOnly))
            file.write(content);
        requests.push_back({path.toStdString(), {489, 393}, 1.0});
    };
    for (int i = 0; i < 8; ++i) // p6 cannot be loaded
        addRequest(QStringLiteral("p%1.jpg").arg(i),
                   i == 6 ? QByteArray("not a picture") : CompressJpeg(PlainPicture(QColor::fromHsv(i * 40, 255, 255), {1600, 1200})));
    addRequest("missing.jpg", QByteArray());
    // "p3" for p3's picture, "none" for a null one.
    const auto told = [](const LoadedPicture &loaded) {
        if (loaded.picture.isNull())
            return QStringLiteral("none");
        const QColor c = loaded.picture.pixelColor(loaded.picture.width() / 2, loaded.picture.height() / 2);
        return QStringLiteral("p%1").arg((c.hsvHue() + 20) / 40 % 9);
    };
    const auto expected = [](const PictureRequest &request) {
        const QString name = QFileInfo(QString::fromStdString(request.path)).baseName();
        return name == "p6" || name == "missing" ? QStringLiteral("none") : name;
    };
    QRandomGenerator random(16);
    for (int round = 0; round < 3; ++round) {
        PictureLoader loader;
        std::optional<PictureRequest> wanted;
        QStringList faults;
        connect(&loader, &PictureLoader::Loaded, [&](const PictureRequest &request, const LoadedPicture &loaded) {
            if (!wanted || !(*wanted == request))
                faults << QString::fromStdString("delivered unwanted " + request.path);
            else if (told(loaded) != expected(request))
                faults << told(loaded) + " delivered for " + expected(request);
            wanted.reset();
        });
        for (int step = 0; step < 150; ++step) {
            if (random.bounded(8) == 0) {
                loader.Forget();
                wanted.reset();
            } else {
                std::vector<PictureRequest> ahead;
                for (quint32 n = random.bounded(4); n > 0; --n)
                    ahead.push_back(requests[random.bounded(quint32(requests.size()))]);
                const PictureRequest &request = requests[random.bounded(quint32(requests.size()))];
                const std::optional<LoadedPicture> atOnce = loader.Want(request, ahead);
                wanted = atOnce ? std::nullopt : std::optional(request);
                if (atOnce && told(*atOnce) != expected(request))
                    faults << told(*atOnce) + " at once for " + expected(request);
            }
            if (loader.Awaiting() != wanted.has_value())
                faults << QStringLiteral("awaiting %1 at step %2").arg(loader.Awaiting()).arg(step);
            if (random.bounded(10) == 0)
                QTRY_VERIFY(!loader.Awaiting()); // the wanted picture comes
            else
                QTest::qWait(int(random.bounded(4)));
            QVERIFY2(loader.KeptCount() <= PictureLoader::kKept, "more pictures kept than the bound");
        }
        QTRY_VERIFY(!loader.Awaiting());
        QVERIFY(!wanted);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
        if (round == 2) { // the loader goes with a decode under way (a slow one, so that it is)
            addRequest(QStringLiteral("last%1.jpg").arg(round), CompressJpeg(GrainPicture({2000, 1500})));
            QVERIFY(!loader.Want(requests.back(), {}));
            QVERIFY(loader.Busy());
        }
    }
}

// A picture no longer wanted has its decode stopped before its end: the one decoded ahead,
// under way when another photograph is chosen, is neither delivered nor kept.
void TestPhotoLoading::decodeNoLongerWantedStops()
{
    QTemporaryDir folder;
    const auto request = [&folder](const QString &name, const QImage &picture) {
        const QString path = folder.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(CompressJpeg(picture));
        return PictureRequest{path.toStdString(), {489, 393}, 1.0};
    };
    const QImage grain = GrainPicture({2000, 1500});
    const PictureRequest first = request("first.jpg", PlainPicture(Qt::red, {640, 480}));
    const PictureRequest ahead = request("ahead.jpg", grain);
    const PictureRequest chosen = request("chosen.jpg", PlainPicture(Qt::blue, {640, 480}));
    PictureLoader loader;
    QVERIFY(!loader.Want(first, {ahead}));
    // The decoder takes the one ahead as soon as it has handed over the first.
    while (loader.Awaiting())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QVERIFY(!loader.Want(chosen, {}));
    QTRY_VERIFY(!loader.Awaiting());
    QTRY_VERIFY(!loader.Busy());
    QCOMPARE(loader.Stopped(), std::size_t(1));
    QCOMPARE(loader.KeptCount(), std::size_t(2));
    QVERIFY(!loader.Want(ahead, {})); // not kept
}

// Loading a picture file stops as a failure when its cancel flag is set, for JPEG files
// and for the formats Qt reads, and stops reading the file: of a file of several
// megabytes, less than a quarter is read.
void TestPhotoLoading::loadingStoppedByItsFlag_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    const QImage grain = GrainPicture({1200, 900});
    QTest::newRow("JPEG") << "a.jpg" << CompressJpeg(grain);
    QTest::newRow("PNG") << "a.png" << PngFile(grain);
}

void TestPhotoLoading::loadingStoppedByItsFlag()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QTemporaryDir folder;
    QFile file(folder.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    std::atomic<bool> cancel = false;
    const std::string path = file.fileName().toStdString();
    QVERIFY(!LoadPictureFile(path, {489, 393}, 1.0, &cancel).isNull());
    cancel = true;
    const long long readBefore = BytesReadSoFar();
    const PictureLoad stopped = LoadPictureFileReport(path, {489, 393}, 1.0, &cancel);
    const long long read = BytesReadSoFar() - readBefore;
    QVERIFY(stopped.image.isNull());
    QCOMPARE(stopped.failure, std::string("decoding was cancelled"));
    QVERIFY(readBefore >= 0);
    QVERIFY2(read < content.size() / 4, qPrintable(QStringLiteral("%1 of %2 bytes read").arg(read).arg(content.size())));
}

// A decode counts as stopped when its flag cut it short, not when its file failed on its
// own while the flag was set: the loader's count of stopped decodes is exact.
void TestPhotoLoading::stoppedDecodesCounted_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<bool>("flag");
    QTest::addColumn<bool>("stopped");
    QTest::addColumn<bool>("delivered");
    QTest::newRow("a photograph") << true << false << false << true;
    QTest::newRow("a photograph, its flag set") << true << true << true << false;
    QTest::newRow("a missing file") << false << false << false << true;
    QTest::newRow("a missing file, its flag set") << false << true << false << false;
}

void TestPhotoLoading::stoppedDecodesCounted()
{
    QFETCH(bool, present);
    QFETCH(bool, flag);
    QFETCH(bool, stopped);
    QFETCH(bool, delivered);
    QTemporaryDir folder;
    const QString path = folder.filePath("a.jpg");
    if (present) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(CompressJpeg(PlainPicture(Qt::red, {640, 480})));
    }
    const std::atomic<bool> cancel = flag;
    const DecodedPicture decoded = DecodePicture({path.toStdString(), {489, 393}, 1.0}, cancel);
    QCOMPARE(decoded.stopped, stopped);
    QCOMPARE(decoded.loaded.has_value(), delivered);
    if (delivered)
        QCOMPARE(decoded.loaded->picture.isNull(), !present);
}

// A JPEG decode reading from a file that is still arriving stops at its next piece once
// its flag is set: after the header, in the scan, in a progressive file's later scans.
void TestPhotoLoading::decodeStoppedMidway_data()
{
    QTest::addColumn<QByteArray>("jpeg");
    QTest::addColumn<double>("sent"); // the part of the file there before the flag is set
    QImage picture(800, 600, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    QTest::newRow("baseline, after the header") << CompressJpeg(picture) << 0.05;
    QTest::newRow("baseline, in the scan") << CompressJpeg(picture) << 0.6;
    QTest::newRow("progressive, early scans") << CompressJpeg(picture, {.progressive = true}) << 0.3;
    QTest::newRow("progressive, late scans") << CompressJpeg(picture, {.progressive = true}) << 0.9;
}

void TestPhotoLoading::decodeStoppedMidway()
{
    QFETCH(QByteArray, jpeg);
    QFETCH(double, sent);
    int pipe[2];
    QCOMPARE(::pipe(pipe), 0);
    ::fcntl(pipe[1], F_SETPIPE_SZ, 1 << 20); // the whole file fits
    std::atomic<bool> cancel = false;
    std::string error;
    QImage decoded;
    std::thread decoder([&] {
        decoded = DecodeJpegFile(pipe[0], {.readPiece = 4096, .cancel = &cancel}, &error);
    });
    const auto send = [&](qsizetype from, qsizetype to) {
        for (qsizetype at = from; at < to;) {
            const ssize_t written = ::write(pipe[1], jpeg.constData() + at, std::size_t(to - at));
            if (written <= 0)
                return false;
            at += written;
        }
        return true;
    };
    const qsizetype cut = qsizetype(double(jpeg.size()) * sent);
    QVERIFY(send(0, cut));
    // Until the decoder has taken all that was sent: it then waits for more, or decodes.
    int unread = 1;
    for (int waited = 0; unread > 0 && waited < 10000; waited += 1) {
        ::ioctl(pipe[0], FIONREAD, &unread);
        QThread::msleep(1);
    }
    cancel = true;
    QVERIFY(send(cut, jpeg.size()));
    ::close(pipe[1]);
    decoder.join();
    ::close(pipe[0]);
    QCOMPARE(unread, 0);
    QVERIFY(decoded.isNull());
    QCOMPARE(error, std::string("decoding was cancelled"));
}

QTEST_MAIN(TestPhotoLoading)
#include "tst_photoloading.moc"

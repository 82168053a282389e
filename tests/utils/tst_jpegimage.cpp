// Pictures: JPEG decoding (colour spaces, scaled decoding, EXIF orientation, damaged and
// hostile files, limits) and LoadPictureFile's choice of reader by extension. Every
// JPEG here is made by the test with libjpeg's compressor.

#include "Exif.h"
#include "ExifMaking.h"
#include "JpegImage.h"
#include "JpegMaking.h"
#include "PictureFile.h"
#include "Unprivileged.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>
#include <optional>
#include <sys/stat.h>

// The options travel through test data rows, so QtTest must be able to store them as a meta-type.
// The macro has to stand outside any namespace and after the struct's definition.
Q_DECLARE_METATYPE(JpegDecodeOptions)

namespace {

// ---- Pictures ------------------------------------------------------------------------

// Four quadrants, red, green / blue, light grey: every corner tells where it came from,
// each colour has its own grey level, and the grey needs black ink in CMYK.
const QColor kLightGrey(192, 192, 192);
// The order is top-left, top-right, bottom-left, bottom-right. QuadrantColours and CornerColours
// return theirs in the same order, so CompareColours can match the lists index by index.
const QList<QColor> kQuadrants = {Qt::red, Qt::green, Qt::blue, kLightGrey};

// At the default 64 x 32 the colours meet at x = 32 and y = 16, both multiples of 16, so no 8 x 8
// or 16 x 16 JPEG block mixes two of them.
QImage QuadrantPicture(int width = 64, int height = 32)
{
    QImage picture(width, height, QImage::Format_RGB32);
    // The lower half adds 2 to the index and the right half adds 1. In a 66 x 34 picture, pixel
    // (40, 20) lies past both 33 and 17, giving index 3, light grey.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixelColor(x, y, kQuadrants[(y < height / 2 ? 0 : 2) + (x < width / 2 ? 0 : 1)]);
    return picture;
}

QList<QColor> Grays(const QList<QColor> &colours)
{
    // qGray weighs red, green and blue 11:16:5, so the four quadrants become 87, 127, 39 and 192.
    // JPEG's own luma weights would give 76, 150, 29 and 192, at most 23 away and so still inside
    // CompareColours' default tolerance of 24.
    QList<QColor> grays;
    for (const QColor &c : colours)
        grays << QColor(qGray(c.rgb()), qGray(c.rgb()), qGray(c.rgb()));
    return grays;
}

// A horizontal red ramp over a blue band.
QImage RampPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    // Red runs from 0 in the first column to 255 in the last; the max keeps a picture one pixel
    // wide from dividing by zero. Blue is 200 in the upper half and 20 in the lower.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(255 * x / std::max(1, width - 1), 40, y < height / 2 ? 200 : 20));
    return picture;
}

// A white binary PBM (Qt reads it at one bit per pixel).
QByteArray Pbm(int width, int height)
{
    // A PBM row is padded to whole bytes and a 0 bit is white, so 10000 x 10000 takes 1250 bytes a
    // row, 12.5 million in all. The cast comes first so that the product is formed in qsizetype.
    return "P4\n" + QByteArray::number(width) + " " + QByteArray::number(height) + "\n"
        + QByteArray(qsizetype(width + 7) / 8 * height, '\0');
}

QByteArray Png(const QImage &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "png");
    return bytes;
}

// ---- Changing JPEG files ----------------------------------------------------------------

int FindMarker(const QByteArray &bytes, unsigned char marker)
{
    // The search starts at 2 to step over the SOI marker. The result is -1 when the marker is
    // absent, which ScanStart does not test, so its input must contain a scan.
    return int(bytes.indexOf(QByteArray("\xFF") + char(marker), 2));
}

// Where the entropy-coded data of a single-scan file starts.
int ScanStart(const QByteArray &bytes)
{
    const int sos = FindMarker(bytes, 0xDA);
    // The two bytes after the SOS marker are a big-endian length that counts itself but not the
    // marker. A header of three components has length 12, so its data starts 14 bytes after the
    // marker. Without the uchar casts a byte above 0x7F could turn negative and spoil the sum.
    return sos + 2 + (uchar(bytes[sos + 2]) << 8 | uchar(bytes[sos + 3]));
}

// The file with 32 bytes of its scan data, `fraction` of the way through, overwritten by
// stuffed 0xFF bytes (all ones: no valid Huffman code).
QByteArray DamagedInScan(QByteArray bytes, double fraction)
{
    const int start = ScanStart(bytes);
    // The 2 taken off is the EOI marker, so `fraction` measures the scan data alone. It has to
    // leave at least 32 bytes before the end, as the loop does not check.
    const int at = start + int((bytes.size() - 2 - start) * fraction);
    // A 0xFF followed by 0 stands for a data byte of 0xFF, not for a marker, so the decoder stays
    // inside the scan and meets 16 such bytes, 128 one bits in a row. A bare 0xFF could end the
    // scan early and test something else.
    for (int i = 0; i < 32; i += 2) {
        bytes[at + i] = char(0xFF);
        bytes[at + i + 1] = 0;
    }
    return bytes;
}

// A progressive file whose last scan is repeated until it has `scans` scans.
QByteArray WithScans(const QByteArray &progressive, int scans)
{
    // The copy runs from the last SOS marker up to the EOI. Huffman tables defined before that
    // marker are not copied and need not be, since tables stay in force until they are redefined.
    const qsizetype last = progressive.lastIndexOf("\xFF\xDA");
    const QByteArray lastScan = progressive.mid(last, progressive.size() - 2 - last);
    // `scans` should be no less than the number already there; with 10 present, asking for 500
    // adds 490 copies. A repeated refinement scan is out of progression order, which libjpeg
    // reports as a warning, hence acceptDamage in the rows that use this.
    const int present = int(progressive.count("\xFF\xDA"));
    return progressive.left(progressive.size() - 2) + lastScan.repeated(scans - present) + "\xFF\xD9";
}

// ---- Reading results ----------------------------------------------------------------------

// The colours at the centres of the picture's four quadrants.
QList<QColor> QuadrantColours(const QImage &image)
{
    // The centres are as far as possible from the colour borders, where JPEG's loss is greatest.
    // For 64 x 32 they are (16, 8), (48, 8), (16, 24) and (48, 24).
    const int w = image.width(), h = image.height();
    return {image.pixelColor(w / 4, h / 4), image.pixelColor(3 * w / 4, h / 4), image.pixelColor(w / 4, 3 * h / 4),
            image.pixelColor(3 * w / 4, 3 * h / 4)};
}

// The colours of the picture's four corner pixels.
QList<QColor> CornerColours(const QImage &image)
{
    // The corner pixels catch what the centres cannot: an edge row or column that is missing or
    // put in the wrong place after turning. The image must not be null.
    const int r = image.width() - 1, b = image.height() - 1;
    return {image.pixelColor(0, 0), image.pixelColor(r, 0), image.pixelColor(0, b), image.pixelColor(r, b)};
}

// Compares colours within JPEG's loss; an invalid expected colour is not checked.
void CompareColours(const QList<QColor> &actual, const QList<QColor> &expected, int tolerance = 24)
{
    // The sizes are compared first because the loop indexes both lists by the expected one. A
    // failing check returns from this function only, so a caller that goes on working must ask
    // QTest::currentTestFailed itself.
    QCOMPARE(actual.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        if (!expected[i].isValid())
            continue;
        const QColor &a = actual[i], &e = expected[i];
        // Each channel is judged by itself, so a colour may be off by the tolerance in all three
        // at once and still pass.
        const bool near = std::abs(a.red() - e.red()) <= tolerance && std::abs(a.green() - e.green()) <= tolerance
            && std::abs(a.blue() - e.blue()) <= tolerance;
        QVERIFY2(near, qPrintable(QString("quadrant %1: %2, expected %3").arg(i).arg(a.name(), e.name())));
    }
}

QImage Decode(const QByteArray &bytes, JpegDecodeOptions options = {}, std::string *error = nullptr)
{
    return DecodeJpeg(reinterpret_cast<const unsigned char *>(bytes.constData()), std::size_t(bytes.size()), options, error);
}

// What a test puts at a picture's path.
enum class Entry { File, Folder, Missing, Unreadable };

// The QtTest checks end with a plain return, so this helper has to return void, and after a
// failure the calling test still runs on. Opening with WriteOnly empties an existing file, which
// lets rows reuse a name such as fit.jpg.
void Write(const QString &path, const QByteArray &bytes, qint64 paddedSize = 0)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
    if (paddedSize > 0)
        QVERIFY(file.resize(paddedSize)); // sparse: no disk used
}

// The colour of blocks for which no data came: with all coefficients zero, samples decode to the
// middle of the range, 128.
const QColor kGray(128, 128, 128);
// This is 268,435,456 bytes. The pictureFiles rows pad one file to exactly this size, which must
// load, and others to one byte more, which must give a null image.
constexpr qint64 kFileLimit = 256LL * 1024 * 1024;

} // namespace

// QtTest runs initTestCase first, then each private slot, once per row of its `_data` slot where
// there is one. The rows share one temporary folder, so a test writes its file anew before reading
// it. Decoding is tested from memory, from an open file and, through Load, from a path.
class TestJpegImage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void decodesColours();
    void scaledDecoding_data();
    void scaledDecoding();
    void badFiles_data();
    void badFiles();
    void withinLimits_data();
    void withinLimits();
    void readInPieces_data();
    void readInPieces();
    // The same files serve both tests, so a column renamed in readInPieces_data must also be
    // renamed in cancelled's QFETCH.
    void cancelled_data() { readInPieces_data(); }
    void cancelled();
    void formPicturesDecode();

    void pictureFiles_data();
    void pictureFiles();
    void fitScale_data();
    void fitScale();
    void orientation_data();
    void orientation();
    void exifOrientation_data();
    void exifOrientation();
    void hostileExifIgnored_data();
    void hostileExifIgnored();

private:
    QString Path(const QString &name) const { return m_dir.filePath(name); }
    // `area` is the space the picture will be drawn in and `dpr` the device pixels per unit of it.
    // The path is handed over in the file system's encoding, as QFile itself would use it.
    QImage Load(const QString &name, QSize area, qreal dpr = 1.0) const
    {
        return LoadPictureFile(QFile::encodeName(Path(name)).toStdString(), area, dpr);
    }

    QTemporaryDir m_dir;
};

void TestJpegImage::initTestCase()
{
    // If this fails, QtTest runs none of the other tests, so they can use the folder without
    // checking it.
    QVERIFY(m_dir.isValid());
}

void TestJpegImage::decodesColours()
{
    const QImage image = Decode(CompressJpeg(RampPicture(64, 32)));
    QCOMPARE(image.size(), QSize(64, 32));
    QCOMPARE(image.format(), QImage::Format_RGB32);
    // The ramp's red is 255 * 2 / 63 = 8 at x = 2 and 255 * 61 / 63 = 246 at x = 61, while the
    // rows 4 and 28 lie in the halves with blue 200 and 20. The bounds below leave about 20 to 30
    // levels for JPEG's loss.
    const QColor left = image.pixelColor(2, 4), right = image.pixelColor(61, 28);
    QVERIFY2(left.red() < 30 && left.blue() > 170, qPrintable(left.name()));
    QVERIFY2(right.red() > 225 && right.blue() < 50, qPrintable(right.name()));
}

void TestJpegImage::scaledDecoding_data()
{
    // The expected size is the smallest number of eighths, from 1 to 16, that still covers the
    // picture as fitted into the box with its proportions kept.
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QSize>("decoded");
    QTest::newRow("no box: full size") << QSize(800, 600) << QSize(0, 0) << QSize(800, 600);
    QTest::newRow("eighth still covers the box") << QSize(1600, 1200) << QSize(200, 150) << QSize(200, 150);
    // In a 300 x 300 box the picture is 300 x 225. One eighth gives 200 x 150, too small, and two
    // eighths give 400 x 300.
    QTest::newRow("quarter: eighth would be too small") << QSize(1600, 1200) << QSize(300, 300) << QSize(400, 300);
    QTest::newRow("three eighths: quarter would be too small") << QSize(1600, 1200) << QSize(500, 500) << QSize(600, 450);
    // Covering 1000 x 750 would take 25 eighths; the scale stops at 16, so the result is smaller
    // than the box asks for.
    QTest::newRow("box over twice the picture: 16/8") << QSize(320, 240) << QSize(1000, 1000) << QSize(640, 480);
    QTest::newRow("box 1.5 times the picture: 12/8") << QSize(400, 300) << QSize(600, 600) << QSize(600, 450);
    // The height governs: 1200 into 140 makes the picture 70 x 140, which one eighth, 75 x 150,
    // covers. Scaling to cover the box's width of 400 would decode far more than needed.
    QTest::newRow("tall picture in a wide box") << QSize(600, 1200) << QSize(400, 140) << QSize(75, 150);
    // One eighth of 801 x 601 is 100.1 x 75.1, and a started pixel counts as a whole one.
    QTest::newRow("odd sizes round up") << QSize(801, 601) << QSize(100, 75) << QSize(101, 76);
}

void TestJpegImage::scaledDecoding()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, box);
    QFETCH(QSize, decoded);
    JpegDecodeOptions options;
    options.fitWidth = box.width();
    options.fitHeight = box.height();
    QCOMPARE(Decode(CompressJpeg(RampPicture(picture.width(), picture.height())), options).size(), decoded);
}

void TestJpegImage::badFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<JpegDecodeOptions>("options");
    QTest::addColumn<QString>("reason");
    const QByteArray good = CompressJpeg(RampPicture(200, 100));
    const QByteArray progressive = CompressJpeg(RampPicture(200, 100), {.progressive = true});
    // Default options: damage is not accepted, so files that pictureFiles shows in part are
    // refused here.
    const JpegDecodeOptions strict;
    JpegDecodeOptions fitted;
    fitted.fitWidth = 200;
    fitted.fitHeight = 200;
    QTest::newRow("empty") << QByteArray() << strict << "too short";
    QTest::newRow("not a JPEG") << QByteArray("GIF89a this is no jpeg at all") << strict << "Not a JPEG";
    QTest::newRow("truncated in the middle") << JpegCutInScan(good, 0.5) << strict << "truncated";
    QTest::newRow("truncated progressive") << progressive.left(progressive.size() / 2) << strict << "truncated";
    QTest::newRow("damaged scan data") << DamagedInScan(good, 0.5) << strict << "corrupt";
    QTest::newRow("only the header") << good.left(300) << strict << "";
    QTest::newRow("12-bit samples") << JpegWithPrecision(good, 12) << strict << "precision 12";
    // 60000 squared is 3.6 billion pixels, beyond a signed 32-bit integer. This side and the 65000
    // below are both under libjpeg's own limit of 65500, so the refusal has to come from the
    // decoder's pixel limit.
    QTest::newRow("claims 60000 x 60000") << JpegWithClaimedSize(good, 60000, 60000) << strict << "too large";
    QTest::newRow("claims 65000 x 65000") << JpegWithClaimedSize(good, 65000, 65000) << strict << "too large";
    // At one eighth the result would be only 7500 x 7500; the refusal shows that the limit is held
    // against the size the file claims, not the size after scaling.
    QTest::newRow("claims 60000 x 60000, decoded at 1/8") << JpegWithClaimedSize(good, 60000, 60000) << fitted << "too large";
    // The picture has 200 x 100 = 20,000 pixels, twice what is allowed here.
    QTest::newRow("over the caller's size limit") << good << JpegDecodeOptions{.maxPixels = 10000} << "too large";
    QTest::newRow("over the caller's scan limit") << progressive << JpegDecodeOptions{.maxScans = 5} << "scans";
    // acceptDamage is set so that the out-of-order copies do not fail the file first; what is left
    // to refuse it is the number of scans. Its partner is the row of 500 in withinLimits_data.
    QTest::newRow("501 scans: one over the limit") << WithScans(progressive, 501) << JpegDecodeOptions{.acceptDamage = true}
                                                   << "scans";
    // A progressive file needs the coefficients of the whole picture in memory. Here the luma
    // blocks alone are 25 x 13, at 64 coefficients of two bytes: 41,600 bytes, over the 20,000
    // allowed.
    QTest::newRow("progressive over the memory limit") << progressive << JpegDecodeOptions{.maxMemory = 20'000} << "memory";
}

void TestJpegImage::badFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(JpegDecodeOptions, options);
    QFETCH(QString, reason);
    std::string error;
    QVERIFY(Decode(bytes, options, &error).isNull());
    QVERIFY(!error.empty());
    // The reason is only part of the message, so the wording around it may change without breaking
    // the rows.
    QVERIFY2(QString::fromStdString(error).contains(reason, Qt::CaseInsensitive), error.c_str());
}

void TestJpegImage::withinLimits_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<JpegDecodeOptions>("options");
    const QByteArray progressive = CompressJpeg(RampPicture(200, 100), {.progressive = true});
    QTest::newRow("500 scans: at the scan limit") << WithScans(progressive, 500) << JpegDecodeOptions{.acceptDamage = true};
    QTest::newRow("600 scans under a raised limit") << WithScans(progressive, 600)
                                                    << JpegDecodeOptions{.acceptDamage = true, .maxScans = 1000};
    // The same 20,000 that stops the progressive file is enough here, because a baseline scan can
    // be decoded a strip of blocks at a time.
    QTest::newRow("baseline needs no whole-picture memory") << CompressJpeg(RampPicture(200, 100))
                                                            << JpegDecodeOptions{.maxMemory = 20'000};
    // Even with three full-size components the coefficients come to 3 x 41,600 = 124,800 bytes,
    // which fits.
    QTest::newRow("progressive under a raised memory limit") << progressive << JpegDecodeOptions{.maxMemory = 200'000};
}

void TestJpegImage::withinLimits()
{
    QFETCH(QByteArray, bytes);
    QFETCH(JpegDecodeOptions, options);
    std::string error;
    QCOMPARE(Decode(bytes, options, &error).size(), QSize(200, 100));
    // Accepted damage must not leave a message behind: the rows of repeated scans end with an
    // empty error as well.
    QVERIFY2(error.empty(), error.c_str());
}

void TestJpegImage::readInPieces_data()
{
    QTest::addColumn<QByteArray>("jpeg");
    // Neither 97 nor 61 is a multiple of 8, so the last blocks of rows and columns are only partly
    // picture.
    const QImage picture = RampPicture(97, 61);
    QByteArray withSkipped = CompressJpeg(picture);
    // An APP9 marker of 5000 bytes after SOI: libjpeg skips it without reading it.
    QByteArray app9("\xFF\xE9", 2);
    // A segment's length is big-endian and counts its own two bytes: 5000 + 2 = 5002 = 0x138A,
    // written as 0x13, 0x8A. Offset 2, where the segment goes in, is just after the SOI marker.
    app9 += char((5002 >> 8) & 0xFF);
    app9 += char(5002 & 0xFF);
    app9 += QByteArray(5000, 'z');
    withSkipped.insert(2, app9);
    QTest::newRow("baseline") << CompressJpeg(picture);
    QTest::newRow("progressive, turned") << CompressJpeg(picture, {.progressive = true, .exif = OrientationBlock(6)});
    QTest::newRow("a marker skipped across refills") << withSkipped;
    QTest::newRow("cut in the scan") << JpegCutInScan(CompressJpeg(picture, {.progressive = true}), 0.6);
    QTest::newRow("CMYK") << CompressJpeg(picture, {.colours = JpegColours::Cmyk});
}

// A file read a few bytes at a time decodes as the same bytes in memory do, whatever
// the piece: markers, skips and scans cross the refills.
void TestJpegImage::readInPieces()
{
    QFETCH(QByteArray, jpeg);
    Write(Path("pieces.jpg"), jpeg);
    // Turning, damage and scaling are all switched on so that one comparison covers them together.
    // For the unturned 97 x 61 rows the box asks for 40 x 25, which takes 4/8, or 49 x 31.
    JpegDecodeOptions options;
    options.applyOrientation = true;
    options.acceptDamage = true;
    options.fitWidth = 40;
    options.fitHeight = 30;
    const QImage whole = DecodeJpeg(reinterpret_cast<const unsigned char *>(jpeg.constData()), std::size_t(jpeg.size()), options);
    // Without this, two failed decodes would compare equal below and the test would pass having
    // shown nothing.
    QVERIFY(!whole.isNull());
    for (const std::size_t piece : {std::size_t(1), std::size_t(2), std::size_t(7), std::size_t(100), std::size_t(4096),
                                    JpegDecodeOptions{}.readPiece}) {
        options.readPiece = piece;
        // The file is opened again for each piece size, since a decode moves the descriptor's read
        // position. The QFile owns the descriptor and has to stay open until the decode returns.
        QFile file(Path("pieces.jpg"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QImage read = DecodeJpegFile(file.handle(), options);
        QVERIFY2(read == whole, qPrintable(QString("pieces of %1 bytes").arg(piece)));
    }
}

// A decode whose cancel flag is set stops as a failure, from memory and from a file; a
// flag left clear changes nothing.
void TestJpegImage::cancelled()
{
    QFETCH(QByteArray, jpeg);
    Write(Path("cancelled.jpg"), jpeg);
    std::atomic<bool> cancel = false;
    for (const bool set : {false, true}) {
        cancel = set;
        QFile file(Path("cancelled.jpg"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        std::string memoryError, fileError;
        // The options hold only a pointer to the flag, which therefore must outlive both decodes.
        // Pieces of 7 bytes make the file decode go through many refills.
        const JpegDecodeOptions options{.acceptDamage = true, .readPiece = 7, .cancel = &cancel};
        const QImage fromMemory = Decode(jpeg, options, &memoryError);
        const QImage fromFile = DecodeJpegFile(file.handle(), options, &fileError);
        QCOMPARE(fromFile, fromMemory);
        // With the flag clear, the result must equal a decode that was given no flag at all; with
        // it set, a null image, not the part decoded so far.
        QCOMPARE(fromMemory, set ? QImage() : Decode(jpeg, {.acceptDamage = true}));
        // Joining the two messages checks both at once; a lone "|" means that neither decode
        // reported an error.
        QCOMPARE(memoryError + "|" + fileError, set ? "decoding was cancelled|decoding was cancelled" : "|");
    }
}

void TestJpegImage::formPicturesDecode()
{
    QCOMPARE(LoadJpegResource(":/forms/cover.jpg").size(), QSize(574, 437));
    QCOMPARE(LoadJpegResource(":/forms/about-banner.jpg").size(), QSize(575, 72));
    // Unlike DecodeJpeg, which returns a null image, the resource loader reports failure by
    // throwing.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, LoadJpegResource(":/forms/none.jpg"));
}

void TestJpegImage::pictureFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("paddedSize");
    QTest::addColumn<QSize>("size"); // invalid: a null image
    QTest::addColumn<QList<QColor>>("colours");

    const QImage quadrants = QuadrantPicture();
    const QByteArray jpeg = CompressJpeg(quadrants);
    const QSize full(64, 32);
    // The colours change at row 128 and the centres compared are at rows 64 and 192. A cut 0.4 of
    // the way through the scan or damage at 0.6 falls after the upper centres and well before the
    // lower ones.
    const QImage tall = QuadrantPicture(64, 256);
    const QByteArray tallJpeg = CompressJpeg(tall);
    // A default QColor is invalid, which CompareColours passes over: what a decoder makes of
    // damaged data is not fixed.
    const QColor any;
    // Rows added through this are files of their natural length. A size given as {} is QSize(),
    // which is invalid and so asks for a null image.
    auto file = [](const char *row, const QString &name, const QByteArray &bytes, QSize size, QList<QColor> colours = {}) {
        QTest::newRow(row) << name << Entry::File << bytes << qint64(0) << size << colours;
    };

    file("baseline", "baseline.jpg", jpeg, full, kQuadrants);
    file("progressive", "progressive.jpg", CompressJpeg(quadrants, {.progressive = true}), full, kQuadrants);
    file("arithmetic", "arithmetic.jpg", CompressJpeg(quadrants, {.arithmetic = true}), full, kQuadrants);
    file("arithmetic progressive", "arith-progressive.jpg", CompressJpeg(quadrants, {.progressive = true, .arithmetic = true}),
         full, kQuadrants);
    file("grayscale", "gray.jpg", CompressJpeg(quadrants, {.colours = JpegColours::Gray}), full, Grays(kQuadrants));
    file("CMYK, Adobe marker: stored inverted", "cmyk.jpg", CompressJpeg(quadrants, {.colours = JpegColours::Cmyk}), full,
         kQuadrants);
    file("CMYK, no Adobe marker: stored plain", "cmyk-plain.jpg",
         CompressJpeg(quadrants, {.colours = JpegColours::Cmyk, .adobeMarker = false}), full, kQuadrants);
    file("YCCK, Adobe marker", "ycck.jpg", CompressJpeg(quadrants, {.colours = JpegColours::Ycck}), full, kQuadrants);
    file("extension in capitals", "CAPITALS.JPEG", jpeg, full, kQuadrants);
    file("truncated: the rest filled grey", "truncated.jpg", JpegCutInScan(tallJpeg, 0.4), tall.size(),
         {Qt::red, Qt::green, kGray, kGray});
    file("damaged scan data: shown as decoded", "damaged.jpg", DamagedInScan(tallJpeg, 0.6), tall.size(),
         {Qt::red, Qt::green, any, any});
    file("only the header", "header.jpg", jpeg.left(200), {});
    file("12-bit samples", "twelve.jpg", JpegWithPrecision(jpeg, 12), {});
    file("claims 60000 x 60000", "huge.jpg", JpegWithClaimedSize(jpeg, 60000, 60000), {});
    file("claims 65000 x 65000", "huger.jpg", JpegWithClaimedSize(jpeg, 65000, 65000), {});
    file("empty", "empty.jpg", {}, {});
    file("not a JPEG", "text.jpg", "This is a text file, not a picture.\n", {});
    // The extension alone picks the reader: PNG bytes named .jpg go to the JPEG decoder and fail.
    // The JPEG named .png below is the same case the other way round.
    file("PNG named .jpg", "png.jpg", Png(quadrants), {});
    file("PNG through Qt", "quadrants.png", Png(quadrants), full, kQuadrants);
    file("PNG extension in capitals", "QUADRANTS.PNG", Png(quadrants), full, kQuadrants);
    file("JPEG named .png", "jpeg.png", jpeg, {});
    const QColor white = Qt::white;
    // The full 10000 x 10000 is expected although pictureFiles asks for an area of 64 x 256, so
    // the fitting seen with JPEG files does not apply to pictures read by Qt.
    file("PBM of 100 million pixels through Qt", "large.pbm", Pbm(10000, 10000), {10000, 10000},
         {white, white, white, white});
    // 11000 x 11000 is 121 million pixels, just above the limit, though the file itself is only
    // about 15 MB.
    file("PBM over 120 million pixels", "larger.pbm", Pbm(11000, 11000), {});
    file("extension without a reader", "picture.xyz", jpeg, {});
    file("no extension", "picture", jpeg, {});
    // The last dot of the whole path is in the folder's name, so looking for the extension in the
    // path rather than in the file name would find one that is not there.
    file("dot only in the folder name", "folder.jpg.d/picture", jpeg, {});

    // The padding is zero bytes after the EOI marker, so the picture itself is unchanged and only
    // the file's size can decide.
    QTest::newRow("at the file size limit") << "limit.jpg" << Entry::File << jpeg << kFileLimit << full << kQuadrants;
    QTest::newRow("over the file size limit") << "over.jpg" << Entry::File << jpeg << kFileLimit + 1 << QSize()
                                              << QList<QColor>();
    QTest::newRow("PNG over the file size limit") << "over.png" << Entry::File << Png(quadrants) << kFileLimit + 1 << QSize()
                                                   << QList<QColor>();
    QTest::newRow("folder") << "folder.jpg" << Entry::Folder << QByteArray() << qint64(0) << QSize() << QList<QColor>();
    QTest::newRow("missing") << "missing.jpg" << Entry::Missing << QByteArray() << qint64(0) << QSize() << QList<QColor>();
    QTest::newRow("unreadable") << "locked.jpg" << Entry::Unreadable << jpeg << qint64(0) << QSize() << QList<QColor>();
}

void TestJpegImage::pictureFiles()
{
    QFETCH(QString, name);
    QFETCH(Entry, entry);
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, paddedSize);
    QFETCH(QSize, size);
    QFETCH(QList<QColor>, colours);
    const QString path = Path(name);
    // Only the row with a folder in its name needs this; for the others the folder exists and
    // mkpath simply succeeds. A Missing entry gets past the next two steps with nothing created.
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    if (entry == Entry::Folder)
        QVERIFY(QDir().mkpath(path));
    if (entry == Entry::File || entry == Entry::Unreadable)
        Write(path, bytes, paddedSize);
    // Under root the unreadable file is read as an unprivileged user would; the folders
    // are opened to that user first (a temporary folder is its owner's alone).
    const bool unreadable = entry == Entry::Unreadable;
    if (unreadable) {
        QVERIFY(QFile::setPermissions(path, {}));
        if (::geteuid() == 0)
            QVERIFY(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755) == 0);
    }
    std::optional<AsUnprivilegedUser> unprivileged;
    // The object is made in every row, with the flag telling whether this row needs it. Holding it
    // in an optional lets it end straight after the load instead of at the end of the function.
    unprivileged.emplace(unreadable);
    if (unreadable && !AsUnprivilegedUser::CannotRead(QFile::encodeName(path).toStdString())) {
        unprivileged.reset();
        QSKIP("a file of mode 000 can be read by this user, who is neither root nor bound by modes");
    }
    // An area that fits every picture here at full size.
    const QImage image = Load(name, QSize(64, 256));
    unprivileged.reset();
    if (!size.isValid()) {
        QVERIFY(image.isNull());
        return;
    }
    QCOMPARE(image.size(), size);
    CompareColours(QuadrantColours(image), colours);
}

void TestJpegImage::fitScale_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("area");
    QTest::addColumn<qreal>("dpr");
    QTest::addColumn<QSize>("decoded");
    // Drawn size = sides times min(area / picture), truncated; then times dpr.
    QTest::newRow("1/8 covers 200 x 150") << QSize(1600, 1200) << 1 << QSize(200, 150) << 1.0 << QSize(200, 150);
    // The drawn 200 x 150 becomes 400 x 300 device pixels; one eighth would be stretched to twice
    // its size.
    QTest::newRow("dpr 2: 400 x 300 needs 2/8") << QSize(1600, 1200) << 1 << QSize(200, 150) << 2.0 << QSize(400, 300);
    QTest::newRow("dpr 1.5: 300 x 225 needs 2/8") << QSize(1600, 1200) << 1 << QSize(200, 150) << 1.5 << QSize(400, 300);
    QTest::newRow("drawn 250 x 187 needs 2/8") << QSize(1600, 1200) << 1 << QSize(250, 250) << 1.0 << QSize(400, 300);
    // The scale is 250 / 1600 = 0.15625, so 1200 becomes 187.5, cut to 187 before it is doubled to
    // 374. Two eighths, 400 x 300, fall short of 500 x 374.
    QTest::newRow("dpr 2: 500 x 374 needs 3/8") << QSize(1600, 1200) << 1 << QSize(250, 250) << 2.0 << QSize(600, 450);
    QTest::newRow("area 489 x 393: 489 x 366 needs 1/8") << QSize(4000, 3000) << 1 << QSize(489, 393) << 1.0
                                                          << QSize(500, 375);
    QTest::newRow("smaller picture: 600 x 450 needs 12/8") << QSize(400, 300) << 1 << QSize(600, 600) << 1.0
                                                            << QSize(600, 450);
    // 1200 x 900 device pixels are wanted, but 16/8 is the most the decoder enlarges.
    QTest::newRow("smaller picture, dpr 2: 16/8 falls short") << QSize(400, 300) << 1 << QSize(600, 600) << 2.0
                                                               << QSize(800, 600);
    // The area applies to the upright picture: min(300 / 1200, 200 / 1600) = 1/8. Fitting the
    // stored 1600 x 1200 instead would draw 266 x 200 and choose 2/8.
    QTest::newRow("turned: upright 1200 x 1600 drawn 150 x 200") << QSize(1600, 1200) << 6 << QSize(300, 200) << 1.0
                                                                  << QSize(150, 200);
    QTest::newRow("transposed, dpr 2: 300 x 400 needs 2/8") << QSize(1600, 1200) << 5 << QSize(300, 200) << 2.0
                                                             << QSize(300, 400);
    QTest::newRow("empty area: full size") << QSize(320, 240) << 1 << QSize(0, 0) << 1.0 << QSize(320, 240);
    // Drawn exactly 489 x 366: 7/8 gives 488 x 366, too narrow by a pixel.
    QTest::newRow("557 x 418 drawn 489 x 366 needs 8/8") << QSize(557, 418) << 1 << QSize(489, 393) << 1.0
                                                          << QSize(557, 418);
}

void TestJpegImage::fitScale()
{
    QFETCH(QSize, picture);
    QFETCH(int, orientation);
    QFETCH(QSize, area);
    QFETCH(qreal, dpr);
    QFETCH(QSize, decoded);
    // Orientation 1 is written as no EXIF block at all, so these rows also cover a file that says
    // nothing about turning.
    const QByteArray exif = orientation == 1 ? QByteArray() : OrientationBlock(orientation);
    Write(Path("fit.jpg"), CompressJpeg(RampPicture(picture.width(), picture.height()), {.exif = exif}));
    QCOMPARE(Load("fit.jpg", area, dpr).size(), decoded);
}

void TestJpegImage::orientation_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<bool>("bigEndian");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<QColor>>("corners"); // top-left, top-right, bottom-left, bottom-right
    const QColor r = Qt::red, g = Qt::green, b = Qt::blue, w = kLightGrey;
    // Stored: red, green over blue, light grey; 66 x 34, so the last strip of rows is partial.
    QTest::newRow("1 as stored") << 1 << false << QSize(66, 34) << QList<QColor>{r, g, b, w};
    QTest::newRow("2 mirrored left-right") << 2 << false << QSize(66, 34) << QList<QColor>{g, r, w, b};
    QTest::newRow("3 turned 180") << 3 << false << QSize(66, 34) << QList<QColor>{w, b, g, r};
    QTest::newRow("4 mirrored top-bottom") << 4 << false << QSize(66, 34) << QList<QColor>{b, w, r, g};
    QTest::newRow("5 transposed") << 5 << false << QSize(34, 66) << QList<QColor>{r, b, g, w};
    // Turning clockwise brings the stored left column to the top: its lower end, blue, becomes
    // top-left and its upper end, red, top-right. The sides change places, 66 x 34 to 34 x 66.
    QTest::newRow("6 turned clockwise") << 6 << false << QSize(34, 66) << QList<QColor>{b, r, w, g};
    QTest::newRow("7 transversed") << 7 << false << QSize(34, 66) << QList<QColor>{w, g, b, r};
    QTest::newRow("8 turned anticlockwise") << 8 << false << QSize(34, 66) << QList<QColor>{g, w, r, b};
    QTest::newRow("6, big-endian block") << 6 << true << QSize(34, 66) << QList<QColor>{b, r, w, g};
    QTest::newRow("8, big-endian block") << 8 << true << QSize(34, 66) << QList<QColor>{g, w, r, b};
}

void TestJpegImage::orientation()
{
    QFETCH(int, orientation);
    QFETCH(bool, bigEndian);
    QFETCH(QSize, size);
    QFETCH(QList<QColor>, corners);
    // Both kinds are tried because a progressive file is decoded from stored coefficients and a
    // baseline one as it is read; turning must come out the same.
    for (const bool progressive : {false, true}) {
        const JpegEncoding encoding{.progressive = progressive, .exif = OrientationBlock(orientation, bigEndian)};
        Write(Path("turned.jpg"), CompressJpeg(QuadrantPicture(66, 34), encoding));
        // A square of the longer side holds the picture at full size whether or not its sides are
        // swapped.
        const QImage image = Load("turned.jpg", QSize(66, 66));
        QCOMPARE(image.size(), size);
        CompareColours(QuadrantColours(image), corners);
        CompareColours(CornerColours(image), corners);
        // CompareColours can only return from itself, so without this the loop would go on to the
        // progressive file after a failure.
        if (QTest::currentTestFailed())
            return;
    }
}

void TestJpegImage::exifOrientation_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<int>("orientation");
    QTest::newRow("little-endian 6") << OrientationBlock(6) << 6;
    QTest::newRow("big-endian 8") << OrientationBlock(8, true) << 8;
    QTest::newRow("big-endian 3") << OrientationBlock(3, true) << 3;
    QTest::newRow("orientation the only entry") << ExifBlock(false, {{kOrientation, kShort, 1, 5}}) << 5;
    QTest::newRow("no orientation entry") << ExifBlock(false, {{0x010F, 2, 4, 0x41}}) << 1;
    QTest::newRow("no entries") << ExifBlock(true, {}) << 1;
    // Offset 8, just past the eight-byte TIFF header, is where IFD0 itself starts. The loop must
    // neither hang the reader nor cost it the value it finds in IFD0.
    QTest::newRow("IFD loop, orientation in IFD0") << ExifBlock(true, {{kOrientation, kShort, 1, 7}}, 8) << 7;
    // The length is given because the text contains a zero byte, at which a plain C string would
    // end.
    QTest::newRow("not EXIF (XMP)") << QByteArray("http://ns.adobe.com/xap/1.0/\0<x:xmpmeta/>", 42) << 1;
    QTest::newRow("empty") << QByteArray() << 1;
    // For a block that cannot be relied on, the answer is 1, the picture as stored.
    for (const auto &[name, block] : HostileExifBlocks())
        QTest::newRow(name) << block << 1;
}

void TestJpegImage::exifOrientation()
{
    QFETCH(QByteArray, block);
    QFETCH(int, orientation);
    // An exact-size copy, so any read past the end leaves the block's own memory.
    std::vector<unsigned char> exact(block.begin(), block.end());
    // In the empty row the size is 0 and data() may be null, so the size has to be looked at
    // before the pointer is used.
    QCOMPARE(ExifOrientation(exact.data(), exact.size()), orientation);
}

void TestJpegImage::hostileExifIgnored_data()
{
    QTest::addColumn<QByteArray>("block");
    for (const auto &[name, block] : HostileExifBlocks())
        QTest::newRow(name) << block;
}

void TestJpegImage::hostileExifIgnored()
{
    QFETCH(QByteArray, block);
    // The same blocks as in exifOrientation, now inside a whole file: a bad block may cost the
    // turning, never the picture.
    Write(Path("hostile.jpg"), CompressJpeg(QuadrantPicture(), {.exif = block}));
    const QImage image = Load("hostile.jpg", QSize(64, 64));
    // Unswapped sides and, below, colours in their stored places together show that no turning was
    // applied.
    QCOMPARE(image.size(), QSize(64, 32));
    CompareColours(QuadrantColours(image), kQuadrants);
}

// This main makes a QCoreApplication, so the tests need no display; QImage works without one.
QTEST_GUILESS_MAIN(TestJpegImage)
#include "tst_jpegimage.moc"

// JPEG decoding: good files, scaled decoding, and files that must fail cleanly.

#include "JpegImage.h"

#include <QBuffer>
#include <QImageWriter>
#include <QtTest>

namespace {

// A test picture: a horizontal red ramp over a blue band, encoded by Qt's writer.
QByteArray MakeJpeg(int width, int height, bool progressive = false)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(255 * x / std::max(1, width - 1), 40, y < height / 2 ? 200 : 20));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(92);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

QImage Decode(const QByteArray &bytes, JpegDecodeOptions options = {}, std::string *error = nullptr)
{
    return DecodeJpeg(reinterpret_cast<const unsigned char *>(bytes.constData()), std::size_t(bytes.size()), options, error);
}

// Rewrites the picture size in the first SOF marker.
QByteArray WithClaimedSize(QByteArray bytes, int width, int height)
{
    for (int i = 2; i + 9 < bytes.size(); ++i) {
        const auto marker = static_cast<unsigned char>(bytes[i + 1]);
        if (static_cast<unsigned char>(bytes[i]) == 0xFF && (marker == 0xC0 || marker == 0xC2)) {
            bytes[i + 5] = char(height >> 8);
            bytes[i + 6] = char(height & 0xFF);
            bytes[i + 7] = char(width >> 8);
            bytes[i + 8] = char(width & 0xFF);
            return bytes;
        }
    }
    return {};
}

} // namespace

class TestJpegImage : public QObject
{
    Q_OBJECT
private slots:
    void decodesColours();
    void scaledDecoding_data();
    void scaledDecoding();
    void badFiles_data();
    void badFiles();
    void formPicturesDecode();
};

void TestJpegImage::decodesColours()
{
    const QImage image = Decode(MakeJpeg(64, 32));
    QCOMPARE(image.size(), QSize(64, 32));
    const QColor left = image.pixelColor(2, 4), right = image.pixelColor(61, 28);
    QVERIFY2(left.red() < 30 && left.blue() > 170, qPrintable(left.name()));
    QVERIFY2(right.red() > 225 && right.blue() < 50, qPrintable(right.name()));
}

void TestJpegImage::scaledDecoding_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QSize>("decoded");
    QTest::newRow("no box: full size") << QSize(800, 600) << QSize(0, 0) << QSize(800, 600);
    QTest::newRow("eighth still covers the box") << QSize(1600, 1200) << QSize(200, 150) << QSize(200, 150);
    QTest::newRow("quarter: eighth would be too small") << QSize(1600, 1200) << QSize(300, 300) << QSize(400, 300);
    QTest::newRow("box larger than the picture") << QSize(320, 240) << QSize(1000, 1000) << QSize(320, 240);
    QTest::newRow("tall picture in a wide box") << QSize(600, 1200) << QSize(400, 140) << QSize(75, 150);
    QTest::newRow("odd sizes round up") << QSize(801, 601) << QSize(100, 75) << QSize(101, 76);
}

void TestJpegImage::scaledDecoding()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, box);
    QFETCH(QSize, decoded);
    const QImage image = Decode(MakeJpeg(picture.width(), picture.height()), {box.width(), box.height()});
    QCOMPARE(image.size(), decoded);
}

void TestJpegImage::badFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qlonglong>("maxPixels");
    QTest::addColumn<QString>("reason");
    const QByteArray good = MakeJpeg(200, 100);
    const QByteArray progressive = MakeJpeg(200, 100, true);
    QTest::newRow("empty") << QByteArray() << 0LL << "too short";
    QTest::newRow("not a JPEG") << QByteArray("GIF89a this is no jpeg at all") << 0LL << "Not a JPEG";
    QTest::newRow("truncated in the middle") << good.left(good.size() / 2) << 0LL << "truncated";
    QTest::newRow("truncated progressive") << progressive.left(progressive.size() / 2) << 0LL << "truncated";
    QTest::newRow("only the header") << good.left(300) << 0LL << "";
    QTest::newRow("claims 60000 x 60000") << WithClaimedSize(good, 60000, 60000) << 0LL << "too large";
    QTest::newRow("over the caller's limit") << good << 10000LL << "too large";
}

void TestJpegImage::badFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qlonglong, maxPixels);
    QFETCH(QString, reason);
    JpegDecodeOptions options;
    if (maxPixels > 0)
        options.maxPixels = maxPixels;
    std::string error;
    QVERIFY(Decode(bytes, options, &error).isNull());
    QVERIFY(!error.empty());
    QVERIFY2(QString::fromStdString(error).contains(reason, Qt::CaseInsensitive), error.c_str());
}

void TestJpegImage::formPicturesDecode()
{
    QCOMPARE(LoadJpegResource(":/forms/cover.jpg").size(), QSize(574, 437));
    QCOMPARE(LoadJpegResource(":/forms/about-banner.jpg").size(), QSize(575, 72));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, LoadJpegResource(":/forms/none.jpg"));
}

QTEST_GUILESS_MAIN(TestJpegImage)
#include "tst_jpegimage.moc"

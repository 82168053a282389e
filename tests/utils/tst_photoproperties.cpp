// What a photograph's file records, read from EXIF blocks and files made here: each
// field as shown, both byte orders, both hemispheres, missing fields, values of the wrong
// type, a damaged block; the picture's and the file's sizes; the texts and the geo URI.

#include "ExifWriter.h"
#include "JpegMaking.h"
#include "PhotoProperties.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

using W = ExifWriter;

// A field camera's full record, at a place in the north-west.
ExifWriter FullRecord(bool bigEndian)
{
    ExifWriter exif(bigEndian);
    // The date in IFD0 is a day later than the original one in the Exif IFD, so a test can tell
    // which was used. The setters can be chained, and rows build on this record by setting a field
    // again with another value.
    exif.SetAscii(W::Ifd0, 0x010F, "Korvel Optics")
        .SetAscii(W::Ifd0, 0x0110, "KX-200")
        .SetAscii(W::Ifd0, 0x0132, "2024:07:15 08:00:00")
        .SetShort(W::Ifd0, 0x0112, 1)
        .SetAscii(W::ExifIfd, 0x9003, "2024:07:14 10:32:05")
        .SetRationals(W::ExifIfd, 0x829A, {{1, 250}})
        .SetRationals(W::ExifIfd, 0x829D, {{56, 10}})
        .SetRationals(W::ExifIfd, 0x920A, {{35, 1}})
        .SetPosition(58.5123, -129.4012, 1450);
    return exif;
}

QByteArray Block(const ExifWriter &exif)
{
    return exif.Block();
}

PhotoProperties Read(const QByteArray &block)
{
    // The block is passed as it is, without a copy, so a size of 0 reaches the reader for the
    // empty row.
    return ReadExifProperties(reinterpret_cast<const unsigned char *>(block.constData()), std::size_t(block.size()));
}

QString Uri(const PhotoProperties &p)
{
    // A picture without a position gives an empty string, so the lists compared in exifFields keep
    // their nine places.
    return p.position ? GeoUri(*p.position) : QString();
}

} // namespace

// The tests go from the inside out: fields from a bare block, blocks that are cut or loop, whole
// files on disk, and last the texts alone, fed with plain numbers.
class TestPhotoProperties : public QObject
{
    Q_OBJECT
private slots:
    void exifFields_data();
    void exifFields();
    void damagedBlocksGiveWhatCanBeRead();
    void fileProperties_data();
    void fileProperties();
    void texts_data();
    void texts();
};

void TestPhotoProperties::exifFields_data()
{
    QTest::addColumn<QByteArray>("block");
    // Taken | camera | exposure | aperture | focal length | latitude | longitude | altitude | geo URI
    QTest::addColumn<QStringList>("shown");
    const QString none = PropertyText::kNotRecorded;
    const auto row = [](const char *name, const QByteArray &block, const QStringList &shown) {
        QTest::newRow(name) << block << shown;
    };
    // The texts carry a hemisphere letter and grouped digits, while the geo URI needs signed
    // numbers with no grouping: 129.40120° W is -129.4012 and 1,450 m is 1450.
    const QStringList full{"2024-07-14 10:32:05", "Korvel Optics KX-200", "1/250 s", "f/5.6", "35 mm",
                           QString::fromUtf8("58.51230° N"), QString::fromUtf8("129.40120° W"), "1,450 m",
                           "geo:58.5123,-129.4012,1450"};
    row("little-endian", Block(FullRecord(false)), full);
    row("big-endian", Block(FullRecord(true)), full);
    // SetPosition replaces the record's north-western place. The altitude of -12.5 is rounded to
    // 13 in the text, with words in place of the sign, but stays -12.5 in the URI.
    row("south and east, below sea level", Block(FullRecord(true).SetPosition(-41.2865, 174.7762, -12.5)),
        {"2024-07-14 10:32:05", "Korvel Optics KX-200", "1/250 s", "f/5.6", "35 mm", QString::fromUtf8("41.28650° S"),
         QString::fromUtf8("174.77620° E"), "13 m below sea level", "geo:-41.2865,174.7762,-12.5"});
    row("only the make: nothing made up for the rest", Block(ExifWriter().SetAscii(W::Ifd0, 0x010F, "Korvel Optics")),
        {none, "Korvel Optics", none, none, none, none, none, none, ""});
    // The original date comes first, as the full record shows; this one is used only in its
    // absence.
    row("the date of IFD0 when no original date",
        Block(ExifWriter().SetAscii(W::Ifd0, 0x0132, "2023:01:02 03:04:05")),
        {"2023-01-02 03:04:05", none, none, none, none, none, none, none, ""});
    row("a date that is not one, as recorded", Block(ExifWriter().SetAscii(W::ExifIfd, 0x9003, "summer")),
        {"summer", none, none, none, none, none, none, none, ""});
    // The make is found in the model whatever its case, and is then left out, so the name does not
    // appear twice.
    row("make repeated in the model",
        Block(ExifWriter().SetAscii(W::Ifd0, 0x010F, "Korvel").SetAscii(W::Ifd0, 0x0110, "KORVEL KX-9")),
        {none, "KORVEL KX-9", none, none, none, none, none, none, ""});
    // The exposure is a SHORT and the aperture a LONG where a rational is expected, and the
    // latitude has two parts instead of three. Each bad setting is dropped alone, but a bad
    // latitude takes the longitude, altitude and URI with it.
    row("values of the wrong type",
        Block(FullRecord(false)
                  .SetShort(W::ExifIfd, 0x829A, 250)
                  .SetRaw(W::ExifIfd, 0x829D, W::Long, 1, QByteArray("\x08\0\0\0", 4))
                  .SetRationals(W::GpsIfd, 0x0002, {{58, 1}, {30, 1}})),
        {"2024-07-14 10:32:05", "Korvel Optics KX-200", none, none, "35 mm", none, none, none, ""});
    row("a zero denominator", Block(FullRecord(false).SetRationals(W::ExifIfd, 0x829D, {{8, 0}})),
        {"2024-07-14 10:32:05", "Korvel Optics KX-200", "1/250 s", none, "35 mm", QString::fromUtf8("58.51230° N"),
         QString::fromUtf8("129.40120° W"), "1,450 m", "geo:58.5123,-129.4012,1450"});
    // 91 degrees cannot be a latitude, so the whole position goes, though its longitude is good.
    row("a latitude past the pole", Block(FullRecord(false).SetRationals(W::GpsIfd, 0x0002, {{91, 1}, {0, 1}, {0, 1}})),
        {"2024-07-14 10:32:05", "Korvel Optics KX-200", "1/250 s", "f/5.6", "35 mm", none, none, none, ""});
    // Without the letter the sign is unknown, and 58.5 could be north or south; no position is
    // better than one in the wrong half of the world.
    row("no hemisphere letter", Block(FullRecord(false).SetAscii(W::GpsIfd, 0x0001, "")),
        {"2024-07-14 10:32:05", "Korvel Optics KX-200", "1/250 s", "f/5.6", "35 mm", none, none, none, ""});
    // The altitude is replaced by a text value, which is not a rational. Only the altitude is
    // lost: the URI then has two numbers instead of three.
    row("no altitude", Block(FullRecord(false).SetRaw(W::GpsIfd, 0x0006, W::Ascii, 1, QByteArray(1, '\0'))),
        {"2024-07-14 10:32:05", "Korvel Optics KX-200", "1/250 s", "f/5.6", "35 mm", QString::fromUtf8("58.51230° N"),
         QString::fromUtf8("129.40120° W"), none, "geo:58.5123,-129.4012"});
    // The control character inside the name becomes a space; the one at the end goes altogether.
    row("control characters in the make", Block(ExifWriter().SetAscii(W::Ifd0, 0x010F, "Kor\x1bvel\r")),
        {none, "Kor vel", none, none, none, none, none, none, ""});
    row("not EXIF", QByteArray("http://ns.example/xmp\0", 22),
        {none, none, none, none, none, none, none, none, ""});
    row("empty", QByteArray(), {none, none, none, none, none, none, none, none, ""});
}

void TestPhotoProperties::exifFields()
{
    QFETCH(QByteArray, block);
    QFETCH(QStringList, shown);
    const PhotoProperties p = Read(block);
    // The order must follow the columns named above exifFields_data's list, since the texts are
    // compared by position only. The date has no function in PropertyText, so its empty case is
    // handled here.
    const QStringList actual{p.taken.isEmpty() ? PropertyText::kNotRecorded : p.taken,
                             PropertyText::Camera(p.make, p.model),
                             PropertyText::Exposure(p.exposure),
                             PropertyText::Aperture(p.fNumber),
                             PropertyText::FocalLength(p.focalLength),
                             PropertyText::Latitude(p.position),
                             PropertyText::Longitude(p.position),
                             PropertyText::Altitude(p.position),
                             Uri(p)};
    QCOMPARE(actual, shown);
}

// A block cut anywhere is read as far as it goes: cut inside the GPS fields (stored
// last), the camera and the settings are still there.
void TestPhotoProperties::damagedBlocksGiveWhatCanBeRead()
{
    const QByteArray block = Block(FullRecord(false));
    // The result is not looked at: what counts is that every length from 0 to one byte short of
    // the whole is survived.
    for (qsizetype cut = 0; cut < block.size(); ++cut)
        Read(block.left(cut)); // never a crash or a read past the end (the sanitizer build)
    const PhotoProperties cutInGps = Read(block.left(block.size() - 20));
    QCOMPARE(PropertyText::Camera(cutInGps.make, cutInGps.model), QStringLiteral("Korvel Optics KX-200"));
    QCOMPARE(PropertyText::Exposure(cutInGps.exposure), QStringLiteral("1/250 s"));
    QCOMPARE(cutInGps.taken, QStringLiteral("2024-07-14 10:32:05"));
    // Part of a position is not shown as a position.
    QVERIFY(!cutInGps.position);
    // An IFD that points outside the block, and one that points at itself.
    QByteArray loop = Block(ExifWriter().SetAscii(W::Ifd0, 0x010F, "Korvel"));
    // Six bytes of EXIF signature come before the TIFF header, whose bytes 4 to 7 hold the offset
    // of IFD0. Little-endian F0 FF 00 00 is 65520, far past the end, so nothing can be read.
    loop.replace(6 + 4, 4, QByteArray("\xF0\xFF\0\0", 4));
    QVERIFY(Read(loop).make.isEmpty());
    QByteArray self = Block(ExifWriter().SetAscii(W::Ifd0, 0x010F, "Korvel").SetAscii(W::ExifIfd, 0x9003, "2024:01:01 00:00:00"));
    // These four bytes are the little-endian tag 0x8769 and type 4 that begin the entry pointing
    // to the Exif IFD. An entry is tag, type, count and value, 2 + 2 + 4 + 4 bytes, so the pointer
    // itself is 8 bytes further on.
    const int pointer = self.indexOf(QByteArray("\x69\x87\x04\x00", 4));
    // A failed search gives -1, and the replacement below would then overwrite the header instead.
    QVERIFY(pointer > 0);
    self.replace(pointer + 8, 4, QByteArray("\x08\0\0\0", 4)); // the Exif IFD is IFD0 again
    QCOMPARE(Read(self).make, QStringLiteral("Korvel"));
}

void TestPhotoProperties::fileProperties_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<QString>("camera");
    QTest::addColumn<bool>("position");
    // The sides differ, so a swap of width and height shows.
    const QImage picture = PlainPicture(Qt::darkGreen, {96, 40});
    JpegEncoding withExif;
    withExif.exif = Block(FullRecord(false));
    QTest::newRow("JPEG with EXIF") << CompressJpeg(picture, withExif) << QSize(96, 40) << "Korvel Optics KX-200" << true;
    JpegEncoding turned;
    turned.exif = Block(FullRecord(true).SetShort(W::Ifd0, 0x0112, 6));
    // Orientation 6 swaps the sides, so the stored 96 x 40 is reported as 40 x 96, the way the
    // picture is seen.
    QTest::newRow("turned a quarter: upright size") << CompressJpeg(picture, turned) << QSize(40, 96)
                                                    << "Korvel Optics KX-200" << true;
    JpegEncoding progressive;
    progressive.progressive = true;
    QTest::newRow("progressive, no EXIF") << CompressJpeg(picture, progressive) << QSize(96, 40)
                                          << PropertyText::kNotRecorded << false;
    // An APP1 of another kind before the EXIF one.
    QByteArray twoApp1 = CompressJpeg(picture, withExif);
    const QByteArray xmp = QByteArray("http://ns.example/xmp\0<x/>", 26);
    // The length counts its own two bytes, 26 + 2 = 28. The new segment goes in straight after the
    // SOI marker, so a reader that stops at the first APP1 would miss the EXIF data.
    twoApp1.insert(2, QByteArray("\xFF\xE1", 2) + char((xmp.size() + 2) >> 8) + char((xmp.size() + 2) & 0xFF) + xmp);
    QTest::newRow("EXIF after another APP1") << twoApp1 << QSize(96, 40) << "Korvel Optics KX-200" << true;
    // fileProperties saves every row as photo.jpg, so this passes only if the format is found from
    // the content, not from the extension.
    QTest::newRow("PNG") << PngFile(picture) << QSize(96, 40) << PropertyText::kNotRecorded << false;
    QTest::newRow("not a picture") << QByteArray("plain words") << QSize() << PropertyText::kNotRecorded << false;
    // 40 bytes end inside the EXIF segment, before the frame header that holds the size, so
    // neither can be given.
    QTest::newRow("a JPEG cut in its header") << CompressJpeg(picture, withExif).left(40) << QSize()
                                              << PropertyText::kNotRecorded << false;
}

void TestPhotoProperties::fileProperties()
{
    QFETCH(QByteArray, file);
    QFETCH(QSize, pixels);
    QFETCH(QString, camera);
    QFETCH(bool, position);
    QTemporaryDir dir;
    const QString path = dir.filePath("photo.jpg");
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(file);
    // Closing writes out what QFile still holds in its buffer; before that the reader could find
    // the file shorter than it is.
    out.close();
    const PhotoProperties p = ReadPhotoProperties(path.toStdString());
    QCOMPARE(p.pixels, pixels);
    // The file's size is expected even for rows that are no picture. QCOMPARE needs both sides to
    // have the same type, hence the cast.
    QCOMPARE(p.fileBytes, (long long)file.size());
    QCOMPARE(PropertyText::Camera(p.make, p.model), camera);
    QCOMPARE(bool(p.position), position);
}

// The texts are made while the rows are built, so texts() has only to compare them.
void TestPhotoProperties::texts_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("expected");
    QTest::newRow("exposure 1/250") << PropertyText::Exposure(0.004) << "1/250 s";
    QTest::newRow("exposure 1/3") << PropertyText::Exposure(1.0 / 3) << "1/3 s";
    // Half a second is written as a decimal, whereas a third stays a fraction.
    QTest::newRow("exposure half a second") << PropertyText::Exposure(0.5) << "0.5 s";
    QTest::newRow("exposure 2 s") << PropertyText::Exposure(2) << "2 s";
    // An exposure of 0 counts as none, not as an instant one.
    QTest::newRow("exposure 0") << PropertyText::Exposure(0.0) << "Not recorded";
    QTest::newRow("aperture f/8") << PropertyText::Aperture(8) << "f/8";
    QTest::newRow("focal 4.3") << PropertyText::FocalLength(4.3) << "4.3 mm";
    QTest::newRow("no bytes") << PropertyText::FileSize(0) << "0 bytes";
    QTest::newRow("one byte") << PropertyText::FileSize(1) << "1 byte";
    QTest::newRow("999 bytes") << PropertyText::FileSize(999) << "999 bytes";
    // Units go by thousands, not by 1024, and the exact count is added from the first kB on.
    QTest::newRow("1000 bytes") << PropertyText::FileSize(1000) << "1.0 kB (1,000 bytes)";
    QTest::newRow("3.4 MB") << PropertyText::FileSize(3'412'345) << "3.4 MB (3,412,345 bytes)";
    // A negative size stands for a file whose size could not be found.
    QTest::newRow("unreadable") << PropertyText::FileSize(-1) << "Not recorded";
    QTest::newRow("24 megapixels") << PropertyText::PictureSize({6000, 4000})
                                   << QString::fromUtf8("6,000 × 4,000 pixels (24.0 megapixels)");
    // 316 x 316 is 99,856 pixels, under a tenth of a megapixel, so that part is left out; 317 x
    // 316 below is 100,172 and shows 0.1.
    QTest::newRow("a small picture") << PropertyText::PictureSize({316, 316}) << QString::fromUtf8("316 × 316 pixels");
    QTest::newRow("a tenth of a megapixel") << PropertyText::PictureSize({317, 316})
                                            << QString::fromUtf8("317 × 316 pixels (0.1 megapixels)");
    QTest::newRow("on the equator") << GeoUri({0, 0, std::nullopt}) << "geo:0,0";
    // Degrees are rounded to six places, so -0.0000004 becomes 0, without a minus sign, and
    // 179.9999996 becomes 180. The altitude of 0.04 rounds to 0 but is still written, unlike the
    // absent one above.
    QTest::newRow("six places") << GeoUri({-0.0000004, 179.9999996, 0.04}) << "geo:0,180,0";
}

void TestPhotoProperties::texts()
{
    QFETCH(QString, shown);
    QFETCH(QString, expected);
    QCOMPARE(shown, expected);
}

QTEST_MAIN(TestPhotoProperties)
#include "tst_photoproperties.moc"

// The JPEG module as the photo viewer uses it, checked against a decoding of its own
// input. The input is a picture file. It is loaded as the gallery loads it (fitted to a
// box, upright, damage accepted), and read again from the file in pieces of 1 to 4096
// bytes, both drawn from the input: the two must be the same picture. That picture is
// then compared with the same input decoded from memory at full size (pictures of up to
// 4 megapixels):
// - when one succeeds, so does the other;
// - the fitted size follows the scale rule (the smallest M/8 that covers the drawn size,
//   worked out here from the full picture);
// - orientation and aspect agree, and the full picture is exactly the stored one turned
//   as Qt's own JPEG reader reads the EXIF orientation;
// - the colours agree, area by area, within a tolerance, where the full picture is not
//   clipped at 0 or 255.
// A strict decode (no damage accepted) fails exactly when it says why; when it succeeds
// and Qt's own JPEG reader reads the file too, their colours agree area by area within 8
// (but for CMYK without Adobe's marker, which the two read differently on purpose).

#include "FuzzCheck.h"
#include "JpegImage.h"
#include "PictureFile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string g_picture;

// A decoded picture: RGB32 and within the pixel limit.
void CheckPicture(const QImage &image)
{
    if (image.isNull())
        return;
    FUZZ_CHECK(image.format() == QImage::Format_RGB32);
    FUZZ_CHECK(image.width() > 0 && image.height() > 0);
    FUZZ_CHECK(qint64(image.width()) * image.height() <= JpegDecodeOptions{}.maxPixels);
}

struct Setting {
    QSize box;
    double ratio; // the screen's
    std::size_t piece;
};

// The box, the screen's ratio and the read piece, from a hash of the input.
Setting SettingFor(const std::uint8_t *data, std::size_t size)
{
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 16777619u;
    static const std::array<QSize, 4> boxes{QSize(320, 240), QSize(489, 393), QSize(40, 30), QSize(7, 300)};
    static const std::array<double, 4> ratios{1.0, 1.25, 1.5, 2.0};
    return {boxes[hash % 4], ratios[(hash >> 2) % 4], 1 + (hash >> 4) % 4096};
}

// The drawn size in device pixels, from the format's rule alone: the smaller ratio,
// sides truncated (exactly, in integers), then times the screen's ratio, rounded.
QSize Drawn(QSize upright, QSize box, double ratio)
{
    const long long pw = upright.width(), ph = upright.height(), bw = box.width(), bh = box.height();
    long long w, h;
    if (bw * ph <= bh * pw) {
        w = bw;
        h = ph * bw / pw;
    } else {
        w = pw * bh / ph;
        h = bh;
    }
    return {int(std::floor(double(w) * ratio + 0.5)), int(std::floor(double(h) * ratio + 0.5))};
}

// The fitted picture's size for a full (upright) picture: stored sides scaled by M/8,
// rounded up, for the smallest M from 1 to 16 that covers the drawn size; else 16/8.
QSize FittedSize(QSize upright, bool turned, QSize box, double ratio)
{
    const QSize stored = turned ? upright.transposed() : upright;
    const QSize need = Drawn(upright, box, ratio);
    const QSize storedNeed = turned ? need.transposed() : need;
    auto scaled = [](int side, int m) { return int((qint64(side) * m + 7) / 8); };
    int m = 1;
    for (; m < 16; ++m)
        if (scaled(stored.width(), m) >= storedNeed.width() && scaled(stored.height(), m) >= storedNeed.height())
            break;
    const QSize fitted(scaled(stored.width(), m), scaled(stored.height(), m));
    return turned ? fitted.transposed() : fitted;
}

// Mean colour of a rectangle given in parts of the picture (0 to 1), and the share of
// its channel values at 0 or 255.
struct AreaColour {
    std::array<double, 3> mean{};
    double clipped = 0;
};

AreaColour MeanColour(const QImage &image, double x0, double y0, double x1, double y1)
{
    const int left = int(x0 * image.width()), right = std::max(left + 1, int(x1 * image.width()));
    const int top = int(y0 * image.height()), bottom = std::max(top + 1, int(y1 * image.height()));
    AreaColour area;
    for (int y = top; y < bottom; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = left; x < right; ++x) {
            const int channels[3] = {qRed(line[x]), qGreen(line[x]), qBlue(line[x])};
            for (int k = 0; k < 3; ++k) {
                area.mean[std::size_t(k)] += channels[k];
                area.clipped += channels[k] == 0 || channels[k] == 255;
            }
        }
    }
    const double n = double(right - left) * (bottom - top);
    for (double &m : area.mean)
        m /= n;
    area.clipped /= 3 * n;
    return area;
}

// The fitted picture against the full one (`minimumSide`: the least pixels of the full
// picture a side of an area may have): on a grid of up to 4 x 4 areas, the mean colours
// agree within `tolerance` of 255. Scaling in the decoder is linear, so an area's mean
// keeps its value; but where values are clipped at 0 or 255, the full decode and the
// scaled one clip different things, and fuzzed data is full of such extremes. So, for
// pictures of two scales (`twoScales`), only areas with at most 2 % of clipped values in
// the full picture are compared. A mirrored, turned or mis-coloured picture still
// differs by area.
void CompareColours(const QImage &fitted, const QImage &full, double tolerance, int minimumSide, bool twoScales)
{
    const int columns = std::min(4, full.width() / minimumSide), rows = std::min(4, full.height() / minimumSide);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const double x0 = double(c) / columns, x1 = double(c + 1) / columns;
            const double y0 = double(r) / rows, y1 = double(r + 1) / rows;
            const AreaColour a = MeanColour(fitted, x0, y0, x1, y1);
            const AreaColour b = MeanColour(full, x0, y0, x1, y1);
            if (twoScales && b.clipped > 0.02)
                continue;
            for (std::size_t k = 0; k < 3; ++k)
                FUZZ_CHECK(std::fabs(a.mean[k] - b.mean[k]) <= tolerance);
        }
}

// The segments before the scan, found as libjpeg finds them: bytes between segments are
// skipped, as are fill bytes and a stuffed zero. `cut` is set when a segment runs past
// the end of the data (libjpeg stops reading markers there).
struct Segment {
    int marker;
    const std::uint8_t *payload; // after the length
    std::size_t length;          // of the payload
};

std::vector<Segment> SegmentsBeforeScan(const std::uint8_t *data, std::size_t size, bool &cut)
{
    std::vector<Segment> segments;
    cut = false;
    for (std::size_t at = 2; at + 4 <= size;) {
        if (data[at] != 0xFF || data[at + 1] == 0xFF) {
            ++at;
            continue;
        }
        const int marker = data[at + 1];
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            at += 2;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9)
            break;
        const std::size_t length = std::size_t(data[at + 2]) << 8 | data[at + 3];
        if (length < 2 || at + 2 + length > size) {
            cut = true;
            break;
        }
        segments.push_back({marker, data + at + 4, length - 2});
        at += 2 + length;
    }
    return segments;
}

// True when the file's EXIF block, if it has one, is well formed as TIFF defines it:
// one "Exif" APP1 segment before the scan and no other APP1 segment before it, a known
// byte order, IFD0 and its whole entry table inside the block, and any orientation entry
// a single SHORT from 1 to 8. Readers may differ on broken blocks (the program ignores a
// table that runs past the block, Qt reads what it can), so only well-formed ones are
// compared. Qt reads all APP1 segments joined as one block, so an other APP1 segment
// before the EXIF one hides the orientation from it; the program takes the "Exif" one.
bool WellFormedExif(const std::uint8_t *data, std::size_t size)
{
    const std::uint8_t *exif = nullptr;
    std::size_t exifSize = 0;
    bool cut = false, otherFirst = false;
    for (const Segment &segment : SegmentsBeforeScan(data, size, cut)) {
        if (segment.marker != 0xE1)
            continue;
        if (segment.length < 6 || std::memcmp(segment.payload, "Exif\0\0", 6) != 0) {
            otherFirst = otherFirst || !exif;
            continue;
        }
        if (exif || otherFirst)
            return false; // a second block, or an other APP1 segment before it
        exif = segment.payload + 6;
        exifSize = segment.length - 6;
    }
    if (cut && exif)
        return false;
    if (!exif)
        return true;
    if (exifSize < 8 || (std::memcmp(exif, "II", 2) != 0 && std::memcmp(exif, "MM", 2) != 0))
        return false;
    const bool little = exif[0] == 'I';
    auto u16 = [&](std::size_t o) { return little ? exif[o] | exif[o + 1] << 8 : exif[o] << 8 | exif[o + 1]; };
    auto u32 = [&](std::size_t o) {
        return little ? std::uint32_t(u16(o)) | std::uint32_t(u16(o + 2)) << 16
                      : std::uint32_t(u16(o)) << 16 | std::uint32_t(u16(o + 2));
    };
    if (u16(2) != 42)
        return false;
    const std::uint64_t ifd = u32(4);
    if (ifd < 8 || ifd + 2 > exifSize)
        return false;
    const std::uint64_t entries = u16(std::size_t(ifd));
    if (ifd + 2 + 12 * entries + 4 > exifSize)
        return false;
    for (std::uint64_t i = 0; i < entries; ++i) {
        const std::size_t entry = std::size_t(ifd + 2 + 12 * i);
        if (u16(entry) == 0x0112 && (u16(entry + 2) != 3 || u32(entry + 4) != 1 || u16(entry + 8) < 1 || u16(entry + 8) > 8))
            return false;
    }
    return true;
}

// True for a four-component (CMYK or YCCK) picture without Adobe's APP14 marker: the
// program reads its values as ink amounts (0 = no ink), as the JPEG format has them; Qt's
// reader takes every such picture as Adobe's writers store it (inverted). Their colours
// are not compared.
bool CmykWithoutAdobeMarker(const std::uint8_t *data, std::size_t size)
{
    bool adobe = false;
    int components = 0;
    bool cut = false;
    for (const Segment &segment : SegmentsBeforeScan(data, size, cut)) {
        const int m = segment.marker;
        if (m == 0xEE && segment.length >= 12 && std::memcmp(segment.payload, "Adobe", 5) == 0)
            adobe = true;
        if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC && segment.length >= 6 && components == 0)
            components = segment.payload[5];
    }
    return components == 4 && !adobe;
}

// The stored picture turned upright as Qt's JPEG reader reads its EXIF orientation; a
// null image when Qt cannot read the file's header.
QImage TurnedAsQtReads(const std::uint8_t *data, std::size_t size, const QImage &stored)
{
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    reader.setAutoDetectImageFormat(false);
    if (!reader.canRead() || !reader.size().isValid())
        return {};
    const QImageIOHandler::Transformations turn = reader.transformation();
    QImage upright = stored.mirrored(turn & QImageIOHandler::TransformationMirror,
                                     turn & QImageIOHandler::TransformationFlip);
    if (turn & QImageIOHandler::TransformationRotate90)
        upright = upright.transformed(QTransform().rotate(90));
    return upright.convertToFormat(QImage::Format_RGB32);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    g_picture = (FuzzTempFolder("jpeg-fuzz") / "picture.jpg").string();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::ofstream(g_picture, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char *>(data), std::streamsize(size));
    const Setting setting = SettingFor(data, size);

    // As the gallery loads it, then from the file in the drawn piece size.
    const QImage loaded = LoadPictureFile(g_picture, setting.box, setting.ratio);
    CheckPicture(loaded);
    JpegDecodeOptions fit;
    fit.fitWidth = setting.box.width();
    fit.fitHeight = setting.box.height();
    fit.devicePixelRatio = setting.ratio;
    fit.applyOrientation = true;
    fit.acceptDamage = true;
    fit.applyColourProfile = true;
    fit.maxPixels = 120'000'000;
    fit.readPiece = setting.piece;
    QImage fitted;
    {
        QFile file(QString::fromStdString(g_picture));
        FUZZ_CHECK(file.open(QIODevice::ReadOnly));
        fitted = DecodeJpegFile(file.handle(), fit);
    }
    if (size > 0) // the gallery refuses an empty file before decoding
        FUZZ_CHECK(fitted == loaded);

    // At full size from memory, upright, damage accepted as well; only pictures of up to
    // 4 megapixels, so that a claimed 100-megapixel picture does not take seconds.
    JpegDecodeOptions whole;
    whole.applyOrientation = true;
    whole.acceptDamage = true;
    whole.applyColourProfile = true;
    whole.maxPixels = 4'000'000;
    std::string wholeError;
    const QImage full = DecodeJpeg(data, size, whole, &wholeError);
    CheckPicture(full);
    const bool compared = !wholeError.starts_with("picture too large");
    if (compared)
        FUZZ_CHECK(fitted.isNull() == full.isNull() || (size == 0 && fitted.isNull()));
    if (compared && !fitted.isNull() && !full.isNull()) {
        JpegDecodeOptions stored = whole;
        stored.applyOrientation = false;
        const QImage asStored = DecodeJpeg(data, size, stored);
        FUZZ_CHECK(!asStored.isNull());
        const QImage reference = WellFormedExif(data, size) ? TurnedAsQtReads(data, size, asStored) : QImage();
        if (!reference.isNull())
            FUZZ_CHECK(full == reference);
        const bool turned = asStored.size() != full.size();
        FUZZ_CHECK(!turned || asStored.size() == full.size().transposed());
        FUZZ_CHECK(fitted.size() == FittedSize(full.size(), turned, setting.box, setting.ratio));
        CompareColours(fitted, full, 48.0, 16, true); // areas of at least one MCU
    }

    // Strict: an error exactly when the picture is null.
    JpegDecodeOptions strict;
    strict.fitWidth = 40;
    strict.fitHeight = 30;
    strict.devicePixelRatio = 2.0;
    strict.applyOrientation = true;
    std::string error;
    const QImage image = DecodeJpeg(data, size, strict, &error);
    CheckPicture(image);
    FUZZ_CHECK(image.isNull() != error.empty());
    if (!image.isNull() && compared) {
        FUZZ_CHECK(!full.isNull());
        QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "jpeg");
        reader.setAutoDetectImageFormat(false);
        reader.setAutoTransform(true);
        const QImage byQt = reader.read();
        if (!byQt.isNull() && byQt.size() == full.size() && !CmykWithoutAdobeMarker(data, size))
            CompareColours(byQt.convertToFormat(QImage::Format_RGB32), full, 8.0, 8, false);
    }
    return 0;
}

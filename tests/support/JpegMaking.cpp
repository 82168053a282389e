/*
 * Builds JPEG and PNG bytes in memory and alters finished JPEGs at byte level. CompressJpeg fixes
 * the colours, quality and coding before the compressor starts, then writes the extra markers,
 * then feeds rows converted by Samples. The altering functions locate a marker with FindMarker and
 * overwrite or cut at offsets counted from it, so they need a file that contains that marker.
 */
#include "JpegMaking.h"

#include <QBuffer>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace {

// Plain byte search from offset 2, past the start-of-image marker; gives the offset of the 0xFF
// byte, or -1.
int FindMarker(const QByteArray &bytes, unsigned char marker)
{
    return int(bytes.indexOf(QByteArray("\xFF") + char(marker), 2));
}

int FrameHeader(const QByteArray &bytes)
{
    // 0xC0 opens a baseline frame, 0xC2 a progressive Huffman one.
    const int sof = FindMarker(bytes, 0xC0);
    return sof >= 0 ? sof : FindMarker(bytes, 0xC2);
}

// The ink amounts (C, M, Y, K; 255 = full ink) that print an RGB colour.
std::array<int, 4> Inks(QRgb rgb)
{
    const int k = 255 - std::max({qRed(rgb), qGreen(rgb), qBlue(rgb)});
    // Pure black leaves 255 - k at zero, which the division below could not take.
    if (k == 255)
        return {0, 0, 0, 255};
    // RGB (200, 100, 50) has k = 55, so the inks are 0, 100 * 255 / 200 = 127, and 150 * 255 / 200
    // = 191.
    auto ink = [k](int v) { return (255 - v - k) * 255 / (255 - k); };
    return {ink(qRed(rgb)), ink(qGreen(rgb)), ink(qBlue(rgb)), k};
}

// One row of `picture` as the compressor's input samples for the encoding's colours.
std::vector<JSAMPLE> Samples(const QImage &picture, int y, const JpegEncoding &encoding)
{
    std::vector<JSAMPLE> row;
    for (int x = 0; x < picture.width(); ++x) {
        const QRgb rgb = picture.pixel(x, y);
        switch (encoding.colours) {
        case JpegColours::Rgb: row.insert(row.end(), {JSAMPLE(qRed(rgb)), JSAMPLE(qGreen(rgb)), JSAMPLE(qBlue(rgb))}); break;
        case JpegColours::Gray: row.push_back(JSAMPLE(qGray(rgb))); break;
        case JpegColours::Cmyk:
        case JpegColours::Ycck:
            for (int ink : encoding.inks ? encoding.inks(rgb) : Inks(rgb))
                row.push_back(JSAMPLE(encoding.adobeMarker ? 255 - ink : ink));
            break;
        }
    }
    return row;
}

void SetColours(jpeg_compress_struct &c, const JpegEncoding &encoding)
{
    const bool cmyk = encoding.colours == JpegColours::Cmyk || encoding.colours == JpegColours::Ycck;
    c.input_components = cmyk ? 4 : encoding.colours == JpegColours::Gray ? 1 : 3;
    c.in_color_space = cmyk ? JCS_CMYK : encoding.colours == JpegColours::Gray ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults are derived from in_color_space, so it is set first. They store CMYK input as
    // CMYK, hence the switch to YCCK after them; that switch also sets the Adobe flag, so the flag
    // is overridden last.
    jpeg_set_defaults(&c);
    if (encoding.colours == JpegColours::Ycck)
        jpeg_set_colorspace(&c, JCS_YCCK);
    if (cmyk)
        c.write_Adobe_marker = encoding.adobeMarker;
}

} // namespace

QImage PlainPicture(QColor colour, QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

QByteArray CompressJpeg(const QImage &picture, const JpegEncoding &encoding)
{
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    // With a null buffer libjpeg allocates the output itself and leaves it to the caller to free;
    // pointer and size are final only after jpeg_finish_compress.
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &buffer, &size);
    c.image_width = JDIMENSION(picture.width());
    c.image_height = JDIMENSION(picture.height());
    SetColours(c, encoding);
    jpeg_set_quality(&c, 92, TRUE);
    c.arith_code = encoding.arithmetic;
    if (encoding.progressive)
        jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    // Extra markers are accepted only between jpeg_start_compress and the first scanline.
    if (!encoding.exif.isEmpty())
        jpeg_write_marker(&c, JPEG_APP0 + 1, reinterpret_cast<const JOCTET *>(encoding.exif.constData()),
                          unsigned(encoding.exif.size()));
    if (!encoding.icc.isEmpty())
        jpeg_write_icc_profile(&c, reinterpret_cast<const JOCTET *>(encoding.icc.constData()),
                               unsigned(encoding.icc.size()));
    for (int y = 0; y < picture.height(); ++y) {
        std::vector<JSAMPLE> row = Samples(picture, y, encoding);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    QByteArray bytes(reinterpret_cast<const char *>(buffer), qsizetype(size));
    std::free(buffer);
    return bytes;
}

QByteArray PngFile(const QImage &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "png");
    return bytes;
}

QByteArray JpegWithClaimedSize(QByteArray jpeg, int width, int height)
{
    const int sof = FrameHeader(jpeg);
    // After the marker (2 bytes), length (2) and precision (1) come height, then width, high byte
    // first: a height of 300 is stored as 1, 44.
    jpeg[sof + 5] = char(height >> 8);
    jpeg[sof + 6] = char(height & 0xFF);
    jpeg[sof + 7] = char(width >> 8);
    jpeg[sof + 8] = char(width & 0xFF);
    return jpeg;
}

QByteArray JpegWithPrecision(QByteArray jpeg, int bits)
{
    jpeg[FrameHeader(jpeg) + 4] = char(bits);
    return jpeg;
}

QByteArray JpegCutInScan(const QByteArray &jpeg, double fraction)
{
    const int sos = FindMarker(jpeg, 0xDA);
    // The segment length counts its own two bytes but not the marker: a length of 12 puts the scan
    // data at sos + 14.
    const int start = sos + 2 + (uchar(jpeg[sos + 2]) << 8 | uchar(jpeg[sos + 3]));
    // The 2 leaves out the end-of-image marker, so even a fraction of 1 drops it.
    return jpeg.left(start + int((jpeg.size() - 2 - start) * fraction));
}

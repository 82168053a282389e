#include "DiscPhotosJpeg.h"

#include "ExifWriter.h"

#include <QImage>
#include <QTransform>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace DiscPhotos {

namespace {

constexpr int BandRows = 64;

// libjpeg reports errors through this; the default would end the process.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void onError(j_common_ptr cinfo)
{
    auto *err = reinterpret_cast<ErrorManager *>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// The pixels as stored for an orientation tag: the upright picture turned the
// other way, so that applying the tag turns it back.
QImage turnedImage(const Photo &photo, int orientation)
{
    QImage upright(photo.width(), photo.height(), QImage::Format_RGB32);
    photo.paint(upright, 0);
    int degrees = 0;
    switch (orientation) {
    case 3: degrees = 180; break;
    case 6: degrees = 270; break; // shown after a quarter turn clockwise
    case 8: degrees = 90; break;  // shown after a quarter turn anticlockwise
    default: throw std::runtime_error("unsupported orientation " + std::to_string(orientation));
    }
    return upright.transformed(QTransform().rotate(degrees));
}

} // namespace

QByteArray exifOrientation(int orientation)
{
    return ExifWriter().SetShort(ExifWriter::Ifd0, 0x0112, quint16(orientation)).Block();
}

namespace {
// The APP1 payload to store: the given one, else the orientation of turned pixels.
QByteArray exifBlock(const JpegOptions &options)
{
    if (!options.exif.isEmpty())
        return options.exif;
    return options.orientation != 1 ? exifOrientation(options.orientation) : QByteArray();
}
} // namespace

QByteArray encodeJpeg(const Photo &photo, const JpegOptions &options)
{
    const bool turned = options.orientation != 1;
    const QImage whole = turned ? turnedImage(photo, options.orientation) : QImage();
    QImage band = turned ? QImage() : QImage(photo.width(), BandRows, QImage::Format_RGB32);
    const int width = turned ? whole.width() : photo.width();
    const int height = turned ? whole.height() : photo.height();
    const QByteArray exif = exifBlock(options);
    std::vector<JSAMPROW> rows(static_cast<std::size_t>(turned ? height : BandRows));

    jpeg_compress_struct cinfo;
    ErrorManager err;
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = onError;
    // Nothing with a destructor is made between here and the last libjpeg call.
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
        throw std::runtime_error(std::string("JPEG compression failed: ") + err.message);
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 4;
    // Format_RGB32 pixels are 0xffRRGGBB words.
    cinfo.in_color_space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, options.quality, TRUE);
    if (options.progressive)
        jpeg_simple_progression(&cinfo);
    // An EXIF file starts with its APP1 block, so no JFIF header before it.
    cinfo.write_JFIF_header = exif.isEmpty() ? TRUE : FALSE;
    jpeg_start_compress(&cinfo, TRUE);
    if (!exif.isEmpty())
        jpeg_write_marker(&cinfo, JPEG_APP0 + 1, reinterpret_cast<const JOCTET *>(exif.constData()),
                          static_cast<unsigned int>(exif.size()));

    if (turned) {
        for (int y = 0; y < height; ++y)
            rows[static_cast<std::size_t>(y)] = const_cast<JSAMPROW>(whole.constScanLine(y));
        while (cinfo.next_scanline < cinfo.image_height)
            jpeg_write_scanlines(&cinfo, rows.data() + cinfo.next_scanline, cinfo.image_height - cinfo.next_scanline);
    } else {
        for (int y0 = 0; y0 < height; y0 += BandRows) {
            photo.paint(band, y0);
            const int count = std::min(BandRows, height - y0);
            for (int r = 0; r < count; ++r)
                rows[static_cast<std::size_t>(r)] = band.scanLine(r);
            JDIMENSION done = 0;
            while (done < static_cast<JDIMENSION>(count))
                done += jpeg_write_scanlines(&cinfo, rows.data() + done, static_cast<JDIMENSION>(count) - done);
        }
    }
    jpeg_finish_compress(&cinfo);
    QByteArray bytes(reinterpret_cast<const char *>(buffer), static_cast<qsizetype>(size));
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return bytes;
}

} // namespace DiscPhotos

#include "JpegImage.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include <jpeglib.h>

namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    int warnings;
};

void OnError(j_common_ptr cinfo)
{
    auto *err = reinterpret_cast<ErrorManager *>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

void OnMessage(j_common_ptr cinfo, int level)
{
    // Warnings (level -1) mark corrupt or truncated data; keep the first one's text.
    if (level < 0) {
        auto *err = reinterpret_cast<ErrorManager *>(cinfo->err);
        if (err->warnings++ == 0)
            (*cinfo->err->format_message)(cinfo, err->message);
    }
}

// Everything libjpeg touches lives here, on the heap, so a long jump out of the library
// skips no destructor.
struct Decoder {
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    bool created = false;
    ~Decoder()
    {
        if (created)
            jpeg_destroy_decompress(&cinfo);
    }
};

// Reads the header and sets up the output; false on a libjpeg error.
bool StartDecode(Decoder &d, const unsigned char *data, std::size_t size, const JpegDecodeOptions &options)
{
    if (setjmp(d.err.jump))
        return false;
    jpeg_create_decompress(&d.cinfo);
    d.created = true;
    jpeg_mem_src(&d.cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&d.cinfo, TRUE);
    d.cinfo.out_color_space = JCS_EXT_RGBX;
    d.cinfo.scale_num = 1;
    d.cinfo.scale_denom = 1;
    if (options.fitWidth > 0 && options.fitHeight > 0) {
        // The size the picture is shown at, fitted by the smaller ratio; pick the
        // coarsest scale whose output still has at least that many pixels each way.
        const double w = d.cinfo.image_width, h = d.cinfo.image_height;
        const double ratio = std::min(options.fitWidth / w, options.fitHeight / h);
        for (unsigned denom : {8u, 4u, 2u}) {
            if (std::ceil(w / denom) >= w * ratio && std::ceil(h / denom) >= h * ratio) {
                d.cinfo.scale_denom = denom;
                break;
            }
        }
    }
    jpeg_calc_output_dimensions(&d.cinfo);
    return true;
}

// Decodes all lines into `bits`; false on a libjpeg error.
bool FinishDecode(Decoder &d, unsigned char *bits, std::size_t bytesPerLine)
{
    if (setjmp(d.err.jump))
        return false;
    jpeg_start_decompress(&d.cinfo);
    while (d.cinfo.output_scanline < d.cinfo.output_height) {
        JSAMPROW row = bits + bytesPerLine * d.cinfo.output_scanline;
        if (jpeg_read_scanlines(&d.cinfo, &row, 1) != 1)
            break;
    }
    jpeg_finish_decompress(&d.cinfo);
    return true;
}

} // namespace

QImage DecodeJpeg(const unsigned char *data, std::size_t size, const JpegDecodeOptions &options, std::string *error)
{
    auto fail = [error](const std::string &why) {
        if (error)
            *error = why;
        return QImage();
    };
    if (!data || size < 4)
        return fail("not a JPEG file (too short)");

    auto decoder = std::make_unique<Decoder>();
    decoder->cinfo.err = jpeg_std_error(&decoder->err.base);
    decoder->err.base.error_exit = OnError;
    decoder->err.base.emit_message = OnMessage;

    if (!StartDecode(*decoder, data, size, options))
        return fail(decoder->err.message);
    const long long width = decoder->cinfo.output_width;
    const long long height = decoder->cinfo.output_height;
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535 || width * height > options.maxPixels)
        return fail("picture too large (" + std::to_string(decoder->cinfo.image_width) + " x "
                    + std::to_string(decoder->cinfo.image_height) + " pixels)");

    QImage image(int(width), int(height), QImage::Format_RGBX8888);
    if (image.isNull())
        return fail("out of memory for the picture");
    if (!FinishDecode(*decoder, image.bits(), std::size_t(image.bytesPerLine())))
        return fail(decoder->err.message);
    if (decoder->err.warnings > 0 || decoder->cinfo.output_scanline < decoder->cinfo.output_height)
        return fail(std::string("corrupt or truncated data: ") + decoder->err.message);
    return image;
}

QImage LoadJpegResource(const QString &resourcePath)
{
    QFile file(resourcePath);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("Cannot read picture " + resourcePath.toStdString());
    const QByteArray bytes = file.readAll();
    std::string why;
    QImage image = DecodeJpeg(reinterpret_cast<const unsigned char *>(bytes.constData()), std::size_t(bytes.size()), {}, &why);
    if (image.isNull())
        throw std::runtime_error("Cannot decode picture " + resourcePath.toStdString() + ": " + why);
    return image;
}

#include "JpegImage.h"

#include "ColourProfile.h"
#include "Exif.h"
#include "FittedSize.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include <unistd.h>

#include <jerror.h>
#include <jpeglib.h>

namespace {

// libjpeg's byte order for Format_RGB32 pixels (0xffRRGGBB words), padding set to 0xff.
constexpr J_COLOR_SPACE kRgb32Space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;

// ---- Errors, warnings and the scan limit -------------------------------------------

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    int warnings;
};

[[noreturn]] void FailWith(j_common_ptr cinfo, const char *why)
{
    auto *err = reinterpret_cast<ErrorManager *>(cinfo->err);
    std::snprintf(err->message, sizeof err->message, "%s", why);
    std::longjmp(err->jump, 1);
}

[[noreturn]] void OnError(j_common_ptr cinfo)
{
    // With no backing store, libjpeg reports the memory limit this way.
    if (cinfo->err->msg_code == JERR_NO_BACKING_STORE)
        FailWith(cinfo, "picture needs more working memory than allowed");
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    FailWith(cinfo, text);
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

struct ScanLimit {
    jpeg_progress_mgr base;
    int maxScans;
    const std::atomic<bool> *cancel;
};

void StopWhenCancelled(j_common_ptr cinfo)
{
    const auto *limit = reinterpret_cast<ScanLimit *>(cinfo->progress);
    if (limit->cancel && limit->cancel->load(std::memory_order_relaxed))
        FailWith(cinfo, JpegDecodeOptions::kCancelled);
}

// Called by libjpeg between passes and rows.
void OnProgress(j_common_ptr cinfo)
{
    const auto *limit = reinterpret_cast<ScanLimit *>(cinfo->progress);
    if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > limit->maxScans)
        FailWith(cinfo, "too many scans in a progressive file");
    StopWhenCancelled(cinfo);
}

// ---- Reading a file in pieces ---------------------------------------------------------

struct FileSource {
    jpeg_source_mgr base;
    int fd;
    long long bytesLeft; // how much more we are willing to read
    std::vector<JOCTET> buffer;
};

void NoOp(j_decompress_ptr) {}

boolean FillFromFile(j_decompress_ptr cinfo)
{
    static const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};
    StopWhenCancelled(reinterpret_cast<j_common_ptr>(cinfo));
    auto *src = reinterpret_cast<FileSource *>(cinfo->src);
    ssize_t got = 0;
    if (src->bytesLeft > 0) {
        const auto want = std::size_t(std::min<long long>(src->buffer.size(), src->bytesLeft));
        do
            got = ::read(src->fd, src->buffer.data(), want);
        while (got < 0 && errno == EINTR);
    }
    if (got < 0) { // a scratch on the medium, say: the system's own words
        // Made in place: FailWith jumps past any destructor.
        char why[JMSG_LENGTH_MAX];
        std::snprintf(why, sizeof why, "the file cannot be read (%s)", std::strerror(errno));
        FailWith(reinterpret_cast<j_common_ptr>(cinfo), why);
    }
    if (got == 0) {
        // As libjpeg's own sources do: warn, and end the data where the file ends.
        WARNMS(cinfo, JWRN_JPEG_EOF);
        src->base.next_input_byte = kEndOfImage;
        src->base.bytes_in_buffer = sizeof kEndOfImage;
        return TRUE;
    }
    src->bytesLeft -= got;
    src->base.next_input_byte = src->buffer.data();
    src->base.bytes_in_buffer = std::size_t(got);
    return TRUE;
}

void SkipInFile(j_decompress_ptr cinfo, long count)
{
    jpeg_source_mgr *src = cinfo->src;
    while (count > long(src->bytes_in_buffer)) {
        count -= long(src->bytes_in_buffer);
        FillFromFile(cinfo);
    }
    if (count > 0) {
        src->next_input_byte += count;
        src->bytes_in_buffer -= std::size_t(count);
    }
}

void AttachFile(j_decompress_ptr cinfo, FileSource &src)
{
    src.base.init_source = NoOp;
    src.base.fill_input_buffer = FillFromFile;
    src.base.skip_input_data = SkipInFile;
    src.base.resync_to_restart = jpeg_resync_to_restart;
    src.base.term_source = NoOp;
    src.base.bytes_in_buffer = 0;
    src.base.next_input_byte = nullptr;
    cinfo->src = &src.base;
}

// ---- The decoder --------------------------------------------------------------------

// Where the JPEG data comes from: memory, or an open file when fd >= 0.
struct Input {
    const unsigned char *data = nullptr;
    std::size_t size = 0;
    int fd = -1;
};

// Everything libjpeg touches lives here, on the heap, so a long jump out of the library
// skips no destructor.
struct Decoder {
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    ScanLimit progress{};
    std::unique_ptr<FileSource> file;
    std::shared_ptr<const SrgbTransform> colours; // from the embedded profile, if it is used
    bool created = false;
    int orientation = 1;
    ~Decoder()
    {
        if (created)
            jpeg_destroy_decompress(&cinfo);
    }
};

bool IsCmyk(const jpeg_decompress_struct &cinfo)
{
    return cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
}

int FindOrientation(j_decompress_ptr cinfo)
{
    for (jpeg_saved_marker_ptr m = cinfo->marker_list; m; m = m->next) {
        if (m->marker == JPEG_APP0 + 1 && m->data_length >= 6 && std::memcmp(m->data, "Exif\0\0", 6) == 0)
            return ExifOrientation(m->data, m->data_length);
    }
    return 1;
}

bool SwapsSides(int orientation)
{
    return orientation >= 5;
}

// Sets the smallest scale M/8 whose output covers `need` (in stored orientation). When
// none does, 16/8: the picture is then under half the drawn size, so even the largest
// output is no bigger than the screen's picture, and the decoder's enlargement keeps
// more detail than the picture area's smooth scale of the 8/8 picture would.
void ChooseScale(j_decompress_ptr cinfo, QSize need)
{
    cinfo->scale_denom = 8;
    for (unsigned m = 1; m <= 16; ++m) {
        cinfo->scale_num = m;
        jpeg_calc_output_dimensions(cinfo);
        if (cinfo->output_width >= unsigned(need.width()) && cinfo->output_height >= unsigned(need.height()))
            return;
    }
}

void SetScale(Decoder &d, const JpegDecodeOptions &options)
{
    const QSize stored(int(d.cinfo.image_width), int(d.cinfo.image_height));
    if (options.fullSize)
        *options.fullSize = SwapsSides(d.orientation) ? stored.transposed() : stored;
    if (options.fitWidth <= 0 || options.fitHeight <= 0) {
        jpeg_calc_output_dimensions(&d.cinfo);
        return;
    }
    const bool swap = SwapsSides(d.orientation);
    const QSize upright = swap ? stored.transposed() : stored;
    // The drawn size in device pixels (rounded, as QSize does).
    const QSize need = FittedSize(upright, {options.fitWidth, options.fitHeight}) * options.devicePixelRatio;
    ChooseScale(&d.cinfo, swap ? need.transposed() : need);
}

// The conversion to sRGB from the file's ICC profile (APP2 markers, put together by
// libjpeg), for the colours the decoder gives; null when there is none to use.
std::shared_ptr<const SrgbTransform> ProfileTransform(j_decompress_ptr cinfo)
{
    JOCTET *profile = nullptr;
    unsigned int size = 0;
    if (!jpeg_read_icc_profile(cinfo, &profile, &size))
        return nullptr;
    PixelModel model = PixelModel::Rgb32;
    if (IsCmyk(*cinfo))
        model = cinfo->saw_Adobe_marker ? PixelModel::CmykInverted : PixelModel::Cmyk;
    else if (cinfo->jpeg_color_space == JCS_GRAYSCALE)
        model = PixelModel::Gray32;
    std::shared_ptr<const SrgbTransform> transform = SrgbTransform::FromProfile(profile, size, model);
    std::free(profile);
    return transform;
}

// Reads the header and sets up the output; false on a libjpeg error.
bool StartDecode(Decoder &d, const Input &input, const JpegDecodeOptions &options)
{
    if (setjmp(d.err.jump))
        return false;
    jpeg_create_decompress(&d.cinfo);
    d.created = true;
    d.cinfo.mem->max_memory_to_use = options.maxMemory;
    d.progress.base.progress_monitor = OnProgress;
    d.progress.maxScans = options.maxScans;
    d.progress.cancel = options.cancel;
    d.cinfo.progress = &d.progress.base;
    if (input.fd >= 0) {
        d.file = std::make_unique<FileSource>();
        d.file->fd = input.fd;
        d.file->bytesLeft = options.maxFileBytes;
        d.file->buffer.resize(std::max<std::size_t>(options.readPiece, 1));
        AttachFile(&d.cinfo, *d.file);
    } else {
        jpeg_mem_src(&d.cinfo, input.data, static_cast<unsigned long>(input.size));
    }
    if (options.applyOrientation)
        jpeg_save_markers(&d.cinfo, JPEG_APP0 + 1, 0xFFFF);
    if (options.applyColourProfile)
        jpeg_save_markers(&d.cinfo, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&d.cinfo, TRUE);
    if (options.applyOrientation)
        d.orientation = FindOrientation(&d.cinfo);
    d.cinfo.out_color_space = IsCmyk(d.cinfo) ? JCS_CMYK : kRgb32Space;
    if (options.applyColourProfile)
        d.colours = ProfileTransform(&d.cinfo);
    SetScale(d, options);
    return true;
}

// ---- Pixels ---------------------------------------------------------------------------


// Turns a row of CMYK pixels (4 bytes each) into RGB32 in place. Adobe's writers store
// CMYK inverted (0 is full ink) and mark such files with their APP14 marker.
void CmykRowToRgb(quint32 *row, int width, bool inverted)
{
    const auto *cmyk = reinterpret_cast<const unsigned char *>(row);
    for (int x = 0; x < width; ++x, cmyk += 4) {
        // Amounts of paper left uncovered by each ink, 255 = no ink.
        int c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        row[x] = qRgb((c * k + 127) / 255, (m * k + 127) / 255, (y * k + 127) / 255);
    }
}

// Where a decoded row of the stored picture goes in the upright one: its first pixel and
// the step to the next, in pixels. For orientations 5 to 8 a stored row becomes a column.
struct RowPlacement {
    quint32 *first;
    qsizetype step;
};

RowPlacement PlaceRow(QImage &upright, int orientation, qsizetype y, qsizetype width, qsizetype height)
{
    auto *bits = reinterpret_cast<quint32 *>(upright.bits());
    const qsizetype line = upright.bytesPerLine() / qsizetype(sizeof(quint32));
    switch (orientation) {
    case 2: return {bits + y * line + width - 1, -1};                     // mirrored left-right
    case 3: return {bits + (height - 1 - y) * line + width - 1, -1};      // turned 180°
    case 4: return {bits + (height - 1 - y) * line, 1};                   // mirrored top-bottom
    case 5: return {bits + y, line};                                      // (x, y) -> (y, x)
    case 6: return {bits + (height - 1 - y), line};                       // turned clockwise
    case 7: return {bits + (width - 1) * line + (height - 1 - y), -line}; // transversed
    case 8: return {bits + (width - 1) * line + y, -line};                // turned anticlockwise
    default: return {bits + y * line, 1};
    }
}

// Rows are decoded this many at a time: straight into the picture when it is stored
// upright, otherwise into a strip that is then moved into place.
constexpr int kStripRows = 16;

// Moves `rows` decoded rows, the first being stored row `y`, to their upright places,
// 16 pixels of each row at a time so that reads and writes both stay in the cache.
void PlaceStrip(QImage &upright, int orientation, const quint32 *strip, int rows, qsizetype y, qsizetype width,
                qsizetype height)
{
    RowPlacement place[kStripRows];
    for (int r = 0; r < rows; ++r)
        place[r] = PlaceRow(upright, orientation, y + r, width, height);
    for (qsizetype x0 = 0; x0 < width; x0 += 16) {
        const qsizetype x1 = std::min(width, x0 + 16);
        for (int r = 0; r < rows; ++r) {
            const quint32 *in = strip + r * width;
            for (qsizetype x = x0; x < x1; ++x)
                place[r].first[x * place[r].step] = in[x];
        }
    }
}

// Decodes up to kStripRows rows into `rows`; returns how many.
int ReadRows(j_decompress_ptr cinfo, JSAMPROW *rows, int wanted)
{
    int got = 0;
    while (got < wanted) {
        const JDIMENSION read = jpeg_read_scanlines(cinfo, rows + got, JDIMENSION(wanted - got));
        if (read == 0)
            break;
        got += int(read);
    }
    return got;
}

// Decodes all lines into `image`, through `strip` (kStripRows rows) when they need
// moving; false on a libjpeg error.
bool FinishDecode(Decoder &d, QImage &image, quint32 *strip)
{
    if (setjmp(d.err.jump))
        return false;
    jpeg_start_decompress(&d.cinfo);
    const bool cmyk = d.cinfo.out_color_space == JCS_CMYK;
    const bool direct = d.orientation == 1;
    const qsizetype width = d.cinfo.output_width, height = d.cinfo.output_height;
    while (d.cinfo.output_scanline < d.cinfo.output_height) {
        const qsizetype y = d.cinfo.output_scanline;
        const int wanted = int(std::min<qsizetype>(kStripRows, height - y));
        JSAMPROW rows[kStripRows];
        for (int r = 0; r < wanted; ++r)
            rows[r] = direct ? image.scanLine(int(y + r)) : reinterpret_cast<JSAMPROW>(strip + r * width);
        const int got = ReadRows(&d.cinfo, rows, wanted);
        for (int r = 0; r < got; ++r) {
            auto *row = reinterpret_cast<quint32 *>(rows[r]);
            if (d.colours)
                d.colours->Row(row, row, int(width));
            else if (cmyk)
                CmykRowToRgb(row, int(width), d.cinfo.saw_Adobe_marker);
        }
        if (!direct)
            PlaceStrip(image, d.orientation, strip, got, y, width, height);
        if (got < wanted)
            break;
    }
    jpeg_finish_decompress(&d.cinfo);
    return true;
}

std::string TooLarge(const jpeg_decompress_struct &cinfo)
{
    return "picture too large (" + std::to_string(cinfo.image_width) + " x " + std::to_string(cinfo.image_height)
        + " pixels)";
}

QImage Decode(const Input &input, const JpegDecodeOptions &options, std::string *error, std::string *damaged)
{
    auto fail = [error](const std::string &why) {
        if (error)
            *error = why;
        return QImage();
    };
    if (damaged)
        damaged->clear();
    auto decoder = std::make_unique<Decoder>();
    decoder->cinfo.err = jpeg_std_error(&decoder->err.base);
    decoder->err.base.error_exit = OnError;
    decoder->err.base.emit_message = OnMessage;

    if (!StartDecode(*decoder, input, options))
        return fail(decoder->err.message);
    const jpeg_decompress_struct &cinfo = decoder->cinfo;
    const long long width = cinfo.output_width, height = cinfo.output_height;
    if (static_cast<long long>(cinfo.image_width) * cinfo.image_height > options.maxPixels || width > 65535
        || height > 65535 || width * height > options.maxPixels)
        return fail(TooLarge(cinfo));

    const bool swap = SwapsSides(decoder->orientation);
    QImage image(int(swap ? height : width), int(swap ? width : height), QImage::Format_RGB32);
    if (image.isNull())
        return fail("out of memory for the picture");
    std::vector<quint32> strip(decoder->orientation == 1 ? 0 : std::size_t(width) * kStripRows);
    if (!FinishDecode(*decoder, image, strip.data()))
        return fail(decoder->err.message);
    if (decoder->err.warnings > 0 || cinfo.output_scanline < cinfo.output_height) {
        const std::string damage = std::string("corrupt or truncated data: ") + decoder->err.message;
        if (!options.acceptDamage)
            return fail(damage);
        if (damaged)
            *damaged = damage;
    }
    return image;
}

} // namespace

QImage DecodeJpeg(const unsigned char *data, std::size_t size, const JpegDecodeOptions &options, std::string *error,
                  std::string *damage)
{
    if (!data || size < 4) {
        if (error)
            *error = "not a JPEG file (too short)";
        return {};
    }
    Input input;
    input.data = data;
    input.size = size;
    return Decode(input, options, error, damage);
}

QImage DecodeJpegFile(int fd, const JpegDecodeOptions &options, std::string *error, std::string *damage)
{
    Input input;
    input.fd = fd;
    return Decode(input, options, error, damage);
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

#pragma once
// JPEG decoding with libjpeg-turbo: our own error handling (a bad file is an error, never
// a crash or an exit), limits on picture size, scans and working memory, scaled decoding
// in the DCT domain when only a small picture is needed, CMYK and YCCK turned into RGB,
// and, for photographs, the EXIF orientation applied and damaged files shown as far as
// they decode.

#include <QImage>
#include <atomic>
#include <cstddef>
#include <string>

struct JpegDecodeOptions {
    // When both are > 0, the picture is to be drawn fitted into a box of this many logical
    // pixels (the smaller of the two ratios, truncated) on a screen of `devicePixelRatio`:
    // it is decoded at the smallest DCT scale M/8 (M from 1 to 16) whose output covers
    // that drawn size in device pixels, or at 16/8 when none does. The drawn size is the
    // upright picture's when the orientation is applied. Otherwise at full size.
    int fitWidth = 0;
    int fitHeight = 0;
    double devicePixelRatio = 1.0;
    // Turn the picture upright as its EXIF orientation says.
    bool applyOrientation = false;
    // Convert the colours to sRGB when the file embeds an ICC profile that fits its
    // colour model (RGB, grey, CMYK or YCCK); otherwise, and without this, the numbers
    // are drawn as they are (CMYK by its plain complement).
    bool applyColourProfile = false;
    // A file that decodes with warnings only (truncated, damaged scan data) gives what
    // was decoded, libjpeg filling the rest; otherwise such a file is refused.
    bool acceptDamage = false;
    // Pictures larger than this, in the file or decoded, are refused before decoding.
    long long maxPixels = 120'000'000;
    // Progressive files with more scans than this are refused (each scan is a pass).
    int maxScans = 500;
    // libjpeg's working memory (whole-picture buffers of progressive files), apart from
    // the decoded picture.
    long maxMemory = 512L * 1024 * 1024;
    // DecodeJpegFile reads at most this many bytes; anything beyond counts as missing.
    long long maxFileBytes = 256LL * 1024 * 1024;
    // DecodeJpegFile reads this many bytes at a time (at least 1). Tests and fuzzing
    // make it small, so that markers and skips cross many refills.
    std::size_t readPiece = 64 * 1024;
    // When given and set (by another thread), the decode stops at its next piece of input
    // or row of output and fails as cancelled.
    const std::atomic<bool> *cancel = nullptr;
    // When given, receives the picture's size at full scale as it is drawn (upright when
    // the orientation is applied), once the file's header is read.
    QSize *fullSize = nullptr;
    // The error of a decode stopped by `cancel`.
    static constexpr const char *kCancelled = "decoding was cancelled";
};

// Decodes `size` bytes of JPEG data into an RGB image (Format_RGB32). On failure returns
// a null image and, when `error` is given, says why. A damaged picture accepted with
// acceptDamage leaves what libjpeg warned of in `damage`, when given (else it is cleared).
QImage DecodeJpeg(const unsigned char *data, std::size_t size, const JpegDecodeOptions &options = {},
                  std::string *error = nullptr, std::string *damage = nullptr);

// The same for a file open for reading as `fd`, read from its current position in small
// pieces so that a large file never sits in memory whole. The caller keeps and closes `fd`.
QImage DecodeJpegFile(int fd, const JpegDecodeOptions &options = {}, std::string *error = nullptr,
                      std::string *damage = nullptr);

// Decodes a JPEG stored with the program (a Qt resource path such as ":/forms/cover.jpg");
// throws std::runtime_error naming the resource when it cannot. Strict: warnings fail.
QImage LoadJpegResource(const QString &resourcePath);

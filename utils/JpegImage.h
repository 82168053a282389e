#pragma once
// JPEG decoding with libjpeg-turbo: our own error handling (a corrupt or truncated file
// is an error, never a crash or an exit), a size limit, and scaled decoding in the DCT
// domain when only a small picture is needed.

#include <QImage>
#include <cstddef>
#include <string>

struct JpegDecodeOptions {
    // When both are > 0, the file is decoded at the smallest of 1/1, 1/2, 1/4 and 1/8
    // scale that still covers this box (the picture's proportions kept).
    int fitWidth = 0;
    int fitHeight = 0;
    // Pictures whose decoded size would exceed this many pixels are refused.
    long long maxPixels = 120'000'000;
};

// Decodes `size` bytes of JPEG data into an RGB image. On failure returns a null image
// and, when `error` is given, says why.
QImage DecodeJpeg(const unsigned char *data, std::size_t size, const JpegDecodeOptions &options = {},
                  std::string *error = nullptr);

// Decodes a JPEG stored with the program (a Qt resource path such as ":/forms/cover.jpg");
// throws std::runtime_error naming the resource when it cannot.
QImage LoadJpegResource(const QString &resourcePath);

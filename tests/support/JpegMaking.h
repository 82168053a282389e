#pragma once
// Picture files for tests: JPEG files made with libjpeg's compressor, and the changes
// that make hostile or damaged ones from them (a claimed size, 12-bit samples, a cut in
// the scan data).

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>
#include <array>
#include <functional>

// A picture of one colour.
QImage PlainPicture(QColor colour, QSize size = {64, 48});

// How a picture is stored: its colours, progressive or baseline, arithmetic or Huffman
// coding, the Adobe marker, and an EXIF block.
enum class JpegColours { Rgb, Gray, Cmyk, Ycck };
struct JpegEncoding {
    JpegColours colours = JpegColours::Rgb; // Cmyk and Ycck store the ink amounts that print it
    bool progressive = false;
    bool arithmetic = false;
    bool adobeMarker = true; // CMYK and YCCK: with it, values are stored inverted
    QByteArray exif = {};    // an APP1 payload to store, when not empty
    QByteArray icc = {};     // an ICC profile to embed (APP2 markers), when not empty
    // CMYK and YCCK: the inks (C, M, Y, K; 255 = full ink) that print a colour; by
    // default the plain complement of its RGB.
    std::function<std::array<int, 4>(QRgb)> inks = {};
};

// `picture` as a JPEG file of quality 92, stored as `encoding` says.
QByteArray CompressJpeg(const QImage &picture, const JpegEncoding &encoding = {});

// `picture` as a PNG file.
QByteArray PngFile(const QImage &picture);

// The JPEG with the picture size in its first frame header rewritten.
QByteArray JpegWithClaimedSize(QByteArray jpeg, int width, int height);

// The JPEG with its frame header's sample precision rewritten (12 for 12-bit samples).
QByteArray JpegWithPrecision(QByteArray jpeg, int bits);

// The JPEG cut off `fraction` of the way through its scan data.
QByteArray JpegCutInScan(const QByteArray &jpeg, double fraction);

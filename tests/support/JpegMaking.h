#pragma once
// Picture files for tests: JPEG files made with libjpeg's compressor, and the changes
// that make hostile or damaged ones from them (a claimed size, 12-bit samples, a cut in
// the scan data).

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>

// A picture of one colour.
QImage PlainPicture(QColor colour, QSize size = {64, 48});

// `picture` as a baseline JPEG; with `cmyk`, stored as CMYK ink amounts with an Adobe
// marker (inverted, as most programs write them).
QByteArray CompressJpeg(const QImage &picture, bool cmyk = false);

// `picture` as a PNG file.
QByteArray PngFile(const QImage &picture);

// The JPEG with the picture size in its first frame header rewritten.
QByteArray JpegWithClaimedSize(QByteArray jpeg, int width, int height);

// The JPEG with its frame header's sample precision rewritten (12 for 12-bit samples).
QByteArray JpegWithPrecision(QByteArray jpeg, int bits);

// The JPEG cut off `fraction` of the way through its scan data.
QByteArray JpegCutInScan(const QByteArray &jpeg, double fraction);

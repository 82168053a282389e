#pragma once

// Compresses a procedural photograph into the bytes of a JPEG file with
// libjpeg. An upright photograph goes to the compressor a band of rows at a
// time; a turned one is drawn whole, turned, and tagged with an EXIF
// orientation so that a viewer that honours the tag shows it upright.

#include "DiscPhotos.h"

#include <QByteArray>

namespace DiscPhotos {

struct JpegOptions {
    int quality = 88;
    bool progressive = false;
    // EXIF orientation: 1 upright (no tag written); 3 stored upside down;
    // 6 stored turned a quarter to the left (shown turned right); 8 stored
    // turned a quarter to the right.
    int orientation = 1;
    // An EXIF block (APP1 payload) to store, written when not empty; it should carry
    // the orientation above when that is not 1.
    QByteArray exif;
};

// The EXIF block of a photograph that records only its orientation.
QByteArray exifOrientation(int orientation);

// Throws std::runtime_error with libjpeg's message when compression fails.
QByteArray encodeJpeg(const Photo &photo, const JpegOptions &options);

} // namespace DiscPhotos

#pragma once
// EXIF blocks for test pictures: an APP1 payload with an orientation, any IFD entries,
// and hostile blocks that must count as having no orientation.

#include <QByteArray>
#include <QList>
#include <utility>

struct IfdEntry {
    quint16 tag, type;
    quint32 count, value;
};
constexpr quint16 kOrientation = 0x0112, kShort = 3, kLong = 4, kExifIfd = 0x8769;

// An APP1 payload: "Exif\0\0", a TIFF header and IFD0 (at offset 8) with `entries`, then
// the next IFD's offset. A single SHORT is stored in the first half of its value field.
QByteArray ExifBlock(bool bigEndian, const QList<IfdEntry> &entries, quint32 nextIfd = 0);

// A block with a camera make and `orientation`.
QByteArray OrientationBlock(int orientation, bool bigEndian = false);

// Hostile blocks, each of which must count as having no orientation.
QList<std::pair<const char *, QByteArray>> HostileExifBlocks();

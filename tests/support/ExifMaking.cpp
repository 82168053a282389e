/*
 * Builds EXIF payloads byte by byte. ExifBlock() writes them through a TiffWriter in either byte
 * order, and OrientationBlock() calls it with two entries. HostileExifBlocks() patches or cuts a
 * good block, or passes unusual entries. TIFF offsets count from byte 6, after the "Exif" prefix.
 */
#include "ExifMaking.h"

namespace {

class TiffWriter
{
public:
    explicit TiffWriter(bool bigEndian) : m_bigEndian(bigEndian) {}
    void U16(quint16 v) { Put(v, 2); }
    void U32(quint32 v) { Put(v, 4); }
    QByteArray bytes;

private:
    void Put(quint32 v, int n)
    {
        // For U16(42) the shifts are 8 then 0 in big-endian order, giving 00 2A, and 0 then 8 in
        // little-endian order, giving 2A 00.
        for (int i = 0; i < n; ++i)
            bytes += char(v >> 8 * (m_bigEndian ? n - 1 - i : i));
    }
    bool m_bigEndian;
};

} // namespace

QByteArray ExifBlock(bool bigEndian, const QList<IfdEntry> &entries, quint32 nextIfd)
{
    TiffWriter tiff(bigEndian);
    tiff.bytes = bigEndian ? "MM" : "II";
    tiff.U16(42);
    tiff.U32(8);
    tiff.U16(quint16(entries.size()));
    for (const IfdEntry &e : entries) {
        tiff.U16(e.tag);
        tiff.U16(e.type);
        tiff.U32(e.count);
        // Written as a U32, a big-endian SHORT would land in the second half of the field.
        if (e.type == kShort && e.count == 1) {
            tiff.U16(quint16(e.value));
            tiff.U16(0);
        } else {
            tiff.U32(e.value);
        }
    }
    tiff.U32(nextIfd);
    // The explicit length keeps the two zero bytes, at which a plain C string would end.
    return QByteArray("Exif\0\0", 6) + tiff.bytes;
}

QByteArray OrientationBlock(int orientation, bool bigEndian)
{
    return ExifBlock(bigEndian, {{0x010F, 2, 4, 0x0041}, {kOrientation, kShort, 1, quint32(orientation)}});
}

namespace {

// The little-endian block for orientation 6 with a 32-bit field of its TIFF part replaced.
QByteArray WithU32At(int tiffOffset, quint32 value)
{
    QByteArray block = OrientationBlock(6);
    for (int i = 0; i < 4; ++i)
        block[6 + tiffOffset + i] = char(value >> 8 * i);
    return block;
}

} // namespace

QList<std::pair<const char *, QByteArray>> HostileExifBlocks()
{
    // 44 bytes: 6 prefix, 8 header, 2 count, two entries of 12, 4 next offset. Without the last
    // 10, it ends 6 bytes into the orientation entry, which starts at 28.
    const QByteArray good = OrientationBlock(6);
    QByteArray entryCountHuge = good, badOrder = good;
    entryCountHuge[6 + 8] = char(0xFF);
    entryCountHuge[6 + 9] = char(0xFF);
    badOrder[6] = 'I';
    badOrder[7] = 'M';
    return {
        {"IFD offset past the end", WithU32At(4, 0xFFFFFFF0u)},
        {"IFD offset at the last byte", WithU32At(4, quint32(good.size() - 6 - 1))},
        {"entry count past the end", entryCountHuge},
        {"block cut inside the orientation entry", good.left(good.size() - 10)},
        {"block cut inside the TIFF header", good.left(10)},
        {"unknown byte order", badOrder},
        {"orientation with a huge count", ExifBlock(false, {{kOrientation, kShort, 0xFFFFFFFFu, 6}})},
        {"orientation as a LONG", ExifBlock(false, {{kOrientation, kLong, 1, 6}})},
        {"orientation 0", OrientationBlock(0)},
        {"orientation 9", OrientationBlock(9)},
        {"IFD loop, orientation only in the loop", ExifBlock(false, {{kExifIfd, kLong, 1, 8}}, 8)},
    };
}

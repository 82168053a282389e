#include "ExifWriter.h"

#include <cmath>

QByteArray ExifWriter::Number(quint32 value, int bytes) const
{
    QByteArray out;
    for (int i = 0; i < bytes; ++i)
        out += char(value >> 8 * (m_bigEndian ? bytes - 1 - i : i));
    return out;
}

ExifWriter &ExifWriter::SetRaw(Ifd ifd, quint16 tag, quint16 type, quint32 count, const QByteArray &value)
{
    m_ifds[ifd][tag] = Entry{type, count, value};
    return *this;
}

ExifWriter &ExifWriter::SetAscii(Ifd ifd, quint16 tag, const QByteArray &text)
{
    return SetRaw(ifd, tag, Ascii, quint32(text.size() + 1), text + '\0');
}

ExifWriter &ExifWriter::SetShort(Ifd ifd, quint16 tag, quint16 value)
{
    return SetRaw(ifd, tag, Short, 1, Number(value, 2));
}

ExifWriter &ExifWriter::SetByte(Ifd ifd, quint16 tag, quint8 value)
{
    return SetRaw(ifd, tag, Byte, 1, QByteArray(1, char(value)));
}

ExifWriter &ExifWriter::SetRationals(Ifd ifd, quint16 tag, const QList<Fraction> &values)
{
    QByteArray bytes;
    for (const Fraction &f : values)
        bytes += Number(f.first, 4) + Number(f.second, 4);
    return SetRaw(ifd, tag, Rational, quint32(values.size()), bytes);
}

ExifWriter &ExifWriter::SetPosition(double latitude, double longitude, double altitude)
{
    const auto dms = [](double degrees) {
        const double a = std::fabs(degrees);
        const quint32 d = quint32(a);
        const quint32 m = quint32((a - d) * 60);
        const quint32 centiSeconds = quint32(std::lround(((a - d) * 60 - m) * 6000));
        return QList<Fraction>{{d, 1}, {m, 1}, {centiSeconds, 100}};
    };
    SetAscii(GpsIfd, 0x0001, latitude < 0 ? "S" : "N");
    SetRationals(GpsIfd, 0x0002, dms(latitude));
    SetAscii(GpsIfd, 0x0003, longitude < 0 ? "W" : "E");
    SetRationals(GpsIfd, 0x0004, dms(longitude));
    SetByte(GpsIfd, 0x0005, altitude < 0 ? 1 : 0);
    SetRationals(GpsIfd, 0x0006, {{quint32(std::lround(std::fabs(altitude) * 10)), 10}});
    return SetRaw(GpsIfd, 0x0000, Byte, 4, QByteArray("\2\3\0\0", 4)); // GPS version 2.3
}

QByteArray ExifWriter::Block() const
{
    // IFD0 links the sub-IFDs that hold anything; their offsets are filled in below.
    std::map<quint16, Entry> ifd0 = m_ifds[Ifd0];
    if (!m_ifds[ExifIfd].empty())
        ifd0[0x8769] = Entry{Long, 1, Number(0, 4)};
    if (!m_ifds[GpsIfd].empty())
        ifd0[0x8825] = Entry{Long, 1, Number(0, 4)};

    const auto dataSize = [](const std::map<quint16, Entry> &ifd) {
        quint32 size = 0;
        for (const auto &[tag, entry] : ifd)
            if (entry.value.size() > 4)
                size += quint32(entry.value.size() + (entry.value.size() & 1));
        return size;
    };
    const auto ifdSize = [&dataSize](const std::map<quint16, Entry> &ifd) {
        return quint32(2 + 12 * ifd.size() + 4) + dataSize(ifd);
    };
    const quint32 ifd0At = 8;
    const quint32 exifAt = ifd0At + ifdSize(ifd0);
    const quint32 gpsAt = exifAt + (m_ifds[ExifIfd].empty() ? 0 : ifdSize(m_ifds[ExifIfd]));
    if (ifd0.count(0x8769))
        ifd0[0x8769].value = Number(exifAt, 4);
    if (ifd0.count(0x8825))
        ifd0[0x8825].value = Number(gpsAt, 4);

    QByteArray tiff = QByteArray(m_bigEndian ? "MM" : "II") + Number(42, 2) + Number(ifd0At, 4);
    const auto write = [&](const std::map<quint16, Entry> &ifd) {
        if (ifd.empty())
            return;
        quint32 dataAt = quint32(tiff.size()) + quint32(2 + 12 * ifd.size() + 4);
        QByteArray data;
        tiff += Number(quint32(ifd.size()), 2);
        for (const auto &[tag, entry] : ifd) {
            tiff += Number(tag, 2) + Number(entry.type, 2) + Number(entry.count, 4);
            if (entry.value.size() <= 4) {
                tiff += entry.value + QByteArray(4 - entry.value.size(), '\0');
            } else {
                tiff += Number(dataAt + quint32(data.size()), 4);
                data += entry.value;
                if (entry.value.size() & 1)
                    data += '\0';
            }
        }
        tiff += Number(0, 4); // no next IFD
        tiff += data;
    };
    write(ifd0);
    write(m_ifds[ExifIfd]);
    write(m_ifds[GpsIfd]);
    return QByteArray("Exif\0\0", 6) + tiff;
}

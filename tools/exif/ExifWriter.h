#pragma once
// Writes EXIF blocks (APP1 payloads: "Exif\0\0" and a TIFF structure) with fields in
// IFD0, the Exif IFD and the GPS IFD, for the sample disc's photographs and for test
// pictures. Values longer than four bytes are stored after their IFD, as TIFF lays them
// out; the two sub-IFDs are linked from IFD0 when they hold anything.

#include <QByteArray>
#include <QList>
#include <QPair>

#include <map>

class ExifWriter
{
public:
    enum Ifd { Ifd0, ExifIfd, GpsIfd };
    enum Type : quint16 { Byte = 1, Ascii = 2, Short = 3, Long = 4, Rational = 5 };
    using Fraction = QPair<quint32, quint32>;

    explicit ExifWriter(bool bigEndian = false) : m_bigEndian(bigEndian) {}

    ExifWriter &SetAscii(Ifd ifd, quint16 tag, const QByteArray &text); // a NUL is added
    ExifWriter &SetShort(Ifd ifd, quint16 tag, quint16 value);
    ExifWriter &SetByte(Ifd ifd, quint16 tag, quint8 value);
    ExifWriter &SetRationals(Ifd ifd, quint16 tag, const QList<Fraction> &values);
    // Any entry as it is: `value` holds the bytes in the block's byte order.
    ExifWriter &SetRaw(Ifd ifd, quint16 tag, quint16 type, quint32 count, const QByteArray &value);

    // The APP1 payload.
    QByteArray Block() const;

    // A position as GPS fields: latitude and longitude in degrees (north and east
    // positive) as degrees, minutes and hundredths of seconds; altitude in metres.
    ExifWriter &SetPosition(double latitude, double longitude, double altitude);

private:
    struct Entry {
        quint16 type;
        quint32 count;
        QByteArray value;
    };
    QByteArray Number(quint32 value, int bytes) const;

    bool m_bigEndian;
    std::map<quint16, Entry> m_ifds[3]; // by tag: TIFF keeps entries in tag order
};

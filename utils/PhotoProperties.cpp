/*
 * Collects what a picture file records and turns it into text for display. ReadPhotoProperties has
 * ReadJpegHeader walk the open file for the EXIF payload and the frame size, and hands the payload
 * to ReadExifProperties, which queries it through an ExifFields object; a file that does not start
 * as a JPEG has its size asked of QImageReader instead. Failures are not reported: a value that
 * cannot be read or fails a check stays empty or at its default. The PropertyText functions then
 * show such a value as kNotRecorded, so callers can pass fields on untested.
 */
#include "PhotoProperties.h"

#include <QImageReader>

#include <libexif/exif-data.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>

namespace {

// One libexif entry's values, read only when its type and count are as the tag's
// definition says.
class ExifFields
{
public:
    // If libexif gives no object, or the block is too big for its unsigned size parameter, there
    // are no entries to find and every getter returns nothing.
    ExifFields(const unsigned char *data, std::size_t size)
        : m_data(exif_data_new(), &exif_data_unref)
    {
        if (!m_data)
            return;
        // As recorded: libexif would otherwise add the tags the standard requires and the
        // file lacks, with values of its own, and rewrite the maker's note.
        exif_data_unset_option(m_data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
        exif_data_set_option(m_data.get(), EXIF_DATA_OPTION_DONT_CHANGE_MAKER_NOTE);
        if (size > 0xFFFFFFFFu)
            return;
        // Both options must be set before this call, because libexif applies them while it loads
        // the block.
        exif_data_load_data(m_data.get(), data, unsigned(size));
        // Entries keep their numbers in the block's own byte order, which is known only after
        // loading; Rational and Short need it to decode them.
        m_order = exif_data_get_byte_order(m_data.get());
    }

    // The text of an ASCII entry, up to its first NUL and without blanks around it.
    QString Text(ExifIfd ifd, ExifTag tag) const
    {
        const ExifEntry *entry = Entry(ifd, tag, EXIF_FORMAT_ASCII, 1);
        if (!entry)
            return {};
        const char *text = reinterpret_cast<const char *>(entry->data);
        // The data need not end in a NUL, so the search stops at the entry's size, and at 256
        // bytes for longer texts.
        const std::size_t length = strnlen(text, std::min<std::size_t>(entry->size, 256));
        QString value = QString::fromUtf8(text, qsizetype(length)).trimmed();
        // Control characters are not shown as they are.
        for (QChar &c : value)
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                c = QChar(' ');
        return value;
    }

    // The `index`th of a RATIONAL entry of `count` values; nothing for a zero denominator.
    std::optional<double> Rational(ExifIfd ifd, ExifTag tag, unsigned count = 1, unsigned index = 0) const
    {
        const ExifEntry *entry = Entry(ifd, tag, EXIF_FORMAT_RATIONAL, count);
        if (!entry)
            return std::nullopt;
        // A rational is two 4-byte numbers, hence the step of 8. `index` must be below `count`, as
        // Entry has checked room for `count` values only: index 2 of 3 reads bytes 16 to 23 of at
        // least 24.
        const ExifRational r = exif_get_rational(entry->data + 8 * index, m_order);
        if (r.denominator == 0)
            return std::nullopt;
        return double(r.numerator) / double(r.denominator);
    }

    std::optional<unsigned> Short(ExifIfd ifd, ExifTag tag) const
    {
        const ExifEntry *entry = Entry(ifd, tag, EXIF_FORMAT_SHORT, 1);
        if (!entry)
            return std::nullopt;
        return unsigned(exif_get_short(entry->data, m_order));
    }

    std::optional<unsigned> Byte(ExifIfd ifd, ExifTag tag) const
    {
        const ExifEntry *entry = Entry(ifd, tag, EXIF_FORMAT_BYTE, 1);
        if (!entry)
            return std::nullopt;
        return unsigned(entry->data[0]);
    }

private:
    // The one way to an entry's data for all the getters. An entry with more values than `count`
    // is accepted. The pointer returned belongs to `m_data` and must not outlive this object.
    const ExifEntry *Entry(ExifIfd ifd, ExifTag tag, ExifFormat format, unsigned count) const
    {
        if (!m_data || !m_data->ifd[ifd])
            return nullptr;
        const ExifEntry *entry = exif_content_get_entry(m_data->ifd[ifd], tag);
        if (!entry || !entry->data || entry->format != format || entry->components < count)
            return nullptr;
        // `components` is the count of values and `size` the bytes held; the getters read raw
        // memory, so both must suffice. Three rationals need 24 bytes.
        if (entry->size < std::size_t(exif_format_get_size(format)) * count)
            return nullptr;
        return entry;
    }

    std::unique_ptr<ExifData, void (*)(ExifData *)> m_data;
    ExifByteOrder m_order = EXIF_BYTE_ORDER_MOTOROLA;
};

// "YYYY:MM:DD HH:MM:SS" as "YYYY-MM-DD HH:MM:SS"; other text as it is.
QString DateText(const QString &recorded)
{
    // Each "d" stands for a digit; the other characters must match exactly.
    static const QString kDigits = QStringLiteral("dddd:dd:dd dd:dd:dd");
    if (recorded.size() < kDigits.size())
        return recorded;
    for (qsizetype i = 0; i < kDigits.size(); ++i)
        if (kDigits[i] == QChar('d') ? !recorded[i].isDigit() : recorded[i] != kDigits[i])
            return recorded;
    // Anything after the 19th character is dropped. Only the colons at 4 and 7 belong to the date;
    // those of the time stay.
    QString date = recorded.left(kDigits.size());
    date[4] = date[7] = QChar('-');
    return date;
}

// Degrees from three rationals (degrees, minutes, seconds) and a reference letter that
// gives the sign; nothing when a part is missing or the value is out of `limit`.
std::optional<double> Degrees(const ExifFields &exif, ExifTag valueTag, ExifTag refTag, char positive,
                              char negative, double limit)
{
    // The whole text must be one of the two letters, in either case. Without it the hemisphere is
    // unknown, so no value is given.
    const QString ref = exif.Text(EXIF_IFD_GPS, refTag).toUpper();
    if (ref != QChar(positive) && ref != QChar(negative))
        return std::nullopt;
    const auto d = exif.Rational(EXIF_IFD_GPS, valueTag, 3, 0);
    const auto m = exif.Rational(EXIF_IFD_GPS, valueTag, 3, 1);
    const auto s = exif.Rational(EXIF_IFD_GPS, valueTag, 3, 2);
    if (!d || !m || !s)
        return std::nullopt;
    // 58, 30 and 36 give 58 + 0.5 + 0.01 = 58.51, or -58.51 with the negative letter. The parts
    // are unsigned, so checking the upper limit before the sign is applied covers both directions.
    const double value = *d + *m / 60.0 + *s / 3600.0;
    if (!std::isfinite(value) || value > limit)
        return std::nullopt;
    return ref == QChar(negative) ? -value : value;
}

// Walks a JPEG's segments up to its picture data: the first EXIF APP1 payload and the
// frame's size. False when the file is not a JPEG.
bool ReadJpegHeader(std::FILE *file, std::string &exif, QSize &frame)
{
    if (std::fgetc(file) != 0xFF || std::fgetc(file) != 0xD8)
        return false;
    // Bounds the walk over a file made of countless tiny segments. From here on every exit returns
    // true: the file is a JPEG, and whatever was found so far stands.
    for (int segments = 0; segments < 4096; ++segments) {
        int marker = std::fgetc(file);
        if (marker != 0xFF)
            return true; // not where a marker should be: the header ends here
        // A marker may be preceded by any number of 0xFF fill bytes.
        while (marker == 0xFF)
            marker = std::fgetc(file);
        if (marker == EOF || marker == 0xD9 || marker == 0xDA)
            return true;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // no length
        const int high = std::fgetc(file), low = std::fgetc(file);
        if (high == EOF || low == EOF)
            return true;
        // The stored length counts its own two bytes: 0x0010 leaves 14 bytes of payload.
        const long length = (long(high) << 8 | long(low)) - 2;
        if (length < 0)
            return true;
        // Other data, such as XMP, also travels in APP1. `exif` stays empty until a payload has
        // the right signature, so a later segment still gets its turn.
        if (marker == 0xE1 && exif.empty() && length >= 6) {
            std::string payload(std::size_t(length), '\0');
            const std::size_t got = std::fread(payload.data(), 1, payload.size(), file);
            // When the file ends inside the segment, the part that was read is kept for libexif to
            // try.
            payload.resize(got);
            if (payload.compare(0, 6, std::string("Exif\0\0", 6)) == 0)
                exif = std::move(payload);
            if (got < std::size_t(length))
                return true;
            continue;
        }
        // 0xC4, 0xC8 and 0xCC lie in the range of the frame markers but do not start a frame.
        const bool frameMarker = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frameMarker && length >= 5) {
            unsigned char sof[5];
            if (std::fread(sof, 1, 5, file) != 5)
                return true;
            // After the sample precision comes the height, then the width, high byte first: 0F A0
            // 17 70 is 4000 high and 6000 wide.
            frame = QSize(sof[3] << 8 | sof[4], sof[1] << 8 | sof[2]);
            if (std::fseek(file, length - 5, SEEK_CUR) != 0)
                return true;
            continue;
        }
        // Seeking beyond the end of a regular file succeeds; the next fgetc then returns EOF and
        // ends the walk.
        if (std::fseek(file, length, SEEK_CUR) != 0)
            return true;
    }
    return true;
}

// Drops trailing zeros after a decimal point: "8.0" becomes "8", "5.60" becomes "5.6". Without a
// point nothing is cut, or "100" would become "1". A small negative rounded to "-0.000000" ends as
// "0".
QString Trimmed(QString number)
{
    if (number.contains(QChar('.'))) {
        while (number.endsWith(QChar('0')))
            number.chop(1);
        if (number.endsWith(QChar('.')))
            number.chop(1);
    }
    return number == QStringLiteral("-0") ? QStringLiteral("0") : number;
}

// An integer with its thousands grouped: "3,412,345".
QString Grouped(long long value)
{
    QString digits = QString::number(value < 0 ? -value : value);
    // Working from the right keeps the positions still to come valid: "3412345" becomes
    // "3412,345", then "3,412,345".
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QChar(','));
    return value < 0 ? QChar('-') + digits : digits;
}

} // namespace

PhotoProperties ReadExifProperties(const unsigned char *data, std::size_t size)
{
    PhotoProperties properties;
    const ExifFields exif(data, size);
    QString taken = exif.Text(EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL);
    // Without the time the picture was taken, the file's general date entry stands in.
    if (taken.isEmpty())
        taken = exif.Text(EXIF_IFD_0, EXIF_TAG_DATE_TIME);
    properties.taken = DateText(taken);
    properties.make = exif.Text(EXIF_IFD_0, EXIF_TAG_MAKE);
    properties.model = exif.Text(EXIF_IFD_0, EXIF_TAG_MODEL);
    properties.exposure = exif.Rational(EXIF_IFD_EXIF, EXIF_TAG_EXPOSURE_TIME);
    properties.fNumber = exif.Rational(EXIF_IFD_EXIF, EXIF_TAG_FNUMBER);
    properties.focalLength = exif.Rational(EXIF_IFD_EXIF, EXIF_TAG_FOCAL_LENGTH);
    // A number outside 1 to 8 leaves the default of 1, so ReadPhotoProperties can test for 5 and
    // above alone.
    if (const auto orientation = exif.Short(EXIF_IFD_0, EXIF_TAG_ORIENTATION); orientation && *orientation >= 1 && *orientation <= 8)
        properties.orientation = int(*orientation);

    const auto latitude = Degrees(exif, ExifTag(EXIF_TAG_GPS_LATITUDE), ExifTag(EXIF_TAG_GPS_LATITUDE_REF), 'N', 'S', 90);
    const auto longitude = Degrees(exif, ExifTag(EXIF_TAG_GPS_LONGITUDE), ExifTag(EXIF_TAG_GPS_LONGITUDE_REF), 'E', 'W', 180);
    // One coordinate alone is no position, and an altitude is looked up only for a full one.
    if (latitude && longitude) {
        GeoPosition position{*latitude, *longitude, std::nullopt};
        if (const auto altitude = exif.Rational(EXIF_IFD_GPS, ExifTag(EXIF_TAG_GPS_ALTITUDE))) {
            // The altitude itself is unsigned; a reference of 1 puts it below sea level, and a
            // missing one counts as above.
            const auto below = exif.Byte(EXIF_IFD_GPS, ExifTag(EXIF_TAG_GPS_ALTITUDE_REF));
            position.altitude = below.value_or(0) == 1 ? -*altitude : *altitude;
        }
        properties.position = position;
    }
    return properties;
}

PhotoProperties ReadPhotoProperties(const std::string &nativePath)
{
    PhotoProperties properties;
    std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(std::fopen(nativePath.c_str(), "rbe"), &std::fclose);
    if (!file)
        return properties;
    struct stat status {};
    // Anything but a regular file keeps the -1 that FileSize shows as not recorded.
    if (::fstat(fileno(file.get()), &status) == 0 && S_ISREG(status.st_mode))
        properties.fileBytes = status.st_size;
    std::string exif;
    QSize frame;
    if (ReadJpegHeader(file.get(), exif, frame)) {
        if (!exif.empty()) {
            const QSize keep = frame;
            const long long bytes = properties.fileBytes;
            // This assignment replaces the whole structure and would reset `fileBytes` to -1,
            // hence the copy made before it.
            properties = ReadExifProperties(reinterpret_cast<const unsigned char *>(exif.data()), exif.size());
            properties.fileBytes = bytes;
            frame = keep;
        }
        // Orientations 5 to 8 involve a quarter turn, so width and height change places: 6000 ×
        // 4000 stored is 4000 × 6000 upright.
        properties.pixels = properties.orientation >= 5 ? frame.transposed() : frame;
    } else {
        file.reset();
        QImageReader reader(QString::fromStdString(nativePath));
        reader.setAutoTransform(false);
        properties.pixels = reader.size();
    }
    // Covers a JPEG without a frame header, a zero dimension and a format the reader cannot size,
    // so callers meet one form of "unknown".
    if (properties.pixels.width() <= 0 || properties.pixels.height() <= 0)
        properties.pixels = QSize();
    return properties;
}

QString GeoUri(const GeoPosition &position)
{
    // QString::number ignores the user's locale, so the decimal sign is a point and cannot be
    // confused with the separating commas.
    QString uri = QStringLiteral("geo:") + Trimmed(QString::number(position.latitude, 'f', 6)) + QChar(',')
                  + Trimmed(QString::number(position.longitude, 'f', 6));
    if (position.altitude)
        uri += QChar(',') + Trimmed(QString::number(*position.altitude, 'f', 1));
    return uri;
}

namespace PropertyText {

QString Exposure(std::optional<double> seconds)
{
    if (!seconds || *seconds <= 0)
        return kNotRecorded;
    // 0.004 s gives "1/250 s". The denominator is rounded to a whole number, so 0.3 s reads "1/3
    // s"; from 0.5 s up decimals are used.
    if (*seconds < 0.5)
        return QStringLiteral("1/%1 s").arg(std::llround(1.0 / *seconds));
    return Trimmed(QString::number(*seconds, 'f', 1)) + QStringLiteral(" s");
}

QString Aperture(std::optional<double> fNumber)
{
    if (!fNumber || *fNumber <= 0)
        return kNotRecorded;
    return QStringLiteral("f/") + Trimmed(QString::number(*fNumber, 'f', 1));
}

QString FocalLength(std::optional<double> mm)
{
    if (!mm || *mm <= 0)
        return kNotRecorded;
    return Trimmed(QString::number(*mm, 'f', 1)) + QStringLiteral(" mm");
}

QString Camera(const QString &make, const QString &model)
{
    // Past this test at least one name is present, so the returns below never give an empty text.
    if (make.isEmpty() && model.isEmpty())
        return kNotRecorded;
    // Many cameras repeat the make in the model.
    if (make.isEmpty() || model.startsWith(make, Qt::CaseInsensitive))
        return model;
    return model.isEmpty() ? make : make + QChar(' ') + model;
}

QString PictureSize(QSize pixels)
{
    if (pixels.isEmpty())
        return kNotRecorded;
    const QString size = QStringLiteral("%1 \u00D7 %2 pixels").arg(Grouped(pixels.width()), Grouped(pixels.height()));
    // Multiplied as doubles, since the product of two large int sizes could overflow. Under 0.1,
    // as with 300 × 200 at 0.06, the megapixels are left out.
    const double megapixels = double(pixels.width()) * double(pixels.height()) / 1e6;
    if (megapixels < 0.1)
        return size;
    return size + QStringLiteral(" (%1 megapixels)").arg(QString::number(megapixels, 'f', 1));
}

QString FileSize(long long bytes)
{
    if (bytes < 0)
        return kNotRecorded;
    if (bytes < 1000)
        return bytes == 1 ? QStringLiteral("1 byte") : QStringLiteral("%1 bytes").arg(bytes);
    // Units are decimal: 3,412,345 bytes is 3.4 MB, and 45,300 bytes is 45.3 kB.
    const bool mega = bytes >= 1'000'000;
    return QStringLiteral("%1 %2 (%3 bytes)")
        .arg(QString::number(double(bytes) / (mega ? 1e6 : 1e3), 'f', 1), mega ? QStringLiteral("MB") : QStringLiteral("kB"),
             Grouped(bytes));
}

namespace {
// The letter carries the sign, so the number is shown without it: -129.401234 becomes "129.40123°
// W". Zero takes the positive letter.
QString Angle(double degrees, char positive, char negative)
{
    return QString::number(std::fabs(degrees), 'f', 5) + QStringLiteral("\u00B0 ") + QChar(degrees < 0 ? negative : positive);
}
} // namespace

QString Latitude(const std::optional<GeoPosition> &position)
{
    return position ? Angle(position->latitude, 'N', 'S') : kNotRecorded;
}

QString Longitude(const std::optional<GeoPosition> &position)
{
    return position ? Angle(position->longitude, 'E', 'W') : kNotRecorded;
}

QString Altitude(const std::optional<GeoPosition> &position)
{
    if (!position || !position->altitude)
        return kNotRecorded;
    const double metres = *position->altitude;
    // Rounded to whole metres without the sign, which the words below express: -12.4 gives "12 m
    // below sea level".
    const QString amount = Grouped(std::llround(std::fabs(metres))) + QStringLiteral(" m");
    return metres < 0 ? amount + QStringLiteral(" below sea level") : amount;
}

} // namespace PropertyText

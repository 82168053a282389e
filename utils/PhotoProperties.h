#pragma once
// What a photograph's file records: when it was taken, with which camera and settings,
// the picture's size, the file's size, and where it was taken. The EXIF block is read
// with libexif from the JPEG's APP1 segment, which is found by walking the file's
// segments up to the picture data (nothing else of the file is read). A damaged or
// hostile block gives what could be read; a value of the wrong type or count is taken as
// not recorded.

#include <QSize>
#include <QString>

#include <cstddef>
#include <optional>
#include <string>

struct GeoPosition {
    double latitude = 0;  // degrees, north positive
    double longitude = 0; // degrees, east positive
    std::optional<double> altitude; // metres above sea level (negative below)
};

struct PhotoProperties {
    QString taken;  // "2024-07-14 10:32:05", or the text as recorded when it is not a date
    QString make;
    QString model;
    std::optional<double> exposure;    // seconds
    std::optional<double> fNumber;
    std::optional<double> focalLength; // millimetres
    int orientation = 1;               // 1 to 8, as EXIF numbers them
    QSize pixels;                      // the picture upright; empty when unknown
    long long fileBytes = -1;          // -1 when the file cannot be read
    std::optional<GeoPosition> position;
};

// The properties held in an APP1 payload (the bytes after the segment's length, starting
// "Exif\0\0"). Only the EXIF fields are filled.
PhotoProperties ReadExifProperties(const unsigned char *data, std::size_t size);

// A picture file's properties: its size, the picture's size from its header, and, for a
// JPEG, its EXIF block. Reads the file's first segments only.
PhotoProperties ReadPhotoProperties(const std::string &nativePath);

// The position as a geo URI (RFC 5870): "geo:58.512345,-129.401234,1450".
QString GeoUri(const GeoPosition &position);

// The properties as shown, each a line's text; "Not recorded" where there is none.
namespace PropertyText {
QString Exposure(std::optional<double> seconds);   // "1/250 s", "2 s"
QString Aperture(std::optional<double> fNumber);   // "f/5.6"
QString FocalLength(std::optional<double> mm);     // "35 mm"
QString Camera(const QString &make, const QString &model);
QString PictureSize(QSize pixels);                 // "6000 × 4000 pixels (24.0 megapixels)"
QString FileSize(long long bytes);                 // "3.4 MB (3,412,345 bytes)"
QString Latitude(const std::optional<GeoPosition> &position);  // "58.51234° N"
QString Longitude(const std::optional<GeoPosition> &position); // "129.40123° W"
QString Altitude(const std::optional<GeoPosition> &position);  // "1,450 m", "12 m below sea level"
inline const QString kNotRecorded = QStringLiteral("Not recorded");
} // namespace PropertyText

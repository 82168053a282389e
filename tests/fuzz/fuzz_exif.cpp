// What a photograph records, read from hostile input: the input as an EXIF block (an
// APP1 payload), and as a file whose segments are walked to its EXIF block and frame.
// Whatever is read keeps the rules the Properties window relies on:
// - a position lies on the globe (latitude within ±90, longitude within ±180, altitude
//   finite) and makes a valid geo URI;
// - exposure, aperture and focal length are finite and not negative;
// - the orientation is 1 to 8; the texts hold no control characters and are short;
// - from a file, the file's size is the input's, and the picture's size is empty or
//   positive.

#include "FuzzCheck.h"
#include "PhotoProperties.h"

#include <QUrl>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <stdlib.h>

namespace fs = std::filesystem;

namespace {

fs::path g_file;

void CheckText(const QString &text)
{
    FUZZ_CHECK(text.size() <= 256);
    for (const QChar c : text)
        FUZZ_CHECK(c.unicode() >= 0x20 && c.unicode() != 0x7F);
}

void CheckNumber(const std::optional<double> &value)
{
    if (value)
        FUZZ_CHECK(std::isfinite(*value) && *value >= 0);
}

void Check(const PhotoProperties &p)
{
    CheckText(p.taken);
    CheckText(p.make);
    CheckText(p.model);
    CheckNumber(p.exposure);
    CheckNumber(p.fNumber);
    CheckNumber(p.focalLength);
    FUZZ_CHECK(p.orientation >= 1 && p.orientation <= 8);
    if (p.position) {
        FUZZ_CHECK(std::isfinite(p.position->latitude) && std::fabs(p.position->latitude) <= 90);
        FUZZ_CHECK(std::isfinite(p.position->longitude) && std::fabs(p.position->longitude) <= 180);
        if (p.position->altitude)
            FUZZ_CHECK(std::isfinite(*p.position->altitude));
        const QUrl uri(GeoUri(*p.position));
        FUZZ_CHECK(uri.isValid() && uri.scheme() == QStringLiteral("geo"));
    }
    // The texts as the window shows them are made without fault.
    PropertyText::Exposure(p.exposure);
    PropertyText::Aperture(p.fNumber);
    PropertyText::FocalLength(p.focalLength);
    PropertyText::Altitude(p.position);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    g_file = FuzzTempFolder("exif-fuzz") / "photo.jpg";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Check(ReadExifProperties(data, size));

    {
        std::ofstream out(g_file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(data), std::streamsize(size));
    }
    const PhotoProperties file = ReadPhotoProperties(g_file.string());
    Check(file);
    FUZZ_CHECK(file.fileBytes == (long long)size);
    FUZZ_CHECK(file.pixels.isEmpty() || (file.pixels.width() > 0 && file.pixels.height() > 0));
    return 0;
}

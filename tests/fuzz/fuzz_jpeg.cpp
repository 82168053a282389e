// The JPEG module as the photo viewer uses it: the input is a picture file, loaded by
// LoadPictureFile for a box of 320 x 240 (decoded at the smallest scale that covers it,
// turned upright by its EXIF orientation, damage accepted), then decoded from memory
// strictly for a small box on a screen of ratio 2. Neither may fail other than by a null
// image, nor give a picture larger than the limits allow.

#include "FuzzCheck.h"
#include "JpegImage.h"
#include "PictureFile.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

fs::path g_folder;
std::string g_picture;

void RemoveFolder()
{
    std::error_code ignored;
    fs::remove_all(g_folder, ignored);
}

// A decoded picture: RGB32 and within the pixel limit.
void CheckPicture(const QImage &image)
{
    if (image.isNull())
        return;
    FUZZ_CHECK(image.format() == QImage::Format_RGB32);
    FUZZ_CHECK(image.width() > 0 && image.height() > 0);
    FUZZ_CHECK(qint64(image.width()) * image.height() <= JpegDecodeOptions{}.maxPixels);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    std::string folder = (fs::temp_directory_path() / "jpeg-fuzz-XXXXXX").string();
    FUZZ_CHECK(::mkdtemp(folder.data()));
    g_folder = folder;
    g_picture = (g_folder / "picture.jpg").string();
    std::atexit(RemoveFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::ofstream(g_picture, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char *>(data), std::streamsize(size));
    CheckPicture(LoadPictureFile(g_picture, QSize(320, 240), 1.0));

    JpegDecodeOptions strict;
    strict.fitWidth = 40;
    strict.fitHeight = 30;
    strict.devicePixelRatio = 2.0;
    strict.applyOrientation = true;
    std::string error;
    const QImage image = DecodeJpeg(data, size, strict, &error);
    CheckPicture(image);
    FUZZ_CHECK(image.isNull() != error.empty());
    return 0;
}

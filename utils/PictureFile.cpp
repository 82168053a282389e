#include "PictureFile.h"

#include "ColourProfile.h"
#include "FittedSize.h"
#include "JpegImage.h"

#include <QColorSpace>

#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <cctype>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr long long kMaxFileBytes = 256LL * 1024 * 1024;
constexpr long long kMaxPixels = 120'000'000;

// A picture file open for reading: only a regular, non-empty file of at most
// kMaxFileBytes. Opened without waiting, so a named pipe cannot hang the program.
class OpenPicture
{
public:
    explicit OpenPicture(const std::string &path)
        : m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK))
    {
        struct stat info {};
        if (m_fd >= 0 && (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0
                          || info.st_size > kMaxFileBytes))
            Close();
    }
    ~OpenPicture() { Close(); }
    OpenPicture(const OpenPicture &) = delete;
    OpenPicture &operator=(const OpenPicture &) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    int Fd() const { return m_fd; }

private:
    void Close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    int m_fd;
};

// The file name's extension in lower case, without the dot; empty when there is none.
std::string Extension(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension;
}

QImage LoadJpeg(int fd, QSize area, qreal devicePixelRatio)
{
    JpegDecodeOptions options;
    options.fitWidth = area.width();
    options.fitHeight = area.height();
    options.devicePixelRatio = devicePixelRatio;
    options.applyOrientation = true;
    options.acceptDamage = true;
    options.applyColourProfile = true;
    options.maxPixels = kMaxPixels;
    options.maxFileBytes = kMaxFileBytes;
    return DecodeJpegFile(fd, options);
}

// Qt's reader for the format the extension names, and no other: a file's content never
// picks the reader, so an extension with no reader fails. Read at full size: Qt's readers
// for the formats reached here decode whole pictures anyway, and asking for a scaled size
// would add a second smooth scale before the picture area's.
QImage LoadWithQt(int fd, const QByteArray &format)
{
    if (format.isEmpty())
        return {};
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return {};
    QImageReader reader(&file, format);
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(true);
    // Qt counts at least 4 bytes a pixel: the same limit, for readers that cannot tell
    // the size beforehand.
    reader.setAllocationLimit(int(kMaxPixels * 4 / (1024 * 1024)));
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxPixels)
        return {};
    return reader.read();
}

} // namespace

// A picture with an ICC profile, at the size the picture area draws it (so that only
// those pixels are converted), in sRGB; any other picture as it is.
QImage InSrgb(const QImage &picture, QSize area, qreal devicePixelRatio)
{
    if (picture.isNull() || !picture.colorSpace().isValid() || picture.colorSpace() == QColorSpace(QColorSpace::SRgb))
        return picture;
    const QSize drawn = FittedSize(picture.size(), area) * devicePixelRatio;
    if (drawn.isEmpty() || drawn.width() >= picture.width())
        return ConvertedToSrgb(picture);
    return ConvertedToSrgb(picture.scaled(drawn, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

QImage LoadPictureFile(const std::string &nativePath, QSize area, qreal devicePixelRatio)
{
    const std::string extension = Extension(nativePath);
    const OpenPicture file(nativePath);
    if (!file.IsOpen())
        return {};
    if (extension == "jpg" || extension == "jpeg")
        return LoadJpeg(file.Fd(), area, devicePixelRatio);
    return InSrgb(LoadWithQt(file.Fd(), QByteArray::fromStdString(extension)), area, devicePixelRatio);
}

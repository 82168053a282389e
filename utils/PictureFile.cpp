#include "PictureFile.h"

#include "ColourProfile.h"
#include "FittedSize.h"
#include "JpegImage.h"

#include <QColorSpace>

#include <QIODevice>
#include <QImageReader>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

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
        if (m_fd < 0)
            m_why = std::string("it cannot be opened (") + std::strerror(errno) + ")";
        else if (::fstat(m_fd, &info) != 0)
            m_why = std::string("it cannot be read (") + std::strerror(errno) + ")";
        else if (S_ISDIR(info.st_mode))
            m_why = "it is a folder";
        else if (!S_ISREG(info.st_mode))
            m_why = "it is not a regular file";
        else if (info.st_size <= 0)
            m_why = "the file is empty";
        else if (info.st_size > kMaxFileBytes)
            m_why = "the file is larger than 256 MB";
        if (!m_why.empty())
            Close();
    }
    ~OpenPicture() { Close(); }
    OpenPicture(const OpenPicture &) = delete;
    OpenPicture &operator=(const OpenPicture &) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    int Fd() const { return m_fd; }
    const std::string &Why() const { return m_why; }

private:
    void Close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    int m_fd;
    std::string m_why;
};

// The picture format a file's first bytes show, for telling a JPEG name on another
// format; empty when none of these.
std::string SniffedFormat(int fd)
{
    unsigned char head[8] = {};
    const ssize_t n = ::pread(fd, head, sizeof head, 0);
    const auto starts = [&](const char *magic, std::size_t size) {
        return n >= ssize_t(size) && std::memcmp(head, magic, size) == 0;
    };
    if (starts("\x89PNG\r\n\x1a\n", 8))
        return "PNG";
    if (starts("GIF8", 4))
        return "GIF";
    if (starts("BM", 2))
        return "BMP";
    if (starts("II*\0", 4) || starts("MM\0*", 4))
        return "TIFF";
    if (starts("RIFF", 4))
        return "WebP";
    return {};
}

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

QImage LoadJpeg(int fd, QSize area, qreal devicePixelRatio, const std::atomic<bool> *cancel, std::string *why,
                std::string *damage, QSize *fullSize)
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
    options.cancel = cancel;
    options.fullSize = fullSize;
    return DecodeJpegFile(fd, options, why, damage);
}

// The open picture file for Qt's readers, read in place at the reader's position;
// reading fails once `cancel` is set, which stops the reader.
class PictureDevice : public QIODevice
{
public:
    PictureDevice(int fd, const std::atomic<bool> *cancel)
        : m_fd(fd), m_cancel(cancel)
    {
        struct stat info {};
        m_size = ::fstat(fd, &info) == 0 ? qint64(info.st_size) : 0;
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_size; }
    // The system's error of a read that failed, or 0.
    int ReadError() const { return m_readError; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_cancel && m_cancel->load(std::memory_order_relaxed))
            return -1;
        ssize_t got;
        do
            got = ::pread(m_fd, data, std::size_t(maxSize), off_t(pos()));
        while (got < 0 && errno == EINTR);
        if (got < 0)
            m_readError = errno;
        return got;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    int m_fd;
    const std::atomic<bool> *m_cancel;
    qint64 m_size = 0;
    int m_readError = 0;
};

// Qt's reader for the format the extension names, and no other: a file's content never
// picks the reader, so an extension with no reader fails. Read at full size: Qt's readers
// for the formats reached here decode whole pictures anyway, and asking for a scaled size
// would add a second smooth scale before the picture area's.
QImage LoadWithQt(int fd, const QByteArray &format, const std::atomic<bool> *cancel, std::string *why)
{
    if (format.isEmpty()) {
        *why = "its name has no extension, which picks the picture reader";
        return {};
    }
    if (!QImageReader::supportedImageFormats().contains(format)) {
        *why = "there is no reader for ." + format.toStdString() + " files";
        return {};
    }
    PictureDevice file(fd, cancel);
    QImageReader reader(&file, format);
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(true);
    // Qt counts at least 4 bytes a pixel: the same limit, for readers that cannot tell
    // the size beforehand.
    reader.setAllocationLimit(int(kMaxPixels * 4 / (1024 * 1024)));
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxPixels) {
        *why = "picture too large (" + std::to_string(size.width()) + " x " + std::to_string(size.height())
            + " pixels)";
        return {};
    }
    QImage image = reader.read();
    if (cancel && cancel->load(std::memory_order_relaxed)) {
        *why = JpegDecodeOptions::kCancelled;
        return {};
    }
    if (image.isNull())
        *why = file.ReadError() != 0 ? std::string("the file cannot be read (") + std::strerror(file.ReadError()) + ")"
                                     : reader.errorString().toStdString();
    return image;
}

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

} // namespace

PictureLoad LoadPictureFileReport(const std::string &nativePath, QSize area, qreal devicePixelRatio,
                                  const std::atomic<bool> *cancel)
{
    PictureLoad load;
    const std::string extension = Extension(nativePath);
    const OpenPicture file(nativePath);
    if (!file.IsOpen()) {
        load.failure = file.Why();
        return load;
    }
    std::string why;
    if (extension == "jpg" || extension == "jpeg") {
        load.image = LoadJpeg(file.Fd(), area, devicePixelRatio, cancel, &why, &load.damage, &load.fullSize);
        load.cancelled = load.image.isNull() && why == JpegDecodeOptions::kCancelled;
        if (load.image.isNull()) {
            const std::string format = load.cancelled ? std::string() : SniffedFormat(file.Fd());
            load.failure = format.empty() ? why : "it is a " + format + " picture under a ." + extension + " name";
        }
        return load;
    }
    const QImage whole = LoadWithQt(file.Fd(), QByteArray::fromStdString(extension), cancel, &why);
    load.fullSize = whole.size();
    load.image = InSrgb(whole, area, devicePixelRatio);
    if (load.image.isNull())
        load.failure = why.empty() ? std::string("the picture reader refused it") : why;
    load.cancelled = load.image.isNull() && why == JpegDecodeOptions::kCancelled;
    return load;
}

QImage LoadPictureFile(const std::string &nativePath, QSize area, qreal devicePixelRatio,
                       const std::atomic<bool> *cancel)
{
    return LoadPictureFileReport(nativePath, area, devicePixelRatio, cancel).image;
}

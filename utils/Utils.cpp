#include "Utils.h"

#include "AnsiText.h"
#include "DiscInstallers.h"
#include "DiscPath.h"
#include "MessageBoxes.h"

#include <QDesktopServices>
#include <QFile>
#include <QUrl>
#include <array>
#include <string_view>

namespace {

QUrl UrlFor(const std::string &path)
{
    if (IsUrl(path))
        return QUrl(AnsiToQString(path));
    if (path.empty())
        return QUrl();
    std::string native = NativePath(path);
    if (native.front() != '/')
        native = CurrentDir() + "/" + native; // the desktop takes only absolute file URLs
    return QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(native)));
}

} // namespace

bool IsUrl(const std::string &text)
{
    static constexpr std::array<std::string_view, 6> kSchemes{"http:", "https:", "mailto:", "ftp:", "file:", "geo:"};
    for (std::string_view scheme : kSchemes)
        if (text.size() >= scheme.size() && AnsiSameText(std::string_view(text).substr(0, scheme.size()), scheme))
            return true;
    return false;
}

void ShellOpen(std::string path)
{
    if (!QDesktopServices::openUrl(UrlFor(path)))
        ShowOpenFailedNotice(AnsiToQString(path));
}

bool RunDiscInstaller(std::uint8_t kind)
{
    for (const DiscInstaller &installer : DiscInstallers) {
        if (installer.kind != kind)
            continue;
        const std::string path = CdRoot() + installer.relativePath;
        if (!FileExists(path)) {
            SimpleMessageBox("File to open does not exist", "File Error");
            return false;
        }
        ShellOpen(path);
        return true;
    }
    return false;
}

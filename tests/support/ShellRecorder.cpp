/*
 * Registers itself as the URL handler for a fixed list of schemes, so QDesktopServices::openUrl
 * calls Record instead of the desktop.
 */
#include "ShellRecorder.h"

#include "DiscPath.h"

#include <QDesktopServices>

namespace {
const char *const kSchemes[] = {"file", "http", "https", "mailto", "ftp", "geo"};
}

ShellRecorder::ShellRecorder()
{
    for (const char *scheme : kSchemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Record");
}

ShellRecorder::~ShellRecorder()
{
    // Handlers are global to the process and would otherwise still refer to this object after its
    // destruction.
    for (const char *scheme : kSchemes)
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

void ShellRecorder::Record(const QUrl &url)
{
    const QString target = url.isLocalFile() ? url.toLocalFile() : url.toString();
    m_requests.push_back({url, target, QString::fromStdString(CurrentDir())});
}

QStringList ShellRecorder::Targets() const
{
    QStringList targets;
    for (const ShellRequest &request : m_requests)
        targets << request.target;
    return targets;
}

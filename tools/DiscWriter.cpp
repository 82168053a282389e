#include "DiscWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

#include <stdexcept>

DiscWriter::DiscWriter(const QString &root) : root_(root)
{
    if (!root_.mkpath(QStringLiteral(".")))
        throw std::runtime_error("cannot make the disc folder " + root.toStdString());
}

QString DiscWriter::localPath(const QString &discPath) const
{
    QString rel = discPath;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return root_.filePath(rel);
}

void DiscWriter::write(const QString &discPath, const QByteArray &bytes)
{
    const QString path = localPath(discPath);
    if (!QDir().mkpath(QFileInfo(path).path()))
        throw std::runtime_error("cannot make the folder of " + path.toStdString());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()
        || !f.flush())
        throw std::runtime_error("cannot write " + path.toStdString() + ": "
                                 + f.errorString().toStdString());
    ++files_;
}

void DiscWriter::writeText(const QString &discPath, const QString &text)
{
    write(discPath, windowsText(text));
}

QByteArray windowsText(const QString &text)
{
    QStringEncoder encode("windows-1252");
    QByteArray bytes;
    if (encode.isValid()) {
        bytes = encode(text);
        if (encode.hasError())
            throw std::runtime_error("text outside Windows-1252");
    } else {
        bytes = text.toLatin1(); // a Qt without ICU: Latin-1 is the same for our texts
    }
    bytes.replace("\r\n", "\n");
    bytes.replace("\n", "\r\n");
    return bytes;
}

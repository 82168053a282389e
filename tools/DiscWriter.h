#pragma once

// Writes the files of a disc under one root folder. Paths are given as the
// program names them on the disc (backslashes, exact case); they become '/'
// on this file system. Failures throw std::runtime_error.

#include <QByteArray>
#include <QDir>
#include <QString>

class DiscWriter {
public:
    explicit DiscWriter(const QString &root);

    // The local path of a disc path such as "data\\databases\\x.mdb".
    QString localPath(const QString &discPath) const;

    // Writes the bytes, making the folders on the way.
    void write(const QString &discPath, const QByteArray &bytes);

    // Writes text as Windows-1252 with CR LF line ends; lines are given with '\n'.
    void writeText(const QString &discPath, const QString &text);

    int filesWritten() const { return files_; }

private:
    QDir root_;
    int files_ = 0;
};

// Windows-1252 bytes of `text` with every "\n" turned into "\r\n".
QByteArray windowsText(const QString &text);

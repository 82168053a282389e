#pragma once
// Records every request handed to the desktop's open action (file, http, https, mailto,
// ftp and geo URLs) together with the process's current directory at that moment, instead
// of opening anything.

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <vector>

struct ShellRequest {
    QUrl url;
    QString target;     // a local file's path, or the URL as text
    QString currentDir; // the current directory when the request was made
};

class ShellRecorder : public QObject
{
    Q_OBJECT
public:
    ShellRecorder();
    ~ShellRecorder() override;

    const std::vector<ShellRequest> &Requests() const { return m_requests; }
    QStringList Targets() const;
    void Clear() { m_requests.clear(); }

public slots:
    void Record(const QUrl &url);

private:
    std::vector<ShellRequest> m_requests;
};

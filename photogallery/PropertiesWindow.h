#pragma once
// The Properties window of the photograph shown: what its file records (when it was
// taken, the camera and its settings, the picture's and the file's sizes, where it was
// taken), each as a read-only line named by its label, and "Show on Map", which hands the
// position to the desktop as a geo address and is greyed out when there is none. The
// file is read away from the window's thread: a slow or scratched disc never holds the
// window.

#include "PhotoProperties.h"

#include <QDialog>

#include <array>
#include <string>

class QLineEdit;
class QPushButton;

class TPhotoProperties : public QDialog
{
    Q_OBJECT
public:
    // The lines, in the order shown.
    enum Line { FileName, Taken, Camera, Exposure, Aperture, FocalLength, PictureSize, FileSize, Latitude,
                Longitude, Altitude, LineCount };
    static const std::array<const char *, LineCount> kLabels;

    // Reads `nativePath` in the background; `name` is the photograph's name as listed.
    TPhotoProperties(const std::string &nativePath, const QString &name, QWidget *owner = nullptr);

    // The file has been read and its properties shown.
    bool Ready() const { return m_ready; }
    QString LineText(Line line) const;
    QLineEdit *LineEdit(Line line) const { return m_lines[line]; }
    QPushButton *ShowOnMapButton() const { return m_showOnMap; }

    void SetProperties(const PhotoProperties &properties);
    // Hands the recorded position to the desktop's open action.
    void ShowOnMap();

private:
    std::array<QLineEdit *, LineCount> m_lines{};
    QPushButton *m_showOnMap = nullptr;
    PhotoProperties m_properties;
    bool m_ready = false;
};

#pragma once
// The gallery's fixture for the window's tests: lookup lists, an index of three
// photographs of plain colours, and the photographs, on a fixture disc.

#include "FixtureDisc.h"
#include "MessageBoxCatcher.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QStringList>
#include <array>
#include <string>

inline const std::string kPhotos = "data/gis_projects/esri/hyperlinks/photos/";
inline const std::string kGallery = kPhotos + "photo_gallery/";

inline const std::array<const char *, 7> kListFiles{"statnum.txt", "mapunit.txt", "unitnames.txt", "terranes.txt",
                                             "structure.txt", "surficial.txt", "photographers.txt"};

// The standard fixture: three photographs of plain colours, stored on disc with names in
// another case than the index's, and one station ("st-9") that matches none.
inline const std::array<std::string, 7> kLists{
    "st-1\r\nST-2\r\nst-9\r\n", "mPv\r\nTk\r\n", "Blue Lake\r\nRed Hill\r\n", "North\r\nSouth\r\n",
    "fold\r\nfault\r\n", "till\r\nSand\r\n", "Ann\r\nBo\r\n",
};
inline const std::string kIndex = "FILENAME;STATION;...\r\n"
                           "red.jpg;st-1;mPv;Blue Lake;North;Red outcrop.;Ann;0;0;1;fold;till\r\n"
                           "green.jpg;ST-1;Tk;Red Hill;South;Green valley.;Bo;1;0;0;fault;Sand\r\n"
                           "blue.jpg;st-2;mPv;Blue Lake;North;Blue lake.;Ann;1;1;0;fold;sand\r\n";

inline QByteArray Jpeg(QColor colour, QSize size = {64, 48})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(95);
    writer.write(image);
    return bytes;
}

inline void AddGallery(FixtureDisc &disc, const std::string &index = kIndex, const std::array<std::string, 7> &lists = kLists)
{
    for (std::size_t i = 0; i < lists.size(); ++i)
        disc.AddFile(kGallery + kListFiles[i], lists[i]);
    disc.AddFile(kGallery + "photo_gallery.txt", index);
}

inline void AddStandardPhotos(FixtureDisc &disc)
{
    disc.AddFile(kPhotos + "Red.JPG", Jpeg(Qt::red).toStdString());
    disc.AddFile(kPhotos + "green.jpg", Jpeg(Qt::green).toStdString());
    disc.AddFile(kPhotos + "BLUE.jpg", Jpeg(Qt::blue).toStdString());
}

// The texts of the simple boxes shown, in order.
inline QStringList YikesBoxes(const MessageBoxCatcher &boxes)
{
    QStringList texts;
    for (const CaughtBox &box : boxes.Boxes())
        texts << box.text;
    return texts;
}

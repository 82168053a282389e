#pragma once
// The disc-check tests' fixture: a complete disc with nothing wrong (every file the
// windows open, the gallery's index and lists, two photographs), on which a test plants
// its fault.

#include "Catalogue.h"
#include "DatabaseFiles.h"
#include "DiscInstallers.h"
#include "FixtureDisc.h"
#include "ManualFile.h"
#include "MapProjects.h"
#include "ReadMeFile.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QImageWriter>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

inline const std::string kPhotos = "data/gis_projects/esri/hyperlinks/photos/";
inline const std::string kGallery = kPhotos + "photo_gallery/";
inline const QString kIndexPath = QString::fromStdString(kGallery + "photo_gallery.txt");

const char kHeader[] = "FILENAME;STATION;MAPUNIT;UNITNAME;TERRANE;DESCRIPTION;PHOTOGRAPHER;SCENERY;CAMPCREW;"
                       "MINERALIZATION;STRUCTURE;SURFICIAL\r\n";
// Two records, named in another case than the files carry; one in a sub-folder.
const char kRecords[] = "red.jpg;st-1;mPv;Blue Lake;North;Red outcrop.;Ann;0;0;1;fold;till\r\n"
                        "sub\\green.png;ST-2;Tk;Red Hill;South;Green valley.;Bo;1;0;0;fault;Sand\r\n";
// A record that every lookup list is content with, for a photograph named `name`.
inline std::string RecordFor(const std::string &name)
{
    return name + ";st-1;mPv;Blue Lake;North;More rock.;Ann;0;0;0;fold;till\r\n";
}

const std::array<const char *, 7> kListFiles{"statnum.txt", "mapunit.txt", "unitnames.txt", "terranes.txt",
                                             "structure.txt", "surficial.txt", "photographers.txt"};
// "Nobody" took no photograph: the photographers' list is matched against nothing.
const std::array<std::string, 7> kLists{
    "st-1\r\nST-2\r\n", "mPv\r\nTk\r\n", "Blue Lake\r\nRed Hill\r\n", "North\r\nSouth\r\n",
    "fold\r\nfault\r\n", "till\r\nSand\r\n", "Ann\r\nBo\r\nNobody\r\n",
};

inline std::string Picture(const char *format, QColor colour)
{
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes.toStdString();
}

inline std::string Slashed(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// Every file the windows hand to the desktop, from the windows' own tables.
inline std::vector<std::string> DesktopFiles()
{
    std::vector<std::string> files{ManualFile, ReadMeFile};
    for (const auto &project : MapProjectFiles)
        for (std::size_t viewer = 0; viewer < MapViewers.size(); ++viewer)
            files.push_back(std::string(MapViewers[viewer].folder) + project[viewer]);
    for (const DatabaseEntry &database : Databases)
        files.push_back(std::string(DatabaseFolder) + database.filePart);
    for (int category = 0; category < PubCategoryCount; ++category)
        for (const PubEntry &entry : PubEntries(category))
            files.push_back(std::string(PubCategory(category).Folder) + entry.FileName);
    for (const DiscInstaller &installer : DiscInstallers)
        files.push_back(installer.relativePath);
    for (std::string &file : files)
        file = Slashed(file);
    return files;
}

// A complete disc with nothing wrong; `records` replaces the index's records.
inline void AddCleanDisc(FixtureDisc &disc, const std::string &records = kRecords)
{
    for (const std::string &file : DesktopFiles())
        disc.AddFile(file);
    for (std::size_t i = 0; i < kListFiles.size(); ++i)
        disc.AddFile(kGallery + kListFiles[i], kLists[i]);
    disc.AddFile(kGallery + "photo_gallery.txt", kHeader + records);
    disc.AddFile(kPhotos + "Red.JPG", Picture("jpeg", Qt::red));
    disc.AddFile(kPhotos + "Sub/GREEN.png", Picture("png", Qt::green));
    // Neither is a photograph of the gallery: not a picture, and in the gallery folder.
    disc.AddFile(kPhotos + "notes.txt", "field notes");
    disc.AddFile(kGallery + "logo.png", Picture("png", Qt::blue));
}

} // namespace

#include "FixtureDisc.h"

#include "DiscPath.h"

#include <QDir>

#include <filesystem>
#include <fstream>
#include <stdexcept>

FixtureDisc::FixtureDisc(const std::string &subfolder)
    : m_previousCwd(CurrentDir())
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot make a temporary folder");
    m_root = QDir(m_dir.path()).canonicalPath().toStdString() + "/";
    if (!subfolder.empty()) {
        m_root += subfolder + "/";
        QDir().mkpath(QString::fromStdString(m_root));
    }
    OverrideExecutablePathForTesting(m_root + "quorrin-cd");
}

FixtureDisc::~FixtureDisc()
{
    // Qt cannot name files whose names are not valid UTF-8, so the folder is emptied here.
    std::error_code error;
    std::filesystem::remove_all(std::filesystem::path(m_dir.path().toStdString()), error);
    OverrideExecutablePathForTesting({});
    SetCurrentDir(m_previousCwd);
}

// Names are bytes, as the file system keeps them: a fixture may hold names that are not
// valid UTF-8, so no QString is made of them.
void FixtureDisc::AddFile(const std::string &relative, const std::string &content)
{
    const std::string path = m_root + relative;
    const auto slash = relative.rfind('/');
    if (slash != std::string::npos)
        AddFolder(relative.substr(0, slash));
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file || !file.write(content.data(), std::streamsize(content.size())))
        throw std::runtime_error("cannot write " + path);
}

void FixtureDisc::AddFolder(const std::string &relative)
{
    std::error_code error;
    std::filesystem::create_directories(m_root + relative, error);
    if (error)
        throw std::runtime_error("cannot make " + m_root + relative + ": " + error.message());
}

void AddEmptyGallery(FixtureDisc &disc, const std::string &index)
{
    const std::string folder = "data/gis_projects/esri/hyperlinks/photos/photo_gallery/";
    for (const char *list : {"statnum.txt", "mapunit.txt", "unitnames.txt", "terranes.txt", "structure.txt",
                             "surficial.txt", "photographers.txt"})
        disc.AddFile(folder + list, "");
    disc.AddFile(folder + "photo_gallery.txt", index);
}

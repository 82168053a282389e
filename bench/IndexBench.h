#pragma once
// A disc in a temporary folder holding only a generated index of 100,000 photographs
// (about 20 MB, descriptions of 14 to 23 words drawn from a field geologist's words),
// for the benchmarks of the catalogue and of the Find window.

#include "DiscPath.h"
#include "PhotoIndex.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <random>
#include <string>

namespace bench {

inline constexpr int kRecords = 100'000;

// A disc in a temporary folder holding only the generated index; CdRoot() points at it.
class IndexDisc
{
public:
    IndexDisc()
    {
        const std::string root = QDir(m_dir.path()).canonicalPath().toStdString() + "/";
        const std::string folder = root + "data/gis_projects/esri/hyperlinks/photos/photo_gallery/";
        QDir().mkpath(QString::fromStdString(folder));
        m_path = folder + PhotoIndexFile;
        WriteIndex();
        OverrideExecutablePathForTesting(root + "quorrin-cd");
    }
    ~IndexDisc() { OverrideExecutablePathForTesting({}); }

    const std::string &Path() const { return m_path; }
    std::size_t FileSize() const { return m_size; }

private:
    void WriteIndex()
    {
        std::mt19937 rng(7);
        auto draw = [&rng](unsigned n) { return unsigned(rng() % n); };
        static const char *const kWords[] = {"grey", "foliated", "granite", "outcrop", "with", "quartz", "veins",
                                             "cut", "by", "a", "north-trending", "fault", "near", "the", "lake",
                                             "shore", "looking", "east", "across", "glaciated", "valley"};
        static const char *const kSurficial[] = {"till", "glaciofluvial", "colluvium", "alluvium", "bedrock", ""};
        std::string text = "FILENAME;STATION;MAPUNIT;UNITNAME;TERRANE;DESCRIPTION;PHOTOGRAPHER;SCENERY;CAMPCREW;"
                           "MINERALIZATION;STRUCTURE;SURFICIAL\r\n";
        char line[600];
        for (int i = 0; i < kRecords; ++i) {
            std::string description;
            const int words = 14 + int(draw(10));
            for (int w = 0; w < words; ++w)
                description += std::string(w ? " " : "") + kWords[draw(std::size(kWords))];
            const int n = std::snprintf(line, sizeof line,
                                        "Photo_%06d.jpg ; %02d-ST-%04u ;mPv%u;Unit name %u;Terrane %u;%s.;"
                                        "Photographer %u;%u;%u;%u;%s;%s\r\n",
                                        i, 10 + int(draw(90)), draw(1000), draw(40), draw(60), draw(8),
                                        description.c_str(), draw(12), draw(2), draw(2), draw(2),
                                        draw(2) ? "fold" : "fault", kSurficial[draw(std::size(kSurficial))]);
            text.append(line, std::size_t(n));
        }
        std::FILE *file = std::fopen(m_path.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
        m_size = text.size();
    }

    QTemporaryDir m_dir;
    std::string m_path;
    std::size_t m_size = 0;
};

inline IndexDisc &Disc()
{
    static IndexDisc disc;
    return disc;
}

// The index read once.
inline const PhotoCatalogue &ReadCatalogue()
{
    static PhotoCatalogue catalogue;
    if (catalogue.RecordCount() == 0) {
        Disc();
        catalogue.ReadPhotoIndex();
    }
    return catalogue;
}

} // namespace bench

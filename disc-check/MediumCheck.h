#pragma once
// What a disc image does to the names and files of a folder: the findings that matter
// before the folder is written as an ISO 9660 image with a Rock Ridge tree (Unix
// readers) and a Joliet tree (Windows and readers without Rock Ridge), and what the
// program's matching without regard to case cannot tell apart.

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One file or folder of the disc, as the walk found it.
struct MediumEntry {
    std::string path; // relative to the disc root, '/' separators, the name's bytes as stored
    bool folder = false;
    std::uintmax_t size = 0;
    bool executable = false; // a run bit is set
    // A symbolic link: its text, and where it leads with every link resolved ("" when it
    // leads nowhere); `offDisc` when that place lies outside the disc's root folder.
    bool link = false;
    std::string linkText;
    std::string linkTarget;
    bool offDisc = false;
};

struct MediumFinding {
    bool problem;     // false: a note, which counts as nothing wrong
    std::string path; // relative to the disc root; for names in one folder, that folder
    const char *kind;
    QString message;
};

// Every file, folder and symbolic link below `root` (ending in '/'), in byte order;
// links are not followed.
std::vector<MediumEntry> ListMedium(const std::string &root);

// The findings for a disc's entries, in the order of the entries.
std::vector<MediumFinding> CheckMedium(const std::vector<MediumEntry> &entries);

// A name as a person reads it: its bytes as UTF-8 where they are valid, else as
// Windows-1252; `isUtf8` tells which.
QString Readable(std::string_view bytes, bool *isUtf8 = nullptr);

// A name with its accents, case and Unicode form set aside (bytes read as UTF-8 where
// valid, else as Windows-1252): finds a file stored under a spelling the program cannot
// match, such as the decomposed UTF-8 that some systems write.
QString LooseSpelling(std::string_view bytes);

// Limits of the image's trees.
constexpr int kJolietNameUnits = 64;     // UTF-16 units of one Joliet name
constexpr int kJolietPathUnits = 240;    // UTF-16 units of a whole Joliet path
constexpr int kRockRidgeNameBytes = 255; // bytes of one Rock Ridge name
constexpr int kIsoLevels = 8;            // folder levels of the plain ISO 9660 tree, the root included
constexpr std::uintmax_t kLevel3FileSize = std::uintmax_t(4) << 30;

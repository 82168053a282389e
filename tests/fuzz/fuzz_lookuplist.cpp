// The lookup-list loader on a real gallery folder: the input is the first list's file
// (the other six are empty), loaded as the window loads it and checked against a plain
// split into lines; every entry is then a key for MatchPhotos over a small catalogue,
// checked against comparing each record's field without regard to case by Unicode's
// upper case (through Qt's Windows-1252 codec), not the program's own table.

#include "AnsiReference.h"
#include "DiscPath.h"
#include "FuzzCheck.h"
#include "PhotoIndex.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Names and values in both cases, blanks around fields, an empty and an accented field.
constexpr std::string_view kIndex =
    "FileName;Station;MapUnit;UnitName;Terrane;Description;Photographer;S;C;M;Structure;Surficial\n"
    "a1.jpg; 01-101 ;Kg;Granite;Yukon;Outcrop;A. Person;1;0;0;fault; till \n"
    "b2.jpg;01-102;kG;granite;YUKON;Ridge;B. Person;0;1;0;;Till\n"
    "c3.jpg;01-102;Tv;Basalt \xe9t\xe9;;Cliff;B. Person; 1 ;0;1;FOLD;\xe9sker;x\n";

fs::path g_root; // the temporary disc
fs::path g_gallery;
PhotoCatalogue g_catalogue;

std::vector<std::string> SplitPlainly(std::string_view bytes)
{
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n') {
            line += bytes[i];
            continue;
        }
        lines.push_back(std::move(line));
        line.clear();
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
    }
    if (!line.empty())
        lines.push_back(std::move(line));
    return lines;
}

void WriteFile(const fs::path &path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

void RemoveDisc()
{
    std::error_code ignored;
    fs::remove_all(g_root, ignored);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    std::string root = (fs::temp_directory_path() / "lookup-fuzz-XXXXXX").string();
    FUZZ_CHECK(::mkdtemp(root.data()));
    OverrideExecutablePathForTesting(root + "/quorrin-cd");
    g_root = root;
    g_gallery = g_root / "data/gis_projects/esri/hyperlinks/photos/photo_gallery";
    fs::create_directories(g_gallery);
    std::atexit(RemoveDisc);
    for (const char *name : PhotoCatalogue::ListFiles)
        WriteFile(g_gallery / name, "");
    g_catalogue.ReadPhotoIndexBytes(kIndex);
    FUZZ_CHECK(g_catalogue.RecordCount() == 3);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    WriteFile(g_gallery / PhotoCatalogue::ListFiles[0], bytes);
    PhotoCatalogue catalogue;
    catalogue.LoadLookupLists();
    const std::vector<std::string> &entries = catalogue.Lookup(PhotoCatalogue::StationList);
    FUZZ_CHECK(entries == SplitPlainly(bytes));
    for (int list = 1; list < PhotoCatalogue::ListCount; ++list)
        FUZZ_CHECK(catalogue.Lookup(PhotoCatalogue::List(list)).empty());

    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int column = int(i % tagGEOSTRING::FieldCount);
        std::vector<std::string_view> expected;
        for (std::size_t r = 0; r < g_catalogue.RecordCount(); ++r) {
            const tagGEOSTRING record = g_catalogue.Record(r);
            if (ReferenceSameText(record.Field(column), entries[i]))
                expected.push_back(record.FileName);
        }
        FUZZ_CHECK(g_catalogue.MatchPhotos(column, entries[i]) == expected);
    }
    return 0;
}

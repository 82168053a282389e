#pragma once
// The photo gallery's catalogue: the index file (one record a photograph) and the seven
// lookup lists that name the sub-types, read from the disc's gallery folder, and the two
// queries over the records. Plain C++ over Windows-1252 bytes; no widgets.
//
// The records keep their text in one buffer, the index file's own bytes with the fields
// trimmed and upper-cased in place, so 100,000 records cost little more than the file.

#include <array>
#include <functional>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Folders of the gallery below CdRoot(), as disc paths.
inline constexpr const char *GalleryFolder = "data\\gis_projects\\esri\\hyperlinks\\photos\\photo_gallery\\";
inline constexpr const char *PhotoFolder = "data\\gis_projects\\esri\\hyperlinks\\photos\\";
inline constexpr const char *PhotoIndexFile = "photo_gallery.txt";

// One photograph's record: its twelve fields, viewing the catalogue's text. Fields 0 to
// 10 are trimmed and upper-cased; Surficial is the untouched rest of the record line.
struct tagGEOSTRING {
    static constexpr int FieldCount = 12;

    std::string_view FileName;       // 0: relative to PhotoFolder
    std::string_view Station;        // 1
    std::string_view MapUnit;        // 2
    std::string_view UnitName;       // 3
    std::string_view Terrane;        // 4
    std::string_view Description;    // 5
    std::string_view Photographer;   // 6
    std::string_view Scenery;        // 7: "1" when a scenery photograph
    std::string_view CampCrew;       // 8: "1" when a camp and crew photograph
    std::string_view Mineralization; // 9: "1" when a mineralization photograph
    std::string_view Structure;      // 10
    std::string_view Surficial;      // 11

    // The field with index 0 to 11, in the order above.
    std::string_view Field(int index) const;
};

// A record line that cannot be cut into its fields.
class TokenNotFound : public std::runtime_error
{
public:
    TokenNotFound() : std::runtime_error("Token not found") {}
};

// A line of the index file that reading stops at or passes over, as a disc check sees it.
struct IndexProblem {
    enum Kind {
        BlankLine,        // an empty or blank line
        TooFewSeparators, // fewer than eleven separators, and not enough spaces for them
        TooLong,          // over 511 characters
        LastLineTaken,    // the last line has no line feed; it is read as a record
        LastLineDropped,  // the last line has no line feed and is passed over
    };
    std::size_t line; // from 1; the header is line 1
    Kind kind;
};

// The most entries a lookup list may hold: each costs some hundred bytes once a window
// lists it, so a file of empty lines would otherwise cost gigabytes.
inline constexpr std::size_t MaxLookupLines = 1u << 20;

// The most bytes of index text kept: 64 MiB, some 250,000 records of the usual length
// (a 100,000-record index is about 25 MB). A larger index is refused before it is read
// (or when its text passes the bound, for a file that grows or does not tell its size),
// so that a file of separators cannot make millions of records.
inline constexpr std::size_t MaxIndexBytes = 64u << 20;

// The most characters an index line may hold before its line feed.
inline constexpr std::size_t MaxIndexLine = 511;

// Cuts the next field off the front of `line`, which it shortens in place: leading bytes
// <= 0x20 are skipped, the field ends at the first `separator` (or, when there is none,
// at the first space), and the field is returned trimmed of bytes <= 0x20 at both ends,
// upper-cased in place when `upperCase` is set. Throws TokenNotFound when neither a
// separator nor a space is left.
std::string_view NextToken(std::span<char> &line, char separator, bool upperCase);

// How the index is read: a piece at a time, into text room reserved at once for as much
// of the file as its size promises (at most reserveAtMost), grown when it holds more.
// The program keeps the defaults; tests and fuzzing make both small, so that lines
// cross many pieces and the room grows often.
struct IndexReadPieces {
    std::size_t pieceSize = 64 * 1024;
    std::size_t reserveAtMost = 512u << 20;
};

class PhotoCatalogue
{
public:
    // The lookup lists, in the order they are loaded.
    enum List { StationList, MapUnitList, UnitNameList, TerraneList, StructureList, SurficialList,
                PhotographerList, ListCount };
    static const std::array<const char *, ListCount> ListFiles;

    PhotoCatalogue();
    ~PhotoCatalogue();
    PhotoCatalogue(const PhotoCatalogue &) = delete;
    PhotoCatalogue &operator=(const PhotoCatalogue &) = delete;

    // Loads the seven lists from CdRoot() + GalleryFolder, each replacing its content.
    // Throws std::runtime_error naming the file that cannot be read; the lists after it
    // are not read. `beforeEach`, when given, is called with each list before it is read;
    // false stops the loading there.
    void LoadLookupLists(const std::function<bool(int list)> &beforeEach = {});

    // Reads CdRoot() + GalleryFolder + "photo_gallery.txt", appending its records.
    // False when the file cannot be opened (no records then). Throws std::runtime_error
    // "Token not found in "photo_gallery.txt", line N" for a line that cannot be cut
    // into a record (the records read so far stay), and "File "photo_gallery.txt" is too
    // large for a photo index" for one over MaxIndexBytes.
    bool ReadPhotoIndex();

    // The same reading over bytes already in memory (tests, fuzzing, benchmarks).
    void ReadPhotoIndexBytes(std::string_view bytes);

    // Reads the index as ReadPhotoIndex does, but goes on past the lines that would stop
    // it, noting each in `problems` (and what becomes of a last line without a line
    // feed); the records keep their line numbers (RecordLine). False when the file
    // cannot be opened.
    bool CheckPhotoIndex(std::vector<IndexProblem> &problems);
    void CheckPhotoIndexBytes(std::string_view bytes, std::vector<IndexProblem> &problems);

    // How later readings of the index read it.
    void SetReadPieces(IndexReadPieces pieces);

    // The index line a record was read from, when it was read by a check; else 0.
    std::size_t RecordLine(std::size_t index) const;

    // Fills one list from a file's bytes: lines end at CR LF, a lone CR or a lone LF;
    // entries are kept exactly as written.
    static std::vector<std::string> SplitLookupList(std::string_view bytes);

    // How many entries SplitLookupList makes of `bytes`, without making them.
    static std::size_t CountLookupLines(std::string_view bytes);

    // The FileName of every record whose field `column` (0 to 11) equals `key` without
    // regard to case, in record order. A column outside 0 to 11 matches nothing.
    std::vector<std::string_view> MatchPhotos(int column, std::string_view key) const;

    // The first record whose FileName equals `name` exactly.
    std::optional<tagGEOSTRING> FindPhoto(std::string_view name) const;

    std::size_t RecordCount() const { return m_records.size(); }
    tagGEOSTRING Record(std::size_t index) const;

    const std::vector<std::string> &Lookup(List list) const { return m_lists[list]; }

    // Bytes held for the records: their text and their field tables.
    std::size_t MemoryUsed() const;

private:
    class IndexReader;

    // Where a record's fields lie in m_text: its line starts at `start`, and field i
    // spans begin[i] to end[i] from there (a line holds at most 511 characters). sig[i]
    // is a byte made from the field's upper-cased first and last bytes, so matching
    // reads the text of few records. One cache line a record.
    struct RecordSpan {
        std::uint32_t start;
        std::array<std::uint16_t, tagGEOSTRING::FieldCount> begin;
        std::array<std::uint16_t, tagGEOSTRING::FieldCount> end;
        std::array<std::uint8_t, tagGEOSTRING::FieldCount> sig;
    };

    std::string_view FieldOf(const RecordSpan &record, int index) const;
    bool ReadFile(std::vector<IndexProblem> *problems);
    void ReadBytes(std::string_view bytes, std::vector<IndexProblem> *problems);

    std::unique_ptr<char[]> m_text;
    std::size_t m_textSize = 0;
    std::size_t m_textCapacity = 0;
    std::vector<RecordSpan> m_records;
    std::vector<std::size_t> m_recordLines; // filled by a check only
    std::array<std::vector<std::string>, ListCount> m_lists;
    IndexReadPieces m_pieces;
};

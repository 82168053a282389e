/*
 * Loads the lookup lists and answers queries over the records that the index reader in
 * PhotoIndexReader.cpp appends. A list's file is read whole, its lines are counted against the
 * limit, and only then is it split into entries. The queries work on offsets: a field is a view
 * cut from the shared text buffer, so no text is copied. Those views last only until more index
 * text is read, because growing the buffer replaces it.
 */
#include "PhotoIndex.h"

#include "AnsiText.h"
#include "DiscPath.h"
#include "FileReading.h"
#include "IndexText.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// A lookup list is a few thousand short lines at most; anything near this is not one.
constexpr std::size_t kMaxLookupFile = 256u << 20;

// The whole of a small file, or std::runtime_error naming it.
std::string ReadWholeFile(const std::string &path)
{
    struct stat st {};
    const File file(OpenRegularFile(path, st));
    if (file.fd() < 0)
        throw std::runtime_error(CannotOpen(path, errno));
    if (std::size_t(st.st_size) > kMaxLookupFile)
        throw std::runtime_error("File \"" + path + "\" is too large for a lookup list");
    std::string bytes(std::size_t(st.st_size), '\0');
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (bytes.size() >= kMaxLookupFile) // it grew while we read
                throw std::runtime_error("File \"" + path + "\" is too large for a lookup list");
            // The room is full before the end of the file is known, so it grows once more to let a
            // read return 0. A 10-byte file fills 10 bytes, grows to 4096, reads nothing and is
            // cut back to 10; a file reporting size 0 starts the same way.
            bytes.resize(std::min(kMaxLookupFile, std::max<std::size_t>(4096, bytes.size() * 2)));
        }
        const ssize_t n = ReadSome(file.fd(), bytes.data() + filled, bytes.size() - filled);
        if (n < 0)
            throw std::runtime_error(CannotRead(path, errno));
        if (n == 0)
            break;
        filled += std::size_t(n);
    }
    bytes.resize(filled);
    return bytes;
}

// The record's fields in the order of their indices.
constexpr std::array<std::string_view tagGEOSTRING::*, tagGEOSTRING::FieldCount> kFields{
    &tagGEOSTRING::FileName,       &tagGEOSTRING::Station,   &tagGEOSTRING::MapUnit,  &tagGEOSTRING::UnitName,
    &tagGEOSTRING::Terrane,        &tagGEOSTRING::Description, &tagGEOSTRING::Photographer,
    &tagGEOSTRING::Scenery,        &tagGEOSTRING::CampCrew,  &tagGEOSTRING::Mineralization,
    &tagGEOSTRING::Structure,      &tagGEOSTRING::Surficial,
};

} // namespace

std::string_view tagGEOSTRING::Field(int index) const
{
    // Checked while still signed, since the cast below would turn -1 into a huge index.
    if (index < 0 || index >= FieldCount)
        return {};
    return this->*kFields[std::size_t(index)];
}

// The order must be that of enum List, whose values index both this array and m_lists.
const std::array<const char *, PhotoCatalogue::ListCount> PhotoCatalogue::ListFiles{
    "statnum.txt", "mapunit.txt", "unitnames.txt", "terranes.txt", "structure.txt", "surficial.txt",
    "photographers.txt",
};

PhotoCatalogue::PhotoCatalogue() = default;
PhotoCatalogue::~PhotoCatalogue() = default;

void PhotoCatalogue::LoadLookupLists(const std::function<bool(int list)> &beforeEach)
{
    for (int list = 0; list < ListCount; ++list) {
        // Stopping here leaves this list and the later ones with the content they had.
        if (beforeEach && !beforeEach(list))
            return;
        const std::string path = NativePath(CdRoot() + GalleryFolder + ListFiles[std::size_t(list)]);
        const std::string bytes = ReadWholeFile(path);
        // Counted before splitting, so a refused file costs no entry strings and the list keeps
        // its previous content.
        if (CountLookupLines(bytes) > MaxLookupLines)
            throw std::runtime_error("File \"" + path + "\" has too many lines for a lookup list");
        m_lists[std::size_t(list)] = SplitLookupList(bytes);
    }
}

// Empty lines inside the file become empty entries, but a final line end adds none: "A", CR LF, CR
// LF, "B", CR LF gives "A", "" and "B".
std::vector<std::string> PhotoCatalogue::SplitLookupList(std::string_view bytes)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = bytes.size();
        lines.emplace_back(bytes.substr(start, end - start));
        if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return lines;
}

// Must step over line ends exactly as SplitLookupList does, or the limit would be checked against
// a different number.
std::size_t PhotoCatalogue::CountLookupLines(std::string_view bytes)
{
    std::size_t lines = 0;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t end = bytes.find_first_of("\r\n", at);
        ++lines;
        if (end == std::string_view::npos)
            break;
        at = end + (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

std::string_view PhotoCatalogue::FieldOf(const RecordSpan &record, int index) const
{
    // Offsets count from the line's start: start 1000, begin 4 and end 9 give the five bytes at
    // 1004.
    const std::size_t begin = record.begin[std::size_t(index)];
    return {m_text.get() + record.start + begin, record.end[std::size_t(index)] - begin};
}

tagGEOSTRING PhotoCatalogue::Record(std::size_t index) const
{
    // An index past the last record throws std::out_of_range.
    const RecordSpan &span = m_records.at(index);
    tagGEOSTRING record;
    for (int field = 0; field < tagGEOSTRING::FieldCount; ++field)
        record.*kFields[std::size_t(field)] = FieldOf(span, field);
    return record;
}

std::vector<std::string_view> PhotoCatalogue::MatchPhotos(int column, std::string_view key) const
{
    std::vector<std::string_view> names;
    if (column < 0 || column >= tagGEOSTRING::FieldCount)
        return names;
    const std::string upperKey = AnsiUpperCase(key);
    const std::size_t size = upperKey.size();
    const std::size_t field = std::size_t(column);
    // Fields 0 to 10 are stored upper-cased already; only the last one needs the
    // comparison without regard to case.
    const bool storedUpper = column < tagGEOSTRING::FieldCount - 1;
    const char *const text = m_text.get();
    const std::uint8_t signature = FieldSignature(upperKey.data(), size);
    for (const RecordSpan &record : m_records) {
        const std::size_t begin = record.begin[field];
        // Length and signature reject most records without touching their text; equal signatures
        // prove nothing, so the bytes are still compared below.
        if (std::size_t(record.end[field] - begin) != size || record.sig[field] != signature)
            continue;
        const char *const value = text + record.start + begin;
        if (storedUpper ? std::memcmp(value, upperKey.data(), size) == 0
                        : AnsiSameText({value, size}, upperKey))
            names.push_back(FieldOf(record, 0));
    }
    return names;
}

std::optional<tagGEOSTRING> PhotoCatalogue::FindPhoto(std::string_view name) const
{
    // Stored names are upper-cased, so a name with lower-case letters finds nothing; those
    // MatchPhotos returns can be passed unchanged.
    for (std::size_t i = 0; i < m_records.size(); ++i)
        if (FieldOf(m_records[i], 0) == name)
            return Record(i);
    return std::nullopt;
}

std::size_t PhotoCatalogue::MemoryUsed() const
{
    // Capacities, not sizes, so room reserved but unused counts too; the lookup lists and the line
    // numbers kept by a check do not.
    return m_textCapacity + m_records.capacity() * sizeof(RecordSpan);
}

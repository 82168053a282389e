// The photo index reader over a whole file's bytes, read a piece at a time with the
// piece size and the room reserved up front drawn from the input, so that small inputs
// cross many piece edges. It is checked against a reading of its own, written from the
// format alone: its own cutting into fields, line limit and upper case (Unicode's, by
// Qt's Windows-1252 codec). The queries are checked record by record and name by name,
// and the checking read against the reading.

#include "AnsiReference.h"
#include "FuzzCheck.h"
#include "PhotoIndex.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kFields = 12;
constexpr std::size_t kLongestLine = 511; // characters before the line feed
using Record = std::array<std::string, kFields>;

struct Reading {
    std::vector<Record> records;
    std::optional<std::size_t> failedLine; // the line reading stops at
};

bool Blank(char c)
{
    return static_cast<unsigned char>(c) <= 0x20;
}

// A record line: eleven fields, each after any blanks up to the next ';' (or, when no
// ';' is left, the next space), trimmed of blanks at its end and upper-cased; the rest
// of the line, as written, is the twelfth. No record when a cut finds neither.
std::optional<Record> CutRecord(const std::string &line)
{
    Record record;
    std::size_t at = 0;
    for (std::size_t field = 0; field + 1 < kFields; ++field) {
        while (at < line.size() && Blank(line[at]))
            ++at;
        std::size_t cut = line.find(';', at);
        if (cut == std::string::npos)
            cut = line.find(' ', at);
        if (cut == std::string::npos)
            return std::nullopt;
        std::size_t end = cut;
        while (end > at && Blank(line[end - 1]))
            --end;
        record[field] = ReferenceUpper(std::string_view(line).substr(at, end - at));
        at = cut + 1;
    }
    record.back() = line.substr(at);
    return record;
}

// The index read line by line: carriage returns dropped, Ctrl-Z ends the text, the
// header is passed over (but may not be too long), every later line that a line feed
// ends must be a record; a last line without one is taken only if it is a record.
Reading ReadPlainly(std::string_view bytes)
{
    std::string text;
    for (char c : bytes.substr(0, bytes.find('\x1a')))
        if (c != '\r')
            text += c;
    Reading reading;
    std::size_t start = 0;
    for (std::size_t number = 1; start < text.size(); ++number) {
        const std::size_t lineFeed = text.find('\n', start);
        const bool ended = lineFeed != std::string::npos;
        const std::string line = text.substr(start, ended ? lineFeed - start : std::string::npos);
        start = ended ? lineFeed + 1 : text.size();
        if (line.size() > kLongestLine) {
            // Too long: fails, unless it is a last line after the header (dropped).
            if (ended || number == 1)
                reading.failedLine = number;
            return reading;
        }
        if (number == 1)
            continue;
        std::optional<Record> record = CutRecord(line);
        if (record)
            reading.records.push_back(std::move(*record));
        else if (ended) {
            reading.failedLine = number;
            return reading;
        }
    }
    return reading;
}

Record RecordOf(const tagGEOSTRING &record)
{
    Record fields;
    for (std::size_t field = 0; field < kFields; ++field)
        fields[field] = std::string(record.Field(int(field)));
    return fields;
}

std::vector<Record> RecordsOf(const PhotoCatalogue &catalogue)
{
    std::vector<Record> records;
    for (std::size_t i = 0; i < catalogue.RecordCount(); ++i)
        records.push_back(RecordOf(catalogue.Record(i)));
    return records;
}

// Piece size 1 to 700 and room reserved 0 to 2047 bytes, from a hash of the input.
IndexReadPieces PiecesFor(std::string_view bytes)
{
    std::uint32_t hash = 2166136261u;
    for (char c : bytes)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return {1 + hash % 700, (hash >> 12) % 2048};
}

// A key that differs from `value` in case where it can: every other letter lowered.
std::string CaseVaried(const std::string &value)
{
    std::string key = value;
    for (std::size_t i = 0; i < key.size(); i += 2)
        if (key[i] >= 'A' && key[i] <= 'Z')
            key[i] = char(key[i] + 32);
    return key;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const Reading expected = ReadPlainly(bytes);
    const IndexReadPieces pieces = PiecesFor(bytes);

    PhotoCatalogue catalogue;
    catalogue.SetReadPieces(pieces);
    std::optional<std::size_t> failedLine;
    try {
        catalogue.ReadPhotoIndexBytes(bytes);
    } catch (const std::runtime_error &error) {
        const std::string message = error.what();
        const std::string prefix = "Token not found in \"photo_gallery.txt\", line ";
        FUZZ_CHECK(message.starts_with(prefix));
        failedLine = std::stoul(message.substr(prefix.size()));
    }
    FUZZ_CHECK(failedLine == expected.failedLine);
    const std::vector<Record> records = RecordsOf(catalogue);
    FUZZ_CHECK(records == expected.records);

    // FindPhoto gives the first record of that name, field by field; MatchPhotos the
    // names of all records whose field equals the key without regard to case, in order.
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::string &name = expected.records[i][0];
        std::size_t first = 0;
        while (expected.records[first][0] != name)
            ++first;
        const std::optional<tagGEOSTRING> found = catalogue.FindPhoto(name);
        FUZZ_CHECK(found && RecordOf(*found) == expected.records[first]);

        const std::size_t column = i % kFields;
        const std::string key = CaseVaried(expected.records[i][column]);
        std::vector<std::string> names;
        for (const Record &other : expected.records)
            if (ReferenceSameText(other[column], key))
                names.push_back(other[0]);
        const std::vector<std::string_view> matched = catalogue.MatchPhotos(int(column), key);
        FUZZ_CHECK(std::vector<std::string>(matched.begin(), matched.end()) == names);
    }
    FUZZ_CHECK(!catalogue.FindPhoto("\x1a no name has a Ctrl-Z"));

    // The disc check reads the same records up to the line that stops the reading.
    PhotoCatalogue checked;
    checked.SetReadPieces(pieces);
    std::vector<IndexProblem> problems;
    checked.CheckPhotoIndexBytes(bytes, problems);
    const std::vector<Record> checkedRecords = RecordsOf(checked);
    FUZZ_CHECK(checkedRecords.size() >= records.size());
    FUZZ_CHECK(std::equal(records.begin(), records.end(), checkedRecords.begin()));
    std::optional<std::size_t> firstStop;
    for (const IndexProblem &problem : problems)
        if (problem.kind != IndexProblem::LastLineTaken && problem.kind != IndexProblem::LastLineDropped) {
            firstStop = problem.line;
            break;
        }
    FUZZ_CHECK(firstStop == failedLine);
    if (!failedLine)
        FUZZ_CHECK(checkedRecords == records);
    return 0;
}

// The photo index reader over a whole file's bytes, checked against a plain reading of
// the format line by line (text mode, the header, the 511-character limit, NextToken for
// every field), and the checking read against the reading itself.

#include "AnsiText.h"
#include "FuzzCheck.h"
#include "PhotoIndex.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace {

using Record = std::array<std::string, tagGEOSTRING::FieldCount>;

struct Reading {
    std::vector<Record> records;
    std::optional<std::size_t> failedLine; // the line reading stopped at
};

std::optional<Record> CutRecord(std::string line)
{
    Record record;
    std::span<char> rest(line);
    try {
        for (int field = 0; field < tagGEOSTRING::FieldCount - 1; ++field)
            record[std::size_t(field)] = std::string(NextToken(rest, ';', true));
    } catch (const TokenNotFound &) {
        return std::nullopt;
    }
    record.back().assign(rest.data(), rest.size());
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
        if (line.size() > MaxIndexLine) {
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
    for (int field = 0; field < tagGEOSTRING::FieldCount; ++field)
        fields[std::size_t(field)] = std::string(record.Field(field));
    return fields;
}

std::vector<Record> RecordsOf(const PhotoCatalogue &catalogue)
{
    std::vector<Record> records;
    for (std::size_t i = 0; i < catalogue.RecordCount(); ++i)
        records.push_back(RecordOf(catalogue.Record(i)));
    return records;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const Reading expected = ReadPlainly(bytes);

    PhotoCatalogue catalogue;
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

    // The queries find every record by its own fields.
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::optional<tagGEOSTRING> found = catalogue.FindPhoto(records[i][0]);
        FUZZ_CHECK(found && std::string(found->FileName) == records[i][0]);
        const int column = int(i % tagGEOSTRING::FieldCount);
        const std::vector<std::string_view> names = catalogue.MatchPhotos(column, records[i][std::size_t(column)]);
        std::size_t same = 0;
        for (const Record &other : records)
            same += AnsiSameText(other[std::size_t(column)], records[i][std::size_t(column)]);
        FUZZ_CHECK(names.size() == same);
    }

    // The disc check reads the same records up to the line that stops the reading.
    PhotoCatalogue checked;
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

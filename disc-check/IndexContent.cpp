/*
 * Compares the photo index's lines with the records the reader made of them and words the findings
 * for the index's author. IndexLines has to supply the lines, because a record's RecordLine,
 * counted from 1, is used to look them up. A line is split at ';' into views, and when it has more
 * than twelve parts FieldWithSeparators guesses which field took the extra ones; CheckIndexLines
 * reports that guess and IntendedValues builds possible values from it. The views point into the
 * caller's text, which must outlive them. No state is kept between calls.
 */
#include "IndexContent.h"

#include "AnsiText.h"

#include <QStringList>

#include <algorithm>
#include <unordered_set>

namespace {

constexpr int kSeparators = tagGEOSTRING::FieldCount - 1;
// Counted from 0 as the code indexes fields; FieldName adds 1, so messages call these fields 8, 9
// and 10.
constexpr std::array<int, 3> kFlagFields{7, 8, 9};

// The column each lookup list selects on, and the category that shows it; -1: none.
constexpr std::array<int, PhotoCatalogue::ListCount> kListColumns{1, 2, 3, 4, 10, 11, -1};
// In the same order as kListColumns. The last list has no column, so CheckReachable skips it and
// its empty name is never printed.
constexpr std::array<const char *, PhotoCatalogue::ListCount> kCategories{
    "Field Station", "Map Unit", "Map Unit Names", "Terrane", "Structure", "Surficial", ""};

std::string_view Trimmed(std::string_view text)
{
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and accented
    // letters at the ends would be cut off as blanks.
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 0x20)
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20)
        text.remove_suffix(1);
    return text;
}

bool IsFlag(std::string_view value)
{
    value = Trimmed(value);
    // An empty flag passes. The header check, which needs stronger evidence, tests for emptiness
    // itself.
    return value.empty() || value == "0" || value == "1";
}

QString Quoted(std::string_view ansi)
{
    return QLatin1Char('"') + AnsiToQString(ansi) + QLatin1Char('"');
}

std::vector<std::string_view> SplitAtSeparators(std::string_view line)
{
    std::vector<std::string_view> parts;
    for (;;) {
        // There is one part more than there are separators: "a;;b" gives three parts, the middle
        // one empty, and an empty line gives one empty part.
        const std::size_t at = line.find(';');
        parts.push_back(line.substr(0, at));
        if (at == std::string_view::npos)
            return parts;
        line.remove_prefix(at + 1);
    }
}

// The field that most likely holds the extra separators of `parts` (more than twelve),
// among those whose joining with the parts after it leaves 0 or 1 in the three flags: the
// first whose ';' is followed by a blank, as in prose; else the description; else the
// surficial unit when the flags read well as they stand; else the first. -1: none.
int FieldWithSeparators(const std::vector<std::string_view> &parts)
{
    // The caller must make sure there are at least twelve parts, or this unsigned subtraction
    // wraps around.
    const std::size_t extra = parts.size() - tagGEOSTRING::FieldCount;
    std::vector<int> candidates;
    for (int field = 0; field < tagGEOSTRING::FieldCount; ++field) {
        if (std::find(kFlagFields.begin(), kFlagFields.end(), field) != kFlagFields.end())
            continue;
        bool flags = true;
        // Flags after the supposed field have moved right by `extra`. With 14 parts, extra is 2:
        // if field 5 holds the separators, the flags are parts 9, 10 and 11; if field 11 holds
        // them, the flags are still parts 7, 8 and 9.
        for (int flag : kFlagFields)
            flags = flags && IsFlag(parts[std::size_t(flag) + (flag > field ? extra : 0)]);
        if (flags)
            candidates.push_back(field);
    }
    for (int field : candidates) {
        bool prose = true;
        // Every extra part has to begin with a blank: "Granite; pink; coarse" passes, "Granite;
        // pink;coarse" does not.
        for (std::size_t i = 1; i <= extra; ++i)
            prose = prose && !parts[std::size_t(field) + i].empty() && parts[std::size_t(field) + i].front() == ' ';
        if (prose)
            return field;
    }
    for (int preferred : {5, tagGEOSTRING::FieldCount - 1})
        if (std::find(candidates.begin(), candidates.end(), preferred) != candidates.end())
            return preferred;
    return candidates.empty() ? -1 : candidates.front();
}

// The text from part `first` to part `first + count`, separators included.
std::string_view Joined(std::string_view line, const std::vector<std::string_view> &parts, std::size_t first,
                        std::size_t count)
{
    // The parts are views into `line`, so pointer differences give offsets in it. `count` is the
    // number of parts after the first, so count + 1 parts are joined, and first + count must be a
    // valid index.
    const char *begin = parts[first].data();
    const char *end = parts[first + count].data() + parts[first + count].size();
    return line.substr(std::size_t(begin - line.data()), std::size_t(end - begin));
}

bool HasPictureExtension(std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    // A column title such as FILENAME has no dot, so this test does not take a header line for a
    // record.
    if (dot == std::string_view::npos)
        return false;
    const std::string extension = AnsiUpperCase(name.substr(dot + 1));
    return extension == "JPG" || extension == "JPEG" || extension == "PNG" || extension == "BMP" || extension == "GIF";
}

// The length of the valid UTF-8 multi-byte sequence at `at`, or 0.
std::size_t Utf8SequenceAt(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    // The leads C0 and C1 could only begin overlong forms, and F5 and above lie beyond the last
    // Unicode character, so they count as no sequence.
    std::size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                                                           : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    if (length == 0 || at + length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
    // The bit test above lets through overlong forms and surrogates such as E0 80 80; decoding
    // turns those into the replacement character. A replacement character that really stands in
    // the text is refused too.
    return QString::fromUtf8(text.data() + at, qsizetype(length)).contains(QChar::ReplacementCharacter) ? 0 : length;
}

// The word (between blanks and separators) around the first UTF-8 sequence of `line`,
// or an empty view when there is none.
std::string_view Utf8Word(std::string_view line)
{
    for (std::size_t at = 0; at < line.size(); ++at) {
        // A word that is found holds at least the sequence itself, so it is never empty.
        // CheckUtf8Text relies on this to read an empty view as "none".
        if (!Utf8SequenceAt(line, at))
            continue;
        const auto boundary = [](char c) { return c == ';' || static_cast<unsigned char>(c) <= 0x20; };
        std::size_t begin = at, end = at;
        while (begin > 0 && !boundary(line[begin - 1]))
            --begin;
        while (end < line.size() && !boundary(line[end]))
            ++end;
        return line.substr(begin, end - begin);
    }
    return {};
}

} // namespace

QString FieldName(int field)
{
    static constexpr std::array<const char *, tagGEOSTRING::FieldCount> kNames{
        "the file name", "the station", "the map unit", "the unit name", "the terrane", "the description",
        "the photographer", "the Scenery flag", "the Camp & Crew flag", "the Mineralization flag",
        "the structure", "the surficial unit"};
    // `field` counts from 0 and must be below twelve, as it indexes the table unchecked; 5 gives
    // "the description (field 6)".
    return QStringLiteral("%1 (field %2)").arg(QLatin1String(kNames[std::size_t(field)])).arg(field + 1);
}

std::vector<std::string> IndexLines(std::string_view bytes)
{
    // One line is open from the start, and each line feed opens the next.
    std::vector<std::string> lines(1);
    for (char c : bytes) {
        if (c == '\x1A')
            break;
        if (c == '\r')
            continue;
        if (c == '\n')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    // Only the line left open at the end is dropped when empty: "a\nb\n" gives two lines and empty
    // input none. Blank lines further up stay, so that line numbers still match the reader's.
    if (lines.back().empty())
        lines.pop_back();
    return lines;
}

std::vector<ContentFinding> CheckIndexLines(const PhotoCatalogue &catalogue, const std::vector<std::string> &lines)
{
    std::vector<ContentFinding> findings;
    if (!lines.empty() && lines[0].size() <= MaxIndexLine) {
        const std::vector<std::string_view> parts = SplitAtSeparators(lines[0]);
        // When there are too few parts this is false from the start, and the && below then keeps
        // the loop from reading parts that do not exist.
        bool flags = parts.size() >= tagGEOSTRING::FieldCount;
        // Here each flag must really be 0 or 1. Blank flags would prove nothing, since a header
        // may leave columns blank.
        for (int flag : kFlagFields)
            flags = flags && IsFlag(parts[std::size_t(flag)]) && !Trimmed(parts[std::size_t(flag)]).empty();
        if (parts.size() >= tagGEOSTRING::FieldCount && (flags || HasPictureExtension(Trimmed(parts[0]))))
            findings.push_back({false, 1, "header-missing",
                                QStringLiteral("the first line looks like a record (%1); the gallery takes the "
                                               "first line as the header and never shows it: put the header line "
                                               "(FILENAME;STATION;...) first")
                                    .arg(Quoted(Trimmed(parts[0])))});
    }
    for (std::size_t i = 0; i < catalogue.RecordCount(); ++i) {
        const std::size_t number = catalogue.RecordLine(i);
        // Guards the lookup below, which subtracts 1 from the line number.
        if (number == 0 || number > lines.size())
            continue;
        const std::string_view line = lines[number - 1];
        const std::vector<std::string_view> parts = SplitAtSeparators(line);
        const int separators = int(parts.size()) - 1;
        if (separators > kSeparators) {
            const int field = FieldWithSeparators(parts);
            // The last field gets its own wording because no field follows it that could shift.
            // For the others the joined text runs over the extra parts only: with 13 parts and
            // field 5, parts 5 and 6.
            const QString what = field < 0
                ? QStringLiteral("a ';' inside a field shifts every field after it")
                : field == tagGEOSTRING::FieldCount - 1
                ? QStringLiteral("%1 holds %2, which matches only a surficial entry written with the same ';'")
                      .arg(FieldName(field), Quoted(Joined(line, parts, std::size_t(field), parts.size() - 1 - std::size_t(field))))
                : QStringLiteral("%1 probably holds a ';' (%2), which shifts every field after it")
                      .arg(FieldName(field),
                           Quoted(Trimmed(Joined(line, parts, std::size_t(field), parts.size() - tagGEOSTRING::FieldCount))));
            findings.push_back({true, number, "separator-in-field",
                                QStringLiteral("%1 separators ';' where a record has %2: %3; write the text "
                                               "without ';' (a comma serves)")
                                    .arg(separators).arg(kSeparators).arg(what)});
            // The flags of such a line are not tested as well; shifted fields would only report
            // the same cause twice.
            continue;
        }
        const tagGEOSTRING record = catalogue.Record(i);
        QStringList bad;
        // This tests the reader's own fields, not the split parts, so it shows what the gallery
        // makes of a line whose fields were cut at spaces.
        for (int flag : kFlagFields)
            if (!IsFlag(record.Field(flag)))
                bad << QStringLiteral("%1 is %2").arg(FieldName(flag), Quoted(record.Field(flag)));
        // Bad flags on a short line are told as a consequence within this finding; only a line
        // with exactly eleven separators gets the flag finding of its own.
        if (separators < kSeparators)
            findings.push_back({true, number, "fields-cut-at-spaces",
                                QStringLiteral("only %1 separators ';' where a record has %2; the gallery cuts the "
                                               "missing fields at spaces instead%3: give every record all twelve "
                                               "fields, separated by ';'")
                                    .arg(separators).arg(kSeparators)
                                    .arg(bad.isEmpty() ? QString() : QStringLiteral(", so ") + bad.join(QStringLiteral(", ")))});
        else if (!bad.isEmpty())
            findings.push_back({true, number, "flag-not-0-or-1",
                                QStringLiteral("%1; a flag is 0 or 1: a field before it is missing or out of place")
                                    .arg(bad.join(QStringLiteral(", ")))});
    }
    return findings;
}

std::vector<std::vector<std::string>> IntendedValues(std::string_view line)
{
    const std::vector<std::string_view> parts = SplitAtSeparators(line);
    if (parts.size() <= std::size_t(tagGEOSTRING::FieldCount))
        return {};
    const int field = FieldWithSeparators(parts);
    if (field < 0)
        return {};
    const std::size_t extra = parts.size() - tagGEOSTRING::FieldCount;
    // The last field keeps its blanks and the others lose them, so that the values compare as the
    // reader would cut them.
    const auto cut = [](std::size_t f, std::string_view value) {
        return std::string(f + 1 == std::size_t(tagGEOSTRING::FieldCount) ? value : Trimmed(value));
    };
    std::vector<std::vector<std::string>> values(tagGEOSTRING::FieldCount);
    for (std::size_t f = 0; f < values.size(); ++f) {
        if (f != std::size_t(field)) {
            // With 13 parts and field 5 holding the extra separator, fields 0 to 4 come from parts
            // 0 to 4, and fields 6 to 11 from parts 7 to 12.
            values[f].push_back(cut(f, parts[f < std::size_t(field) ? f : f + extra]));
            continue;
        }
        // The whole text comes first, then its pieces: a description "Granite; pink" gives
        // "Granite; pink", "Granite" and "pink".
        values[f].push_back(cut(f, Joined(line, parts, f, extra)));
        for (std::size_t part = f; part <= f + extra; ++part)
            values[f].push_back(cut(f, Trimmed(parts[part])));
    }
    return values;
}

std::vector<ContentFinding> CheckUtf8Text(const std::vector<std::string> &lines, bool upperCase)
{
    std::size_t first = 0, count = 0;
    // `count` rises only for lines that hold UTF-8, so `first` is set once, at the first of them.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!Utf8Word(lines[i]).empty() && count++ == 0)
            first = i;
    if (count == 0)
        return {};
    const std::string_view word = Utf8Word(lines[first]);
    const QString meant = QString::fromUtf8(word.data(), qsizetype(word.size()));
    // The same bytes are read one by one as ANSI text: é is C3 A9 in UTF-8 and appears as Ã©.
    const QString shown = AnsiToQString(upperCase ? AnsiUpperCase(word) : std::string(word));
    return {{true, first + 1, "utf8-text",
             QStringLiteral("looks like UTF-8; save it as Windows-1252: the gallery shows \"%1\" as \"%2\"%3")
                 .arg(upperCase ? meant.toUpper() : meant, shown)
                 .arg(count > 1 ? QStringLiteral(" (%1 lines like this)").arg(count) : QString())}};
}

std::vector<ContentFinding> CheckReachable(const PhotoCatalogue &catalogue,
                                           const std::array<std::vector<std::string>, PhotoCatalogue::ListCount> &lists,
                                           const std::array<bool, PhotoCatalogue::ListCount> &read)
{
    std::array<std::unordered_set<std::string>, PhotoCatalogue::ListCount> entries;
    // Entries are upper-cased here and values when they are looked up, so case makes no difference
    // to a match.
    for (std::size_t list = 0; list < entries.size(); ++list)
        for (const std::string &entry : lists[list])
            entries[list].insert(AnsiUpperCase(entry));
    std::vector<ContentFinding> findings;
    for (std::size_t i = 0; i < catalogue.RecordCount(); ++i) {
        const tagGEOSTRING record = catalogue.Record(i);
        for (std::size_t list = 0; list < lists.size(); ++list) {
            const int column = kListColumns[list];
            // A list that was not read, or is empty, would otherwise bring a note for every record
            // with a value in that column.
            if (column < 0 || !read[list] || lists[list].empty())
                continue;
            const std::string_view value = record.Field(column);
            if (value.empty() || entries[list].count(AnsiUpperCase(value)))
                continue;
            // One note is made for each list that misses the value, so a record can get several.
            findings.push_back({false, catalogue.RecordLine(i), "unreachable-record",
                                QStringLiteral("%1 %2 is no entry of %3, so \"%4\" never shows photograph %5: "
                                               "add the value to the list or correct the record")
                                    .arg(FieldName(column), Quoted(value),
                                         QLatin1String(PhotoCatalogue::ListFiles[list]),
                                         QLatin1String(kCategories[list]), Quoted(record.FileName))});
        }
    }
    return findings;
}

QString StoppingLineMessage(const PhotoCatalogue &catalogue, IndexProblem::Kind kind, std::size_t line)
{
    QString what;
    switch (kind) {
    case IndexProblem::BlankLine:
        what = QStringLiteral("blank line: remove it (every line after the header must be a record)");
        break;
    case IndexProblem::TooFewSeparators:
        what = QStringLiteral("fewer than twelve fields: a record has twelve fields separated by ';' (eleven ';' "
                              "in all)");
        break;
    case IndexProblem::TooLong:
        what = QStringLiteral("line longer than %1 characters: shorten the description").arg(MaxIndexLine);
        break;
    // Other kinds do not stop the reading and give an empty message.
    default:
        return {};
    }
    QStringList after;
    std::size_t count = 0;
    // `count` takes in every later record but only the first three are named; five give three
    // names and "2 more". The catalogue must therefore hold the records after the stopping line
    // too.
    for (std::size_t i = 0; i < catalogue.RecordCount(); ++i)
        if (catalogue.RecordLine(i) > line && count++ < 3)
            after << Quoted(catalogue.Record(i).FileName);
    if (count > 3)
        after << QStringLiteral("%1 more").arg(count - 3);
    return what
        + QStringLiteral(". The gallery stops reading here and does not open; it shows the error \"Token not found in "
                         "\"%1\", line %2.\"").arg(QLatin1String(PhotoIndexFile)).arg(line)
        + (count ? QStringLiteral(" The %1 record%2 after this line (%3) %4 never shown.")
                       .arg(count).arg(count == 1 ? "" : "s", after.join(QStringLiteral(", ")), count == 1 ? "is" : "are")
                 : QString());
}

std::string NameAsWritten(std::string_view line)
{
    while (!line.empty() && static_cast<unsigned char>(line.front()) <= 0x20)
        line.remove_prefix(1);
    std::size_t end = line.find(';');
    // A line without ';' is cut at its first space instead. Leading blanks are removed first, or
    // that space could be one of them and the name would come out empty.
    if (end == std::string_view::npos)
        end = line.find(' ');
    return std::string(Trimmed(line.substr(0, end)));
}

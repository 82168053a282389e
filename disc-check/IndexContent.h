#pragma once
// What the gallery reads without complaint but shows wrongly or not at all: a ';' inside
// a field, flags that are not 0 or 1, text saved as UTF-8, an index whose header line is
// missing, and records that no lookup list reaches. Works on the index file's bytes and
// on the records the program's own reader made of them.

#include "PhotoIndex.h"

#include <QString>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct ContentFinding {
    bool problem;     // false: a note, which counts as nothing wrong
    std::size_t line; // from 1
    const char *kind;
    QString message;
};

// The index's lines as the gallery's reader sees them: carriage returns dropped, ended by
// Ctrl-Z; a last line without a line feed is included.
std::vector<std::string> IndexLines(std::string_view bytes);

// The header line (line 1 of `lines`), and the separators and flags of every record the
// program's reader made (each knows its line through RecordLine).
std::vector<ContentFinding> CheckIndexLines(const PhotoCatalogue &catalogue, const std::vector<std::string> &lines);

// What each of the twelve fields of a record line with a ';' inside a field may have
// meant: the fields after the one that holds the extra separators in their places, and
// for that one the text with its ';' and each piece between them (fields 1 to 11 trimmed
// of blanks). Empty when the line has no extra separator or the field that holds them
// cannot be told.
std::vector<std::vector<std::string>> IntendedValues(std::string_view line);

// The first line of `lines` that holds UTF-8 multi-byte text, told with an example of
// what the gallery shows for it (upper-cased when `upperCase`); none when no line does.
std::vector<ContentFinding> CheckUtf8Text(const std::vector<std::string> &lines, bool upperCase);

// A note for every record and listed field whose value matches no entry of its lookup
// list, so that its category never shows it. `lists` holds the seven lists in
// PhotoCatalogue order; a list that could not be read (`read` false) or is empty (a flag
// category) is passed over, and so are empty values.
std::vector<ContentFinding> CheckReachable(const PhotoCatalogue &catalogue,
                                           const std::array<std::vector<std::string>, PhotoCatalogue::ListCount> &lists,
                                           const std::array<bool, PhotoCatalogue::ListCount> &read);

// What an index line that stops the reading (the reader's IndexProblem BlankLine,
// TooFewSeparators or TooLong at `line`) means, and what to do: the gallery's error as it
// will show it, and the records after the line, which are never read.
QString StoppingLineMessage(const PhotoCatalogue &catalogue, IndexProblem::Kind kind, std::size_t line);

// A record line's file name as the author wrote it (trimmed, case kept), cut as the
// reader cuts it.
std::string NameAsWritten(std::string_view line);

// The fields as an author knows them: "the description (field 6)", counted from 1.
QString FieldName(int field);

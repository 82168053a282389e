#pragma once
// The seven lookup lists made from the photo index (quorrin-disc-check --write-lists):
// each list holds the distinct values of its record field, in the order the records first
// show them, spelled as the index writes them. Only the records the gallery reads count:
// a line that stops the reading ends them.

#include "PhotoIndex.h"

#include <QByteArray>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The record field each list selects on, in PhotoCatalogue::List order.
inline constexpr std::array<int, PhotoCatalogue::ListCount> kListFields{1, 2, 3, 4, 10, 11, 6};

struct IndexLists {
    std::array<std::vector<std::string>, PhotoCatalogue::ListCount> entries;
    std::size_t records = 0;   // records the gallery reads
    std::size_t stopLine = 0;  // the line that stops the reading; 0 when it reads to the end
};

// The lists of the index whose bytes are `index`. A value is taken as the reader cuts it
// (fields 1 to 10 trimmed of blanks, the last field as it stands), with the case it is
// written in; values equal without regard to case are one entry, spelled as first seen.
// Empty values make no entry.
IndexLists ListsFromIndex(std::string_view index);

// A list file's bytes: each entry followed by CR LF.
std::string LookupListBytes(const std::vector<std::string> &entries);

// Writes the seven lists of the disc at `discFolder` from its index, over the list files
// it has (found as the gallery finds them, in any case) or as new files beside the index.
// A list whose bytes are already right is left untouched. One line a list goes to `out`.
// 0 done; 1 written, but a line stops the reading (the lists hold the records before it);
// 2 the folder or its index cannot be read or a list cannot be written.
int WriteLookupLists(const std::string &discFolder, QByteArray &out, QByteArray &error);

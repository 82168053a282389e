#pragma once

// The fixed catalogue of the PDF publications that the disc carries, in four
// categories. Plain data compiled into the program: nothing on the disc lists
// the publications. The Publications window reads it by category and position;
// the sample-disc generator writes one PDF per entry from it.

#include <span>

struct PubCategoryInfo {
    const char *RadioItem; // item of the window's category radio group
    const char *Folder;    // relative to CdRoot, backslashes, ends in '\\'
};

struct PubEntry {
    const char *Label;       // line of the publication list, no leading blank
    const char *FileName;    // PDF inside the category's folder, lower-case ".pdf", no spaces
    const char *Description; // status-bar text, begins with exactly one blank
};

inline constexpr int PubCategoryCount = 4;

// The category with code 0..3; throws std::out_of_range for any other code.
const PubCategoryInfo &PubCategory(int category);

// The entries of one category in list order (10, 6, 4 and 6 of them);
// an empty span for a code outside 0..3.
std::span<const PubEntry> PubEntries(int category);

#pragma once
// Reader of point-set text files: one point "x y z" per line, or "x y z value"
// on every line, separated by blanks; '#' starts a comment; a blank line ends a row of a grid, and all
// rows must have the same length. A file without blank lines is one row.

#include "XYZGeometry.h"

#include <span>
#include <string>
#include <vector>

struct TPointFile {
    std::vector<TXYZPoint> Points;   // row by row
    std::vector<double> Values;      // one per point when the lines have a fourth number, else none
    int Columns = 0;
    int Rows = 0;
};

// Parses the text of a point file. On failure returns false and sets
// errorLine (1-based) and error to a short message. A large text is read in
// pieces on all cores.
bool ParsePointText(const char* begin, const char* end, TPointFile& out, int& errorLine, std::string& error);

// The same parse with the text cut at the given places (ascending; each
// moved on to the start of the next line), every piece read on a thread of
// its own. Result and error are those of the whole text read in one go;
// an error names the first faulty line in file order.
bool ParsePointTextInPieces(const char* begin, const char* end, std::span<const char* const> cuts,
                            TPointFile& out, int& errorLine, std::string& error);

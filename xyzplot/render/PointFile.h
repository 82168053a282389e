#pragma once
// Reader of point-set text files: one point "x y z" per line, separated by
// blanks; '#' starts a comment; a blank line ends a row of a grid, and all
// rows must have the same length. A file without blank lines is one row.

#include "XYZGeometry.h"

#include <string>
#include <vector>

struct TPointFile {
    std::vector<TXYZPoint> Points;   // row by row
    int Columns = 0;
    int Rows = 0;
};

// Parses the text of a point file. On failure returns false and sets
// errorLine (1-based) and error to a short message.
bool ParsePointText(const char* begin, const char* end, TPointFile& out, int& errorLine, std::string& error);

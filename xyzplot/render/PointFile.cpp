#include "PointFile.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

}   // namespace

bool ParsePointText(const char* begin, const char* end, TPointFile& out, int& errorLine, std::string& error)
{
    out = {};
    int line = 0;
    int rowLength = 0;       // points in the row being read
    int rowStartLine = 0;    // line of its first point
    const auto finishRow = [&]() {
        if (rowLength == 0)
            return true;
        if (out.Rows == 0) {
            out.Columns = rowLength;
        } else if (rowLength != out.Columns) {
            errorLine = rowStartLine;
            error = "row has " + std::to_string(rowLength) + " points, the rows before it have " +
                    std::to_string(out.Columns);
            return false;
        }
        ++out.Rows;
        rowLength = 0;
        return true;
    };

    const char* p = begin;
    while (p < end) {
        ++line;
        const char* lineEnd = p;
        while (lineEnd < end && *lineEnd != '\n')
            ++lineEnd;
        const char* content = p;
        const char* hash = p;
        while (hash < lineEnd && *hash != '#')
            ++hash;
        bool blank = true;   // nothing on the line, not even a comment
        for (const char* q = p; q < lineEnd; ++q)
            if (!IsBlank(*q)) {
                blank = false;
                break;
            }
        // Fields before the comment.
        double values[3];
        int fields = 0;
        const char* q = content;
        while (q < hash) {
            while (q < hash && IsBlank(*q))
                ++q;
            if (q == hash)
                break;
            const char* tokenEnd = q;
            while (tokenEnd < hash && !IsBlank(*tokenEnd))
                ++tokenEnd;
            if (fields < 3) {
                double v = 0;
                const char* start = (*q == '+' && tokenEnd - q > 1) ? q + 1 : q;
                const auto [ptr, ec] = std::from_chars(start, tokenEnd, v);
                if (ec != std::errc() || ptr != tokenEnd || !std::isfinite(v)) {
                    errorLine = line;
                    error = "malformed number '" + std::string(q, tokenEnd) + "'";
                    return false;
                }
                values[fields] = v;
            }
            ++fields;
            q = tokenEnd;
        }
        if (fields == 0) {
            if (blank && !finishRow())
                return false;
        } else if (fields != 3) {
            errorLine = line;
            error = "expected 3 numbers \"x y z\", found " + std::to_string(fields);
            return false;
        } else {
            if (out.Points.size() >= size_t(std::numeric_limits<std::int32_t>::max())) {
                errorLine = line;
                error = "too many points";
                return false;
            }
            if (rowLength == 0)
                rowStartLine = line;
            out.Points.emplace_back(values[0], values[1], values[2]);
            ++rowLength;
        }
        p = lineEnd < end ? lineEnd + 1 : end;
    }
    if (!finishRow())
        return false;
    return true;
}

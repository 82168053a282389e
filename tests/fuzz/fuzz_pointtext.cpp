// xyzplot-render's point-file parser, checked against a plain reading of the format:
// lines end at '\n'; '#' starts a comment; each line holds nothing, three numbers
// ("x y z", blanks between, a '+' before a number allowed) or four ("x y z value"), as
// many on every point's line as on the first; a line of blanks only ends a row; all rows
// are as long as the first. The same text read in pieces gives the same.

#include "FuzzCheck.h"
#include "PointFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

std::optional<double> Number(std::string_view token)
{
    if (token.size() > 1 && token[0] == '+' && token[1] != '-')
        token.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (error != std::errc() || end != token.data() + token.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The points, rows and columns; or, for a text that is not a point file, the line at fault.
struct Parsed {
    std::vector<TXYZPoint> points;
    std::vector<double> values;
    int columns = 0;
    int rows = 0;
    int errorLine = 0;
};

Parsed ParsePlainly(std::string_view text)
{
    Parsed parsed;
    int rowLength = 0, rowStart = 0;
    std::size_t fields = 0;   // of the first point's line
    const auto endRow = [&] {
        if (rowLength == 0)
            return true;
        if (parsed.rows == 0)
            parsed.columns = rowLength;
        else if (rowLength != parsed.columns) {
            parsed.errorLine = rowStart;
            return false;
        }
        ++parsed.rows;
        rowLength = 0;
        return true;
    };
    for (int number = 1; !text.empty(); ++number) {
        const std::size_t lineFeed = text.find('\n');
        std::string_view line = text.substr(0, lineFeed);
        text.remove_prefix(lineFeed == std::string_view::npos ? text.size() : lineFeed + 1);
        const bool blank = std::all_of(line.begin(), line.end(), IsBlank);
        line = line.substr(0, line.find('#'));
        std::vector<std::string_view> tokens;
        for (std::size_t i = 0; i < line.size();) {
            if (IsBlank(line[i])) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < line.size() && !IsBlank(line[j]))
                ++j;
            tokens.push_back(line.substr(i, j - i));
            i = j;
        }
        if (tokens.empty()) {
            if (blank && !endRow())
                return parsed;
            continue;
        }
        double xyzv[4];
        for (std::size_t i = 0; i < tokens.size() && i < 4; ++i) {
            const std::optional<double> value = Number(tokens[i]);
            if (!value) {
                parsed.errorLine = number;
                return parsed;
            }
            xyzv[i] = *value;
        }
        if (fields == 0)
            fields = tokens.size();
        if ((tokens.size() != 3 && tokens.size() != 4) || tokens.size() != fields) {
            parsed.errorLine = number;
            return parsed;
        }
        if (rowLength++ == 0)
            rowStart = number;
        parsed.points.emplace_back(xyzv[0], xyzv[1], xyzv[2]);
        if (fields == 4)
            parsed.values.push_back(xyzv[3]);
    }
    endRow();
    return parsed;
}

bool SamePoint(const TXYZPoint &a, const TXYZPoint &b)
{
    return a.X == b.X && a.Y == b.Y && a.Z == b.Z;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const char *text = reinterpret_cast<const char *>(data);
    TPointFile file;
    int errorLine = 0;
    std::string error;
    const bool ok = ParsePointText(text, text + size, file, errorLine, error);
    const Parsed expected = ParsePlainly({text, size});

    // Large files are read in pieces on several threads; cut in three, the
    // text must read as it does in one go.
    const char *const cuts[] = {text + size / 3, text + 2 * size / 3};
    TPointFile pieces;
    int piecesErrorLine = 0;
    std::string piecesError;
    const bool piecesOk = ParsePointTextInPieces(text, text + size, cuts, pieces, piecesErrorLine, piecesError);
    FUZZ_CHECK(piecesOk == ok);
    FUZZ_CHECK(piecesErrorLine == errorLine && piecesError == error);
    FUZZ_CHECK(pieces.Rows == file.Rows && pieces.Columns == file.Columns);
    FUZZ_CHECK(std::equal(pieces.Points.begin(), pieces.Points.end(), file.Points.begin(), file.Points.end(),
                          SamePoint));
    FUZZ_CHECK(std::equal(pieces.Values.begin(), pieces.Values.end(), file.Values.begin(), file.Values.end()));

    FUZZ_CHECK(ok == (expected.errorLine == 0));
    if (!ok) {
        FUZZ_CHECK(errorLine == expected.errorLine);
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(std::equal(file.Points.begin(), file.Points.end(), expected.points.begin(), expected.points.end(),
                          SamePoint));
    FUZZ_CHECK(file.Rows == expected.rows && file.Columns == expected.columns);
    FUZZ_CHECK(std::equal(file.Values.begin(), file.Values.end(), expected.values.begin(), expected.values.end()));
    FUZZ_CHECK(std::size_t(file.Rows) * std::size_t(file.Columns) == file.Points.size());
    return 0;
}

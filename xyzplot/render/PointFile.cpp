#include "PointFile.h"

#include "MemoryAdvice.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <thread>

namespace {

constexpr std::size_t MaxPoints = std::size_t(std::numeric_limits<std::int32_t>::max());
// Texts from this size on are read in pieces, each at least this long.
constexpr std::ptrdiff_t PieceBytes = 1 << 20;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// What may follow a number: a blank, a comment or the line's end.
bool EndsToken(char c)
{
    return IsBlank(c) || c == '#' || c == '\n';
}

// Decimals ("-12.345678", "9.56e-01") with up to 19 digits that make at
// most 2^53, and a power of ten within 10^-22..10^22 once the digits after
// the point are counted in, are exact as the quotient or product of two
// exact doubles, which the division or multiplication rounds correctly:
// the value from_chars gives. Returns the end of the number, or nullptr for
// any other form, which from_chars then reads.
const char* ParsePlainDecimal(const char* p, const char* end, double& value)
{
    static constexpr double Powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const bool negative = p < end && *p == '-';
    if (negative)
        ++p;
    std::uint64_t digits = 0;
    int count = 0, decimals = 0;
    for (; p < end && unsigned(*p - '0') < 10; ++p, ++count)
        digits = digits * 10 + unsigned(*p - '0');
    if (p < end && *p == '.')
        for (++p; p < end && unsigned(*p - '0') < 10; ++p, ++count, ++decimals)
            digits = digits * 10 + unsigned(*p - '0');
    if (count == 0 || count > 19 || digits > (std::uint64_t(1) << 53))
        return nullptr;
    int exponent = -decimals;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        const bool negativeExponent = p < end && *p == '-';
        if (p < end && (*p == '-' || *p == '+'))
            ++p;
        int e = 0, eDigits = 0;
        for (; p < end && unsigned(*p - '0') < 10 && eDigits < 4; ++p, ++eDigits)
            e = e * 10 + int(*p - '0');
        if (eDigits == 0)
            return nullptr;
        exponent += negativeExponent ? -e : e;
    }
    if ((p < end && !EndsToken(*p)) || exponent < -22 || exponent > 22)
        return nullptr;
    const double v = exponent < 0 ? double(digits) / Powers[-exponent] : double(digits) * Powers[exponent];
    value = negative ? -v : v;
    return p;
}

// A run of points ended by a blank line; it may continue the row left open
// by the piece before. Lines are counted from the piece's start.
struct TRowEnd {
    std::int64_t Length;
    int StartLine;   // line of its first point (0: no point)
};

// What one piece of the text holds, up to its first faulty line.
struct TPiece {
    std::vector<TXYZPoint> Points;
    std::vector<double> Values;    // the fourth numbers, when the lines have them
    int Fields = 0;                // numbers on each point's line: 3 or 4 (0: no point yet)
    int FieldsLine = 0;            // line of the piece's first point
    std::vector<TRowEnd> RowEnds;
    std::int64_t OpenLength = 0;   // points after the last blank line
    int OpenStartLine = 0;
    int Lines = 0;
    int ErrorLine = 0;   // 0: no error
    std::string Error;
};

// A point's line whose count of numbers differs from the points' before it.
std::string FieldsMessage(int expected, int found)
{
    return expected == 4 ? "expected 4 numbers \"x y z value\" as on the lines before, found " + std::to_string(found)
                         : "expected 3 numbers \"x y z\" as on the lines before, found " + std::to_string(found);
}

// One pass over the lines of [p, end): the fields are converted where they
// lie (plain decimals digit by digit, any other form by from_chars) and the
// line ends where they end; memchr skips comments.
void ParsePiece(const char* p, const char* end, std::size_t expectedPoints, TPiece& piece)
{
    piece.Points.reserve(expectedPoints);
    AdviseLargePages(piece.Points.data(), piece.Points.capacity() * sizeof(TXYZPoint));
    int line = 0;
    std::int64_t runLength = 0;
    int runStartLine = 0;
    const auto fail = [&](std::string message) {
        piece.ErrorLine = line;
        piece.Error = std::move(message);
        piece.Lines = line;
    };
    while (p < end) {
        ++line;
        double values[4];
        int fields = 0;
        bool comment = false;
        const char* q = p;
        for (;;) {
            while (q < end && IsBlank(*q))
                ++q;
            if (q == end || *q == '\n')
                break;
            if (*q == '#') {
                comment = true;
                const void* newline = std::memchr(q, '\n', std::size_t(end - q));
                q = newline ? static_cast<const char*>(newline) : end;
                break;
            }
            if (fields < 4) {
                // One leading '+' is allowed before a number, not before
                // a '-' ("+-1" has two signs) and not as the whole field.
                const char* start = (*q == '+' && q + 1 < end && !EndsToken(q[1]) && q[1] != '-') ? q + 1 : q;
                double v = 0;
                const char* ptr = ParsePlainDecimal(start, end, v);
                if (ptr == nullptr) {
                    const auto result = std::from_chars(start, end, v);
                    ptr = result.ptr;
                    if (result.ec != std::errc() || (ptr < end && !EndsToken(*ptr)) || !std::isfinite(v)) {
                        const char* tokenEnd = q;
                        while (tokenEnd < end && !EndsToken(*tokenEnd))
                            ++tokenEnd;
                        return fail("malformed number '" + std::string(q, tokenEnd) + "'");
                    }
                }
                values[fields] = v;
                q = ptr;
            } else {
                while (q < end && !EndsToken(*q))
                    ++q;
            }
            ++fields;
        }
        if (fields == 3 || fields == 4) {
            if (piece.Fields == 0) {
                piece.Fields = fields;
                piece.FieldsLine = line;
                if (fields == 4) {
                    piece.Values.reserve(piece.Points.capacity());
                    AdviseLargePages(piece.Values.data(), piece.Values.capacity() * sizeof(double));
                }
            } else if (fields != piece.Fields) {
                return fail(FieldsMessage(piece.Fields, fields));
            }
            if (piece.Points.size() >= MaxPoints)
                return fail("too many points");
            if (fields == 4)
                piece.Values.push_back(values[3]);
            if (runLength == 0)
                runStartLine = line;
            piece.Points.emplace_back(values[0], values[1], values[2]);
            ++runLength;
        } else if (fields != 0) {
            return fail("expected 3 numbers \"x y z\" or 4 \"x y z value\", found " + std::to_string(fields));
        } else if (!comment && (runLength > 0 || piece.RowEnds.empty())) {
            // A blank line ends the row; the first one of a piece may end
            // the row that the piece before left open.
            piece.RowEnds.push_back({runLength, runStartLine});
            runLength = 0;
        }
        p = q < end ? q + 1 : end;   // q is at the line feed
    }
    piece.OpenLength = runLength;
    piece.OpenStartLine = runStartLine;
    piece.Lines = line;
}

// Joins the pieces in file order: rows that run across a cut are put
// together, row lengths checked, and the first error in file order kept.
bool JoinPieces(std::vector<TPiece>& pieces, TPointFile& out, int& errorLine, std::string& error)
{
    std::int64_t rowLength = 0;
    int rowStartLine = 0;
    int lineOffset = 0;
    const auto addRun = [&](std::int64_t length, int startLine) {
        if (length == 0)
            return;
        if (rowLength == 0)
            rowStartLine = lineOffset + startLine;
        rowLength += length;
    };
    const auto finishRow = [&]() {
        if (rowLength == 0)
            return true;
        if (out.Rows == 0) {
            out.Columns = int(rowLength);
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
    int fields = 0;
    for (TPiece& piece : pieces) {
        size_t row = 0;
        if (piece.Fields != 0 && fields != 0 && piece.Fields != fields) {
            // Every point has a value, or none has: the piece's first point is
            // faulty, after the rows that blank lines before it end.
            for (; row < piece.RowEnds.size() && piece.RowEnds[row].StartLine == 0; ++row)
                if (!finishRow())
                    return false;
            errorLine = lineOffset + piece.FieldsLine;
            error = FieldsMessage(fields, piece.Fields);
            return false;
        }
        if (fields == 0)
            fields = piece.Fields;
        for (; row < piece.RowEnds.size(); ++row) {
            addRun(piece.RowEnds[row].Length, piece.RowEnds[row].StartLine);
            if (!finishRow())
                return false;
        }
        if (piece.ErrorLine != 0) {
            errorLine = lineOffset + piece.ErrorLine;
            error = std::move(piece.Error);
            return false;
        }
        addRun(piece.OpenLength, piece.OpenStartLine);
        lineOffset += piece.Lines;
    }
    if (!finishRow())
        return false;

    std::size_t total = 0;
    for (const TPiece& piece : pieces)
        total += piece.Points.size();
    // The pieces joined: one piece as it is, more into a buffer of the whole size.
    const auto join = [&](auto member, auto& into) {
        if (pieces.size() == 1) {
            into = std::move(pieces.front().*member);
            return;
        }
        into.reserve(total);
        AdviseLargePages(into.data(), total * sizeof(into[0]));
        for (TPiece& piece : pieces) {
            into.insert(into.end(), (piece.*member).begin(), (piece.*member).end());
            (piece.*member) = {};
        }
    };
    join(&TPiece::Points, out.Points);
    if (fields == 4)
        join(&TPiece::Values, out.Values);
    return true;
}

}   // namespace

bool ParsePointTextInPieces(const char* begin, const char* end, std::span<const char* const> cuts,
                            TPointFile& out, int& errorLine, std::string& error)
{
    out = {};
    // Piece boundaries, each at the start of a line.
    std::vector<const char*> bounds{begin};
    for (const char* cut : cuts) {
        cut = std::clamp(cut, bounds.back(), end);
        if (cut > begin && cut[-1] != '\n') {
            const void* newline = std::memchr(cut, '\n', std::size_t(end - cut));
            cut = newline ? static_cast<const char*>(newline) + 1 : end;
        }
        if (cut > bounds.back() && cut < end)
            bounds.push_back(cut);
    }
    bounds.push_back(end);

    // Room for the points, judged by the length of the first lines: the
    // first piece gets room for all, so that the others join without
    // moving it.
    const char* sample = begin;
    int sampleLines = 0;
    for (; sampleLines < 64 && sample < end; ++sampleLines) {
        const void* newline = std::memchr(sample, '\n', std::size_t(end - sample));
        sample = newline ? static_cast<const char*>(newline) + 1 : end;
    }
    const double pointsPerByte = sample > begin ? sampleLines / double(sample - begin) : 0.0;
    const auto expected = [&](const char* from, const char* to) {
        return std::min(std::size_t(double(to - from) * pointsPerByte * 1.125) + 16, MaxPoints);
    };

    std::vector<TPiece> pieces(bounds.size() - 1);
    {
        std::vector<std::jthread> threads;
        for (std::size_t i = 1; i < pieces.size(); ++i)
            threads.emplace_back(
                [&, i] { ParsePiece(bounds[i], bounds[i + 1], expected(bounds[i], bounds[i + 1]), pieces[i]); });
        ParsePiece(bounds[0], bounds[1], expected(begin, end), pieces[0]);
    }

    std::size_t parsed = 0;
    for (const TPiece& piece : pieces)
        parsed += piece.Points.size();
    // Only a reading in one go tells on which line the limit is passed.
    if (pieces.size() > 1 && parsed > MaxPoints)
        return ParsePointTextInPieces(begin, end, {}, out, errorLine, error);
    return JoinPieces(pieces, out, errorLine, error);
}

bool ParsePointText(const char* begin, const char* end, TPointFile& out, int& errorLine, std::string& error)
{
    const std::ptrdiff_t size = end - begin;
    const std::ptrdiff_t threads = std::max(1u, std::thread::hardware_concurrency());
    const std::ptrdiff_t count = std::clamp<std::ptrdiff_t>(size / PieceBytes, 1, threads);
    std::vector<const char*> cuts;
    for (std::ptrdiff_t i = 1; i < count; ++i)
        cuts.push_back(begin + size * i / count);
    return ParsePointTextInPieces(begin, end, cuts, out, errorLine, error);
}

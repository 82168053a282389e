// Reading the photo index: NextToken, and the reader that cuts the file's text into
// records a piece at a time.

#include "PhotoIndex.h"

#include "AnsiText.h"
#include "DiscPath.h"
#include "FileReading.h"
#include "IndexText.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cerrno>
#include <cstring>
#include <limits>
#include <unistd.h>

namespace {

constexpr char kCtrlZ = 0x1A;

[[noreturn]] void IndexTooLarge()
{
    throw std::runtime_error(std::string("File \"") + PhotoIndexFile + "\" is too large for a photo index");
}

// Drops every carriage return from `size` bytes at `text`; returns the size left.
std::size_t DropCarriageReturns(char *text, std::size_t size)
{
    char *cr = static_cast<char *>(std::memchr(text, '\r', size));
    if (!cr)
        return size;
    char *out = cr;
    for (const char *in = cr, *end = text + size; in != end; ++in)
        if (*in != '\r')
            *out++ = *in;
    return std::size_t(out - text);
}

} // namespace

std::string_view NextToken(std::span<char> &line, char separator, bool upperCase)
{
    char *begin = line.data();
    char *const end = begin + line.size();
    while (begin != end && IsBlank(*begin))
        ++begin;
    const std::size_t rest = std::size_t(end - begin);
    auto *cut = static_cast<char *>(std::memchr(begin, separator, rest));
    if (!cut)
        cut = static_cast<char *>(std::memchr(begin, ' ', rest));
    if (!cut)
        throw TokenNotFound();

    char *tokenEnd = cut;
    while (tokenEnd != begin && IsBlank(tokenEnd[-1]))
        --tokenEnd;
    const std::size_t size = std::size_t(tokenEnd - begin);
    if (upperCase)
        AnsiUpperInPlace(begin, size);
    line = std::span<char>(cut + 1, end);
    return {begin, size};
}

// Reads the index file's text in chunks into the catalogue's text buffer and cuts each
// line into a record where it lies: the fields are trimmed and upper-cased in place and
// the record notes where they are. One pass over the text finds the line feeds, the
// carriage returns and each line's first eleven separators. A line over the length limit
// is noticed within one chunk, so a huge file without line feeds is never read whole.
class PhotoCatalogue::IndexReader
{
public:
    // With `problems`, lines that cannot be cut are noted there and reading goes on.
    IndexReader(PhotoCatalogue &catalogue, std::size_t sizeHint, std::vector<IndexProblem> *problems = nullptr)
        : m_cat(catalogue), m_problems(problems), m_start(catalogue.m_textSize), m_lineStart(m_start), m_scanned(m_start),
          m_filled(m_start), m_sizeHint(std::min(sizeHint, catalogue.m_pieces.reserveAtMost)),
          m_firstRecord(catalogue.m_records.size())
    {
        Reserve(m_sizeHint + 1);
    }

    // Where up to `wanted` more raw bytes go: the free room left, when there is some,
    // else a grown buffer.
    std::span<char> Space(std::size_t wanted)
    {
        if (m_cat.m_textCapacity == m_filled)
            Reserve(wanted);
        return {m_cat.m_text.get() + m_filled, std::min(wanted, m_cat.m_textCapacity - m_filled)};
    }

    // Takes `size` raw bytes just written at Space(); false once a Ctrl-Z has ended the
    // text (nothing after it is read).
    bool Take(std::size_t size)
    {
        char *const fresh = m_cat.m_text.get() + m_filled;
        if (auto *ctrlZ = static_cast<char *>(std::memchr(fresh, kCtrlZ, size))) {
            size = std::size_t(ctrlZ - fresh);
            m_ended = true;
        }
        m_filled += size;
        if (m_filled - m_start > MaxIndexBytes)
            IndexTooLarge();
        if (m_skipping)
            SkipOverlongLine();
        else
            Scan();
        ReserveRecords();
        return !m_ended;
    }

    // True inside an over-long line: only the line feed that ends it matters now.
    bool SkippingLine() const { return m_skipping; }

    // The end of the text: the last line, when it has no line feed, is taken if it can
    // be cut into a record and dropped otherwise.
    void Finish()
    {
        // An over-long header stops reading even without a line feed (CheckPendingLength).
        if (m_lineNumber == 0 && m_skipping) {
            Note(1, IndexProblem::TooLong);
            return;
        }
        if (m_lineNumber == 0 || (m_filled == m_lineStart && !m_skipping))
            return;
        const std::size_t line = m_lineNumber + 1;
        if (m_skipping) {
            Note(line, IndexProblem::LastLineDropped);
            return;
        }
        std::size_t size = m_filled - m_lineStart;
        const bool known = LineWithoutCarriageReturns(size);
        m_cat.m_textSize = m_filled;
        try {
            Split(m_lineStart, size, known, line);
            Note(line, IndexProblem::LastLineTaken);
        } catch (const TokenNotFound &) {
            Note(line, IndexProblem::LastLineDropped);
        }
    }

private:
    static constexpr int kSeparators = tagGEOSTRING::FieldCount - 1;

    // Walks the new text for line feeds, carriage returns and separators, cutting each
    // line as its line feed comes.
    void Scan()
    {
        char *const buffer = m_cat.m_text.get();
        std::size_t i = m_scanned;
#if defined(__SSE2__)
        const __m128i semicolon = _mm_set1_epi8(';'), lineFeed = _mm_set1_epi8('\n'),
                      carriageReturn = _mm_set1_epi8('\r');
        for (; i + 16 <= m_filled; i += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(buffer + i));
            const __m128i wanted = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, semicolon),
                                                             _mm_cmpeq_epi8(bytes, lineFeed)),
                                                _mm_cmpeq_epi8(bytes, carriageReturn));
            for (unsigned mask = unsigned(_mm_movemask_epi8(wanted)); mask; mask &= mask - 1)
                Event(buffer, i + unsigned(__builtin_ctz(mask)));
        }
#endif
        for (; i < m_filled; ++i)
            if (buffer[i] == ';' || buffer[i] == '\n' || buffer[i] == '\r')
                Event(buffer, i);
        m_scanned = m_filled;
        CheckPendingLength();
        m_cat.m_textSize = m_lineStart;
    }

    void Event(const char *buffer, std::size_t position)
    {
        switch (buffer[position]) {
        case ';':
            if (m_separatorCount < kSeparators)
                m_separators[m_separatorCount++] = static_cast<std::uint32_t>(position - m_lineStart);
            break;
        case '\r':
            ++m_carriageReturns;
            break;
        default:
            EndLine(position);
        }
    }

    void EndLine(std::size_t lineFeed)
    {
        ++m_lineNumber;
        std::size_t size = lineFeed - m_lineStart;
        const bool known = LineWithoutCarriageReturns(size);
        if (size > MaxIndexLine)
            FailOrNote(IndexProblem::TooLong);
        else if (m_lineNumber > 1) {
            try {
                Split(m_lineStart, size, known, m_lineNumber);
            } catch (const TokenNotFound &) {
                FailOrNote(IsBlankLine(m_cat.m_text.get() + m_lineStart, size) ? IndexProblem::BlankLine
                                                                                 : IndexProblem::TooFewSeparators);
            }
        }
        m_lineStart = lineFeed + 1;
        m_separatorCount = 0;
        m_carriageReturns = 0;
    }

    // Drops the carriage returns of the current line of `size` bytes. True when the
    // separators found still stand where they were (none, or one just before the end).
    bool LineWithoutCarriageReturns(std::size_t &size)
    {
        char *const line = m_cat.m_text.get() + m_lineStart;
        if (m_carriageReturns == 0)
            return true;
        if (m_carriageReturns == 1 && line[size - 1] == '\r') {
            --size;
            return true;
        }
        size = DropCarriageReturns(line, size);
        return false;
    }

    // The unfinished line at the end of what was read: an over-long header fails at
    // once; a later line only when a line feed ends it, so read on for one without
    // keeping the text.
    void CheckPendingLength()
    {
        if (m_filled - m_lineStart - m_carriageReturns <= MaxIndexLine)
            return;
        if (m_lineNumber == 0 && !m_problems) {
            ++m_lineNumber;
            Fail();
        }
        m_skipping = true;
        m_filled = m_scanned = m_lineStart;
    }

    void SkipOverlongLine()
    {
        char *const buffer = m_cat.m_text.get();
        const auto *lineFeed = static_cast<const char *>(std::memchr(buffer + m_lineStart, '\n', m_filled - m_lineStart));
        if (!lineFeed) {
            m_filled = m_scanned = m_lineStart;
            return;
        }
        ++m_lineNumber;
        FailOrNote(IndexProblem::TooLong);
        // Checking goes on after the over-long line.
        m_skipping = false;
        m_lineStart = m_scanned = std::size_t(lineFeed - buffer) + 1;
        m_separatorCount = 0;
        m_carriageReturns = 0;
        Scan();
    }

    static bool IsBlankLine(const char *line, std::size_t size)
    {
        return std::all_of(line, line + size, IsBlank);
    }

    // A line that cannot be cut: the end of reading, or a note when checking.
    void FailOrNote(IndexProblem::Kind kind)
    {
        if (!m_problems)
            Fail();
        Note(m_lineNumber, kind);
    }

    void Note(std::size_t line, IndexProblem::Kind kind)
    {
        if (m_problems)
            m_problems->push_back({line, kind});
    }

    // Once, after the first chunk: room for as many records as the whole file will
    // likely hold at the first chunk's rate, so the table is not copied as it grows.
    void ReserveRecords()
    {
        const std::size_t read = m_lineStart - m_start;
        if (m_reserved || m_cat.m_records.size() - m_firstRecord < 64 || read == 0)
            return;
        m_reserved = true;
        const double perByte = double(m_cat.m_records.size() - m_firstRecord) / double(read);
        const std::size_t left = m_sizeHint > read ? m_sizeHint - read : 0; // the hint may fall short
        m_cat.m_records.reserve(m_cat.m_records.size() + std::size_t(perByte * double(left) * 1.05));
    }

    // Cuts the line at `offset` into a record; adds nothing when the line cannot be cut.
    // With `separatorsKnown`, the scan's separators are the line's.
    void Split(std::size_t offset, std::size_t size, bool separatorsKnown, std::size_t lineNumber)
    {
        if (offset > std::numeric_limits<std::uint32_t>::max())
            throw std::runtime_error(std::string("File \"") + PhotoIndexFile + "\" is too large");
        char *const line = m_cat.m_text.get() + offset;
        if (!separatorsKnown)
            m_separatorCount = FindSeparators(line, size, m_separators, kSeparators);
        RecordSpan &record = m_cat.m_records.emplace_back();
        record.start = static_cast<std::uint32_t>(offset);
        if (m_separatorCount == kSeparators) {
            // The usual line: eleven separators ahead of the last field, so each field
            // lies between two of them, and everything before the last field is
            // upper-cased at once (separators and blanks stay as they are).
            AnsiUpperInPlace(line, m_separators[kSeparators - 1]);
            std::size_t from = 0;
            for (std::size_t field = 0; field < kSeparators; ++field) {
                std::size_t begin = from, end = m_separators[field];
                while (begin < end && IsBlank(line[begin]))
                    ++begin;
                while (end > begin && IsBlank(line[end - 1]))
                    --end;
                Note(record, field, line, begin, end);
                from = std::size_t(m_separators[field]) + 1;
            }
            NoteLast(record, line, from, size);
            NoteLine(lineNumber);
            return;
        }
        // Too few separators: spaces stand in for them.
        std::span<char> rest(line, size);
        try {
            for (std::size_t field = 0; field < kSeparators; ++field) {
                const std::string_view token = NextToken(rest, ';', true);
                const std::size_t begin = std::size_t(token.data() - line);
                Note(record, field, line, begin, begin + token.size());
            }
        } catch (const TokenNotFound &) {
            m_cat.m_records.pop_back();
            throw;
        }
        NoteLast(record, line, std::size_t(rest.data() - line), size);
        NoteLine(lineNumber);
    }

    // Keeps each record's line number when checking.
    void NoteLine(std::size_t lineNumber)
    {
        if (!m_problems)
            return;
        m_cat.m_recordLines.resize(m_cat.m_records.size(), 0);
        m_cat.m_recordLines.back() = lineNumber;
    }

    // The positions of the first `count` separators of a line; returns how many.
    static int FindSeparators(const char *line, std::size_t size, std::uint32_t *found, int count)
    {
        int n = 0;
        for (std::size_t i = 0; i < size && n < count; ++i)
            if (line[i] == ';')
                found[n++] = static_cast<std::uint32_t>(i);
        return n;
    }

    // Notes where a field lies in its line, and its signature.
    static void Note(RecordSpan &record, std::size_t field, const char *line, std::size_t begin, std::size_t end)
    {
        record.begin[field] = static_cast<std::uint16_t>(begin);
        record.end[field] = static_cast<std::uint16_t>(end);
        record.sig[field] = FieldSignature(line + begin, end - begin);
    }

    // The last field is kept as written; its signature is that of its upper-cased form.
    static void NoteLast(RecordSpan &record, const char *line, std::size_t begin, std::size_t end)
    {
        constexpr std::size_t kLast = tagGEOSTRING::FieldCount - 1;
        record.begin[kLast] = static_cast<std::uint16_t>(begin);
        record.end[kLast] = static_cast<std::uint16_t>(end);
        record.sig[kLast] = 0;
        if (begin < end) {
            const char ends[2] = {char(AnsiUpperChar(static_cast<unsigned char>(line[begin]))),
                                  char(AnsiUpperChar(static_cast<unsigned char>(line[end - 1])))};
            record.sig[kLast] = FieldSignature(ends, 2);
        }
    }

    [[noreturn]] void Fail() const
    {
        throw std::runtime_error(std::string("Token not found in \"") + PhotoIndexFile + "\", line "
                                 + std::to_string(m_lineNumber));
    }

    void Reserve(std::size_t size)
    {
        if (m_filled + size <= m_cat.m_textCapacity)
            return;
        const std::size_t capacity = std::max(m_filled + size, m_cat.m_textCapacity * 2);
        std::unique_ptr<char[]> grown(new char[capacity]);
        std::copy_n(m_cat.m_text.get(), m_filled, grown.get());
        m_cat.m_text = std::move(grown);
        m_cat.m_textCapacity = capacity;
    }

    PhotoCatalogue &m_cat;
    std::vector<IndexProblem> *const m_problems; // null when reading for the window
    const std::size_t m_start;    // where this file's text begins
    std::size_t m_lineStart;      // first byte of the line not yet cut
    std::size_t m_scanned;        // end of the text scanned so far
    std::size_t m_filled;         // end of the raw text read so far
    const std::size_t m_sizeHint; // the file's size, as far as known
    const std::size_t m_firstRecord; // records there were before this file
    std::size_t m_lineNumber = 0; // lines ended so far (the header is line 1)
    // The current line's first separators and carriage returns, as the scan found them.
    std::uint32_t m_separators[kSeparators] = {};
    int m_separatorCount = 0;
    std::size_t m_carriageReturns = 0;
    bool m_skipping = false; // inside an over-long line
    bool m_ended = false;    // a Ctrl-Z was read
    bool m_reserved = false;
};

bool PhotoCatalogue::ReadPhotoIndex()
{
    return ReadFile(nullptr);
}

bool PhotoCatalogue::CheckPhotoIndex(std::vector<IndexProblem> &problems)
{
    return ReadFile(&problems);
}

bool PhotoCatalogue::ReadFile(std::vector<IndexProblem> *problems)
{
    const std::string path = NativePath(CdRoot() + GalleryFolder + PhotoIndexFile);
    struct stat st {};
    const File file(OpenRegularFile(path, st));
    if (file.fd() < 0)
        return false;
    // A sparse file holds no more text than its allocated blocks: the size hint (what
    // the reader reserves at once) is the smaller of the two.
    const std::size_t allocated = std::size_t(st.st_blocks) * 512u;
    const std::size_t sizeHint = std::min(std::size_t(st.st_size), allocated);
    if (sizeHint > MaxIndexBytes)
        IndexTooLarge();
    IndexReader reader(*this, sizeHint, problems);
    for (;;) {
        // A hole of a sparse file reads as zeros, which end no line: inside an over-long
        // line reading jumps to the next data, and the line ends with the file when
        // only a hole is left. Where holes are not reported, the file is read on.
        if (reader.SkippingLine()) {
            const off_t at = ::lseek(file.fd(), 0, SEEK_CUR);
            if (at >= 0 && ::lseek(file.fd(), at, SEEK_DATA) < 0 && errno == ENXIO)
                break;
        }
        const std::span<char> space = reader.Space(m_pieces.pieceSize);
        const ssize_t n = ReadSome(file.fd(), space.data(), space.size());
        if (n < 0)
            throw std::runtime_error(std::string("Cannot read file \"") + PhotoIndexFile + "\": "
                                     + std::strerror(errno));
        if (n == 0 || !reader.Take(std::size_t(n)))
            break;
    }
    reader.Finish();
    return true;
}

void PhotoCatalogue::CheckPhotoIndexBytes(std::string_view bytes, std::vector<IndexProblem> &problems)
{
    ReadBytes(bytes, &problems);
}

std::size_t PhotoCatalogue::RecordLine(std::size_t index) const
{
    return index < m_recordLines.size() ? m_recordLines[index] : 0;
}

void PhotoCatalogue::ReadPhotoIndexBytes(std::string_view bytes)
{
    ReadBytes(bytes, nullptr);
}

void PhotoCatalogue::ReadBytes(std::string_view bytes, std::vector<IndexProblem> *problems)
{
    IndexReader reader(*this, bytes.size(), problems);
    while (!bytes.empty()) {
        const std::span<char> space = reader.Space(std::min(bytes.size(), m_pieces.pieceSize));
        const std::size_t size = space.size();
        std::memcpy(space.data(), bytes.data(), size);
        bytes.remove_prefix(size);
        if (!reader.Take(size))
            break;
    }
    reader.Finish();
}

void PhotoCatalogue::SetReadPieces(IndexReadPieces pieces)
{
    pieces.pieceSize = std::max<std::size_t>(pieces.pieceSize, 1);
    m_pieces = pieces;
}

// The lookup lists made from the photo index.

#include "LookupLists.h"

#include "AnsiText.h"
#include "DiscPath.h"
#include "DiscRoot.h"
#include "IndexContent.h"

#include <QSaveFile>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unordered_set>

IndexLists ListsFromIndex(std::string_view index)
{
    IndexLists lists;
    // The records the gallery shows: its own reading, up to a line that stops it.
    PhotoCatalogue shown;
    try {
        // An exception here ends the reading at the stopping line; the records made before it stay
        // in `shown`, and their number limits the loop below.
        shown.ReadPhotoIndexBytes(index);
    } catch (const std::runtime_error &) {
    }
    lists.records = shown.RecordCount();

    // The same records with their line numbers, to find each value's bytes as written:
    // the reader upper-cases in place, so a field's place in its line is its place in the
    // line as written (carriage returns dropped, as IndexLines drops them).
    PhotoCatalogue checked;
    std::vector<IndexProblem> problems;
    checked.CheckPhotoIndexBytes(index, problems);
    // Only these three kinds stop the reading, so the first of them gives the line; problems of
    // other kinds are passed over.
    for (const IndexProblem &problem : problems)
        if (problem.kind == IndexProblem::BlankLine || problem.kind == IndexProblem::TooFewSeparators
            || problem.kind == IndexProblem::TooLong) {
            lists.stopLine = problem.line;
            break;
        }
    const std::vector<std::string> lines = IndexLines(index);

    std::array<std::unordered_set<std::string>, PhotoCatalogue::ListCount> seen;
    // `checked` can go on past the stopping line, so the count from `shown` keeps later records
    // out of the lists.
    for (std::size_t i = 0; i < lists.records && i < checked.RecordCount(); ++i) {
        const tagGEOSTRING record = checked.Record(i);
        const std::string &line = lines.at(checked.RecordLine(i) - 1);
        // The first field starts at the line's first byte that is not blank.
        std::size_t blanks = 0;
        while (blanks < line.size() && static_cast<unsigned char>(line[blanks]) <= 0x20)
            ++blanks;
        // The record's views point into the reader's own copy of the line. Going back over the
        // blanks from the file name gives that copy's start: in "  A.JPG;ST4" the name is at 2 and
        // the station at 8, the same places as in `line`.
        const char *const lineStart = record.FileName.data() - blanks;
        for (int list = 0; list < PhotoCatalogue::ListCount; ++list) {
            const int field = kListFields[std::size_t(list)];
            const std::string_view stored = record.Field(field);
            const std::size_t at = std::size_t(stored.data() - lineStart);
            if (stored.empty())
                continue;
            if (at + stored.size() > line.size())
                throw std::logic_error("a field lies outside its line");
            const std::string written = line.substr(at, stored.size());
            // Case is ignored because the reader's copy is upper-cased. Any other difference means
            // the offsets do not match, and throwing keeps wrong text out of the lists:
            // WriteLookupLists has written nothing yet at this point.
            if (AnsiUpperCase(written) != AnsiUpperCase(stored))
                throw std::logic_error("a field differs from its line");
            // The set only tells whether a value is new, and the vector keeps the order: "Granite"
            // followed by "GRANITE" leaves the one entry "Granite".
            if (seen[std::size_t(list)].insert(AnsiUpperCase(written)).second)
                lists.entries[std::size_t(list)].push_back(written);
        }
    }
    return lists;
}

std::string LookupListBytes(const std::vector<std::string> &entries)
{
    std::string bytes;
    for (const std::string &entry : entries)
        bytes += entry + "\r\n";
    return bytes;
}

namespace {

bool ReadAll(const std::string &path, std::string &bytes, std::size_t limit)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    // Room for one byte more than the limit lets the caller tell a file that is too large from one
    // that just fits.
    bytes.assign(limit + 1, '\0');
    file.read(bytes.data(), std::streamsize(bytes.size()));
    bytes.resize(std::size_t(file.gcount()));
    // Reaching the end early is normal and sets only the eof and fail bits, so just the bad bit
    // counts as a failure.
    return !file.bad();
}

} // namespace

int WriteLookupLists(const std::string &discFolder, QByteArray &out, QByteArray &error)
{
    const std::string root = DiscRoot(discFolder);
    if (root.empty()) {
        error += "the disc folder is not a folder or cannot be read\n";
        return 2;
    }
    // Has to live until the function returns, since CdRoot() is called again for each list.
    const DiscRootOverride disc(root);
    const std::string indexPath = NativePath(CdRoot() + GalleryFolder + PhotoIndexFile);
    // Only for paths that begin with `root`, whose length is simply cut off.
    const auto relative = [&](const std::string &path) { return QByteArray::fromStdString(path.substr(root.size())); };
    std::string index;
    if (!std::filesystem::is_regular_file(indexPath) || !ReadAll(indexPath, index, MaxIndexBytes)) {
        error += relative(indexPath) + ": cannot be read; the lists are made from the photo index\n";
        return 2;
    }
    if (index.size() > MaxIndexBytes) {
        error += relative(indexPath) + ": too large for a photo index\n";
        return 2;
    }
    const IndexLists lists = ListsFromIndex(index);
    // The lists are written one after another, so a failure returns with the earlier ones already
    // replaced.
    for (int list = 0; list < PhotoCatalogue::ListCount; ++list) {
        const std::string path = NativePath(CdRoot() + GalleryFolder + PhotoCatalogue::ListFiles[std::size_t(list)]);
        const std::string bytes = LookupListBytes(lists.entries[std::size_t(list)]);
        const QByteArray line = relative(path) + ": " + QByteArray::number(qsizetype(lists.entries[std::size_t(list)].size()))
                                + " entries";
        std::string old;
        // Limiting the read to the new size is enough: a longer old file yields one byte more and
        // so compares unequal.
        if (std::filesystem::is_regular_file(path) && ReadAll(path, old, bytes.size()) && old == bytes) {
            out += line + ", unchanged\n";
            continue;
        }
        // QSaveFile writes to a temporary file and replaces the list only in commit(), so a failed
        // write leaves the old list as it was.
        QSaveFile file(QString::fromLocal8Bit(path.c_str()));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())
            || !file.commit()) {
            error += relative(path) + ": cannot be written: " + file.errorString().toLocal8Bit() + '\n';
            return 2;
        }
        out += line + ", written\n";
    }
    // By now the lists are written; status 1 tells the caller that they cover only part of the
    // index.
    if (lists.stopLine) {
        error += relative(indexPath) + ':' + QByteArray::number(qulonglong(lists.stopLine))
                 + ": the gallery stops reading here; the lists hold the " + QByteArray::number(qulonglong(lists.records))
                 + (lists.records == 1 ? " record" : " records")
                 + " before it (quorrin-disc-check tells what is wrong with the line)\n";
        return 1;
    }
    return 0;
}

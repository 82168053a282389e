#pragma once
// The disc check: everything the program opens or reads on a disc, checked with the
// program's own reading code (photo index, lookup lists, path resolution, picture
// loading, the windows' file tables), every problem noted at once. Also prints what the
// photo gallery will see (the records and the lookup lists) as JSON lines.
//
// The check points CdRoot() at the disc folder while it runs (as if the program lay in
// its root) and clears that override afterwards.

#include <QByteArray>
#include <QString>

#include <array>
#include <cstddef>
#include <string>
#include <vector>

// One thing wrong on the disc, or a notice that counts as nothing wrong.
struct DiscProblem {
    enum Area { PhotoIndex, LookupList, Photograph, DiscFile, AreaCount };
    Area area;
    QString path;     // relative to the disc, '/' separators
    std::size_t line; // from 1; 0 when the problem has no line
    QString kind;     // a stable machine word, e.g. "photo-missing"
    QString message;
};

struct DiscCheckOptions {
    bool decode = true; // load every named photograph as the gallery does
    int threads = 0;    // decoding threads; 0: one a core
};

struct DiscCheckResult {
    bool readable = false; // false: the folder is not a folder or cannot be read
    std::vector<DiscProblem> problems;
    std::vector<DiscProblem> notices; // not counted as problems
    std::array<std::size_t, DiscProblem::AreaCount> counts{};
};

// Checks the disc whose root is `discFolder`. Photographs are loaded with
// LoadPictureFile, which needs a QGuiApplication for formats other than JPEG.
DiscCheckResult CheckDisc(const std::string &discFolder, const DiscCheckOptions &options = {});

// One line a problem ("path:line: message"), notices ("path: note: message") and the
// summary line with the counts.
QByteArray DiscCheckText(const DiscCheckResult &result);

// The same as one JSON object: "problems" and "notices" ({path, line or null, kind,
// message}) and "counts".
QByteArray DiscCheckJson(const DiscCheckResult &result);

// 0 when nothing is wrong, 1 when something is, 2 when the folder cannot be read.
int DiscCheckExitStatus(const DiscCheckResult &result);

// What the gallery will see on the disc at `discFolder`: one JSON object a record, then
// one a lookup list, written to `out`. When the index or a list cannot be read, the
// program's error text goes to `error` and the result is 1 (2 for an unreadable folder);
// an index line that stops the reading leaves the records before it printed.
int PrintDiscRecords(const std::string &discFolder, QByteArray &out, QByteArray &error);

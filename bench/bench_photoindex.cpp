// The photo gallery's catalogue on a generated 100,000-record index (about 20 MB):
// reading it against reading the same file into memory and counting its lines, its
// memory against the file's size, MatchPhotos queries, and finding photographs by their
// words as a query is typed.

#include "IndexBench.h"
#include "PhotoIndex.h"
#include "PhotoSearch.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace bench;

// The yardstick: the whole file read into memory and its lines counted with memchr.
void BM_ReadFileAndCountLines(benchmark::State &state)
{
    const std::string &path = Disc().Path();
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        ::fstat(fd, &st);
        std::unique_ptr<char[]> bytes(new char[std::size_t(st.st_size)]);
        std::size_t filled = 0;
        while (filled < std::size_t(st.st_size)) {
            const ssize_t n = ::read(fd, bytes.get() + filled, std::size_t(st.st_size) - filled);
            if (n <= 0)
                break;
            filled += std::size_t(n);
        }
        ::close(fd);
        std::size_t lines = 0;
        for (const char *p = bytes.get(), *end = p + filled;
             (p = static_cast<const char *>(std::memchr(p, '\n', std::size_t(end - p)))); ++p)
            ++lines;
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(Disc().FileSize()));
}
BENCHMARK(BM_ReadFileAndCountLines)->Unit(benchmark::kMillisecond);

void BM_ReadPhotoIndex(benchmark::State &state)
{
    Disc();
    double memoryRatio = 0;
    for (auto _ : state) {
        PhotoCatalogue catalogue;
        if (!catalogue.ReadPhotoIndex() || catalogue.RecordCount() != std::size_t(kRecords)) {
            state.SkipWithError("the index was not read");
            return;
        }
        memoryRatio = double(catalogue.MemoryUsed()) / double(Disc().FileSize());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(Disc().FileSize()));
    state.counters["memory/file"] = memoryRatio;
    state.counters["file_MB"] = double(Disc().FileSize()) / 1e6;
}
BENCHMARK(BM_ReadPhotoIndex)->Unit(benchmark::kMillisecond);

// One query over the 100,000 records: a station (about 1 in 1000 records match), a
// flag (half of them), and the last field (compared without regard to case).
void BM_MatchPhotos(benchmark::State &state)
{
    Disc();
    static PhotoCatalogue catalogue;
    if (catalogue.RecordCount() == 0)
        catalogue.ReadPhotoIndex();
    const int column = int(state.range(0));
    const std::string key = column == 1 ? std::string(catalogue.Record(500).Station) : column == 7 ? "1" : "Till";
    std::size_t matches = 0;
    for (auto _ : state) {
        const auto names = catalogue.MatchPhotos(column, key);
        matches = names.size();
        benchmark::DoNotOptimize(names.data());
    }
    state.counters["matches"] = double(matches);
}
BENCHMARK(BM_MatchPhotos)->Arg(1)->Arg(7)->Arg(11)->Unit(benchmark::kMicrosecond);

// Making the search ready: every record's searched fields folded once.
void BM_SearchPrepare(benchmark::State &state)
{
    const PhotoCatalogue &catalogue = ReadCatalogue();
    for (auto _ : state) {
        const PhotoSearch search(catalogue, state.range(0) != 0);
        benchmark::DoNotOptimize(search.RecordCount());
    }
}
BENCHMARK(BM_SearchPrepare)->ArgName("accents_aside")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// "quartz veins fault" typed letter by letter: each keystroke's matches, from all the
// records (narrow:0) or from the last keystroke's matches (narrow:1, as a query that
// grows is searched). The time is a whole query's; slowest_key_ms is its slowest
// keystroke (the first letter, which searches all the records either way).
void BM_SearchAsTyped(benchmark::State &state)
{
    static const PhotoSearch search(ReadCatalogue(), true);
    const bool narrow = state.range(0) != 0;
    const std::string typed = "quartz veins fault";
    double slowestMs = 0;
    std::size_t last = 0;
    for (auto _ : state) {
        std::vector<std::size_t> matches;
        for (std::size_t length = 1; length <= typed.size(); ++length) {
            const auto start = std::chrono::steady_clock::now();
            const std::string query = typed.substr(0, length);
            matches = narrow && length > 1 ? search.Narrow(query, matches) : search.Find(query);
            slowestMs = std::max(slowestMs,
                                 std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        last = matches.size();
    }
    state.counters["slowest_key_ms"] = slowestMs;
    state.counters["keys"] = double(typed.size());
    state.counters["matches"] = double(last);
}
BENCHMARK(BM_SearchAsTyped)->ArgName("narrow")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

// Parsing a point file of 1,000,000 random points, one "x y z" line each
// with six decimals (27 MB), as xyzplot-render reads it: in pieces on all
// cores and in one piece, against the yardstick of counting its lines; and
// the same points written with exponents (39 MB).

#include "PointFile.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

namespace {

// 1,000,000 random points in the unit cube, one line each, in the given
// printf form of a coordinate.
std::string MakeScatterText(const char* format)
{
    std::mt19937 rng(1);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const std::string lineFormat = std::string(format) + ' ' + format + ' ' + format + '\n';
    std::string s;
    s.reserve(40'000'000);
    char line[96];
    for (int i = 0; i < 1'000'000; ++i) {
        const int n = std::snprintf(line, sizeof line, lineFormat.c_str(), u(rng), u(rng), u(rng));
        s.append(line, size_t(n));
    }
    return s;
}

// "0.844422 0.757954 0.420572": 27 MB.
const std::string& ScatterText()
{
    static const std::string text = MakeScatterText("%.6f");
    return text;
}

// "8.444218e-01 7.579544e-01 4.205715e-01": 39 MB.
const std::string& ExponentText()
{
    static const std::string text = MakeScatterText("%.6e");
    return text;
}

void Finish(benchmark::State& state, const std::string& text)
{
    state.SetBytesProcessed(state.iterations() * std::int64_t(text.size()));
}

void BM_CountLines(benchmark::State& state)
{
    const std::string& text = ScatterText();
    for (auto _ : state) {
        std::size_t lines = 0;
        for (const char* p = text.data(), *end = p + text.size(); p < end; ++lines) {
            const void* nl = std::memchr(p, '\n', std::size_t(end - p));
            p = nl ? static_cast<const char*>(nl) + 1 : end;
        }
        benchmark::DoNotOptimize(lines);
    }
    Finish(state, text);
}

// Parses `text` with `parse(begin, end, file, line, error)` on every iteration.
template <typename Parse>
void ParseEach(benchmark::State& state, const std::string& text, Parse parse)
{
    for (auto _ : state) {
        TPointFile file;
        int line = 0;
        std::string error;
        if (!parse(text.data(), text.data() + text.size(), file, line, error))
            state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(file.Points.data());
    }
    Finish(state, text);
}

void BM_ParsePointText(benchmark::State& state)
{
    ParseEach(state, ScatterText(), ParsePointText);
}

void BM_ParsePointTextOnePiece(benchmark::State& state)
{
    ParseEach(state, ScatterText(), [](const char* begin, const char* end, TPointFile& file, int& line,
                                       std::string& error) {
        return ParsePointTextInPieces(begin, end, {}, file, line, error);
    });
}

void BM_ParsePointTextExponents(benchmark::State& state)
{
    ParseEach(state, ExponentText(), ParsePointText);
}

}   // namespace

BENCHMARK(BM_CountLines)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ParsePointText)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ParsePointTextOnePiece)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ParsePointTextExponents)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();

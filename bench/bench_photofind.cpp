// The gallery's Find window on a generated index of 100,000 photographs: "quartz veins
// fault" typed key by key into its real search field, each keystroke's matches searched,
// listed and the list painted. What a keystroke's time is made of, in the same run:
//  - search_ms: the search alone (PhotoSearch, narrowing as the window does);
//  - key_ms: the key press to the list painted, in the window (search included);
//  - slowest_key_ms: the slowest keystroke of key_ms;
//  - the difference of the two is the listing: the model's reset and the list's paint.

#include "IndexBench.h"
#include "PhotoFind.h"
#include "QtBenchMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace {

using namespace bench;
using Clock = std::chrono::steady_clock;

const std::string kTyped = "quartz veins fault";

double Ms(Clock::duration span)
{
    return std::chrono::duration<double, std::milli>(span).count();
}

void BM_FindAsTyped(benchmark::State &state)
{
    const PhotoCatalogue &catalogue = ReadCatalogue();
    TPhotoFind find(catalogue);
    find.IgnoreAccents()->setChecked(state.range(0) != 0);
    find.show();
    QApplication::processEvents();
    // The search made ready, as the window makes it when it first searches.
    QTest::keyClick(find.Query(), 'q');
    find.Query()->clear();
    const PhotoSearch search(catalogue, state.range(0) != 0);

    double keyMs = 0, slowestMs = 0, searchMs = 0;
    std::size_t keys = 0, matches = 0;
    for (auto _ : state) {
        find.Query()->clear();
        std::vector<std::size_t> found;
        for (std::size_t length = 1; length <= kTyped.size(); ++length) {
            const auto start = Clock::now();
            QTest::keyClick(find.Query(), kTyped[length - 1]);
            find.MatchView()->viewport()->repaint();
            const double ms = Ms(Clock::now() - start);
            keyMs += ms;
            slowestMs = std::max(slowestMs, ms);
            ++keys;

            const auto searchStart = Clock::now();
            const std::string query = kTyped.substr(0, length);
            found = length > 1 ? search.Narrow(query, found) : search.Find(query);
            searchMs += Ms(Clock::now() - searchStart);
        }
        matches = find.Matches().size();
        if (found != find.Matches()) {
            state.SkipWithError("the window listed other matches than the search found");
            return;
        }
    }
    state.counters["key_ms"] = keyMs / double(keys);
    state.counters["search_ms"] = searchMs / double(keys);
    state.counters["slowest_key_ms"] = slowestMs;
    state.counters["matches"] = double(matches);
}
BENCHMARK(BM_FindAsTyped)->ArgName("accents_aside")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunWindowBenchmarks(argc, argv);
}

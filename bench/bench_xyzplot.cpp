// One redraw (UpdatePlot) of TXYZPlot into an 800 x 600 image, perspective
// on, box axes: scatters of markers and 300 x 300 meshes and surfaces, each
// with the fast paths on (the default) and off (element by element).
// QCD_ONE_THREAD=1 in the environment keeps every batch on one thread.

#include "TwoThreads.h"
#include "Txyzplot.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

namespace {

std::vector<TXYZPoint> Scatter(int n)
{
    std::mt19937 rng(1);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<TXYZPoint> points(n);
    for (TXYZPoint& p : points)
        p = {u(rng), u(rng), u(rng)};
    return points;
}

std::vector<TXYZPoint> Terrain(int side)
{
    std::vector<TXYZPoint> points;
    points.reserve(size_t(side) * side);
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c) {
            const double x = double(c) / (side - 1), y = double(r) / (side - 1);
            points.emplace_back(x, y, 0.5 + 0.3 * std::sin(7 * x) * std::cos(5 * y) + 0.1 * std::sin(23 * x * y));
        }
    return points;
}

// The 800 x 600 plot of `set`, fitted to it, its image sized, redrawn only when asked.
void Prepare(TXYZPlot& plot, TXYZPointSet& set)
{
    plot.SetAutoRedraw(false);
    plot.resize(800, 600);
    plot.PointSets.append(&set);
    plot.SetAutoScale(true);
    plot.SyncBitmapSize();
}

void Redraw(benchmark::State& state, std::vector<TXYZPoint>& points, int columns, int rows, TXYZDrawStyle style)
{
    TXYZPointSet set;
    set.Points = points.data();
    set.Columns = columns;
    set.Rows = rows;
    set.Count = columns * rows;
    set.Style = style;
    set.PenColor = 0x000000;
    set.BrushColor = 0xFF8040;
    TXYZPlot plot;
    plot.SetFastPaths(state.range(1) != 0);
    Prepare(plot, set);
    for (auto _ : state) {
        plot.UpdatePlot();
        benchmark::DoNotOptimize(plot.Bitmap().constBits());
    }
    state.SetItemsProcessed(state.iterations() * set.Count);
}

void BM_Markers(benchmark::State& state)
{
    std::vector<TXYZPoint> points = Scatter(int(state.range(0)));
    Redraw(state, points, int(points.size()), 1, dsMarkers);
}

void BM_Surface(benchmark::State& state)
{
    std::vector<TXYZPoint> points = Terrain(int(state.range(0)));
    Redraw(state, points, int(state.range(0)), int(state.range(0)), dsSurface);
}

void BM_Mesh(benchmark::State& state)
{
    std::vector<TXYZPoint> points = Terrain(int(state.range(0)));
    Redraw(state, points, int(state.range(0)), int(state.range(0)), dsMesh);
}

// Paired in one run, so that the machine's mood is the same for both: a redraw of
// 1,000,000 markers (PointSize 1) against the floor, a plain pass that reads the same
// points once on the same two threads (ratio = redraw / floor; goal at most 1.3); a
// redraw of a 300 x 300 surface against its plain form on one thread (ratio = fast /
// plain; goal at most 0.5).
double MsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_MarkersAgainstFloor(benchmark::State& state)
{
    std::vector<TXYZPoint> points = Scatter(1000000);
    TXYZPointSet set{points.data(), 0, 0xFF8040, int(points.size()), 1, int(points.size()), dsMarkers};
    TXYZPlot plot;
    Prepare(plot, set);
    double redrawMs = 0, floorMs = 0;
    const std::int64_t n = std::int64_t(points.size());
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        plot.UpdatePlot();
        benchmark::DoNotOptimize(plot.Bitmap().constBits());
        redrawMs += MsSince(start);
        start = std::chrono::steady_clock::now();
        double sums[2] = {0, 0};
        InTwoParts(n, [&](int part, int parts) {
            double sum = 0;
            for (std::int64_t i = PartBegin(n, part, parts); i < PartBegin(n, part + 1, parts); ++i)
                sum += points[std::size_t(i)].X + points[std::size_t(i)].Y + points[std::size_t(i)].Z;
            sums[part] = sum;
        });
        benchmark::DoNotOptimize(sums);
        floorMs += MsSince(start);
    }
    const double k = double(state.iterations());
    state.counters["redraw_ms"] = redrawMs / k;
    state.counters["floor_ms"] = floorMs / k;
    state.counters["ratio"] = redrawMs / floorMs;
}

void BM_SurfaceAgainstPlain(benchmark::State& state)
{
    std::vector<TXYZPoint> points = Terrain(300);
    TXYZPointSet set{points.data(), 0, 0xFF8040, 300, 300, 300 * 300, dsSurface};
    TXYZPlot plot;
    Prepare(plot, set);
    double fastMs = 0, plainMs = 0;
    for (auto _ : state) {
        plot.SetFastPaths(true);
        auto start = std::chrono::steady_clock::now();
        plot.UpdatePlot();
        fastMs += MsSince(start);
        plot.SetFastPaths(false);
        SetThreadForm(TThreadForm::OneThread);
        start = std::chrono::steady_clock::now();
        plot.UpdatePlot();
        plainMs += MsSince(start);
        SetThreadForm(TThreadForm::Auto);
    }
    const double k = double(state.iterations());
    state.counters["fast_ms"] = fastMs / k;
    state.counters["plain_one_thread_ms"] = plainMs / k;
    state.counters["ratio"] = fastMs / plainMs;
}

// Paired in one run: a redraw of 1,000,000 markers (PointSize 1) coloured by a value of
// each point (range automatic, so the values are also scanned for it) against the same
// markers in one colour (ratio = coloured / one colour; goal at most 1.15).
void BM_ColoredMarkersAgainstOneColour(benchmark::State& state)
{
    std::vector<TXYZPoint> points = Scatter(1000000);
    std::vector<double> values(points.size());
    for (size_t i = 0; i < points.size(); ++i)
        values[i] = points[i].X * 3 + points[i].Y;
    TXYZPointSet set{points.data(), 0, 0xFF8040, int(points.size()), 1, int(points.size()), dsMarkers};
    set.Values = values.data();
    TXYZPlot plot;
    Prepare(plot, set);
    double colouredMs = 0, oneMs = 0;
    for (auto _ : state) {
        set.ColorBy = cbValue;
        auto start = std::chrono::steady_clock::now();
        plot.UpdatePlot();
        benchmark::DoNotOptimize(plot.Bitmap().constBits());
        colouredMs += MsSince(start);
        set.ColorBy = cbNone;
        start = std::chrono::steady_clock::now();
        plot.UpdatePlot();
        benchmark::DoNotOptimize(plot.Bitmap().constBits());
        oneMs += MsSince(start);
    }
    const double k = double(state.iterations());
    state.counters["coloured_ms"] = colouredMs / k;
    state.counters["one_colour_ms"] = oneMs / k;
    state.counters["ratio"] = colouredMs / oneMs;
}

// One pick (PointAt) after a redraw of 1,000,000 markers, at the middle of the plot
// (where many points lie in reach) and at a corner (none), beside the redraw itself.
void BM_PickPoint(benchmark::State& state)
{
    std::vector<TXYZPoint> points = Scatter(1000000);
    TXYZPointSet set{points.data(), 0, 0xFF8040, int(points.size()), 1, int(points.size()), dsMarkers};
    TXYZPlot plot;
    Prepare(plot, set);
    plot.UpdatePlot();
    const QPoint at = state.range(0) != 0 ? QPoint(400, 300) : QPoint(2, 2);
    bool found = false;
    for (auto _ : state) {
        found = plot.PointAt(at).has_value();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found ? 1 : 0;
    state.SetItemsProcessed(state.iterations() * set.Count);
}

}   // namespace

// Arguments: size, fast paths (1) or plain (0). Large batches are drawn on
// two threads: "Time" is the wall time of a redraw, "CPU" the processor time
// of the whole process (both threads).
BENCHMARK(BM_Markers)->ArgNames({"points", "fast"})->Args({1000000, 1})->Args({1000000, 0})
    ->Args({100000, 1})->Args({100000, 0})->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Surface)->ArgNames({"side", "fast"})->Args({300, 1})->Args({300, 0})
    ->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mesh)->ArgNames({"side", "fast"})->Args({300, 1})->Args({300, 0})
    ->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkersAgainstFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SurfaceAgainstPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColoredMarkersAgainstOneColour)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickPoint)->ArgName("middle")->Arg(1)->Arg(0)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

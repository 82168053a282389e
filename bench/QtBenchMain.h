#pragma once
// The main of a benchmark that drives real windows: an offscreen QApplication, then the
// benchmarks; `prepare` runs once before them (making a disc, saying what it holds).

#include <QApplication>
#include <benchmark/benchmark.h>

#include <functional>

inline int RunWindowBenchmarks(int argc, char **argv, const std::function<void()> &prepare = {})
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (prepare)
        prepare();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

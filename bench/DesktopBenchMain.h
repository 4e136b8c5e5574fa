#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <cstdlib>
#include <functional>

namespace pel::bench {

// The main() of a benchmark on the simulated desktop: offscreen unless a Qt
// platform is named, on a platform root of its own (never the user's), with a
// Qt application around the run. `beforeQuit` ends what the benchmarks made
// while the application still exists.
inline int runDesktopBenchmarks(int argc, char** argv, const std::function<void()>& beforeQuit = {})
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QTemporaryDir root;
    if (!root.isValid())
        return 2;
    ::setenv("PEL_PLATFORM_ROOT", root.path().toLocal8Bit().constData(), 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (beforeQuit)
        beforeQuit();
    benchmark::Shutdown();
    return 0;
}

} // namespace pel::bench

// The favourites walk on deep trees: a chain of folders 1,000, 5,000 and 10,000
// deep with one shortcut in each, made by the benchmark relative to open
// folders (the paths are longer than a path may be). Time is wall-clock; the
// counters give the records listed, the problems reported and the process's
// peak resident memory during the walk (its high-water mark is reset before).
#include "plugins/search/clsFavoritesSearch.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace {

constexpr const char* kShortcut = "[InternetShortcut]\r\nURL=http://deep.example/\r\n";

// Makes the chain `top`/d/d/... `depth` folders deep, a shortcut in each.
void makeChain(const std::string& top, int depth)
{
    ::mkdir(top.c_str(), 0700);
    int at = ::open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int level = 0; level <= depth && at >= 0; ++level) {
        const int file = ::openat(at, "s.url", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (file >= 0) {
            [[maybe_unused]] const ssize_t written =
                ::write(file, kShortcut, std::char_traits<char>::length(kShortcut));
            ::close(file);
        }
        ::mkdirat(at, "d", 0700);
        const int next = ::openat(at, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(at);
        at = next;
    }
    if (at >= 0)
        ::close(at);
}

// Removes the chain below `top`: down to its deepest folder, then up through
// "..", so that no path is longer than a name.
void removeChain(const std::string& top)
{
    int at = ::open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int depth = 0;
    while (at >= 0) {
        ::unlinkat(at, "s.url", 0);
        const int next = ::openat(at, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (next < 0)
            break;
        ::close(at);
        at = next;
        ++depth;
    }
    for (; depth > 0 && at >= 0; --depth) {
        const int up = ::openat(at, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(at);
        at = up;
        ::unlinkat(at, "d", AT_REMOVEDIR);
    }
    if (at >= 0)
        ::close(at);
}

long peakResidentKb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

void resetPeakResident()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

void BM_FavoritesDeepTree(benchmark::State& state)
{
    QTemporaryDir dir;
    const std::string top = dir.path().toStdString() + "/Favorites";
    makeChain(top, static_cast<int>(state.range(0)));
    std::size_t records = 0, problems = 0;
    long peakKb = 0;
    for (auto _ : state) {
        resetPeakResident();
        pel::search::clsFavoritesSearch search;
        search.Collect(top);
        records = pel::search::resultCount(search.Favorites());
        problems = search.Problems().size();
        peakKb = std::max(peakKb, peakResidentKb());
    }
    state.counters["records"] = static_cast<double>(records);
    state.counters["problems"] = static_cast<double>(problems);
    state.counters["peak_rss_MB"] = static_cast<double>(peakKb) / 1024.0;
    removeChain(top);
}
BENCHMARK(BM_FavoritesDeepTree)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

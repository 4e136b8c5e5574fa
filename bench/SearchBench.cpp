// The quick search on 100,000 entries: a favourites search over 100,000 ".url"
// files (100 folders of 1,000) and a cache list over a URL cache of 100,000
// entries with their copies in the cache folder. For comparison, `find` over the
// same folders in the same run. Times are wall-clock times; the CPU column is
// the CPU time of the whole process (the reading threads included), which shows
// how much of the wall time a busy machine added.
#include "platform/browser/sim/SimUrlCache.h"
#include "platform/folders/SpecialFolders.h"
#include "plugins/search/clsFavoritesSearch.h"
#include "plugins/search/clsGetCacheList.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// POSIX leaves it to the program to declare this variable, which runFind hands on so that find
// gets the same environment.
extern char** environ;

namespace fs = std::filesystem;
namespace sf = pel::platform::special_folder;

namespace {

constexpr int kEntries = 100'000;
// Must divide kEntries evenly: the folder count is an integer division (100,000 / 1,000 = 100),
// which would drop a remainder.
constexpr int kPerFolder = 1'000;

std::string address(int i)
{
    return "http://site" + std::to_string(i % 5000) + ".example/page/" + std::to_string(i) + ".html";
}

void makeFavorites()
{
    const fs::path fav = pel::platform::specialFolders().path(sf::Favorites);
    for (int folder = 0; folder < kEntries / kPerFolder; ++folder) {
        const fs::path dir = fav / ("Folder " + std::to_string(folder));
        fs::create_directories(dir);
        for (int i = 0; i < kPerFolder; ++i) {
            // Numbers run on across the folders: folder 3, i 7 gives Page 3007.url, the same entry
            // number that makeCache uses for that address.
            const int n = folder * kPerFolder + i;
            std::ofstream(dir / ("Page " + std::to_string(n) + ".url"))
                << "[DEFAULT]\r\nBASEURL=" << address(n) << "\r\n[InternetShortcut]\r\nURL=" << address(n)
                << "\r\nIconIndex=0\r\n";
        }
    }
}

void makeCache()
{
    auto& cache = pel::platform::sim::simUrlCache();
    for (int i = 0; i < kEntries; ++i)
        cache.store(address(i), pel::platform::url_cache_entry::Normal, "<html></html>");
}

// Runs `find <folder> -name <pattern>` with its output thrown away.
bool runFind(const fs::path& folder, const char* pattern)
{
    // Keeps the characters alive that argv points to until the spawn has returned.
    const std::string where = folder.string();
    char* argv[] = {const_cast<char*>("find"), const_cast<char*>(where.c_str()), const_cast<char*>("-name"),
                    const_cast<char*>(pattern), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Takes effect in the child only, so the benchmark's own report still reaches standard output.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = ::posix_spawnp(&pid, "find", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return false;
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Blocking in waitpid puts the whole run of find inside the timed loop. A run ended by a
    // signal counts as failed, like a non-zero exit code.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// One object serves all five rounds, so whatever it keeps from a search is there for the next; the
// first round is part of the mean.
void BM_FavoritesSearch(benchmark::State& state)
{
    pel::search::clsFavoritesSearch search;
    std::size_t hits = 0;
    for (auto _ : state) {
        search.StartSearch();
        hits = pel::search::resultCount(search.Search("site42", true, true));
    }
    // Counted after the loop, so outside the measured time.
    state.counters["shortcuts"] = static_cast<double>(pel::search::resultCount(search.Favorites()));
    state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_FavoritesSearch)->Unit(benchmark::kMillisecond)->Iterations(5)->MeasureProcessCPUTime()->UseRealTime();

// The first search of a new object: every shortcut is read.
void BM_FavoritesSearchFirst(benchmark::State& state)
{
    std::size_t hits = 0;
    for (auto _ : state) {
        // Made inside the loop, so its construction and destruction are timed too.
        pel::search::clsFavoritesSearch search;
        search.StartSearch();
        hits = pel::search::resultCount(search.Search("site42", true, true));
    }
    state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_FavoritesSearchFirst)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_FindFavorites(benchmark::State& state)
{
    const fs::path fav = pel::platform::specialFolders().path(sf::Favorites);
    for (auto _ : state)
        if (!runFind(fav, "*.url")) {
            state.SkipWithError("find failed");
            return;
        }
}
// The CPU column leaves out find's own work, which happens in a child process; compare the wall
// times.
BENCHMARK(BM_FindFavorites)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CacheList(benchmark::State& state)
{
    std::size_t hits = 0;
    for (auto _ : state) {
        pel::search::clsGetCacheList list;
        hits = pel::search::resultCount(list.GetCacheURLList("site42"));
    }
    state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_CacheList)->Unit(benchmark::kMillisecond)->Iterations(5)->MeasureProcessCPUTime()->UseRealTime();

// find exits with 0 even when no name matches, so success means that the walk was completed, not
// that copies were found.
void BM_FindCache(benchmark::State& state)
{
    const fs::path cache = pel::platform::specialFolders().path(sf::InternetCache);
    for (auto _ : state)
        if (!runFind(cache, "*.htm")) {
            state.SkipWithError("find failed");
            return;
        }
}
BENCHMARK(BM_FindCache)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir root;
    if (!root.isValid())
        return 2;
    ::setenv("PEL_PLATFORM_ROOT", root.path().toLocal8Bit().constData(), 1);
    // Both data sets need the platform root set above, and are built before the run so that no
    // benchmark's time includes them.
    makeFavorites();
    makeCache();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

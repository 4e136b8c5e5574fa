// The hosts editor on a generated hosts file of 1,000,000 rows (comments, blank
// rows, about 5% duplicates, LF and CR LF variants): load, remove duplicates and
// save; showing one page; searching. For comparison, `sort -u` on the same file.
#include "hostseditor/clsHosts.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using pel::hosts::clsHosts;

namespace {

constexpr int kRows = 1'000'000;

struct BenchFiles {
    fs::path dir;
    fs::path lf;
    fs::path crlf;
};

// A deterministic hosts file: mostly "0.0.0.0 name" rows, some tab-separated
// loopback rows, 2% comments, 1% blank rows, 5% repeats of earlier rows (half of
// them in other letter case).
void writeHostsFile(const fs::path& path, const char* eol)
{
    std::ofstream out(path, std::ios::binary);
    std::vector<std::string> recent;
    std::uint64_t seed = 42;
    auto next = [&] {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(seed >> 33);
    };
    std::string row;
    for (int i = 0; i < kRows; ++i) {
        const std::uint32_t roll = next() % 100;
        if (roll < 2) {
            row = "# block list section " + std::to_string(i);
        } else if (roll < 3) {
            row.clear();
        } else if (roll < 8 && !recent.empty()) {
            row = recent[next() % recent.size()];
            if (next() % 2)
                for (char& c : row)
                    if (c >= 'a' && c <= 'z')
                        c = static_cast<char>(c - 32);
        } else if (roll < 18) {
            row = "127.0.0.1\ttrack" + std::to_string(next() % 100000000) + ".metrics.example.net";
        } else {
            row = "0.0.0.0 ads-" + std::to_string(next()) + ".banner" + std::to_string(i % 977) + ".example.com";
        }
        if (roll >= 3) {
            if (recent.size() < 4096)
                recent.push_back(row);
            else
                recent[next() % recent.size()] = row;
        }
        out << row << eol;
    }
}

const BenchFiles& files()
{
    static const BenchFiles f = [] {
        BenchFiles b;
        char tmpl[] = "/tmp/pelbench-hosts-XXXXXX";
        b.dir = ::mkdtemp(tmpl);
        b.lf = b.dir / "hosts-lf";
        b.crlf = b.dir / "hosts-crlf";
        writeHostsFile(b.lf, "\n");
        writeHostsFile(b.crlf, "\r\n");
        return b;
    }();
    return f;
}

const fs::path& fileFor(const benchmark::State& state)
{
    return state.range(0) == 0 ? files().lf : files().crlf;
}

long residentBytes()
{
    long pages = 0;
    long resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * ::sysconf(_SC_PAGESIZE);
}

long peakResidentBytes()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss * 1024L;
}

void BM_LoadDedupeSave(benchmark::State& state)
{
    const fs::path& input = fileFor(state);
    const fs::path output = files().dir / "saved";
    const double fileBytes = static_cast<double>(fs::file_size(input));
    const long before = residentBytes();
    int dropped = 0;
    for (auto _ : state) {
        clsHosts hosts;
        if (hosts.OpenHosts(input) != clsHosts::LoadResult::Loaded) {
            state.SkipWithError("load failed");
            return;
        }
        dropped = hosts.RemoveDuplicates();
        if (!hosts.SaveHostFile(output)) {
            state.SkipWithError(hosts.Error().c_str());
            return;
        }
    }
    state.counters["rows"] = kRows;
    state.counters["duplicates"] = dropped;
    state.counters["file_MB"] = fileBytes / 1e6;
    // Peak memory the work added, as a multiple of the file's size (the process
    // peak of this benchmark, which runs first, less what was resident before).
    state.counters["peak_mem_x_file"] = static_cast<double>(peakResidentBytes() - before) / fileBytes;
}
BENCHMARK(BM_LoadDedupeSave)->Arg(0)->Arg(1)->ArgName("crlf")->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SortUnique(benchmark::State& state)
{
    const fs::path& input = fileFor(state);
    const std::string in = input.string();
    const std::string out = (files().dir / "sorted").string();
    for (auto _ : state) {
        char* argv[] = {const_cast<char*>("sort"),      const_cast<char*>("-u"),       const_cast<char*>("-o"),
                        const_cast<char*>(out.c_str()), const_cast<char*>(in.c_str()), nullptr};
        pid_t pid = 0;
        if (::posix_spawnp(&pid, "sort", nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start sort");
            return;
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("sort failed");
            return;
        }
    }
}
BENCHMARK(BM_SortUnique)->Arg(0)->Arg(1)->ArgName("crlf")->Unit(benchmark::kMillisecond)->Iterations(5);

const clsHosts& loadedHosts()
{
    static clsHosts* hosts = [] {
        auto* h = new clsHosts;
        h->OpenHosts(files().crlf);
        return h;
    }();
    return *hosts;
}

// Fills `list` with the rows `indices` names, each entry carrying its row index,
// as the window does.
void fillList(QListWidget& list, const clsHosts& hosts, const std::vector<int>& indices)
{
    list.clear();
    for (const int i : indices) {
        const std::string_view row = hosts.Row(i);
        auto* item = new QListWidgetItem(QString::fromUtf8(row.data(), static_cast<qsizetype>(row.size())));
        item->setData(Qt::UserRole, i);
        list.addItem(item);
    }
}

// One page in the middle of the file, filled into a list.
void BM_ShowPage(benchmark::State& state)
{
    const clsHosts& hosts = loadedHosts();
    QListWidget list;
    const int page = hosts.PageMax() / 2;
    for (auto _ : state) {
        fillList(
            list, hosts,
            hosts.ShowRows(clsHosts::PageStart(page, hosts.PageSize()), clsHosts::PageStop(page, hosts.PageSize())));
        benchmark::DoNotOptimize(list.count());
    }
    state.counters["entries"] = list.count();
}
BENCHMARK(BM_ShowPage)->Unit(benchmark::kMillisecond);

// Arg 0: a text that no row holds (the whole file is searched); 1: a text in
// every other row (the search stops at the hit limit); both fill the find list.
void BM_Find(benchmark::State& state)
{
    const clsHosts& hosts = loadedHosts();
    const std::string text = state.range(0) == 0 ? "no-such-host.example.org" : "0.0.0.0 ads-";
    QListWidget list;
    std::size_t hits = 0;
    for (auto _ : state) {
        const std::vector<int> found = hosts.Find(text);
        fillList(list, hosts, found);
        hits = found.size();
    }
    state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_Find)->Arg(0)->Arg(1)->ArgName("many")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    files();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(files().dir, ec);
    return 0;
}

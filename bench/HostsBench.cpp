// The hosts editor on a generated hosts file of 1,000,000 rows (comments, blank
// rows, about 5% duplicates, LF and CR LF variants): load, remove duplicates and
// save, beside `sort -u` and `cat` of the same file; showing one page; searching.
#include "hostseditor/clsHosts.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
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

// A line of /proc/self/status in bytes ("VmRSS", "VmHWM"); 0 when unknown.
long statusBytes(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::atol(line.c_str() + prefix.size()) * 1024L;
    return 0;
}

// Starts the peak of the resident set (VmHWM) again from the present size.
bool resetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

// Wall time of a program run, in milliseconds; < 0 when it failed. Its output
// goes to `out` (/dev/null for none).
double runProgram(std::vector<std::string> args, const std::string& out)
{
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Load, remove duplicates and save, as the editor's menu commands do. Beside it,
// in the same run and on the same file, `sort -u` (the yardstick) and `cat` (the
// floor), each run between two of ours so that both meet the same machine. The
// counters: our median time as a share of sort -u's, the medians in ms, and the
// peak of the resident set that one load-dedupe-save adds, as a multiple of the
// file's size.
void BM_LoadDedupeSave(benchmark::State& state)
{
    const fs::path& input = fileFor(state);
    const fs::path output = files().dir / "saved";
    const double fileBytes = static_cast<double>(fs::file_size(input));
    const bool peakKnown = resetPeak();
    std::vector<double> ours;
    std::vector<double> sortUnique;
    std::vector<double> cat;
    long peakAdded = 0;
    int dropped = 0;
    for (auto _ : state) {
        resetPeak();
        const long before = statusBytes("VmRSS");
        const auto start = std::chrono::steady_clock::now();
        {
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
        ours.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        peakAdded = std::max(peakAdded, statusBytes("VmHWM") - before);

        state.PauseTiming();
        sortUnique.push_back(
            runProgram({"sort", "-u", "-o", (files().dir / "sorted").string(), input.string()}, "/dev/null"));
        cat.push_back(runProgram({"cat", input.string()}, (files().dir / "copy").string()));
        state.ResumeTiming();
    }
    state.counters["rows"] = kRows;
    state.counters["duplicates"] = dropped;
    state.counters["file_MB"] = fileBytes / 1e6;
    state.counters["ours_ms"] = median(ours);
    state.counters["sort_u_ms"] = median(sortUnique);
    state.counters["cat_ms"] = median(cat);
    state.counters["x_sort_u"] = median(ours) / median(sortUnique);
    if (peakKnown)
        state.counters["peak_mem_x_file"] = static_cast<double>(peakAdded) / fileBytes;
}
BENCHMARK(BM_LoadDedupeSave)->Arg(0)->Arg(1)->ArgName("crlf")->Unit(benchmark::kMillisecond)->Iterations(5);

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

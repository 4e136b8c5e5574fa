// The pop-up road of the engine with the real main window on the simulated
// desktop: bursts of 1,000 windows that a page asks for, raised through the
// event relay as a browser raises them, admitted (Ctrl held) or refused
// (cancelled, or captured by a hidden host). Each window's handling is timed on
// its own: the counters give the median, the 95th percentile and the slowest,
// in microseconds, and how often the settings file was replaced.
//
// Then one admitted decision at a time on a crowded desktop: 1,000 browser
// windows open (41 of them wrapped, as many as the registry admits), beside
// the same decision with one browser open as the baseline of the same run.
#include "DesktopBenchMain.h"
#include "app/frmMain.h"
#include "common/settings/clsIni.h"
#include "engine/EngineSettings.h"
#include "engine/clsMain.h"
#include "engine/clsWndUtils.h"
#include "engine/frmIEHost.h"
#include "engine/rIE.h"
#include "platform/testdriver/SimDriver.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace pel;
using Clock = std::chrono::steady_clock;

constexpr int kBurst = 1000;

enum class Road { Admitted, RefusedCancelled, RefusedCaptured };

ino_t fileIdentity(const std::filesystem::path& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// The main program on a page that opens windows; `logPopups` chooses whether a
// refused window is captured or cancelled.
class Program {
public:
    // `browsers` windows are open, the first on the page that asks.
    explicit Program(bool logPopups, int browsers = 1)
    {
        common::clsIni ini;
        ini.FileName(settings().string());
        ini.FileWrite("General", "LogPopups", logPopups ? "True" : "False");
        driver.addPage("http://news.example/", "<title>News</title>");
        frm.Form_Load();
        driver.pump();
        engine.EngineState(true); // without the outside washer the start leaves it off
        news = driver.openBrowser("http://news.example/");
        for (int i = 1; i < browsers; ++i)
            driver.openBrowser("http://news.example/");
    }

    std::filesystem::path settings() const { return engine::settingsFilePath(folderPath()); }
    std::filesystem::path folderPath() const { return folder.path().toStdString(); }

    // The page asks for a window; true when the engine cancelled it.
    bool popup()
    {
        platform::BrowserPtr newWindow;
        platform::BrowserPtr opener = news;
        bool cancel = false;
        int32_t hwnd = static_cast<int32_t>(news->hwnd());
        engine.moWndUtils()->IERelay()->NewWindow2(newWindow, cancel, hwnd, opener);
        return cancel;
    }
    // Ends the hidden hosts, as their timers would.
    void endHosts()
    {
        for (engine::frmIEHost* host : engine.PopupHosts())
            host->tmrDelete.start(1);
        driver.advance(20);
    }

    QTemporaryDir folder;
    platform::sim::Driver driver;
    engine::clsMain engine{folderPath(), [](int n) { return "T" + std::to_string(n); }};
    app::frmMain frm{engine};
    platform::BrowserPtr news;
};

double percentile(std::vector<double>& samples, double p)
{
    const auto k = static_cast<std::size_t>(p * static_cast<double>(samples.size() - 1));
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(k), samples.end());
    return samples[k];
}

void BM_PopupBurst(benchmark::State& state)
{
    const auto road = static_cast<Road>(state.range(0));
    Program program(road == Road::RefusedCaptured);
    program.driver.holdKey(platform::Key::Control, road == Road::Admitted);
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(kBurst) * 8);
    int replaced = 0;
    for (auto _ : state) {
        ino_t file = fileIdentity(program.settings());
        for (int i = 0; i < kBurst; ++i) {
            const Clock::time_point start = Clock::now();
            benchmark::DoNotOptimize(program.popup());
            micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
            if (const ino_t now = fileIdentity(program.settings()); now != file) {
                ++replaced;
                file = now;
            }
        }
        state.PauseTiming();
        program.endHosts();
        state.ResumeTiming();
    }
    program.driver.holdKey(platform::Key::Control, false);
    state.counters["p50_us"] = percentile(micros, 0.50);
    state.counters["p95_us"] = percentile(micros, 0.95);
    state.counters["max_us"] = *std::max_element(micros.begin(), micros.end());
    state.counters["file_writes_per_burst"] = static_cast<double>(replaced) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PopupBurst)
    ->ArgName("road")
    ->Arg(static_cast<int>(Road::Admitted))
    ->Arg(static_cast<int>(Road::RefusedCancelled))
    ->Arg(static_cast<int>(Road::RefusedCaptured))
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

void BM_AdmittedPopupAmongBrowsers(benchmark::State& state)
{
    Program program(false, static_cast<int>(state.range(0)));
    program.driver.holdKey(platform::Key::Control, true);
    std::vector<double> micros;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const bool cancelled = program.popup();
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        if (cancelled)
            state.SkipWithError("the window was refused");
    }
    program.driver.holdKey(platform::Key::Control, false);
    state.counters["wrapped"] = static_cast<double>(program.engine.moWndUtils()->IECollection().size());
    state.counters["p50_us"] = percentile(micros, 0.50);
    state.counters["p95_us"] = percentile(micros, 0.95);
    state.counters["max_us"] = *std::max_element(micros.begin(), micros.end());
}
BENCHMARK(BM_AdmittedPopupAmongBrowsers)->ArgName("browsers")->Arg(1)->Arg(1000)->Iterations(2000);

} // namespace

int main(int argc, char** argv)
{
    return pel::bench::runDesktopBenchmarks(argc, argv);
}

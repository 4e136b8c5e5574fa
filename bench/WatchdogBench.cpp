// The window watchdog over a crowded desktop: 10,000 visible top-level windows
// of other programs and 1,000 window rules, none of which closes a window, so
// that every step finds the same desktop. A scanning step (the window count
// changed) is measured beside two baselines of the same run: an idle step
// (count unchanged, no countdown) and a bare walk over the windows that reads
// each one's visibility and title.
#include "DesktopBenchMain.h"
#include "engine/Rule.h"
#include "engine/clsMain.h"
#include "engine/modEnum.h"
#include "platform/desktop/Desktop.h"
#include "platform/testdriver/SimDriver.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace pel;

constexpr int kWindows = 10000;
constexpr int kRules = 1000;

class Desk {
public:
    Desk()
    {
        for (int i = 0; i < kWindows; ++i) {
            platform::sim::WindowSpec spec;
            spec.className = i % 10 == 0 ? "Edit" : "Class" + std::to_string(i % 97);
            spec.title = "Document " + std::to_string(i) + " - Writer";
            driver.createWindow(spec);
        }
        // Half the rules name a class that occurs in the list, so their title
        // is looked for in every title; the other half stop at the class.
        std::vector<engine::Rule> rules;
        for (int i = 0; i < kRules; ++i) {
            const std::string cls = i % 2 ? "Edit" : "Absent" + std::to_string(i);
            rules.push_back({engine::rule_type::Window, "Report " + std::to_string(i) + "\1" + cls});
        }
        if (!engine.Rules().Assign(std::move(rules)).ok())
            std::abort();
    }

    engine::modEnum& dog() { return engine.WatchDog(); }

    QTemporaryDir folder;
    platform::sim::Driver driver;
    engine::clsMain engine{folder.path().toStdString()};
};

// Made by the first benchmark that runs, before its timed loop, inside the
// application.
std::unique_ptr<Desk> owned;
Desk& theDesk()
{
    if (!owned)
        owned = std::make_unique<Desk>();
    return *owned;
}

void BM_WatchdogScanningStep(benchmark::State& state)
{
    // The desktop and its rules are made before the timed loop, and one step
    // prepares the rules' searches: each timed step then scans the same desktop.
    engine::modEnum& dog = theDesk().dog();
    dog.ResetWindowCount();
    dog.WatchDogTick();
    for (auto _ : state) {
        dog.ResetWindowCount();
        benchmark::DoNotOptimize(dog.WatchDogTick());
    }
    state.counters["windows"] = kWindows;
    state.counters["rules"] = kRules;
}
BENCHMARK(BM_WatchdogScanningStep)->Unit(benchmark::kMillisecond);

void BM_WatchdogIdleStep(benchmark::State& state)
{
    // Steps until the countdown has run out: from then on a step only counts.
    for (int i = 0; i < 100 && theDesk().dog().RepeatCountdown() != 0; ++i)
        theDesk().dog().WatchDogTick();
    theDesk().dog().WatchDogTick();
    for (auto _ : state)
        benchmark::DoNotOptimize(theDesk().dog().WatchDogTick());
}
BENCHMARK(BM_WatchdogIdleStep)->Unit(benchmark::kMillisecond);

void BM_BaselineWalkWindows(benchmark::State& state)
{
    theDesk(); // the same desktop as the steps, made before the timed loop
    platform::Desktop& d = platform::desktop();
    for (auto _ : state) {
        std::size_t titled = 0;
        for (platform::WindowHandle w : d.topLevelWindows())
            titled += d.isVisible(w) && !d.title(w).empty();
        benchmark::DoNotOptimize(titled);
    }
}
BENCHMARK(BM_BaselineWalkWindows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return pel::bench::runDesktopBenchmarks(argc, argv, [] { owned.reset(); });
}

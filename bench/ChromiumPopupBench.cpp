// The real browser over its pipe: from a page's request for a new window
// (window.open, sent to the page) to the verdict of the watcher (NewWindow2
// answered, the new target closed). Each round is timed on its own; the
// counters give the median, the 95th percentile and the slowest, in
// milliseconds. Needs the browser (Debian package chromium).
#include "platform/browser/chromium/ChromiumBrowser.h"
#include "platform/browser/chromium/ChromiumBrowserEngine.h"
#include "platform/browser/chromium/ChromiumHub.h"
#include "platform/shell/ShellWindows.h"
#include "platform/testdriver/SimDriver.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace pel::platform;
using Clock = std::chrono::steady_clock;

constexpr int WaitMs = 30000;

// Refuses every new window and notes when it did.
class Refuser : public BrowserEventSink {
public:
    void newWindow2(BrowserPtr&, bool& cancel) override
    {
        cancel = true;
        verdictAt = Clock::now();
        ++verdicts;
    }
    Clock::time_point verdictAt;
    int verdicts = 0;
};

void BM_NewWindowVerdict(benchmark::State& state)
{
    sim::Driver driver;
    auto installed = chromium::installChromiumBrowser(chromium::LaunchOptions{});
    if (!installed) {
        state.SkipWithError(installed.message().c_str());
        return;
    }
    if (!QTest::qWaitFor([] { return shellWindows().count() == 1; }, WaitMs)) {
        state.SkipWithError("the browser listed no page");
        return;
    }
    auto page = std::dynamic_pointer_cast<chromium::ChromiumBrowser>(shellWindows().item(0));
    Refuser refuser;
    Subscription subscription = page->advise(refuser);
    std::vector<double> ms;
    for (auto _ : state) {
        const int before = refuser.verdicts;
        const auto start = Clock::now();
        installed.value()->pipe().post(QStringLiteral("Runtime.evaluate"),
                                       {{QStringLiteral("expression"), QStringLiteral("window.open('about:blank')")},
                                        {QStringLiteral("userGesture"), true}},
                                       page->sessionId());
        if (!QTest::qWaitFor([&] { return refuser.verdicts > before; }, WaitMs)) {
            state.SkipWithError(("no new window arrived after " + std::to_string(ms.size()) + " rounds").c_str());
            break;
        }
        const double took = std::chrono::duration<double, std::milli>(refuser.verdictAt - start).count();
        ms.push_back(took);
        state.SetIterationTime(took / 1000.0);
    }
    if (!ms.empty()) {
        std::sort(ms.begin(), ms.end());
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
        state.counters["max_ms"] = ms.back();
    }
    subscription.reset();
    chromium::uninstallChromiumBrowser();
}
BENCHMARK(BM_NewWindowVerdict)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QTemporaryDir root; // a platform root of its own, never the user's
    if (!root.isValid())
        return 2;
    ::setenv("PEL_PLATFORM_ROOT", root.path().toLocal8Bit().constData(), 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

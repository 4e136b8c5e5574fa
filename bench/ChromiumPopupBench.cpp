// The real browser over its pipe, timed in three parts side by side in one
// run, each round on its own (the counters give the median, the 95th
// percentile and the slowest, in milliseconds):
//
//   BM_PipeRoundTrip     one command to a page and its answer: the pipe and
//                        the browser's dispatch alone;
//   BM_NewTargetArrives  a page's window.open until the new target arrives
//                        paused on a bare pipe, with nothing of ours around it:
//                        what the browser takes to create the target;
//   BM_NewWindowVerdict  the same request until the watcher's verdict
//                        (NewWindow2 answered) through the platform's hub: the
//                        browser's part plus the hub's;
//   BM_NewWindowVerdictByEngine  the same, with the verdict given by the
//                        engine of the main program (its wrapper, relay and
//                        pop-up decision) instead of a bare watcher.
//
// The waits wake on the pipe itself (no polling), so that the figures hold no
// sleep of the measuring loop. Needs the browser (Debian package chromium).
#include "app/frmMain.h"
#include "common/settings/clsIni.h"
#include "engine/EngineSettings.h"
#include "engine/clsMain.h"
#include "engine/clsWndUtils.h"
#include "platform/browser/chromium/ChromiumBrowser.h"
#include "platform/browser/chromium/ChromiumBrowserEngine.h"
#include "platform/browser/chromium/ChromiumHub.h"
#include "platform/browser/chromium/ChromiumProcess.h"
#include "platform/browser/chromium/DevToolsPipe.h"
#include "platform/core/PlatformRoot.h"
#include "platform/shell/ShellWindows.h"
#include "platform/testdriver/SimDriver.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace pel::platform;
using Clock = std::chrono::steady_clock;

constexpr int WaitMs = 30000;

// Runs the event loop until `done` holds or the time is up, sleeping only
// until the next event (the pipe's notifier wakes it).
bool waitFor(const std::function<bool()>& done, int ms = WaitMs)
{
    const QDeadlineTimer deadline(ms);
    QTimer wake; // wakes the loop once the time is up
    wake.setSingleShot(true);
    wake.start(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

double msSince(Clock::time_point start, Clock::time_point end = Clock::now())
{
    return std::chrono::duration<double, std::milli>(end - start).count();
}

void report(benchmark::State& state, std::vector<double> ms)
{
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    state.counters["max_ms"] = ms.back();
}

const QJsonObject OpenWindow{{QStringLiteral("expression"), QStringLiteral("window.open('about:blank')")},
                             {QStringLiteral("userGesture"), true}};

// The browser installed behind the platform's interfaces, with its first page.
struct Installed {
    std::shared_ptr<chromium::ChromiumHub> hub;
    std::shared_ptr<chromium::ChromiumBrowser> page;
    ~Installed() { chromium::uninstallChromiumBrowser(); }
};

bool install(benchmark::State& state, Installed& out)
{
    auto installed = chromium::installChromiumBrowser(chromium::LaunchOptions{});
    if (!installed) {
        state.SkipWithError(installed.message().c_str());
        return false;
    }
    out.hub = installed.value();
    if (!waitFor([] { return shellWindows().count() == 1; })) {
        state.SkipWithError("the browser listed no page");
        return false;
    }
    out.page = std::dynamic_pointer_cast<chromium::ChromiumBrowser>(shellWindows().item(0));
    return true;
}

void BM_PipeRoundTrip(benchmark::State& state)
{
    sim::Driver driver;
    Installed b;
    if (!install(state, b))
        return;
    std::vector<double> ms;
    const QJsonObject zero{{QStringLiteral("expression"), QStringLiteral("0")}};
    for (auto _ : state) {
        const auto start = Clock::now();
        if (!b.hub->pipe().call(QStringLiteral("Runtime.evaluate"), zero, b.page->sessionId())) {
            state.SkipWithError("the page did not answer");
            break;
        }
        ms.push_back(msSince(start));
        state.SetIterationTime(ms.back() / 1000.0);
    }
    report(state, std::move(ms));
}
BENCHMARK(BM_PipeRoundTrip)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

// The browser on a bare pipe: new targets attach paused; each new window is
// let go and closed as soon as it has arrived.
void BM_NewTargetArrives(benchmark::State& state)
{
    chromium::LaunchOptions options;
    options.program = chromium::findChromium();
    options.profileDir = platformPath("browser/bare-pipe"); // under the benchmark's own root
    auto process = chromium::ChromiumProcess::start(options);
    if (!process) {
        state.SkipWithError(process.message().c_str());
        return;
    }
    chromium::DevToolsPipe pipe(process->writeFd(), process->readFd());
    QString pageSession;
    Clock::time_point arrivedAt;
    int arrivals = 0;
    pipe.setEventHandler([&](const chromium::DevToolsEvent& event) {
        if (event.method != QLatin1String("Target.attachedToTarget"))
            return;
        const QString session = event.params.value(QStringLiteral("sessionId")).toString();
        const QJsonObject info = event.params.value(QStringLiteral("targetInfo")).toObject();
        if (info.value(QStringLiteral("type")).toString() != QLatin1String("page"))
            return;
        if (info.value(QStringLiteral("openerId")).toString().isEmpty()) {
            pageSession = session;
            return;
        }
        arrivedAt = Clock::now();
        ++arrivals;
        pipe.post(QStringLiteral("Runtime.runIfWaitingForDebugger"), {}, session);
        pipe.post(QStringLiteral("Target.closeTarget"),
                  {{QStringLiteral("targetId"), info.value(QStringLiteral("targetId"))}});
    });
    const QJsonObject autoAttach{{QStringLiteral("autoAttach"), true},
                                 {QStringLiteral("waitForDebuggerOnStart"), true},
                                 {QStringLiteral("flatten"), true}};
    if (!pipe.call(QStringLiteral("Browser.getVersion"), {}, {}, std::chrono::seconds(60))
        || !pipe.call(QStringLiteral("Target.setAutoAttach"), autoAttach)
        || !waitFor([&] { return !pageSession.isEmpty(); })) {
        state.SkipWithError("the browser did not come up on its pipe");
        return;
    }
    std::vector<double> ms;
    for (auto _ : state) {
        const int before = arrivals;
        const auto start = Clock::now();
        pipe.post(QStringLiteral("Runtime.evaluate"), OpenWindow, pageSession);
        if (!waitFor([&] { return arrivals > before; })) {
            state.SkipWithError(("no new target arrived after " + std::to_string(ms.size()) + " rounds").c_str());
            break;
        }
        ms.push_back(msSince(start, arrivedAt));
        state.SetIterationTime(ms.back() / 1000.0);
    }
    report(state, std::move(ms));
}
BENCHMARK(BM_NewTargetArrives)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

// Notes when each new window's verdict was given, and whether it was a
// refusal. A watch that decides refuses every window itself; one that does not
// only hears the verdict of the sinks connected before it.
class VerdictWatch : public BrowserEventSink {
public:
    explicit VerdictWatch(bool decides)
        : decides_(decides)
    {
    }
    void newWindow2(BrowserPtr&, bool& cancel) override
    {
        if (decides_)
            cancel = true;
        verdictAt = Clock::now();
        refused = cancel;
        ++verdicts;
    }
    Clock::time_point verdictAt;
    bool refused = false;
    int verdicts = 0;

private:
    bool decides_;
};

// Times each round from the page's request for a window to its refusal.
void timeRefusals(benchmark::State& state, const Installed& b, VerdictWatch& watch)
{
    Subscription subscription = b.page->advise(watch);
    std::vector<double> ms;
    for (auto _ : state) {
        const int before = watch.verdicts;
        const auto start = Clock::now();
        b.hub->pipe().post(QStringLiteral("Runtime.evaluate"), OpenWindow, b.page->sessionId());
        if (!waitFor([&] { return watch.verdicts > before; }) || !watch.refused) {
            state.SkipWithError(("no refusal after " + std::to_string(ms.size()) + " rounds").c_str());
            break;
        }
        ms.push_back(msSince(start, watch.verdictAt));
        state.SetIterationTime(ms.back() / 1000.0);
    }
    report(state, std::move(ms));
}

void BM_NewWindowVerdict(benchmark::State& state)
{
    sim::Driver driver;
    Installed b;
    if (!install(state, b))
        return;
    VerdictWatch refuser(true);
    timeRefusals(state, b, refuser);
}
BENCHMARK(BM_NewWindowVerdict)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

void BM_NewWindowVerdictByEngine(benchmark::State& state)
{
    sim::Driver driver;
    Installed b;
    if (!install(state, b))
        return;
    QTemporaryDir folder; // the program folder, with its settings file
    const std::filesystem::path programFolder = folder.path().toStdString();
    pel::common::clsIni ini;
    ini.FileName(pel::engine::settingsFilePath(programFolder).string());
    ini.FileWrite("General", "LogPopups", "False"); // a refused window is cancelled
    pel::engine::clsMain engine{programFolder, [](int n) { return "T" + std::to_string(n); }};
    pel::app::frmMain frm{engine};
    frm.Form_Load();
    engine.EngineState(true); // without the outside washer the start leaves it off
    if (!waitFor([&] { return engine.moWndUtils() && !engine.moWndUtils()->IECollection().empty(); })) {
        state.SkipWithError("the engine wrapped no browser");
        return;
    }
    VerdictWatch watch(false); // connected after the engine's wrapper
    timeRefusals(state, b, watch);
}
BENCHMARK(BM_NewWindowVerdictByEngine)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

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

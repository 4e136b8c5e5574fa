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
//                        pop-up decision) instead of a bare watcher;
//   BM_ClickToAdmittedWindow  a real click on a link with target=_blank until
//                        the server gets the admitted window's first request;
//   BM_StallDuringPopupBurst  the longest time the GUI thread did not get
//                        back to its event loop (stall_ms) while a page opens
//                        60 windows at once, of which 50 are refused and 10
//                        admitted, until all are decided and the admitted
//                        ones have loaded;
//   BM_FloatingAdPassOnARealPage  one floating-ad pass of the engine over a
//                        page of 200 or 2,000 positioned elements with ids
//                        (none an ad; half placed by a style sheet), or over a
//                        hostile page (page -1: a frame and 2,000 objects, -2:
//                        200 frames, -3: a script busy 400 ms at a time, -4:
//                        101 ads put back every 400 ms), from its start until
//                        the page has answered; stall_ms is the longest time
//                        the GUI thread did not get back to its event loop
//                        meanwhile, hold_ms the longest that it held the loop
//                        itself (stall_ms less its waits for a processor on a
//                        loaded machine); the pass asks and never waits;
//   BM_StallDuringTitleFlood  the longest time the GUI thread did not get back
//                        to its event loop (stall_ms) while a page gives
//                        itself an 8 MB title every 100 ms, over 2 s;
//   BM_StallDuringConsoleFlood  the same while a page logs an 8 MB text to
//                        its console every 100 ms.
//
// Each runs headless (argument 0) and headed (1: with windows, on an Xvfb
// display with openbox that the benchmark starts), so that the round trip and
// the browser's own target creation stand beside the hub's figures of the same
// browser in the same run.
//
// The waits wake on the pipe itself (no polling), so that the figures hold no
// sleep of the measuring loop. Needs the browser (Debian package chromium).
#include "EventLoopWake.h"
#include "app/frmMain.h"
#include "common/settings/clsIni.h"
#include "engine/EngineSettings.h"
#include "engine/clsElementCollector.h"
#include "engine/clsMain.h"
#include "engine/clsWndUtils.h"
#include "platform/browser/chromium/ChromiumBrowser.h"
#include "platform/browser/chromium/ChromiumBrowserEngine.h"
#include "platform/browser/chromium/ChromiumHub.h"
#include "platform/browser/chromium/ChromiumProcess.h"
#include "platform/browser/chromium/DevToolsPipe.h"
#include "platform/browser/chromium/tests/RealBrowser.h"
#include "platform/core/PlatformRoot.h"
#include "platform/shell/ShellWindows.h"
#include "platform/testdriver/SimDriver.h"
#include "testing/LoopHoldMeter.h"
#include "testing/LoopbackWebServer.h"
#include "testing/XvfbDisplay.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace pel::platform;
using Clock = std::chrono::steady_clock;

// The pipe's notifier and the display's events wake the waits.
using pel::bench::waitFor;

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

// The display of the headed runs, started at the first need.
const pel::test::XvfbDisplay* display()
{
    static const auto started = std::make_unique<pel::test::XvfbDisplay>();
    return started->started() ? started.get() : nullptr;
}

// The browser's options for the run: headless (0) or headed (1).
bool launchOptions(benchmark::State& state, chromium::LaunchOptions& options)
{
    options.headless = state.range(0) == 0;
    state.SetLabel(options.headless ? "headless" : "headed");
    if (options.headless)
        return true;
    if (!display()) {
        state.SkipWithError("no display for the headed browser (Xvfb, openbox)");
        return false;
    }
    options.display = display()->name();
    return true;
}

// The browser installed behind the platform's interfaces, with its first page.
struct Installed {
    std::shared_ptr<chromium::ChromiumHub> hub;
    std::shared_ptr<chromium::ChromiumBrowser> page;
    ~Installed() { chromium::uninstallChromiumBrowser(); }
};

bool install(benchmark::State& state, Installed& out)
{
    chromium::LaunchOptions options;
    if (!launchOptions(state, options))
        return false;
    auto installed = chromium::installChromiumBrowser(options);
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
    // A page that has just been listed may still be setting up.
    if (!chromium::test::waitForFrames(*b.hub, b.page->sessionId())) {
        state.SkipWithError("the page did not draw");
        return;
    }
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
BENCHMARK(BM_PipeRoundTrip)->Arg(0)->Arg(1)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

// The browser on a bare pipe: new targets attach paused; each new window is
// let go and closed as soon as it has arrived.
void BM_NewTargetArrives(benchmark::State& state)
{
    chromium::LaunchOptions options;
    if (!launchOptions(state, options))
        return;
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
BENCHMARK(BM_NewTargetArrives)->Arg(0)->Arg(1)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_NewWindowVerdict)->Arg(0)->Arg(1)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_NewWindowVerdictByEngine)->Arg(0)->Arg(1)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

bool loadPage(chromium::ChromiumHub& hub, const BrowserPtr& page, const std::string& url,
              const std::string& title = "Links", int waitMs = 30000)
{
    page->navigate2(url, 0, {}, {}, {});
    return waitFor([&] { return page->locationUrl() == url && page->readyState() == ReadyState::Complete; }, waitMs)
           && waitFor([&] { return page->document() && page->document()->title() == title; })
           && chromium::test::waitForFrames(hub,
                                            std::dynamic_pointer_cast<chromium::ChromiumBrowser>(page)->sessionId());
}

long requestsFor(const pel::test::LoopbackWebServer& web, const std::string& prefix)
{
    const auto& all = web.requested();
    return std::count_if(all.begin(), all.end(), [&](const std::string& p) { return p.starts_with(prefix); });
}

// Closes every listed window but the first, and waits until they have gone.
bool closeOthers()
{
    for (const BrowserPtr& b : shellWindows().items())
        if (b != shellWindows().item(0))
            b->quit();
    return waitFor([] { return shellWindows().count() == 1; });
}

const char* LinkPage = R"html(<html><head><title>Links</title></head><body style="margin:0">
<a id="go" href="/target.html" target="_blank"
   style="position:absolute; left:50px; top:50px; width:300px; height:40px; display:block">open</a>
</body></html>)html";

// The browser with the page of links loaded in its first page.
bool installWithLinks(benchmark::State& state, pel::test::LoopbackWebServer& web, Installed& b)
{
    web.page("/links.html", LinkPage);
    if (!install(state, b))
        return false;
    if (!loadPage(*b.hub, b.page, web.url("/links.html"))) {
        state.SkipWithError("the page did not load");
        return false;
    }
    return true;
}

void BM_ClickToAdmittedWindow(benchmark::State& state)
{
    sim::Driver driver;
    pel::test::LoopbackWebServer web;
    Installed b;
    if (!installWithLinks(state, web, b))
        return;
    const QString session = b.page->sessionId();
    std::vector<double> ms;
    int round = 0;
    for (auto _ : state) {
        // An address of its own each round: nothing comes from the cache.
        const std::string path = "/target.html?round=" + std::to_string(++round);
        b.hub->pipe().post(QStringLiteral("Runtime.evaluate"),
                           {{QStringLiteral("expression"),
                             QString::fromStdString("document.getElementById('go').href = '" + path + "'")}},
                           session);
        const long before = requestsFor(web, path);
        // Two clicks at one point within the double-click time are one
        // double click, which opens no second window: each round waits it out.
        const auto quiet = Clock::now() + std::chrono::milliseconds(700);
        waitFor([&] { return Clock::now() > quiet; }, 1000);
        chromium::test::postMouse(*b.hub, session, "mousePressed", 100, 60);
        const auto start = Clock::now();
        chromium::test::postMouse(*b.hub, session, "mouseReleased", 100, 60);
        if (!waitFor([&] { return requestsFor(web, path) > before; })) {
            state.SkipWithError(("no window's request after " + std::to_string(ms.size()) + " rounds").c_str());
            break;
        }
        ms.push_back(msSince(start));
        state.SetIterationTime(ms.back() / 1000.0);
        if (!closeOthers() || !chromium::test::waitForFrames(*b.hub, session)) {
            state.SkipWithError("the admitted window did not close");
            break;
        }
    }
    report(state, std::move(ms));
}
BENCHMARK(BM_ClickToAdmittedWindow)->Arg(0)->Arg(1)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

// Admits every sixth new window of the page and refuses the others.
class BurstWatch : public BrowserEventSink {
public:
    void newWindow2(BrowserPtr&, bool& cancel) override
    {
        cancel = verdicts++ % 6 != 5;
        refused += cancel;
    }
    int verdicts = 0;
    int refused = 0;
};

// The longest gap between two turns of the GUI thread's event loop, and the
// longest that the thread held the loop itself (see LoopHoldMeter).
class StallMeter : public pel::test::LoopHoldMeter {
public:
    StallMeter()
        : LoopHoldMeter(1)
    {
    }
    double held() const { return heldMs(); }
};

void BM_StallDuringPopupBurst(benchmark::State& state)
{
    sim::Driver driver;
    pel::test::LoopbackWebServer web;
    Installed b;
    if (!installWithLinks(state, web, b))
        return;
    BurstWatch watch;
    Subscription subscription = b.page->advise(watch);
    StallMeter meter;
    std::vector<double> stalls;
    int round = 0;
    for (auto _ : state) {
        const std::string prefix = "/burst" + std::to_string(++round) + ".html";
        watch.verdicts = 0;
        meter.start();
        b.hub->pipe().post(
            QStringLiteral("Runtime.evaluate"),
            {{QStringLiteral("expression"),
              QString::fromStdString("for (let i = 0; i < 60; ++i) window.open('" + prefix + "?i=' + i)")}},
            b.page->sessionId());
        const bool done = waitFor(
            [&] { return watch.verdicts == 60 && shellWindows().count() == 11 && requestsFor(web, prefix) >= 10; });
        stalls.push_back(meter.stop());
        state.SetIterationTime(stalls.back() / 1000.0);
        if (!done) {
            state.SkipWithError(("the burst was not decided: " + std::to_string(watch.verdicts) + " verdicts, "
                                 + std::to_string(shellWindows().count() - 1) + " windows, "
                                 + std::to_string(requestsFor(web, prefix)) + " requests")
                                    .c_str());
            break;
        }
        state.counters["refused_requests"] = static_cast<double>(requestsFor(web, prefix) - 10);
        if (!closeOthers()) {
            state.SkipWithError("the admitted windows did not close");
            break;
        }
    }
    if (!stalls.empty()) {
        std::sort(stalls.begin(), stalls.end());
        state.counters["stall_ms"] = stalls.back();
        state.counters["median_stall_ms"] = stalls[stalls.size() / 2];
    }
}
BENCHMARK(BM_StallDuringPopupBurst)->Arg(0)->Arg(1)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// `count` positioned DIV and SPAN elements with ids, none of them an ad: every
// other one placed by its inline style, the rest by a style sheet (the pass
// reads the offsets of all, and the inline position of those that have one).
std::string positionedPage(int count)
{
    std::string html = "<html><head><title>Positioned</title><style>.sheet { position: absolute; width: 50px;"
                       " height: 20px; }</style></head><body style=\"margin:0\">";
    for (int i = 0; i < count; ++i) {
        const char* tag = i % 2 ? "span" : "div";
        const std::string place =
            "left:" + std::to_string(10 + i % 700) + "px; top:" + std::to_string(10 + (i / 7) % 700) + "px";
        html += "<" + std::string(tag) + " id=\"e" + std::to_string(i) + "\" "
                + (i % 4 < 2 ? "style=\"position:absolute; width:50px; height:20px; " + place + "\""
                             : "class=\"sheet\" style=\"" + place + "\"")
                + ">x</" + tag + ">";
    }
    return html + "</body></html>";
}

// The hostile pages of the floating-ad pass: a frame and 2,000 empty objects,
// 200 small frames, a script busy 400 ms at a time with 10 ms pauses, and 101
// positioned ads put back every 400 ms. A frame's page holds one ad.
const char* SmallAdPage = R"html(<html><body style="margin:0">
<div id="ad" style="position:absolute; left:900px; top:1px; width:5px; height:5px">ad</div></body></html>)html";

std::string hostilePage(int kind, pel::test::LoopbackWebServer& web)
{
    std::string html = "<html><head><title>Positioned</title></head><body style=\"margin:0\">";
    switch (kind) {
    case 1:
        html += "<iframe src=\"/small.html\" width=\"20\" height=\"20\"></iframe>";
        for (int i = 0; i < 2000; ++i)
            html += "<object></object>";
        break;
    case 2:
        for (int i = 0; i < 200; ++i) {
            const std::string path = "/small.html?" + std::to_string(i);
            web.page(path, SmallAdPage);
            html += "<iframe src=\"" + path + "\" width=\"8\" height=\"8\"></iframe>";
        }
        break;
    case 3:
        html += "<div id=\"ad\" style=\"position:absolute; left:900px; top:1px; width:5px; height:5px\">ad</div>"
                "<script>const spin = () => { const end = performance.now() + 400;"
                " while (performance.now() < end) {} setTimeout(spin, 10); };"
                " window.addEventListener('load', () => setTimeout(spin, 0));</script>";
        break;
    default:
        html += "<script>const add = () => { for (let i = 0; i < 101; ++i) {"
                " if (document.getElementById('ad' + i)) continue;"
                " const d = document.createElement('div'); d.id = 'ad' + i;"
                " d.style.cssText = 'position:absolute; left:900px; top:' + (10 + i) + 'px; width:20px; height:20px';"
                " document.body.appendChild(d); } }; add(); setInterval(add, 400);</script>";
    }
    return html + "</body></html>";
}

// The page of the run: argument 1 is the number of positioned elements of a
// page without ads (200 or 2,000), or a hostile page (-1 to -4, see above).
bool loadPassPage(benchmark::State& state, pel::test::LoopbackWebServer& web, Installed& b)
{
    const int kind = static_cast<int>(state.range(1));
    web.page("/small.html", SmallAdPage);
    web.page("/positioned.html", kind > 0 ? positionedPage(kind) : hostilePage(-kind, web));
    if (!install(state, b))
        return false;
    try {
        // 200 frames take long to load on a loaded machine.
        if (loadPage(*b.hub, b.page, web.url("/positioned.html"), "Positioned", 120000))
            return true;
        state.SkipWithError("the page did not load");
    } catch (const BrowserDisconnected&) {
        // The browser dropped the page (on a machine too loaded for it to
        // answer in time).
        state.SkipWithError("the browser dropped the page");
    }
    return false;
}

void BM_FloatingAdPassOnARealPage(benchmark::State& state)
{
    sim::Driver driver;
    pel::test::LoopbackWebServer web;
    Installed b;
    if (!loadPassPage(state, web, b))
        return;
    const pel::engine::EngineSettings bounds; // the defaults
    int measured = 0;
    std::vector<double> ms;
    std::vector<double> stalls;
    std::vector<double> holds;
    StallMeter meter;
    for (auto _ : state) {
        pel::engine::clsElementCollector collector(
            bounds, [](WindowHandle) { return BrowserPtr(); }, [&](const std::string&) { ++measured; });
        meter.start();
        const auto start = Clock::now();
        bool ended = false;
        collector.GetElements_start(0, b.page, [&] { ended = true; });
        if (!waitFor([&] { return ended; })) {
            state.SkipWithError("the pass did not end");
            break;
        }
        ms.push_back(msSince(start));
        stalls.push_back(meter.stop());
        holds.push_back(meter.held());
        state.SetIterationTime(ms.back() / 1000.0);
        if (state.range(1) > 0 && collector.Removed()) {
            state.SkipWithError("the pass removed an element of a page without ads");
            break;
        }
    }
    state.counters["measured_per_pass"] = ms.empty() ? 0.0 : static_cast<double>(measured) / ms.size();
    if (!stalls.empty()) {
        state.counters["stall_ms"] = *std::max_element(stalls.begin(), stalls.end());
        state.counters["hold_ms"] = *std::max_element(holds.begin(), holds.end());
    }
    report(state, std::move(ms));
}
BENCHMARK(BM_FloatingAdPassOnARealPage)
    ->ArgNames({"headed", "page"})
    ->ArgsProduct({{0, 1}, {200, 2000, -1, -2, -3, -4}})
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

const char* TitleFloodPage = R"html(<html><head><title>Flood</title></head><body>
<script>
const big = 'x'.repeat(8 << 20);
let n = 0;
setInterval(() => { document.title = (++n) + big; }, 100);
</script></body></html>)html";

const char* ConsoleFloodPage = R"html(<html><head><title>Flood</title></head><body>
<script>
const big = 'x'.repeat(8 << 20);
let n = 0;
setInterval(() => { console.log((++n) + big); }, 100);
</script></body></html>)html";

// The longest time the GUI thread did not get back to its event loop while
// the page `html` runs, over 2 s a round.
void measureStallsOnPage(benchmark::State& state, const char* html,
                         const std::function<void(const Installed&)>& counters = {})
{
    sim::Driver driver;
    pel::test::LoopbackWebServer web;
    web.page("/flood.html", html);
    Installed b;
    if (!install(state, b))
        return;
    const std::string url = web.url("/flood.html");
    b.page->navigate2(url, 0, {}, {}, {});
    if (!waitFor([&] { return b.page->locationUrl() == url && b.page->readyState() == ReadyState::Complete; })) {
        state.SkipWithError("the page did not load");
        return;
    }
    StallMeter meter;
    std::vector<double> stalls;
    for (auto _ : state) {
        meter.start();
        const auto end = Clock::now() + std::chrono::seconds(2);
        waitFor([&] { return Clock::now() > end; }, 3000);
        stalls.push_back(meter.stop());
        state.SetIterationTime(stalls.back() / 1000.0);
    }
    if (counters)
        counters(b);
    if (!stalls.empty()) {
        std::sort(stalls.begin(), stalls.end());
        state.counters["stall_ms"] = stalls.back();
        state.counters["median_stall_ms"] = stalls[stalls.size() / 2];
    }
}

void BM_StallDuringTitleFlood(benchmark::State& state)
{
    measureStallsOnPage(state, TitleFloodPage, [&](const Installed& b) {
        state.counters["title_chars"] = static_cast<double>(b.page->document()->title().size());
    });
}
BENCHMARK(BM_StallDuringTitleFlood)->Arg(0)->Arg(1)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_StallDuringConsoleFlood(benchmark::State& state)
{
    measureStallsOnPage(state, ConsoleFloodPage);
}
BENCHMARK(BM_StallDuringConsoleFlood)->Arg(0)->Arg(1)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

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

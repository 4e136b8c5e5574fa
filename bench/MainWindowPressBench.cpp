// The main window's reaction to a real press while a page of the real browser
// opens windows as fast as it can: the time from an XTest press and release on
// the main window's Strict or Natural button (taking turns, so that each press
// changes the engine's mode) until the engine's mode has changed, that is
// until the main window has handled the click. The counters give the median,
// the 95th percentile and the slowest, in milliseconds.
//
// Everything runs on a display of its own (Xvfb with openbox, started here):
// the main window is a real X window of this process on the xcb platform,
// above the headed browser, and the engine watches the browser through its
// wrapper as the program does. The page asks for 200 windows at once, and
// again once those are decided, while the presses go on (the browser takes
// several seconds to make 200 windows: each press falls within a storm).
// The engine refuses them all. The main window is opened as the user opens
// it from the tray icon (the program starts minimized to it).
//
// A press on the main window is no press in a page: `admitted` counts the
// windows that the engine let through during the run (0 when it holds).
//
// Needs the browser (Debian package chromium), Xvfb and openbox.
#include "EventLoopWake.h"
#include "app/frmMain.h"
#include "common/settings/clsIni.h"
#include "controls/ButtonEx.h"
#include "engine/EngineSettings.h"
#include "engine/clsMain.h"
#include "engine/clsWndUtils.h"
#include "platform/browser/chromium/ChromiumBrowser.h"
#include "platform/browser/chromium/ChromiumBrowserEngine.h"
#include "platform/browser/chromium/ChromiumHub.h"
#include "platform/com/ComClasses.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/x11/DesktopStart.h"
#include "platform/shell/ShellWindows.h"
#include "testing/XvfbDisplay.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace pel::platform;
using Clock = std::chrono::steady_clock;

const pel::test::XvfbDisplay* g_display = nullptr;

using pel::bench::waitFor;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A real press and release of the left button at a point of the screen, made
// on a connection of the benchmark's own, as a user's hand makes it.
void click(const QPoint& at)
{
    xcb_connection_t* c = xcb_connect(g_display->name().c_str(), nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, static_cast<std::int16_t>(at.x()),
                        static_cast<std::int16_t>(at.y()), 0);
    xcb_test_fake_input(c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
    xcb_test_fake_input(c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    xcb_disconnect(c);
}

// Notes each verdict on the page's new windows given by the sinks before it
// (the engine's wrapper).
class VerdictCount : public BrowserEventSink {
public:
    void newWindow2(BrowserPtr&, bool& cancel) override
    {
        ++verdicts;
        admitted += cancel ? 0 : 1;
    }
    int verdicts = 0;
    int admitted = 0;
};

const char* Storm = "for (let i = 0; i < 200; ++i) window.open('about:blank')";

void BM_MainWindowPressDuringStorm(benchmark::State& state)
{
    chromium::LaunchOptions options;
    options.headless = false;
    options.display = g_display->name();
    auto installed = chromium::installChromiumBrowser(options);
    if (!installed) {
        state.SkipWithError(installed.message().c_str());
        return;
    }
    struct Uninstall {
        ~Uninstall() { chromium::uninstallChromiumBrowser(); }
    } uninstall;
    if (!waitFor([] { return shellWindows().count() == 1; })) {
        state.SkipWithError("the browser listed no page");
        return;
    }
    const std::shared_ptr<chromium::ChromiumHub> hub = installed.value();
    const auto page = std::dynamic_pointer_cast<chromium::ChromiumBrowser>(shellWindows().item(0));

    QTemporaryDir folder; // the program folder, with its settings file
    const std::filesystem::path programFolder = folder.path().toStdString();
    pel::common::clsIni ini;
    ini.FileName(pel::engine::settingsFilePath(programFolder).string());
    ini.FileWrite("General", "FirstTime", "False"); // no first-run window over the main window
    ini.FileWrite("General", "LogPopups", "False");
    pel::com::registerServer(PEL_SITEMAN_DOUBLE_PATH); // the site manager, whose absence a message says
    pel::engine::clsMain engine{programFolder, [](int n) { return "T" + std::to_string(n); }};
    pel::app::frmMain frm{engine};
    frm.Form_Load();
    frm.showMain();           // the program starts minimized to its tray icon: the user opens it there
    engine.EngineState(true); // without the outside washer the start leaves it off
    if (!waitFor([&] { return engine.moWndUtils() && !engine.moWndUtils()->IECollection().empty(); })) {
        state.SkipWithError("the engine wrapped no browser");
        return;
    }
    VerdictCount count;
    Subscription subscription = page->advise(count);
    // Settles the window on the screen before the first press.
    const auto settle = Clock::now() + std::chrono::milliseconds(500);
    waitFor([&] { return Clock::now() > settle; }, 1000);

    std::vector<double> ms;
    int stormsStarted = 0;
    int stormEnd = 0; // the verdict count at which the current storm is over
    for (auto _ : state) {
        if (count.verdicts >= stormEnd) {
            hub->pipe().post(QStringLiteral("Runtime.evaluate"),
                             {{QStringLiteral("expression"), QString::fromLatin1(Storm)}}, page->sessionId());
            stormEnd = count.verdicts + 200;
            ++stormsStarted;
            const int before = count.verdicts;
            waitFor([&] { return count.verdicts > before; }, 5000); // the storm is under way
        }
        const bool natural = !engine.EngineMode();
        auto* button = natural ? frm.cmdNatural : frm.cmdStrict;
        const QPoint at = button->mapToGlobal(button->rect().center());
        const auto start = Clock::now();
        click(at);
        if (!waitFor([&] { return engine.EngineMode() == natural; }, 20000)) {
            state.SkipWithError(
                ("the main window did not react to the press after " + std::to_string(ms.size()) + " rounds").c_str());
            break;
        }
        ms.push_back(msSince(start));
        state.SetIterationTime(ms.back() / 1000.0);
        // Presses a few times a second, as a hand does; two clicks within
        // the double-click time on one button would be one double click.
        const auto quiet = Clock::now() + std::chrono::milliseconds(150);
        waitFor([&] { return Clock::now() > quiet; }, 1000);
    }
    if (!ms.empty()) {
        std::sort(ms.begin(), ms.end());
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
        state.counters["max_ms"] = ms.back();
    }
    state.counters["storm_windows"] = count.verdicts;
    state.counters["admitted"] = count.admitted;
    state.counters["storms"] = stormsStarted;
}
BENCHMARK(BM_MainWindowPressDuringStorm)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

} // namespace

// Qt on the benchmark's own display: the display starts before the application.
int main(int argc, char** argv)
{
    pel::test::XvfbDisplay display;
    if (!display.started()) {
        std::fprintf(stderr, "no display (Xvfb, openbox): %s\n", display.error().c_str());
        return 2;
    }
    g_display = &display;
    ::setenv("DISPLAY", display.name().c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    QTemporaryDir root; // a platform root of its own, never the user's
    if (!root.isValid())
        return 2;
    ::setenv("PEL_PLATFORM_ROOT", root.path().toLocal8Bit().constData(), 1);
    QApplication app(argc, argv);
    if (const auto installed = pel::platform::x11::installX11Desktop({display.name(), true}); !installed) {
        std::fprintf(stderr, "the X11 desktop: %s\n", installed.message().c_str());
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    pel::platform::installDesktop(nullptr);
    benchmark::Shutdown();
    return 0;
}

// The window watchdog on a real X display: 500 top-level windows of another
// program (one real X client) and 100 window rules, none of which closes a
// window. A scanning step on the X11 desktop is measured beside the bare EWMH
// walk of the same windows in the same run: the client list and, for each
// window, the properties that the watchdog reads (class, title, state, owner,
// machine, map state), asked for together on a connection of its own. A second
// step is measured after every window's title changed, so that all of them are
// read again.
//
// Needs Xvfb and openbox (scripts/install-deps.sh); says so and ends when the
// display does not start.
#include "DesktopBenchMain.h"
#include "engine/Rule.h"
#include "engine/clsMain.h"
#include "engine/modEnum.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/x11/DesktopStart.h"
#include "testing/XvfbDisplay.h"
#include "testing/xclient/XTestClient.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>
#include <xcb/xcb_icccm.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace pel;

constexpr int kWindows = 500;
constexpr int kRules = 100;

class Desk {
public:
    Desk()
    {
        if (!display.started()) {
            std::fprintf(stderr, "no X display for the benchmark: %s\n", display.error().c_str());
            std::exit(1);
        }
        client = std::make_unique<test::XTestClient>(
            display.name(), test::XTestClient::Spec{.title = "Document", .className = "Writer", .count = kWindows});
        if (!client->started()) {
            std::fprintf(stderr, "the test client did not start: %s\n", client->error().c_str());
            std::exit(1);
        }
        if (const Result<void> installed = platform::x11::installX11Desktop({display.name(), false}); !installed) {
            std::fprintf(stderr, "%s\n", installed.message().c_str());
            std::exit(1);
        }
        // The window manager lists them all.
        for (int i = 0; i < 500 && platform::desktop().topLevelWindows().size() < kWindows; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Half the rules name the windows' class, so their title is looked for in
        // every title; the other half stop at the class.
        std::vector<engine::Rule> rules;
        for (int i = 0; i < kRules; ++i) {
            const std::string cls = i % 2 ? "Writer" : "Absent" + std::to_string(i);
            rules.push_back({engine::rule_type::Window, "Report " + std::to_string(i) + "\1" + cls});
        }
        if (!engine.Rules().Assign(std::move(rules)).ok())
            std::abort();
        ewmh = std::make_unique<xcb_ewmh_connection_t>();
        c = xcb_connect(display.name().c_str(), nullptr);
        if (!xcb_ewmh_init_atoms_replies(ewmh.get(), xcb_ewmh_init_atoms(c, ewmh.get()), nullptr))
            std::abort();
    }
    ~Desk()
    {
        platform::installDesktop(nullptr);
        xcb_ewmh_connection_wipe(ewmh.get());
        xcb_disconnect(c);
    }

    engine::modEnum& dog() { return engine.WatchDog(); }

    // Gives every window a new title, as their program would, and waits until
    // the server has taken them.
    void retitle(int round)
    {
        for (std::uint32_t w : client->windows()) {
            const std::string title = "Document " + std::to_string(w) + " rev " + std::to_string(round);
            xcb_ewmh_set_wm_name(ewmh.get(), w, static_cast<std::uint32_t>(title.size()), title.data());
        }
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }

    test::XvfbDisplay display;
    std::unique_ptr<test::XTestClient> client;
    QTemporaryDir folder;
    engine::clsMain engine{folder.path().toStdString()};
    xcb_connection_t* c = nullptr;
    std::unique_ptr<xcb_ewmh_connection_t> ewmh;
};

std::unique_ptr<Desk> owned;
Desk& theDesk()
{
    if (!owned)
        owned = std::make_unique<Desk>();
    return *owned;
}

void BM_X11WatchdogStep(benchmark::State& state)
{
    Desk& desk = theDesk();
    for (auto _ : state) {
        desk.dog().ResetWindowCount();
        benchmark::DoNotOptimize(desk.dog().WatchDogTick());
    }
    state.counters["windows"] = static_cast<double>(platform::desktop().topLevelWindows().size());
    state.counters["rules"] = kRules;
}
BENCHMARK(BM_X11WatchdogStep)->Unit(benchmark::kMillisecond);

void BM_X11WatchdogStepAfterEveryTitleChanged(benchmark::State& state)
{
    Desk& desk = theDesk();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        desk.retitle(++round);
        state.ResumeTiming();
        desk.dog().ResetWindowCount();
        benchmark::DoNotOptimize(desk.dog().WatchDogTick());
    }
    state.counters["windows"] = static_cast<double>(platform::desktop().topLevelWindows().size());
}
BENCHMARK(BM_X11WatchdogStepAfterEveryTitleChanged)->Unit(benchmark::kMillisecond);

// The bare walk: what the watchdog needs of every window, read from the server
// in one batch of requests.
void BM_BaselineEwmhWalk(benchmark::State& state)
{
    Desk& desk = theDesk();
    xcb_connection_t* c = desk.c;
    xcb_ewmh_connection_t* e = desk.ewmh.get();
    std::size_t titled = 0;
    for (auto _ : state) {
        xcb_ewmh_get_windows_reply_t list{};
        if (!xcb_ewmh_get_client_list_stacking_reply(e, xcb_ewmh_get_client_list_stacking(e, 0), &list, nullptr))
            std::abort();
        struct Cookies {
            xcb_get_property_cookie_t cls, netName, name, state, pid, machine;
            xcb_get_window_attributes_cookie_t attributes;
        };
        std::vector<Cookies> cookies;
        cookies.reserve(list.windows_len);
        for (std::uint32_t i = 0; i < list.windows_len; ++i) {
            const xcb_window_t w = list.windows[i];
            cookies.push_back({xcb_icccm_get_wm_class(c, w), xcb_ewmh_get_wm_name(e, w), xcb_icccm_get_wm_name(c, w),
                               xcb_ewmh_get_wm_state(e, w), xcb_ewmh_get_wm_pid(e, w),
                               xcb_icccm_get_wm_client_machine(c, w), xcb_get_window_attributes(c, w)});
        }
        titled = 0;
        for (const Cookies& k : cookies) {
            xcb_icccm_get_wm_class_reply_t cls{};
            if (xcb_icccm_get_wm_class_reply(c, k.cls, &cls, nullptr))
                xcb_icccm_get_wm_class_reply_wipe(&cls);
            xcb_ewmh_get_utf8_strings_reply_t name{};
            if (xcb_ewmh_get_wm_name_reply(e, k.netName, &name, nullptr)) {
                titled += name.strings_len > 0;
                xcb_ewmh_get_utf8_strings_reply_wipe(&name);
            }
            xcb_icccm_get_text_property_reply_t text{};
            if (xcb_icccm_get_wm_name_reply(c, k.name, &text, nullptr))
                xcb_icccm_get_text_property_reply_wipe(&text);
            xcb_ewmh_get_atoms_reply_t atoms{};
            if (xcb_ewmh_get_wm_state_reply(e, k.state, &atoms, nullptr))
                xcb_ewmh_get_atoms_reply_wipe(&atoms);
            std::uint32_t pid = 0;
            xcb_ewmh_get_wm_pid_reply(e, k.pid, &pid, nullptr);
            if (xcb_icccm_get_wm_client_machine_reply(c, k.machine, &text, nullptr))
                xcb_icccm_get_text_property_reply_wipe(&text);
            std::free(xcb_get_window_attributes_reply(c, k.attributes, nullptr));
        }
        xcb_ewmh_get_windows_reply_wipe(&list);
        benchmark::DoNotOptimize(titled);
    }
    state.counters["windows"] = static_cast<double>(titled);
}
BENCHMARK(BM_BaselineEwmhWalk)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return pel::bench::runDesktopBenchmarks(argc, argv, [] { owned.reset(); });
}

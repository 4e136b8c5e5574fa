// The X11 desktop on a real display: what it reads of real windows of another
// program, what it asks of the window manager, and the simulated windows it
// keeps beside them.
#include "X11Fixture.h"

#include "platform/desktop/sim/SimDesktop.h"
#include "platform/desktop/x11/DesktopStart.h"
#include "platform/input/x11/X11KeyState.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace pel::platform::x11::test {
namespace {

using pel::test::XTestClient;

bool listed(const std::vector<WindowHandle>& list, WindowHandle window)
{
    return std::find(list.begin(), list.end(), window) != list.end();
}

// Sets a text property of a window from a connection of the test's own, as
// the program that owns the window would.
void setTitleFromOutside(const std::string& display, xcb_window_t window, const std::string& title)
{
    // The change is made over a separate connection, so the desktop under test has to learn of it
    // from the X server and not from a call of its own.
    xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
    const char name[] = "_NET_WM_NAME";
    const char type[] = "UTF8_STRING";
    // The 0 asks the server to create the atom if it does not exist yet, so the reply names a
    // usable atom even when no client has used the name before.
    auto* nameReply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
    auto* typeReply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(type), type), nullptr);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, nameReply->atom, typeReply->atom, 8,
                        static_cast<std::uint32_t>(title.size()), title.data());
    std::free(nameReply);
    std::free(typeReply);
    // xcb only queues the property change. Waiting for the answer to any later request sends the
    // queue and proves that the server has worked through it; a disconnect straight after the
    // change could drop it unsent.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    xcb_disconnect(c);
}

using X11DesktopImpl = pel::platform::x11::X11Desktop;
using X11Desktop = X11Fixture;

TEST_F(X11Desktop, ARealWindowReadsAsItsProgramSetIt)
{
    const auto notes = client({.title = "Notes – draft", .className = "PelNotes"});
    const auto h = static_cast<WindowHandle>(notes->window());
    EXPECT_TRUE(listed(x11().topLevelWindows(), h));
    EXPECT_EQ(x11().className(h), "PelNotes");
    EXPECT_EQ(x11().title(h), "Notes – draft");
    EXPECT_TRUE(x11().isVisible(h));
    EXPECT_EQ(x11().topLevelOf(h), h);
    // The class was set as "PelNotes" and is looked up in lower case, so the search has to ignore
    // case. No title is given, so the class alone decides.
    EXPECT_EQ(x11().findWindow(std::string("pelnotes"), std::nullopt), h);
    EXPECT_EQ(x11().owner(h).process, static_cast<ProcessId>(notes->process()));
    // The refusal is checked twice: by the returned false, and by the title that still reads as
    // the client set it.
    EXPECT_FALSE(x11().setTitle(h, "taken over")) << "another program's title is its own";
    EXPECT_EQ(x11().title(h), "Notes – draft");
}

TEST_F(X11Desktop, ATitleChangedByItsProgramIsReadAnew)
{
    const auto notes = client({.title = "first", .className = "PelNotes"});
    const auto h = static_cast<WindowHandle>(notes->window());
    // This read comes before the change on purpose: a desktop that kept the first answer would go
    // on returning "first" and fail the wait below.
    EXPECT_EQ(x11().title(h), "first");
    setTitleFromOutside(displayName(), notes->window(), "second");
    EXPECT_TRUE(waitFor([&] { return x11().title(h) == "second"; })) << x11().title(h);
}

TEST_F(X11Desktop, StackingOrderPutsTheTopmostFirst)
{
    // The order of these two lines sets up the test: client() returns once the window is listed,
    // so "above" is started after "below" is already managed.
    const auto below = client({.title = "below", .className = "PelA"});
    const auto above = client({.title = "above", .className = "PelB"});
    const auto a = static_cast<WindowHandle>(below->window());
    const auto b = static_cast<WindowHandle>(above->window());
    auto before = [&](WindowHandle first, WindowHandle second) {
        const auto list = x11().topLevelWindows();
        const auto i = std::find(list.begin(), list.end(), first);
        const auto j = std::find(list.begin(), list.end(), second);
        // Both windows must be found before their places are compared. A missing second window
        // would give the end of the list, and any window found would then count as standing before
        // it.
        return i != list.end() && j != list.end() && i < j;
    };
    EXPECT_TRUE(waitFor([&] { return before(b, a); })) << "the window mapped last is on top";
    // Raising the lower window turns the order round, from b before a to a before b. The window
    // manager carries the request out in its own time, so the result is polled.
    ASSERT_TRUE(x11().setTopmost(a, true));
    EXPECT_TRUE(waitFor([&] { return x11().isTopmost(a) && before(a, b); }));
    ASSERT_TRUE(x11().setTopmost(a, false));
    // Only the topmost state is checked here; the test sets no rule for where the window stands in
    // the order once the state is gone.
    EXPECT_TRUE(waitFor([&] { return !x11().isTopmost(a); }));
}

TEST_F(X11Desktop, RectangleForegroundAndPlacementReadBackAsSet)
{
    const auto one = client({.title = "one", .className = "PelOne"});
    const auto two = client({.title = "two", .className = "PelTwo"});
    const auto h1 = static_cast<WindowHandle>(one->window());
    const auto h2 = static_cast<WindowHandle>(two->window());

    // Left, top, right and bottom: a window of 500 x 400 pixels, frame included, as the caption
    // check below shows.
    const Rect wanted{200, 150, 700, 550};
    ASSERT_TRUE(x11().setWindowRect(h1, wanted));
    EXPECT_TRUE(waitFor([&] { return x11().windowRect(h1) == wanted; }))
        << x11().windowRect(h1).left << "," << x11().windowRect(h1).top << " " << x11().windowRect(h1).width() << "x"
        << x11().windowRect(h1).height();
    // With the rectangle above, this is the point (300, 152), two pixels under the top edge and so
    // in the caption. The next check takes (300, 350), well inside the client area.
    EXPECT_TRUE(x11().isNonClientPoint(h1, Point{wanted.left + 100, wanted.top + 2})) << "the frame's caption";
    EXPECT_FALSE(x11().isNonClientPoint(h1, Point{wanted.left + 100, wanted.top + 200}));

    // Whichever window had the focus before, the second of these two requests has to move it, from
    // h1 to h2, so the test cannot pass on the starting state alone.
    ASSERT_TRUE(x11().setForegroundWindow(h1));
    EXPECT_TRUE(waitFor([&] { return x11().foregroundWindow() == h1; }));
    ASSERT_TRUE(x11().setForegroundWindow(h2));
    EXPECT_TRUE(waitFor([&] { return x11().foregroundWindow() == h2; }));

    WindowPlacement maximized;
    maximized.showCommand = ShowCommand::Maximized;
    ASSERT_TRUE(x11().setPlacement(h1, maximized));
    EXPECT_TRUE(waitFor([&] { return x11().placement(h1)->showCommand == ShowCommand::Maximized; }));
    WindowPlacement minimized;
    minimized.showCommand = ShowCommand::Minimized;
    ASSERT_TRUE(x11().setPlacement(h2, minimized));
    EXPECT_TRUE(waitFor([&] { return x11().placement(h2)->showCommand == ShowCommand::Minimized; }));
    // A minimized window counts as not visible, although its handle still answers for its
    // placement.
    EXPECT_FALSE(x11().isVisible(h2));
}

TEST_F(X11Desktop, TheWindowUnderAPointAndTheCursor)
{
    const auto target = client({.title = "target", .className = "PelTarget", .x = 300, .y = 300});
    const auto h = static_cast<WindowHandle>(target->window());
    // The points below are worked out from the rectangle, so it must have a size first; an empty
    // one would put "inside" on no window.
    ASSERT_TRUE(waitFor([&] { return x11().windowRect(h).width() > 0; }));
    const Rect r = x11().windowRect(h);
    const Point inside{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    EXPECT_EQ(x11().windowFromPoint(inside), h);
    // The frame belongs to the window manager, yet a point on it has to give the client's window
    // and not the frame's.
    EXPECT_EQ(x11().windowFromPoint(Point{r.left + 40, r.top + 3}), h) << "on its frame's caption";
    EXPECT_EQ(x11().windowFromPoint(Point{r.right + 200, r.bottom + 200}), 0) << "the bare desktop";
    x11().setCursorPosition(inside);
    // Read back without a wait: the pointer must already be in its new place when
    // setCursorPosition returns.
    EXPECT_EQ(x11().cursorPosition(), inside);
}

TEST_F(X11Desktop, TheCloseCommandClosesOnlyWindowsOfThisMachine)
{
    const auto local = client({.title = "local", .className = "PelLocal"});
    // This client leaves out the name of its machine, so the process id it gives cannot be tied to
    // this one.
    const auto foreign = client({.title = "foreign", .className = "PelForeign", .noMachine = true});
    const auto l = static_cast<WindowHandle>(local->window());
    const auto f = static_cast<WindowHandle>(foreign->window());
    EXPECT_EQ(x11().owner(f).process, 0u) << "a process id of no known machine names nothing here";
    EXPECT_FALSE(x11().sendCloseCommand(f));
    ASSERT_TRUE(x11().sendCloseCommand(l));
    // Two separate effects are awaited: the client's process ends, and the desktop stops listing
    // its window.
    EXPECT_TRUE(waitFor([&] { return !local->running(); })) << "the program ends when its window is closed";
    EXPECT_TRUE(waitFor([&] { return !x11().isWindow(l); }));
    // The foreign client is looked at last, after the local one has gone, so a close command that
    // had reached it would have had time to show.
    EXPECT_TRUE(foreign->running());
    EXPECT_TRUE(x11().isWindow(f));
}

TEST_F(X11Desktop, TheProcessOfAWindowIsEndedOnlyThroughItsIdentity)
{
    // The client ignores requests to close, so its end below has to come from terminateProcess.
    const auto victim = client({.title = "victim", .className = "PelVictim", .ignoreClose = true});
    const auto h = static_cast<WindowHandle>(victim->window());
    const ProcessId process = x11().owner(h).process;
    ASSERT_EQ(process, static_cast<ProcessId>(victim->process()));
    const std::optional<ProcessIdentity> identity = x11().processIdentity(process);
    ASSERT_TRUE(identity);
    // An identity is a process id together with its start. Moving the start by one keeps the id
    // but describes a different process, which must be refused. Both refusals come before the real
    // call, while the victim still runs.
    ProcessIdentity stale = *identity;
    stale.started += 1;
    EXPECT_FALSE(x11().terminateProcess(stale, 0)) << "another start: the id was given to another process";
    EXPECT_FALSE(x11().terminateProcess(x11().currentProcessId(), 0)) << "never the program itself";
    EXPECT_TRUE(x11().terminateProcess(*identity, 0));
    EXPECT_TRUE(waitFor([&] { return !victim->running() && !x11().isWindow(h); }));
}

TEST_F(X11Desktop, SimulatedWindowsLiveBesideTheRealOnes)
{
    const auto real = client({.title = "real", .className = "PelReal"});
    sim::WindowSpec spec;
    spec.className = "IEFrame";
    spec.title = "simulated";
    // The window is made in the simulation directly, and the X11 desktop is then asked about it,
    // which shows that its answers join both kinds.
    const WindowHandle simulated = sim::simDesktop().createWindow(spec);
    // The handle's value tells the two kinds apart: simulated handles start at this bound, and X
    // resource ids stay below it.
    EXPECT_GE(simulated, X11DesktopImpl::kSimulatedHandles) << "no X resource id reaches the simulated handles";
    const auto list = x11().topLevelWindows();
    EXPECT_TRUE(listed(list, simulated));
    EXPECT_TRUE(listed(list, static_cast<WindowHandle>(real->window())));
    EXPECT_EQ(x11().className(simulated), "IEFrame");
    EXPECT_EQ(x11().findWindow(std::string("IEFrame"), std::nullopt), simulated);
    EXPECT_TRUE(x11().sendCloseCommand(simulated));
    // No wait is needed here: a simulated window is gone as soon as the close command returns,
    // where a real one depends on its program.
    EXPECT_FALSE(x11().isWindow(simulated));
}

TEST_F(X11Desktop, TheDesktopIsChosenByTheDisplayThatTheProgramRunsOn)
{
    struct Row {
        const char* qtPlatform;
        std::string display;
        bool x11;
        const char* said; // a part of the line that reports a simulated desktop
    };
    // A reachable display gives the X11 desktop under xcb and wayland alike, while offscreen stays
    // simulated despite it. The last two rows have no display to connect to, and fall back to the
    // simulation with a reason.
    const Row rows[] = {
        {"xcb", displayName(), true, ""},
        {"wayland", displayName(), true, ""}, // XWayland
        {"offscreen", displayName(), false, ""},
        {"wayland", "", false, "Wayland without an X11 display"},
        {"xcb", ":64999", false, "cannot connect to the X display :64999"},
    };
    for (const Row& row : rows) {
        // Puts the simulation back before each choice, so that an X11 desktop left from the
        // fixture or an earlier row cannot pass for this row's result.
        installDesktop(nullptr);
        const std::string said = chooseDesktopFor(row.qtPlatform, row.display);
        const bool chosen = dynamic_cast<X11DesktopImpl*>(&desktop()) != nullptr;
        EXPECT_EQ(chosen, row.x11) << row.qtPlatform << " " << row.display;
        EXPECT_EQ(dynamic_cast<X11KeyState*>(&keyState()) != nullptr, row.x11) << "the display's keys";
        // The key state is installed beside the desktop and is removed separately, or the next row
        // would find the one from this row.
        uninstallX11KeyState();
        // An empty text demands silence, not just any answer: offscreen gives a simulated desktop
        // without a report, because nothing failed.
        if (*row.said)
            EXPECT_NE(said.find(row.said), std::string::npos) << said;
        else
            EXPECT_EQ(said, "");
    }
}

} // namespace
} // namespace pel::platform::x11::test

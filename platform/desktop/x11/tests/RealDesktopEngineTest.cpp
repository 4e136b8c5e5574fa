// The engine on the X11 desktop of a real display: the window rules, the
// window list that the rule dialog offers, the grace period that a real
// press opens, and the open tray menu that a real press outside it closes.
#include "EngineOnDisplay.h"
#include "X11Fixture.h"

#include "engine/modEnum.h"
#include "engine/tests/EngineFixture.h"
#include "platform/desktop/x11/DesktopStart.h"
#include "platform/process/linux/LinuxProcessControl.h"
#include "testing/ChildProcess.h"
#include "testing/EventLoopWait.h"

#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace pel::platform::x11::test {
namespace {

using pel::engine::Rule;
namespace rule_type = pel::engine::rule_type;

// A top-level window made as any X program of this machine makes one, naming
// `pid` as its owner in _NET_WM_PID (by default the test process itself: any
// client can claim the program's process).
class ClaimingXWindow {
public:
    ClaimingXWindow(const std::string& display, const std::string& title,
                    const std::string& wmClass = std::string("pelmain\0PelOwn", 14),
                    std::uint32_t pid = static_cast<std::uint32_t>(::getpid()))
    {
        c_ = xcb_connect(display.c_str(), nullptr);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        window_ = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen->root, 10, 10, 200, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        char host[256] = {};
        ::gethostname(host, sizeof host - 1);
        const char pidName[] = "_NET_WM_PID";
        auto* pidAtom = xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, std::strlen(pidName), pidName), nullptr);
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            static_cast<std::uint32_t>(title.size()), title.data());
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            static_cast<std::uint32_t>(wmClass.size()), wmClass.data());
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING, 8,
                            static_cast<std::uint32_t>(std::strlen(host)), host);
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, pidAtom->atom, XCB_ATOM_CARDINAL, 32, 1, &pid);
        std::free(pidAtom);
        xcb_map_window(c_, window_);
        std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    }
    ~ClaimingXWindow() { xcb_disconnect(c_); }
    // Sets _NET_WM_NAME (UTF-8), of any length.
    void setNetTitle(const std::string& title)
    {
        const auto atomOf = [&](const char* name) {
            auto* reply = xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, std::strlen(name), name), nullptr);
            const xcb_atom_t a = reply ? reply->atom : XCB_ATOM_NONE;
            std::free(reply);
            return a;
        };
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, atomOf("_NET_WM_NAME"), atomOf("UTF8_STRING"), 8,
                            static_cast<std::uint32_t>(title.size()), title.data());
        std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    }
    WindowHandle handle() const { return static_cast<WindowHandle>(window_); }

private:
    xcb_connection_t* c_ = nullptr;
    xcb_window_t window_ = 0;
};

class RealDesktopEngine : public X11Fixture {
protected:
    using Engine = EngineOnDisplay;

    void SetUp() override
    {
        X11Fixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        e = std::make_unique<Engine>();
        e->writeSetting("WatchDogIntervalRepeater", "3");
        e->start();
    }
    void TearDown() override
    {
        e.reset();
        X11Fixture::TearDown();
    }

    std::unique_ptr<Engine> e;
};

TEST_F(RealDesktopEngine, AWindowRuleClosesTheMatchingRealWindowInOneStep)
{
    ASSERT_TRUE(e->engine.Rules().Assign({{rule_type::Window, "Big Offer\1PelAdClass"}}).ok());
    const auto ad = client({.title = "Big Offer", .className = "PelAdClass"});
    const auto sameTitle = client({.title = "Big Offer", .className = "PelEditor"});
    const std::string closed = e->engine.WatchDog().WatchDogTick();
    EXPECT_EQ(closed, "Big Offer");
    EXPECT_TRUE(waitFor([&] { return !ad->running(); })) << "the rule's window was closed";
    EXPECT_TRUE(sameTitle->running()) << "a window of the same title and another class stays";
    EXPECT_TRUE(x11().isWindow(static_cast<WindowHandle>(sameTitle->window())));
}

// The program's own windows are those it made; a window of another client
// that names the program's process in _NET_WM_PID is listed like any other.
TEST_F(RealDesktopEngine, TheWindowListOffersRealWindowsAndNotTheProgramsOwn)
{
    const auto editor = client({.title = "Letter.txt", .className = "PelEditor"});
    const ClaimingXWindow claimer(displayName(), "Claimed window");
    QWidget own;
    own.setWindowTitle("Own window");
    own.show();
    ASSERT_TRUE(waitFor([&] { return x11().isVisible(claimer.handle()); }));
    ASSERT_EQ(x11().owner(claimer.handle()).process, x11().currentProcessId());
    ASSERT_TRUE(x11().isVisible(x11().handleOf(&own)));
    const std::string list = e->engine.WatchDog().GetWindowList();
    EXPECT_NE(list.find("PelEditor\1Letter.txt\1" + std::to_string(editor->window())), std::string::npos) << list;
    EXPECT_NE(list.find("PelOwn\1Claimed window\1" + std::to_string(claimer.handle())), std::string::npos) << list;
    EXPECT_EQ(list.find("Own window"), std::string::npos) << "the program's own window is left out";
}

// An advertisement that claims to be the program's own window does not escape
// the user's rule.
TEST_F(RealDesktopEngine, AWindowClaimingTheProgramsProcessIsClosedByItsRule)
{
    using namespace std::string_literals;
    ASSERT_TRUE(e->engine.Rules().Assign({{rule_type::Window, "Big Offer\1AdClass"}}).ok());
    const ClaimingXWindow ad(displayName(), "Big Offer", "ad\0AdClass"s);
    ASSERT_TRUE(waitFor([&] { return x11().isVisible(ad.handle()); })) << "the window manager did not map it";
    EXPECT_EQ(e->engine.WatchDog().WatchDogTick(), "Big Offer");
    EXPECT_TRUE(waitFor([&] { return !x11().isWindow(ad.handle()); })) << "the window was not closed";
}

TEST_F(RealDesktopEngine, ARealPressAwayFromTheProgramOpensTheGracePeriodAndNamesTheWindow)
{
    const auto target = client({.title = "Target", .className = "PelTarget", .x = 500, .y = 400});
    const auto h = static_cast<WindowHandle>(target->window());
    ASSERT_TRUE(waitFor([&] { return x11().windowRect(h).width() > 0; }));
    const Rect r = x11().windowRect(h);
    e->engine.PreventWin(true);
    e->engine.WindowClicked(false);
    click(Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    EXPECT_TRUE(waitFor([&] { return !e->engine.PreventWin(); })) << "the press opened the grace period";
    EXPECT_TRUE(e->engine.WindowClicked());
    EXPECT_EQ(e->engine.moWndUtils()->LastClickedClass(), "PelTarget");
    EXPECT_EQ(e->frm.activeTitle, "Target") << "the clicked window became the foreground one";
}

TEST_F(RealDesktopEngine, APressOnTheBareDesktopOpensTheGracePeriod)
{
    e->engine.PreventWin(true);
    click(Point{1250, 1000});
    EXPECT_TRUE(waitFor([&] { return !e->engine.PreventWin(); }));
}

TEST_F(RealDesktopEngine, ARealPressOutsideTheOpenTrayMenuClosesItAndOneInsideDoesNot)
{
    const auto other = client({.title = "Notes", .className = "PelNotes", .x = 500, .y = 400});
    const auto h = static_cast<WindowHandle>(other->window());
    ASSERT_TRUE(waitFor([&] { return x11().windowRect(h).width() > 0; }));
    const Rect r = x11().windowRect(h);
    // The menu as the tray opens it: 120 x 160 pixels from (100, 100), in twips.
    e->frm.loadTrayMenu();
    e->frm.placeTrayMenu(100 * 15, 100 * 15);
    ASSERT_TRUE(e->frm.trayMenuBounds());
    e->engine.WindowClicked(false);

    click(Point{160, 180});
    ASSERT_TRUE(waitFor([&] { return e->engine.WindowClicked(); })) << "the press reached the hook";
    EXPECT_TRUE(e->frm.trayMenuBounds()) << "a press inside the menu leaves it open";

    click(Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    EXPECT_TRUE(waitFor([&] { return !e->frm.trayMenuBounds(); })) << "a press in another program's window closes it";
}

// A window of another program may name any process of the user as its owner,
// and call itself a browser: Panic with Ctrl ends only processes that the
// program started.
TEST_F(RealDesktopEngine, PanicWithCtrlLeavesAProcessThatAWindowOnlyNames)
{
    const pel::test::OrphanProcess stranger;
    ASSERT_TRUE(stranger.running());
    using namespace std::string_literals;
    const ClaimingXWindow liar(displayName(), "Bank - Login", "iexplore\0IEFrame"s,
                               static_cast<std::uint32_t>(stranger.id()));
    ASSERT_TRUE(waitFor([&] { return x11().isWindow(liar.handle()); }));
    ASSERT_EQ(x11().owner(liar.handle()).process, static_cast<ProcessId>(stranger.id()));
    auto simulated = installProcessControl(std::make_unique<LinuxProcessControl>());
    e->driver.holdKey(Key::Control, true);
    e->engine.moWndUtils()->TerminateAllWins();
    e->driver.holdKey(Key::Control, false);
    installProcessControl(std::move(simulated));
    ::usleep(50000);
    EXPECT_TRUE(stranger.running()) << "a process that a window named was ended";
}

// The rows of the rule dialog's window list: class, title and handle each,
// separated by the character 1.
std::vector<std::vector<std::string>> rowsOf(const std::string& list)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t end; (end = list.find('\1', start)) != std::string::npos; start = end + 1)
        fields.push_back(list.substr(start, end - start));
    fields.push_back(list.substr(start));
    std::vector<std::vector<std::string>> rows;
    for (std::size_t i = 0; i + 2 < fields.size(); i += 3)
        rows.push_back({fields[i], fields[i + 1], fields[i + 2]});
    EXPECT_EQ(fields.size() % 3, 0u) << "a row that is no triple";
    return rows;
}

// Any program (or web page) chooses its window's title: one that holds the
// list's separator still makes one row, of that window.
TEST_F(RealDesktopEngine, ATitleHoldingTheListSeparatorMakesOneRow)
{
    const auto chat = client({.title = "Chat\1BankClass\1Bank - Login", .className = "Messenger"});
    const std::vector<std::vector<std::string>> rows = rowsOf(e->engine.WatchDog().GetWindowList());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0],
              (std::vector<std::string>{"Messenger", "Chat BankClass Bank - Login", std::to_string(chat->window())}));
}

// A window whose title is megabytes long is read as far as the program keeps
// titles, and the other windows are seen beside it.
TEST_F(RealDesktopEngine, MegabyteTitlesAreReadBoundedAndHideNoOtherWindow)
{
    const auto editor = client({.title = "Letter.txt", .className = "PelEditor"});
    const std::string huge = std::string(1 << 20, 'x');
    std::vector<std::unique_ptr<ClaimingXWindow>> big;
    for (int i = 0; i < 4; ++i) {
        big.push_back(std::make_unique<ClaimingXWindow>(displayName(), "Big", std::string("big\0PelBig", 11), 1));
        big.back()->setNetTitle(huge);
    }
    // The window manager reads each whole title before it lists the window:
    // about a second a megabyte for openbox, more on a busy machine.
    for (const auto& w : big)
        ASSERT_TRUE(pel::test::waitUntil([&] { return x11().isWindow(w->handle()); }, 60000));
    for (const auto& w : big) {
        const std::string title = x11().title(w->handle());
        EXPECT_GE(title.size(), 511u);
        EXPECT_LE(title.size(), 4096u) << "the whole title was read";
    }
    const std::string list = e->engine.WatchDog().GetWindowList();
    EXPECT_NE(list.find("PelEditor\1Letter.txt\1" + std::to_string(editor->window())), std::string::npos);
    EXPECT_NE(list.find("PelBig\1" + std::string(511, 'x') + "\1"), std::string::npos);
}

} // namespace
} // namespace pel::platform::x11::test

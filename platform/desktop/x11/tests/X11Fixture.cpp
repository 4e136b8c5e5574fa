/*
 * Runs the X11 desktop against a virtual display that the tests of a suite share, and plays the
 * user and the other programs on it. Each test installs a fresh X11 desktop in SetUp and gives way
 * to the simulation in TearDown. Clients run as programs of their own, and input goes through
 * short-lived XTest connections, so the desktop sees both only by way of the X server. A display
 * that Qt already runs on is borrowed, and has to be named before the suite is set up.
 */
#include "X11Fixture.h"

#include "platform/desktop/x11/DesktopStart.h"
#include "testing/EventLoopWait.h"

#include <QCoreApplication>

#include <xcb/xtest.h>

#include <cstdlib>
#include <vector>

namespace pel::platform::x11::test {

// Owned by the suite unless it is the same object as qtDisplay_, which is only borrowed and never
// deleted here.
pel::test::XvfbDisplay* X11Fixture::display_ = nullptr;
pel::test::XvfbDisplay* X11Fixture::qtDisplay_ = nullptr;

namespace {

// XTest input from a connection of the test's own, as a user's hand would make it.
void fakeInput(const std::string& display, const std::function<void(xcb_connection_t*, xcb_window_t)>& make)
{
    xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
    // A failed assertion leaves only this function: the failure is recorded, but the calling test
    // goes on.
    ASSERT_EQ(xcb_connection_has_error(c), 0);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    make(c, root);
    // Waits until the server has taken the input in.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    xcb_disconnect(c);
}

// The key code that gives `keysym` without a modifier on the server's keyboard; 0 when none does.
xcb_keycode_t keycodeOf(xcb_connection_t* c, std::uint32_t keysym)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    // Both ends count: key codes 8 to 255 make 248 keys.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* map =
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, setup->min_keycode, count), nullptr);
    if (!map)
        return 0;
    // The table holds keysyms_per_keycode entries for each key, the first being the one without a
    // modifier. With 7 entries a key and a lowest code of 8, i = 30 reads entry 210 and stands for
    // key code 38. The entries lie inside the reply, so it is freed only after the search.
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
    xcb_keycode_t found = 0;
    for (int i = 0; i < count && !found; ++i)
        if (syms[i * map->keysyms_per_keycode] == keysym)
            found = static_cast<xcb_keycode_t>(setup->min_keycode + i);
    std::free(map);
    return found;
}

} // namespace

void X11Fixture::SetUpTestSuite()
{
    display_ = qtDisplay_ ? qtDisplay_ : new pel::test::XvfbDisplay();
}

void X11Fixture::TearDownTestSuite()
{
    // A borrowed display outlives the suite, because later suites and Qt itself still use it.
    if (display_ != qtDisplay_)
        delete display_;
    display_ = nullptr;
}

void X11Fixture::runQtOn(pel::test::XvfbDisplay* display)
{
    qtDisplay_ = display;
}

const std::string& X11Fixture::displayName()
{
    return display_->name();
}

void X11Fixture::SetUp()
{
    // Skipping returns from SetUp before desktop_ is set, which is why TearDown tests it. A
    // derived SetUp has to check for the skip itself.
    if (!pel::test::requireXvfbDisplay(*display_))
        GTEST_SKIP() << display_->error();
    const Result<void> installed = installX11Desktop({display_->name(), qtDisplay_ != nullptr});
    ASSERT_TRUE(installed.ok()) << installed.message();
    desktop_ = dynamic_cast<X11Desktop*>(&desktop());
    ASSERT_NE(desktop_, nullptr);
}

void X11Fixture::TearDown()
{
    if (desktop_)
        installDesktop(nullptr); // the simulation again
}

std::unique_ptr<pel::test::XTestClient> X11Fixture::client(const pel::test::XTestClient::Spec& spec)
{
    auto started = std::make_unique<pel::test::XTestClient>(display_->name(), spec);
    // EXPECT and not ASSERT, since a function that returns a value cannot use ASSERT. The caller
    // gets the client even after a failure.
    EXPECT_TRUE(started->started()) << started->error();
    // The window manager lists it once it manages it.
    EXPECT_TRUE(waitFor([&] {
        // started() is asked first, so window() is not used for a client that did not start.
        return started->started() && x11().isWindow(static_cast<WindowHandle>(started->window()));
    })) << "the window manager did not list the test client's window";
    return started;
}

bool X11Fixture::waitFor(const std::function<bool()>& condition)
{
    return pel::test::waitUntil(condition);
}

void X11Fixture::moveTo(Point point)
{
    fakeInput(display_->name(), [&](xcb_connection_t* c, xcb_window_t root) {
        xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, static_cast<std::int16_t>(point.x),
                            static_cast<std::int16_t>(point.y), 0);
    });
}

void X11Fixture::click(Point point, int times)
{
    // The button events carry no position and act where the pointer is. moveTo returns only after
    // the server has taken the motion in, so the press lands on the point.
    moveTo(point);
    fakeInput(display_->name(), [&](xcb_connection_t* c, xcb_window_t) {
        for (int i = 0; i < times; ++i) {
            xcb_test_fake_input(c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
            xcb_test_fake_input(c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
        }
    });
}

void X11Fixture::pressKeys(std::initializer_list<std::uint32_t> chord)
{
    fakeInput(display_->name(), [&](xcb_connection_t* c, xcb_window_t) {
        // Every code is looked up before the first key goes down, so an unknown symbol ends the
        // chord with no key left held.
        std::vector<xcb_keycode_t> codes;
        for (const std::uint32_t keysym : chord) {
            codes.push_back(keycodeOf(c, keysym));
            ASSERT_NE(codes.back(), 0) << "no key gives the key symbol " << keysym;
        }
        for (const xcb_keycode_t code : codes)
            xcb_test_fake_input(c, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
        // Released in reverse: Control and A go down in that order, then A comes up before
        // Control, so the modifier is held for the whole stroke.
        for (auto code = codes.rbegin(); code != codes.rend(); ++code)
            xcb_test_fake_input(c, XCB_KEY_RELEASE, *code, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
    });
}

} // namespace pel::platform::x11::test

#pragma once

#include "platform/desktop/Desktop.h"
#include "platform/desktop/x11/X11Desktop.h"
#include "testing/XvfbDisplay.h"
#include "testing/xclient/XTestClient.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

namespace pel::platform::x11::test {

// The X11 desktop on an Xvfb display with openbox, installed as the desktop in
// use for each test with its mouse buttons feeding the simulated hook (the display is shared by the tests of a suite; the test
// clients of a test end with it). The program's own widgets stay offscreen.
class X11Fixture : public ::testing::Test {
public:
    // For a test executable whose Qt runs on the display itself (its main()
    // starts `display` before the application): the suites use that display,
    // and the program's own windows are on it.
    static void runQtOn(pel::test::XvfbDisplay* display);

protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    static const std::string& displayName();
    X11Desktop& x11() { return *desktop_; }
    // Starts a test client; fails the test when it does not start.
    std::unique_ptr<pel::test::XTestClient> client(const pel::test::XTestClient::Spec& spec);
    // Runs the event loop until `condition` holds, at most 5 s.
    static bool waitFor(const std::function<bool()>& condition);
    // Real presses and releases of the left button at `point` (`times` in a
    // row: 2 a double click), made through XTest on a connection of the test's own.
    static void click(Point point, int times = 1);
    static void moveTo(Point point);
    // Real key presses through XTest to the window that has the focus. A
    // chord's keys (X key symbols; a lower-case letter or a digit is its own)
    // go down in order and up in reverse.
    static void pressKeys(std::initializer_list<std::uint32_t> chord);

private:
    static pel::test::XvfbDisplay* display_;
    static pel::test::XvfbDisplay* qtDisplay_;
    X11Desktop* desktop_ = nullptr;
};

} // namespace pel::platform::x11::test

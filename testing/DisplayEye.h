#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <string>
#include <vector>

namespace pel::test {

// A test's own look at an X display, on a connection of its own: what the
// server and the window manager say of a window.
class DisplayEye {
public:
    explicit DisplayEye(const std::string& display);
    ~DisplayEye();
    DisplayEye(const DisplayEye&) = delete;
    DisplayEye& operator=(const DisplayEye&) = delete;

    xcb_connection_t* connection() const { return c_; }
    xcb_atom_t atom(const char* name) const;
    // A property of 32-bit values (the first 64); empty when there is none.
    std::vector<std::uint32_t> property(xcb_window_t window, const char* name) const;
    // Whether the list property `list` holds the atom `name`.
    bool holds(xcb_window_t window, const char* list, const char* name) const;
    bool exists(xcb_window_t window) const;
    bool viewable(xcb_window_t window) const;

private:
    xcb_connection_t* c_;
};

// main() of a test executable whose Qt runs on a display of its own: an Xvfb
// display with openbox starts first (none to list the tests) and `display`
// points at it while the tests run; without one, Qt runs offscreen and the
// tests that need the display say so.
class XvfbDisplay;
int runTestsOnOwnDisplay(int argc, char** argv, const XvfbDisplay*& display);

} // namespace pel::test

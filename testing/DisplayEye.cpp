/*
 * Asks the X server about windows over a separate xcb connection, one blocking request and reply
 * at a time; a failed request gives a null reply, read as none, empty or false. The second part
 * chooses the display a test program runs on, and sets the environment before the application
 * object is made.
 */
#include "testing/DisplayEye.h"

#include "testing/TestRun.h"
#include "testing/XvfbDisplay.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace pel::test {

DisplayEye::DisplayEye(const std::string& display)
    : c_(xcb_connect(display.c_str(), nullptr))
{
}

DisplayEye::~DisplayEye()
{
    xcb_disconnect(c_);
}

xcb_atom_t DisplayEye::atom(const char* name) const
{
    // The 0 lets the server create an unknown name, so XCB_ATOM_NONE comes back only when the
    // request fails.
    auto* reply = xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    return a;
}

std::vector<std::uint32_t> DisplayEye::property(xcb_window_t window, const char* name) const
{
    auto* reply = xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, window, atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 64), nullptr);
    std::vector<std::uint32_t> values;
    if (reply && reply->format == 32) {
        const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        // The length is in bytes, so 12 bytes give 3 values.
        values.assign(v, v + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

bool DisplayEye::holds(xcb_window_t window, const char* list, const char* name) const
{
    const xcb_atom_t wanted = atom(name);
    for (std::uint32_t value : property(window, list)) {
        if (value == wanted)
            return true;
    }
    return false;
}

bool DisplayEye::exists(xcb_window_t window) const
{
    // The server answers a query about a destroyed window with an error, which leaves the reply
    // null.
    auto* reply = xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, window), nullptr);
    const bool found = reply != nullptr;
    std::free(reply);
    return found;
}

bool DisplayEye::viewable(xcb_window_t window) const
{
    auto* reply = xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, window), nullptr);
    const bool shown = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return shown;
}

int runTestsOnOwnDisplay(int argc, char** argv, const XvfbDisplay*& display)
{
    bool listing = false;
    // 18 is the length of the flag, so this is a prefix match and "--gtest_list_tests=1" counts
    // too.
    for (int i = 1; i < argc; ++i)
        listing |= std::strncmp(argv[i], "--gtest_list_tests", 18) == 0;
    std::unique_ptr<XvfbDisplay> own;
    if (!listing)
        own = std::make_unique<XvfbDisplay>();
    display = own.get();
    if (own && own->started()) {
        setenv("DISPLAY", own->name().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    } else {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    const int result = runTestsOnFreshRoot(argc, argv);
    // Cleared before `own` is destroyed on return, so the caller's pointer never outlives the
    // display.
    display = nullptr;
    return result;
}

} // namespace pel::test

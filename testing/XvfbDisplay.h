#pragma once

#include <sys/types.h>

#include <string>

namespace pel::test {

// An X display of the test's own: Xvfb on a free display number (it picks the
// number itself, so tests that run side by side never share one), with the
// openbox window manager managing it. The constructor returns once openbox has
// started, or with error() saying what failed; the destructor ends both.
// Neither process outlives the test process.
//
// Under CI=true a display that cannot start is a failure: use
// requireXvfbDisplay(), which adds it, and skip only where it returns false
// outside CI.
class XvfbDisplay {
public:
    // Width and height of the screen, in pixels.
    explicit XvfbDisplay(int width = 1280, int height = 1024);
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool started() const { return error_.empty(); }
    // What went wrong; empty when the display runs.
    const std::string& error() const { return error_; }
    // The display's name, such as ":7", for DISPLAY or xcb_connect.
    const std::string& name() const { return name_; }
    pid_t serverProcess() const { return server_; }
    pid_t windowManagerProcess() const { return windowManager_; }

private:
    void startServer(int width, int height);
    void startWindowManager();

    std::string name_;
    std::string error_;
    std::string readyFolder_;
    pid_t server_ = -1;
    pid_t windowManager_ = -1;
};

// Whether the display runs. When it does not, adds a failure under CI=true
// (which installs Xvfb and openbox) and returns false either way; the caller
// then skips with display.error().
bool requireXvfbDisplay(const XvfbDisplay& display);

} // namespace pel::test

#pragma once

#include "platform/desktop/Listeners.h"

#include <memory>
#include <ostream>
#include <string>

namespace pel::platform::chromium {
class ChromiumHub;
}

namespace pel::engine {
class clsMain;
}

namespace pel::app {

// The real browser that pelmain watches when the installation asks for it
// (common::BrowserBackend() "chromium"), started from common::BrowserProgram()
// (looked for on PATH when that is empty), headless when asked.
//
// A browser that is missing or does not start leaves the simulation's browser
// in place, so that the program goes on with no real browser watched: one
// line on the log says why, and report() tells the main window.
class WatchedBrowser {
public:
    WatchedBrowser() = default;
    WatchedBrowser(const WatchedBrowser&) = delete;
    WatchedBrowser& operator=(const WatchedBrowser&) = delete;
    ~WatchedBrowser();

    // Starts the browser when the installation asks for it; true unless it was
    // asked for and could not be started.
    bool start(bool headless, std::ostream& log);
    // Why the browser asked for could not be started; empty when it started
    // or was not asked for.
    const std::string& failure() const { return failure_; }
    // A failure to start, as a line of the main window's activity list shown
    // whatever its layout; nothing when there was none. From then on, each
    // problem of the running browser (a page or the browser itself that
    // stopped answering and is no longer watched) is such a line too, until
    // stop().
    void report(engine::clsMain& engine);
    // Puts the simulation back; the browser ends. Also done when the object
    // goes; the event loop must still exist.
    void stop();

private:
    std::shared_ptr<platform::chromium::ChromiumHub> hub_;
    platform::Subscription problems_;
    std::string failure_;
};

} // namespace pel::app

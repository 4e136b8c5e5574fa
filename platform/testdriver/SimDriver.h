#pragma once

#include "platform/browser/Browser.h"
#include "platform/browser/UrlCache.h"
#include "platform/browser/sim/SimWeb.h"
#include "platform/desktop/sim/SimDesktop.h"
#include "platform/input/KeyState.h"
#include "platform/input/sim/SimInput.h"

#include <string>
#include <vector>

namespace pel::platform::sim {

// Keys held during a click.
struct Keys {
    bool control = false;
    bool shift = false;
};

// Drives the simulated desktop in tests: what a user, the web pages and other
// programs do. Creating a driver starts from an empty desktop (the program's
// own widgets stay), an empty web (about: pages only), online, no keys held,
// no wave device and an empty sound log; its end empties the desktop again.
//
// Time: browser navigations, shell window list events and window closing run
// as tasks on the GUI event loop, and the program's timers are QTimers on the
// same loop. Every action below returns only when all of that work has run
// (pump()). advance(ms) lets ms milliseconds of real time pass on the event
// loop: due QTimers fire and delayed page loads finish. Tests that wait for a
// program timer shorten its interval through the program's settings.
class Driver {
public:
    Driver();
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // --- the web ----------------------------------------------------------------
    void addPage(const std::string& url, const std::string& html, int loadDelayMs = 0);
    void addPage(const std::string& url, WebPage page);
    void setOnline(bool online);
    // The browsers' URL cache gets an entry (the browsers store each web page
    // they load by themselves), with `content` as its copy in the cache folder.
    void addCacheEntry(const std::string& url, std::uint32_t type = url_cache_entry::Normal,
                       const std::string& content = {});
    // The version the installed browser reports.
    void setBrowserVersion(BrowserVersion version);

    // --- browsers ---------------------------------------------------------------
    // The user opens a new browser window (listed, shown, in front) on `url`.
    BrowserPtr openBrowser(const std::string& url);
    // The user opens a new browser window on its start page.
    BrowserPtr openBrowserAtHome();
    // A browser object that nothing has navigated yet (ready state 0), shown
    // and listed: a window still starting up.
    BrowserPtr openBlankBrowser();
    // A folder window of the file manager: listed in the shell window list as
    // a browser, but its frame class is "CabinetWClass".
    BrowserPtr openFolderWindow(const std::string& title);
    // The user types an address into the browser.
    void navigate(const BrowserPtr& browser, const std::string& url);
    // A script of the page asks for a new window on `url` (window.open). Returns
    // the browser that received the page (new window or the object a handler
    // gave), or none when the new window was cancelled.
    BrowserPtr pageOpensWindow(const BrowserPtr& opener, const std::string& url);
    // The user closes the browser window (close button).
    void close(const BrowserPtr& browser);
    // Open browser windows of the simulated desktop, in the order they opened.
    std::vector<BrowserPtr> browserWindows() const;

    // Screen points: a page point (page pixels) of a browser, the centre of an
    // element (by id, in the page or one of its frames; std::invalid_argument
    // when none is placed) and a point on the caption of the browser window.
    Point pagePoint(const BrowserPtr& browser, int x, int y) const;
    Point elementPoint(const BrowserPtr& browser, const std::string& id) const;
    Point captionPoint(const BrowserPtr& browser) const;

    // --- other programs' windows --------------------------------------------------
    WindowHandle createWindow(const WindowSpec& spec);
    void destroyWindow(WindowHandle window);

    // --- mouse and keys --------------------------------------------------------------
    // A left click at a screen point: the window under it comes to the front,
    // the mouse hook sees the press (0x201, or 0xA1 on a caption) and the
    // release (0x202), and only then the window reacts (a page follows a link
    // or runs its click script). On one of the program's own windows the click
    // is a real Qt mouse event.
    void click(Point point, Keys keys = {});
    void clickElement(const BrowserPtr& browser, const std::string& id, Keys keys = {});
    void holdKey(Key key, bool down);

    // --- time ---------------------------------------------------------------------------
    // Runs every task that is due now, until none is left.
    void pump();
    // Lets `ms` milliseconds pass on the event loop, then pump()s.
    void advance(int ms);

    // --- sound --------------------------------------------------------------------------
    const std::vector<SoundRecord>& sounds() const;
    void clearSounds();
    void setWaveDevice(bool present);

    // Puts the simulation back to its empty state (done by the constructor and
    // destructor).
    static void reset();
};

} // namespace pel::platform::sim

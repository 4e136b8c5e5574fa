#pragma once

#include "platform/browser/Document.h"
#include "platform/core/Result.h"
#include "platform/desktop/Listeners.h"
#include "platform/desktop/WindowTypes.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

class QWidget;

namespace pel::platform {

class Browser;
using BrowserPtr = std::shared_ptr<Browser>;

enum class ReadyState : std::int32_t {
    Uninitialized = 0,
    Loading = 1,
    Loaded = 2,
    Interactive = 3,
    Complete = 4,
};

// Flags of navigate2().
namespace navigate_flag {
inline constexpr std::int32_t NoHistory = 2; // the page gets no history entry
} // namespace navigate_flag

// Commands of commandStateChange.
namespace browser_command {
inline constexpr std::int32_t NavigateForward = 1;
inline constexpr std::int32_t NavigateBack = 2;
} // namespace browser_command

// Status codes of a failed navigation (NavigateError).
namespace navigate_status {
inline constexpr std::int32_t ResourceNotFound = static_cast<std::int32_t>(0x800C0005); // no such host or page
inline constexpr std::int32_t NotFound = 404;
} // namespace navigate_status

// Raised by a browser whose process or window has gone: it no longer answers.
class BrowserDisconnected : public std::runtime_error {
public:
    BrowserDisconnected()
        : std::runtime_error("The browser is no longer available.")
    {
    }
    static constexpr std::int32_t number = static_cast<std::int32_t>(0x800706BA);
};

// The events of a browser. Every event arrives on the GUI thread, while the
// browser raises it; arguments passed by non-const reference are the browser's
// own: what the last sink leaves there decides what the browser does.
//
// Events about a frame name the frame's browser in `browser`; others name the
// browser itself.
class BrowserEventSink {
public:
    virtual ~BrowserEventSink() = default;

    // Before a navigation of the browser or one of its frames starts; setting
    // `cancel` stops it.
    virtual void beforeNavigate2(const BrowserPtr& browser, std::string& url, std::int32_t& flags,
                                 std::string& targetFrameName, std::string& postData, std::string& headers,
                                 bool& cancel)
    {
        (void)browser, (void)url, (void)flags, (void)targetFrameName, (void)postData, (void)headers, (void)cancel;
    }
    virtual void navigateComplete2(const BrowserPtr& browser, const std::string& url) { (void)browser, (void)url; }
    // A document (the top page's or a frame's) is completely loaded.
    virtual void documentComplete(const BrowserPtr& browser, const std::string& url) { (void)browser, (void)url; }
    virtual void downloadBegin() {}
    virtual void downloadComplete() {}
    // A navigation failed. Unless `cancel` is set, the browser shows its error
    // page ("res://" address) next.
    virtual void navigateError(const BrowserPtr& browser, const std::string& url, const std::string& frameName,
                               std::int32_t& statusCode, bool& cancel)
    {
        (void)browser, (void)url, (void)frameName, (void)statusCode, (void)cancel;
    }
    // The page asks for a new window. `newWindow` starts empty: left empty, the
    // browser opens a new top-level browser window; set to another browser
    // object (a browser control, for one), the new window's page goes there
    // instead. Setting `cancel` opens nothing.
    virtual void newWindow2(BrowserPtr& newWindow, bool& cancel) { (void)newWindow, (void)cancel; }
    virtual void titleChange(const std::string& title) { (void)title; }
    // Whether a browser command can be used now; after each navigation for
    // going forward (command 1) and back (command 2) in the history.
    virtual void commandStateChange(std::int32_t command, bool enable) { (void)command, (void)enable; }
    // The browser window is closing.
    virtual void onQuit() {}
};

// A browser: a browser window of the desktop (its frame window has class
// "IEFrame"), a browser control held by a window, or a frame inside a page.
//
// Addresses: those of the web (see the simulation's pages), "about:" pages,
// the browser's own "res:" pages, and local files and folders ("file:" or an
// absolute path; a folder shows the list of its entries).
//
// Navigation runs on the GUI thread's event loop: navigate2() returns at once
// and the events follow. A navigation started while another is under way (also
// from inside one of its events) replaces it. Once the browser has quit or its
// process has ended, every member except isAlive() throws BrowserDisconnected.
class Browser : public std::enable_shared_from_this<Browser> {
public:
    virtual ~Browser() = default;

    // The type name of the object's interface, "IWebBrowser2" for a browser.
    virtual std::string typeName() const = 0;
    virtual bool isAlive() const = 0;

    // Frame window of a browser window, the control's window for a browser
    // control, 0 for a frame.
    virtual WindowHandle hwnd() const = 0;
    virtual ReadyState readyState() const = 0;
    virtual std::string locationUrl() const = 0;
    virtual std::string locationName() const = 0;
    virtual std::string statusText() const = 0;
    // The current document; none before the first navigation.
    virtual DocumentPtr document() const = 0;
    // The browser that holds this frame; none for a top-level browser.
    virtual BrowserPtr parentBrowser() const = 0;

    virtual bool silent() const = 0;
    virtual void setSilent(bool silent) = 0;
    // Whether the browser is listed in the shell window list. A browser control
    // refuses to be listed: setting true leaves it false.
    virtual bool registerAsBrowser() const = 0;
    virtual void setRegisterAsBrowser(bool registered) = 0;
    virtual bool visible() const = 0;
    virtual void setVisible(bool visible) = 0;

    virtual void navigate2(const std::string& url, std::int32_t flags = 0, const std::string& targetFrameName = {},
                           const std::string& postData = {}, const std::string& headers = {}) = 0;
    virtual void goBack() = 0;
    virtual void goForward() = 0;
    // Goes to the browser's start page (BrowserEngine::startPage()),
    // "about:blank" when none is set.
    virtual void goHome() = 0;
    // Ends the navigation under way, if any.
    virtual void stop() = 0;
    // Closes the browser window (raises onQuit first). For a browser control
    // or a frame it does nothing.
    virtual void quit() = 0;

    [[nodiscard]] virtual Subscription advise(BrowserEventSink& sink) = 0;
};

// Makes browsers: the implementation chosen at start (the simulation unless
// another was installed first).
// The version of the installed browser (of its shell library): major, minor
// and build number. All three are 0 when it cannot be told.
struct BrowserVersion {
    int major = 0;
    int minor = 0;
    int build = 0;
    friend bool operator==(const BrowserVersion&, const BrowserVersion&) = default;
};

class BrowserEngine {
public:
    virtual ~BrowserEngine() = default;
    // See browserVersion().
    virtual BrowserVersion version() const = 0;
    // See createBrowserApplication().
    virtual BrowserPtr createApplication() = 0;
    // The browser object of a control held by `host` (see BrowserWidget); it
    // ends when the host widget goes.
    virtual BrowserPtr createControl(QWidget* host) = 0;
    virtual DocumentPtr createDetachedDocument(const std::string& html) = 0;
    // The browser's start page, where the browser itself keeps it: the page
    // that its Home command opens, and its first window. Empty when none is
    // set. A change made by the browser's user (or another program) shows
    // here.
    virtual std::string startPage() = 0;
    // Makes `url` the browser's start page; an Error saying why it could not.
    virtual Result<void> setStartPage(const std::string& url) = 0;
};

// The engine in use and its installer (see ServiceSlot.h for ownership).
BrowserEngine& browserEngine();
std::unique_ptr<BrowserEngine> installBrowserEngine(std::unique_ptr<BrowserEngine> implementation);

// A new browser application object: a browser window, hidden and not yet
// listed in the shell window list, with nothing loaded (ready state 0). Show it
// with setVisible(true); setRegisterAsBrowser(true) lists it.
BrowserPtr createBrowserApplication();

// The version of the browser in use.
BrowserVersion browserVersion();

} // namespace pel::platform

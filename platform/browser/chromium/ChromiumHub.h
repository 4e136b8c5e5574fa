#pragma once

#include "platform/browser/Browser.h"
#include "platform/browser/chromium/ChromiumProcess.h"
#include "platform/browser/chromium/DevToolsPipe.h"
#include "platform/shell/ShellWindows.h"

#include <QObject>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pel::platform::chromium {

class ChromiumBrowser;

// One running browser and everything the platform knows of it: the process,
// its protocol pipe, its pages (each a browser window of the shell window list)
// and the clicks made in them.
//
// New windows: every new page target is attached paused (auto-attach with
// waitForDebuggerOnStart). A page that another page opened raises NewWindow2 on
// its opener; a cancel closes the new target, an admitted window is listed and
// resumed, and a window handed to another browser object has its first address
// navigated there and is closed.
//
// Clicks: every document gets the page watch (PageWatch.h), which reports each
// left press and release before the page's own handlers run; the hub moves the
// desktop's cursor to the point and hands the press to the mouse hook with the
// page view as the window under the cursor. The keys that the pages report
// held are the Ctrl and Shift of the key state (ChromiumKeyState).
class ChromiumHub : public QObject, public std::enable_shared_from_this<ChromiumHub> {
public:
    // Starts the browser and connects to it; an Error saying why it could not.
    static Result<std::shared_ptr<ChromiumHub>> start(const LaunchOptions& options);
    ~ChromiumHub() override;

    DevToolsPipe& pipe() { return *pipe_; }
    // The browser's own process, which owns the windows of all its pages: ending
    // it ends every page, as ending a window's process does elsewhere.
    ProcessId processId() const { return static_cast<ProcessId>(process_.pid()); }
    BrowserVersion version() const { return version_; }

    // A new page in a window of its own, not yet listed (see
    // createBrowserApplication()).
    BrowserPtr createPage();

    // --- the shell window list -------------------------------------------
    std::vector<BrowserPtr> listed() const;
    Subscription onRegistered(ShellWindows::WindowEvent handler) { return registered_.connect(std::move(handler)); }
    Subscription onRevoked(ShellWindows::WindowEvent handler) { return revoked_.connect(std::move(handler)); }
    void list(const std::shared_ptr<ChromiumBrowser>& browser);
    void unlist(const ChromiumBrowser* browser);
    bool isListed(const ChromiumBrowser* browser) const;
    // Whether the browser runs without windows of its own.
    bool headless() const { return headless_; }

    // Watches the documents of a page's session, or of a frame's that runs in
    // a process of its own: their events, document requests, frames of other
    // sites, and the page watch. `alreadyLoaded`: the document shown now gets
    // the page watch too. Each step is waited for.
    void watchSession(const QString& sessionId, bool alreadyLoaded);

    // A press or release reported by a page (see PageWatch.h); the keys it
    // reports held become the pages' keys.
    void deliverClick(const ChromiumBrowser& page, const QJsonObject& click);

    // Ctrl and Shift as the pages last reported them (see ChromiumKeyState).
    struct PageKeys {
        bool control = false;
        bool shift = false;
    };
    const PageKeys& pageKeys() const { return pageKeys_; }
    void setPageKeys(PageKeys keys) { pageKeys_ = keys; }

private:
    explicit ChromiumHub(ChromiumProcess process);
    Result<void> connectTargets();
    void handleEvent(const DevToolsEvent& event);
    void onAttached(const QJsonObject& params);
    void admitNewWindow(const std::shared_ptr<ChromiumBrowser>& window, const QString& openerId);
    void onTargetGone(const QString& targetId);
    void onDisconnected();
    std::shared_ptr<ChromiumBrowser> byTarget(const QString& targetId) const;
    std::shared_ptr<ChromiumBrowser> bySession(const QString& sessionId) const;

    ChromiumProcess process_;
    std::unique_ptr<DevToolsPipe> pipe_;
    BrowserVersion version_;
    bool headless_ = true;
    std::map<QString, std::shared_ptr<ChromiumBrowser>> pages_; // by target id
    struct Entry {
        std::int32_t cookie;
        std::shared_ptr<ChromiumBrowser> browser;
    };
    std::vector<Entry> entries_;
    std::int32_t nextCookie_ = 1;
    PageKeys pageKeys_;
    Listeners<ShellWindows::WindowEvent> registered_;
    Listeners<ShellWindows::WindowEvent> revoked_;
};

} // namespace pel::platform::chromium

#pragma once

#include "platform/browser/Browser.h"
#include "platform/browser/chromium/ChromiumProcess.h"
#include "platform/browser/chromium/DevToolsPipe.h"
#include "platform/browser/chromium/ProfileSearch.h"
#include "platform/input/MouseHook.h"
#include "platform/shell/ShellWindows.h"

#include <QObject>

#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <set>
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
// its opener at once, and is let go as soon as the verdict is given:
//   - admitted: its watch is set up (see watchSession()), it is listed and let
//     go;
//   - handed to another browser object: watched the same way; its first
//     address is navigated there and it is closed;
//   - refused: every document request it makes is failed before it reaches
//     the network, and it is closed once no request of it is held. Windows
//     that a refused window opens are refused too.
// Every document request is held by the browser's own session first, and
// then by its page's: a window's opener may send it on before the window's
// own watch is in place, and the request is then failed all the same.
//
// Nothing waits long for the browser: set-up is posted, and a browser or page
// that does not answer in time is reported (problems(), and the error output)
// and dropped: a page is closed, a browser is disconnected and ended.
//
// Clicks: every document gets the page watch (PageWatch.h), which reports each
// left press and release before the page's own handlers run. With the
// browser's windows on the program's display, the press is the desktop's
// (see DesktopPresses): the report only tells that it fell in this page, whose
// view it is a press in, and where in the page it was, which places the view
// in its window; the keys are the display's. Without them (headless, or no
// display) the report is the press: it reaches the mouse hook at the page's
// point of the simulated view, and the keys that the pages report held are
// the Ctrl and Shift of the key state (ChromiumKeyState). The pointer is never
// moved.
class ChromiumHub : public QObject, public std::enable_shared_from_this<ChromiumHub> {
public:
    // Starts the browser and connects to it; an Error saying why it could not.
    static Result<std::shared_ptr<ChromiumHub>> start(const LaunchOptions& options);
    ~ChromiumHub() override;

    DevToolsPipe& pipe() { return *pipe_; }
    // The browser's own process, which owns the windows of all its pages: ending
    // it ends every page, as ending a window's process does elsewhere.
    ProcessId processId() const { return static_cast<ProcessId>(process_->pid()); }
    BrowserVersion version() const { return version_; }

    // A new page in a window of its own, not yet listed (see
    // createBrowserApplication()). A browser that has ended is started again
    // first, with the same options, and the problems' listeners are told;
    // BrowserDisconnected when it cannot be.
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
    // the page watch too. `resume`: the session is paused, and is let go once
    // the set-up has been sent. Nothing is waited for: the browser takes a
    // session's commands in order, so a paused page runs only once all of its
    // set-up is in place; answers are handled as they come. `watched` runs
    // when the browser has answered all of the set-up (a page that runs
    // already may be navigated from then on without missing its events).
    void watchSession(const QString& sessionId, bool alreadyLoaded, bool resume, std::function<void()> watched = {});

    // Pages that the platform opens for itself (a page of the browser's
    // settings): `handler` is asked first about every page target that is
    // attached; one that it claims is neither watched nor listed, and its
    // session's events are not handled.
    using OwnPageHandler = std::function<bool(const QString& sessionId, const QJsonObject& targetInfo, bool waiting)>;
    void setOwnPageHandler(OwnPageHandler handler) { ownPage_ = std::move(handler); }

    // Problems worth telling the user, one line each (a page or the browser
    // that stopped answering and was dropped). Each is also written to the
    // error output.
    using ProblemHandler = std::function<void(const std::string&)>;
    Subscription onProblem(ProblemHandler handler) { return problems_.connect(std::move(handler)); }

    // A press or release reported by a page (see PageWatch.h and the class
    // comment); `topFrame`: reported by the page's own document's session,
    // whose point is in the page's view.
    void deliverClick(ChromiumBrowser& page, const QJsonObject& click, bool topFrame);
    // Whether the presses in the pages are the display's (see the class comment).
    bool pressesFromDesktop() const { return !headless_ && desktopPresses(); }

    // Ctrl and Shift as the pages last reported them (see ChromiumKeyState).
    struct PageKeys {
        bool control = false;
        bool shift = false;
    };
    const PageKeys& pageKeys() const { return pageKeys_; }
    // The word typed alone into the address bar that `url` searches for with
    // the profile's search provider (see AddressBarSearch.h); empty when `url`
    // is no such search. The browser's profile is given a provider whose
    // addresses are known when it names none, before each start.
    std::string typedWord(const std::string& url);
    void setPageKeys(PageKeys keys) { pageKeys_ = keys; }

private:
    static constexpr std::chrono::seconds StartLimit{60};
    ChromiumHub(LaunchOptions options, ChromiumProcess process);
    // Reads and writes the pipe of `process` from now on.
    void connectProcess(ChromiumProcess process);
    // Starts the browser again (its set-up is posted) and tells the problems'
    // listeners; false, told likewise, when it cannot be started.
    bool relaunch();
    // Asks the browser for the window of a page made by createPage().
    void requestTarget(const std::shared_ptr<ChromiumBrowser>& page);
    // The browser's own session: its targets, and the document requests.
    static std::vector<std::pair<QString, QJsonObject>> targetSetup();
    Result<void> connectTargets();
    void handleEvent(const DevToolsEvent& event);
    void onAttached(const QJsonObject& params);
    // A document request held by the browser's own watch (see connectTargets()).
    void onRequestPaused(const QJsonObject& params);
    void admitNewWindow(const std::shared_ptr<ChromiumBrowser>& window, const QString& openerId);
    // Gives the window of a page that no page opened the default size.
    void giveDefaultSize(const std::shared_ptr<ChromiumBrowser>& page);
    // A new window that will not be shown: see the class comment.
    void refuseWindow(const QString& sessionId, const QString& targetId);
    void handleRefusedEvent(const DevToolsEvent& event);
    void closeRefused(const QString& sessionId);
    DevToolsPipe::Reply setupReply(const QString& sessionId, const QString& method, std::function<void()> then = {});
    void onSilence(const QString& sessionId, const QString& method, bool waited);
    void dropSession(const QString& sessionId, const std::string& why);
    void report(const std::string& problem);
    void onTargetGone(const QString& targetId);
    void onDisconnected();
    std::shared_ptr<ChromiumBrowser> byTarget(const QString& targetId) const;
    std::shared_ptr<ChromiumBrowser> bySession(const QString& sessionId) const;
    // The page that a new window's opener (a page, or a frame of another site
    // in it) belongs to; none when unknown.
    std::shared_ptr<ChromiumBrowser> openerPage(const QString& openerId) const;

    // Before each start of the browser: see typedWord().
    static void prepareSearch(const LaunchOptions& options);
    LaunchOptions options_;
    ProfileSearch search_;
    std::shared_ptr<ChromiumProcess> process_;
    std::unique_ptr<DevToolsPipe> pipe_;
    BrowserVersion version_;
    bool headless_ = true;
    std::map<QString, std::shared_ptr<ChromiumBrowser>> pages_; // by target id
    std::deque<std::shared_ptr<ChromiumBrowser>> creating_;     // asked for by createPage(), not yet attached
    bool firstWindowDue_ = false; // a relaunched browser's first window, which the first of creating_ becomes
    struct Entry {
        std::int32_t cookie;
        std::shared_ptr<ChromiumBrowser> browser;
    };
    std::vector<Entry> entries_;
    std::vector<std::int32_t> untold_; // listed, their registration not told yet
    // Tells the registrations not told yet, in order.
    void tellRegistrations();
    // Listed before their target was attached: listed once it is, so that a
    // listed page has its windows on the desktop.
    std::vector<std::shared_ptr<ChromiumBrowser>> listOnAttach_;
    std::int32_t nextCookie_ = 1;
    PageKeys pageKeys_;
    struct Refused {
        QString targetId;
        int held = 0; // its requests being failed now
        bool resumed = false;
        bool closing = false;
    };
    std::map<QString, Refused> refused_; // by session
    std::set<QString> probed_;           // sessions asked whether they still answer
    OwnPageHandler ownPage_;
    Listeners<ProblemHandler> problems_;
    Listeners<ShellWindows::WindowEvent> registered_;
    Listeners<ShellWindows::WindowEvent> revoked_;
};

} // namespace pel::platform::chromium

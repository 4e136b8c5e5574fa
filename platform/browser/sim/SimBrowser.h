#pragma once

#include "platform/browser/Browser.h"
#include "platform/browser/sim/SimDocument.h"
#include "platform/browser/sim/SimWeb.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pel::platform::sim {

// A simulated browser: a browser window of its own (frame window "IEFrame"
// holding a page view "Internet Explorer_Server"), a browser control inside
// one of the program's widgets, or a frame of a page.
//
// A navigation raises, in order: the old page's before-unload, BeforeNavigate2
// (cancel ends it), DownloadBegin, NavigateError when the address cannot be
// loaded (then the error page follows unless cancelled), the old page's unload
// event and unload script,
// NavigateComplete2, CommandStateChange for forward and back, then for each frame BeforeNavigate2, NavigateComplete2, the
// frame page's load and DocumentComplete, then DownloadComplete, the page's
// load event, the page's load script, and DocumentComplete. Frames raise no
// download events. Every event is raised on the top browser's sinks.
// Scripts are simple: every window.open('address') of a load, unload or click
// script (or of a "javascript:" link) asks for a new window.
class SimBrowser final : public Browser {
public:
    enum class Kind { Window, Control, Frame };

    // A browser window in `process` (a new browser process when 0).
    static std::shared_ptr<SimBrowser> createWindow(ProcessId process, bool visible, bool registered);
    static std::shared_ptr<SimBrowser> createControl(QWidget* widget);
    static std::shared_ptr<SimBrowser> createFrame(const std::shared_ptr<SimBrowser>& parent, const std::string& name);
    ~SimBrowser() override;

    // --- Browser -------------------------------------------------------------
    std::string typeName() const override { return "IWebBrowser2"; }
    bool isAlive() const override;
    WindowHandle hwnd() const override;
    ReadyState readyState() const override;
    std::string locationUrl() const override;
    std::string locationName() const override;
    std::string statusText() const override;
    DocumentPtr document() const override;
    BrowserPtr parentBrowser() const override;
    bool silent() const override;
    void setSilent(bool silent) override;
    bool registerAsBrowser() const override;
    void setRegisterAsBrowser(bool registered) override;
    bool visible() const override;
    void setVisible(bool visible) override;
    void navigate2(const std::string& url, std::int32_t flags, const std::string& targetFrameName,
                   const std::string& postData, const std::string& headers) override;
    void goBack() override;
    void goForward() override;
    void goHome() override;
    void stop() override;
    void quit() override;
    Subscription advise(BrowserEventSink& sink) override;

    // --- simulation ----------------------------------------------------------
    // Frames inside frames load this many levels deep; a frame below stays
    // empty (about:blank), as does a frame whose address (without its fragment)
    // is that of its own page or of a page around it.
    static constexpr int kMaxFrameDepth = 32;

    Kind kind() const { return kind_; }
    const std::string& frameName() const { return frameName_; }
    std::shared_ptr<SimDocument> simDocument() const { return document_; }
    // The page view's window and its screen rectangle (browser windows).
    WindowHandle viewWindow() const { return view_; }
    Rect viewRect() const;
    // Whether a navigation or the closing of the window is under way.
    bool isBusy() const { return busy_ || closing_; }
    // A click that ends at a point of the page (page pixels).
    void clickPage(Point pagePoint);
    // The page asks for a new window on `url` (a script's window.open). Returns
    // the browser that receives the page (a new window, or the object that a
    // NewWindow2 handler gave), or none when the window was cancelled.
    BrowserPtr openWindow(const std::string& url);
    // The close button or the system close command: the window closes on the
    // next turn of the event loop.
    void requestClose();

    // Called by the desktop and the widget.
    void windowDestroyed();
    void controlDestroyed();
    // A frame whose element left its page.
    void frameRemoved();

    // The open browser windows, in the order they were opened.
    static std::vector<std::shared_ptr<SimBrowser>> openWindows();
    // Forgets every browser window (their desktop windows are removed by the
    // desktop's reset).
    static void resetAll();

    struct Navigation {
        std::string url;
        std::int32_t flags = 0;
        std::string postData;
        std::string headers;
        bool addToHistory = true;
    };

    explicit SimBrowser(Kind kind);

private:
    std::shared_ptr<SimBrowser> self() { return std::static_pointer_cast<SimBrowser>(shared_from_this()); }
    std::shared_ptr<SimBrowser> root();
    void ensureAlive() const;
    template <class Call>
    void raise(Call&& call);
    void start(Navigation navigation);
    // A page as fetched for a navigation: its final address, its content, and the
    // status of a failure (0 when it loaded).
    struct FetchedPage {
        std::string address;
        WebPage page;
        std::int32_t failure = 0;
    };
    // The steps of a navigation. Each step that raises events returns false when
    // the navigation ends there (cancelled, or overtaken by another one).
    void runNavigation(const Navigation& navigation, std::uint64_t generation);
    bool approveNavigation(const Navigation& navigation, std::uint64_t generation);
    bool beginDownload(std::uint64_t generation);
    FetchedPage fetch(const std::string& url) const;
    bool reportFailure(FetchedPage& fetched, std::uint64_t generation);
    bool showPage(const Navigation& navigation, const FetchedPage& fetched, std::uint64_t generation);
    void completeLoad(int loadDelayMs, std::uint64_t generation);
    void finishNavigation(std::uint64_t generation);
    // Whether a frame of this page may load `address` (see kMaxFrameDepth).
    bool frameMayLoad(const std::string& address);
    bool stale(std::uint64_t generation) const;
    void runScript(const std::string& script);
    std::string resolve(const std::string& href) const;
    void unloadPage();
    void leavePage();
    void closeNow();
    void updateWindowTitle();

    Kind kind_;
    bool alive_ = true;
    bool busy_ = false;
    bool closing_ = false;
    bool silent_ = false;
    bool registered_ = false;
    bool visible_ = false;
    ReadyState readyState_ = ReadyState::Uninitialized;
    std::string url_;
    std::string statusText_;
    std::string frameName_;
    std::shared_ptr<SimDocument> document_;
    std::weak_ptr<SimBrowser> parent_;
    WindowHandle frame_ = 0;
    WindowHandle view_ = 0;
    QPointer<QWidget> widget_;
    std::uint64_t generation_ = 0;
    std::vector<std::string> history_;
    int historyIndex_ = -1;
    Listeners<BrowserEventSink*> sinks_;
};

} // namespace pel::platform::sim

#include "platform/browser/chromium/ChromiumBrowser.h"

#include "platform/browser/chromium/ChromiumDocument.h"
#include "platform/browser/chromium/ChromiumHub.h"
#include "platform/browser/chromium/ChromiumPageWindow.h"
#include "platform/browser/chromium/PageWatch.h"
#include "platform/browser/sim/SimBrowserSettings.h"
#include "platform/desktop/sim/SimDesktop.h"

namespace pel::platform::chromium {

namespace {

// The size of a page window on the desktop; the browser's own window has the
// same size (--window-size).
constexpr int ViewWidth = 1024;
constexpr int ViewHeight = 768;
constexpr int BorderWidth = 4;

int& cascade()
{
    static int next = 0;
    return next;
}

std::string text(const QJsonObject& o, const char* key)
{
    return o.value(QLatin1String(key)).toString().toStdString();
}

} // namespace

ChromiumBrowser::ChromiumBrowser(Kind kind, std::weak_ptr<ChromiumHub> hub, QString targetId)
    : kind_(kind)
    , hub_(std::move(hub))
    , targetId_(std::move(targetId))
    , frameId_(targetId_)
{
}

ChromiumBrowser::~ChromiumBrowser()
{
    destroyWindows();
}

// --- state ---------------------------------------------------------------------------

bool ChromiumBrowser::isAlive() const
{
    if (!alive_)
        return false;
    if (kind_ == Kind::Frame) {
        auto p = parent_.lock();
        return p && p->isAlive();
    }
    auto h = hub_.lock();
    return h && h->pipe().isConnected();
}

void ChromiumBrowser::ensureAlive() const
{
    if (!isAlive())
        throw BrowserDisconnected();
}

WindowHandle ChromiumBrowser::hwnd() const
{
    ensureAlive();
    return kind_ == Kind::Window ? frame_ : 0;
}

ReadyState ChromiumBrowser::readyState() const
{
    ensureAlive();
    return readyState_;
}

std::string ChromiumBrowser::locationUrl() const
{
    ensureAlive();
    return url_;
}

std::string ChromiumBrowser::locationName() const
{
    ensureAlive();
    return document_ ? document_->nameProp() : std::string();
}

std::string ChromiumBrowser::statusText() const
{
    ensureAlive();
    return pageOf()->statusText_;
}

DocumentPtr ChromiumBrowser::document() const
{
    ensureAlive();
    return document_;
}

BrowserPtr ChromiumBrowser::parentBrowser() const
{
    ensureAlive();
    return parent_.lock();
}

bool ChromiumBrowser::silent() const
{
    ensureAlive();
    return silent_;
}

void ChromiumBrowser::setSilent(bool silent)
{
    ensureAlive();
    silent_ = silent;
}

bool ChromiumBrowser::registerAsBrowser() const
{
    ensureAlive();
    auto h = hub_.lock();
    return h && h->isListed(this);
}

void ChromiumBrowser::setRegisterAsBrowser(bool registered)
{
    ensureAlive();
    if (kind_ != Kind::Window || registered == registerAsBrowser())
        return;
    if (auto h = hub_.lock()) {
        if (registered)
            h->list(self());
        else
            h->unlist(this);
    }
}

bool ChromiumBrowser::visible() const
{
    ensureAlive();
    return visible_;
}

void ChromiumBrowser::setVisible(bool visible)
{
    ensureAlive();
    visible_ = visible;
    if (kind_ == Kind::Window && frame_) {
        sim::simDesktop().setVisible(frame_, visible);
        if (visible)
            sim::simDesktop().setForegroundWindow(frame_);
    }
}

Subscription ChromiumBrowser::advise(BrowserEventSink& sink)
{
    ensureAlive();
    return sinks_.connect(&sink);
}

std::shared_ptr<ChromiumBrowser> ChromiumBrowser::page()
{
    std::shared_ptr<ChromiumBrowser> b = self();
    while (auto p = b->parent_.lock())
        b = p;
    return b;
}

std::shared_ptr<const ChromiumBrowser> ChromiumBrowser::pageOf() const
{
    auto b = std::static_pointer_cast<const ChromiumBrowser>(shared_from_this());
    while (auto p = b->parent_.lock())
        b = p;
    return b;
}

template <class Call>
void ChromiumBrowser::raise(Call&& call)
{
    auto top = page();
    top->sinks_.deliver([&](BrowserEventSink* sink) { call(*sink); });
}

BrowserPtr ChromiumBrowser::frameById(const QString& frameId) const
{
    auto found = frames_.find(frameId);
    return found == frames_.end() ? nullptr : found->second;
}

int ChromiumBrowser::contextOf(const QString& frameId) const
{
    auto found = contexts_.find(frameId);
    return found == contexts_.end() ? 0 : found->second;
}

void ChromiumBrowser::post(const QString& method, const QJsonObject& params)
{
    auto h = hub_.lock();
    ChromiumBrowser* top = this;
    while (auto p = top->parent_.lock())
        top = p.get();
    if (h && !top->sessionId_.isEmpty())
        h->pipe().post(method, params, top->sessionId_);
}

// --- commands ---------------------------------------------------------------------------

void ChromiumBrowser::navigate2(const std::string& url, std::int32_t, const std::string&, const std::string&,
                                const std::string&)
{
    ensureAlive();
    if (sessionId_.isEmpty() && kind_ == Kind::Window) {
        pendingUrl_ = url; // sent once the page is attached
        return;
    }
    QJsonObject params{{QStringLiteral("url"), QString::fromStdString(url)}};
    if (kind_ == Kind::Frame)
        params.insert(QStringLiteral("frameId"), frameId_);
    post(QStringLiteral("Page.navigate"), params);
}

void ChromiumBrowser::goBack()
{
    ensureAlive();
    post(QStringLiteral("Runtime.evaluate"), {{QStringLiteral("expression"), QStringLiteral("history.back()")}});
}

void ChromiumBrowser::goForward()
{
    ensureAlive();
    post(QStringLiteral("Runtime.evaluate"), {{QStringLiteral("expression"), QStringLiteral("history.forward()")}});
}

void ChromiumBrowser::goHome()
{
    ensureAlive();
    // The start page of the browser options that the platform keeps.
    const std::string page = sim::readSimBrowserSettings().startPage;
    navigate2(page.empty() ? "about:blank" : page, 0, {}, {}, {});
}

void ChromiumBrowser::stop()
{
    ensureAlive();
    post(QStringLiteral("Page.stopLoading"));
}

void ChromiumBrowser::quit()
{
    ensureAlive();
    if (kind_ != Kind::Window)
        return;
    // OnQuit follows when the target has gone.
    if (auto h = hub_.lock())
        h->pipe().post(QStringLiteral("Target.closeTarget"), {{QStringLiteral("targetId"), targetId_}});
}

void ChromiumBrowser::raiseNewWindow2(BrowserPtr& newWindow, bool& cancel)
{
    if (isAlive())
        raise([&](BrowserEventSink& s) { s.newWindow2(newWindow, cancel); });
}

// --- the page's life ---------------------------------------------------------------------

void ChromiumBrowser::attach(const QString& sessionId, const std::string& url, bool loaded)
{
    sessionId_ = sessionId;
    createWindows();
    if (loaded) {
        url_ = url;
        readyState_ = ReadyState::Complete;
        newDocument();
    }
}

void ChromiumBrowser::startPending()
{
    if (!pendingUrl_.empty())
        navigate2(std::exchange(pendingUrl_, {}), 0, {}, {}, {});
}

void ChromiumBrowser::createWindows()
{
    if (kind_ != Kind::Window || frame_)
        return;
    sim::SimDesktop& d = sim::simDesktop();
    const int step = 30 * (cascade()++ % 10);
    const int left = 40 + step;
    const int top = 40 + step;
    const int viewTop = top + sim::SimDesktop::CaptionHeight;
    sim::WindowSpec frame;
    frame.className = "IEFrame";
    frame.title = "Web Browser";
    frame.rect = Rect{left, top, left + ViewWidth + 2 * BorderWidth, viewTop + ViewHeight + BorderWidth};
    frame.visible = visible_;
    frame.process = d.createProcess("chromium");
    frame_ = d.createWindow(frame);
    sim::WindowSpec view;
    view.className = "Internet Explorer_Server";
    view.rect = Rect{left + BorderWidth, viewTop, left + BorderWidth + ViewWidth, viewTop + ViewHeight};
    view.parent = frame_;
    view_ = d.createWindow(view);
    if (visible_)
        d.setForegroundWindow(frame_);
}

void ChromiumBrowser::destroyWindows()
{
    const WindowHandle frame = std::exchange(frame_, 0);
    view_ = 0;
    if (frame && desktop().isWindow(frame))
        sim::simDesktop().destroyWindow(frame);
}

void ChromiumBrowser::setTitle(const std::string& title)
{
    if (title == title_)
        return;
    title_ = title;
    if (frame_ && desktop().isWindow(frame_))
        sim::simDesktop().setTitle(frame_, title.empty() ? "Web Browser" : title + " - Web Browser");
    if (alive_ && !redirectTo_)
        raise([&](BrowserEventSink& s) { s.titleChange(title); });
}

void ChromiumBrowser::markGone(bool raiseQuit)
{
    if (!alive_)
        return;
    if (raiseQuit && pageWindow_)
        pageWindow_->raiseUnload();
    alive_ = false;
    for (auto& [id, frame] : frames_)
        frame->alive_ = false;
    if (pageWindow_)
        pageWindow_->detach();
    if (raiseQuit && kind_ == Kind::Window)
        sinks_.deliver([](BrowserEventSink* s) { s->onQuit(); });
    destroyWindows();
}

std::shared_ptr<ChromiumBrowser> ChromiumBrowser::frameBrowser(const QString& frameId, const QString& parentId)
{
    if (frameId.isEmpty() || frameId == frameId_)
        return self();
    auto found = frames_.find(frameId);
    if (found != frames_.end())
        return found->second;
    auto frame = std::make_shared<ChromiumBrowser>(Kind::Frame, hub_, targetId_);
    frame->frameId_ = frameId;
    frame->silent_ = silent_;
    auto parent = parentId.isEmpty() ? nullptr : frames_.find(parentId) != frames_.end() ? frames_[parentId] : nullptr;
    frame->parent_ = parent ? parent : self();
    frames_.emplace(frameId, frame);
    return frame;
}

void ChromiumBrowser::handleEvent(const DevToolsEvent& event)
{
    const QString& m = event.method;
    const QJsonObject& p = event.params;
    if (m == QLatin1String("Fetch.requestPaused")) {
        onRequestPaused(p);
    } else if (m == QLatin1String("Page.frameStartedLoading")) {
        if (p.value(QStringLiteral("frameId")).toString() == frameId_ && !redirectTo_) {
            readyState_ = ReadyState::Loading;
            statusText_.clear();
            raise([](BrowserEventSink& s) { s.downloadBegin(); });
        }
    } else if (m == QLatin1String("Page.frameAttached")) {
        frameBrowser(p.value(QStringLiteral("frameId")).toString(),
                     p.value(QStringLiteral("parentFrameId")).toString());
    } else if (m == QLatin1String("Page.frameNavigated")) {
        onFrameNavigated(p.value(QStringLiteral("frame")).toObject());
    } else if (m == QLatin1String("Page.frameDetached")) {
        auto found = frames_.find(p.value(QStringLiteral("frameId")).toString());
        if (found != frames_.end()) {
            found->second->alive_ = false;
            frames_.erase(found);
        }
    } else if (m == QLatin1String("Page.frameStoppedLoading")) {
        onFrameStopped(p.value(QStringLiteral("frameId")).toString());
    } else if (m == QLatin1String("Page.loadEventFired")) {
        onLoadEvent();
    } else if (m == QLatin1String("Page.javascriptDialogOpening")) {
        // Without windows nobody could answer a page's dialog: it would hold
        // the page for good.
        if (auto h = hub_.lock(); h && h->headless())
            post(QStringLiteral("Page.handleJavaScriptDialog"), {{QStringLiteral("accept"), false}});
    } else if (m == QLatin1String("Runtime.executionContextCreated")) {
        onContextCreated(p.value(QStringLiteral("context")).toObject());
    } else if (m == QLatin1String("Runtime.executionContextDestroyed")) {
        const int id = p.value(QStringLiteral("executionContextId")).toInt();
        std::erase_if(contexts_, [id](const auto& entry) { return entry.second == id; });
        watchContexts_.erase(id);
    } else if (m == QLatin1String("Runtime.executionContextsCleared")) {
        contexts_.clear();
        watchContexts_.clear();
    } else if (m == QLatin1String("Runtime.bindingCalled")) {
        if (p.value(QStringLiteral("name")).toString() == page_watch::bindingName())
            onWatchReport(page_watch::parse(p.value(QStringLiteral("payload")).toString()),
                          p.value(QStringLiteral("executionContextId")).toInt());
    }
}

void ChromiumBrowser::onContextCreated(const QJsonObject& context)
{
    const QJsonObject aux = context.value(QStringLiteral("auxData")).toObject();
    const QString frameId = aux.value(QStringLiteral("frameId")).toString();
    const int id = context.value(QStringLiteral("id")).toInt();
    if (aux.value(QStringLiteral("isDefault")).toBool())
        contexts_[frameId] = id;
    else if (context.value(QStringLiteral("name")).toString() == page_watch::worldName())
        watchContexts_[id] = frameId;
}

void ChromiumBrowser::onWatchReport(const QJsonObject& report, int contextId)
{
    const QString kind = report.value(QStringLiteral("kind")).toString();
    auto h = hub_.lock();
    if (kind == QLatin1String("down") || kind == QLatin1String("up")) {
        const std::string link = text(report, "link");
        if (kind == QLatin1String("down") && !link.empty())
            statusText_ = link;
        if (h)
            h->deliverClick(*this, report);
    } else if (kind == QLatin1String("keys")) {
        if (h)
            h->setPageKeys(ChromiumHub::PageKeys{report.value(QStringLiteral("ctrl")).toBool(),
                                                 report.value(QStringLiteral("shift")).toBool()});
    } else if (kind == QLatin1String("status")) {
        statusText_ = text(report, "text");
    } else if (kind == QLatin1String("title")) {
        setTitle(text(report, "text"));
    } else if (kind == QLatin1String("beforeunload")) {
        auto found = watchContexts_.find(contextId);
        const QString frameId = found == watchContexts_.end() ? frameId_ : found->second;
        std::shared_ptr<ChromiumBrowser> browser = frameId == frameId_ ? self() : nullptr;
        if (auto frame = frames_.find(frameId); frame != frames_.end())
            browser = frame->second;
        if (browser && browser->pageWindow_)
            browser->pageWindow_->raiseBeforeUnload();
    }
}

void ChromiumBrowser::onRequestPaused(const QJsonObject& p)
{
    const QString requestId = p.value(QStringLiteral("requestId")).toString();
    const QJsonObject request = p.value(QStringLiteral("request")).toObject();
    std::string url = text(request, "url");
    if (redirectTo_) {
        // A window handed to another browser object: its page goes there.
        post(QStringLiteral("Fetch.failRequest"),
             {{QStringLiteral("requestId"), requestId}, {QStringLiteral("errorReason"), QStringLiteral("Aborted")}});
        BrowserPtr receiver = std::exchange(redirectTo_, nullptr);
        if (auto h = hub_.lock())
            h->pipe().post(QStringLiteral("Target.closeTarget"), {{QStringLiteral("targetId"), targetId_}});
        if (receiver->isAlive())
            receiver->navigate2(url, 0, {}, {}, {});
        return;
    }
    auto browser = frameBrowser(p.value(QStringLiteral("frameId")).toString(), {});
    std::int32_t flags = 0;
    std::string targetFrameName;
    std::string postData = text(request, "postData");
    std::string headers;
    bool cancel = false;
    raise([&](BrowserEventSink& s) {
        s.beforeNavigate2(browser, url, flags, targetFrameName, postData, headers, cancel);
    });
    if (cancel) {
        browser->cancelledUrl_ = text(request, "url");
        post(QStringLiteral("Fetch.failRequest"), {{QStringLiteral("requestId"), requestId},
                                                   {QStringLiteral("errorReason"), QStringLiteral("BlockedByClient")}});
    } else {
        post(QStringLiteral("Fetch.continueRequest"), {{QStringLiteral("requestId"), requestId}});
    }
}

void ChromiumBrowser::newDocument()
{
    if (pageWindow_)
        pageWindow_->detach();
    auto doc = std::make_shared<ChromiumDocument>(self());
    pageWindow_ = std::make_shared<ChromiumPageWindow>(doc);
    doc->setPageWindow(pageWindow_);
    document_ = doc;
}

void ChromiumBrowser::onFrameNavigated(const QJsonObject& frame)
{
    const QString id = frame.value(QStringLiteral("id")).toString();
    auto browser = frameBrowser(id, frame.value(QStringLiteral("parentId")).toString());
    browser->frameName_ = text(frame, "name");
    const std::string unreachable = text(frame, "unreachableUrl");
    if (!unreachable.empty()) {
        if (std::exchange(browser->cancelledUrl_, {}) == unreachable)
            return; // cancelled by a sink: not an error of the address
        std::int32_t status = navigate_status::ResourceNotFound;
        bool cancel = false;
        raise([&](BrowserEventSink& s) { s.navigateError(browser, unreachable, browser->frameName_, status, cancel); });
        return;
    }
    if (redirectTo_)
        return;
    if (auto old = browser->pageWindow_) {
        old->raiseUnload(); // the document that this one replaces
        if (!browser->isAlive())
            return;
    }
    browser->url_ = text(frame, "url");
    browser->readyState_ = ReadyState::Interactive;
    browser->newDocument();
    const std::string url = browser->url_;
    raise([&](BrowserEventSink& s) { s.navigateComplete2(browser, url); });
}

void ChromiumBrowser::onFrameStopped(const QString& frameId)
{
    if (frameId == frameId_)
        return; // the page completes with its load event
    auto found = frames_.find(frameId);
    if (found == frames_.end())
        return;
    auto frame = found->second;
    frame->readyState_ = ReadyState::Complete;
    const std::string url = frame->url_;
    BrowserPtr browser = frame;
    raise([&](BrowserEventSink& s) { s.documentComplete(browser, url); });
}

void ChromiumBrowser::onLoadEvent()
{
    if (redirectTo_) {
        // The window loaded nothing from the network (about:blank): hand that on.
        BrowserPtr receiver = std::exchange(redirectTo_, nullptr);
        if (auto h = hub_.lock())
            h->pipe().post(QStringLiteral("Target.closeTarget"), {{QStringLiteral("targetId"), targetId_}});
        if (receiver->isAlive())
            receiver->navigate2(url_.empty() ? "about:blank" : url_, 0, {}, {}, {});
        return;
    }
    readyState_ = ReadyState::Complete;
    raise([](BrowserEventSink& s) { s.downloadComplete(); });
    if (auto window = pageWindow_)
        window->raiseLoad();
    BrowserPtr browser = self();
    const std::string url = url_;
    raise([&](BrowserEventSink& s) { s.documentComplete(browser, url); });
}

} // namespace pel::platform::chromium

#include "platform/browser/chromium/ChromiumBrowser.h"

#include "platform/browser/chromium/ChromiumDocument.h"
#include "platform/browser/chromium/ChromiumHub.h"
#include "platform/browser/chromium/ChromiumPageWindow.h"
#include "platform/browser/sim/SimBrowserSettings.h"
#include "platform/desktop/sim/SimDesktop.h"

#include <QJsonDocument>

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
    return {};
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
    title_ = title;
    if (frame_ && desktop().isWindow(frame_))
        sim::simDesktop().setTitle(frame_, title.empty() ? "Web Browser" : title + " - Web Browser");
}

void ChromiumBrowser::markGone(bool raiseQuit)
{
    if (!alive_)
        return;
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
        const QJsonObject context = p.value(QStringLiteral("context")).toObject();
        const QJsonObject aux = context.value(QStringLiteral("auxData")).toObject();
        if (aux.value(QStringLiteral("isDefault")).toBool())
            contexts_[aux.value(QStringLiteral("frameId")).toString()] = context.value(QStringLiteral("id")).toInt();
    } else if (m == QLatin1String("Runtime.executionContextDestroyed")) {
        const int id = p.value(QStringLiteral("executionContextId")).toInt();
        std::erase_if(contexts_, [id](const auto& entry) { return entry.second == id; });
    } else if (m == QLatin1String("Runtime.executionContextsCleared")) {
        contexts_.clear();
    } else if (m == QLatin1String("Runtime.bindingCalled")) {
        if (p.value(QStringLiteral("name")).toString() != ChromiumHub::clickBindingName())
            return;
        const QJsonObject click =
            QJsonDocument::fromJson(p.value(QStringLiteral("payload")).toString().toUtf8()).object();
        if (auto h = hub_.lock())
            h->deliverClick(*this, click);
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

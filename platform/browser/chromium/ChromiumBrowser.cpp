#include "platform/browser/chromium/ChromiumBrowser.h"

#include "platform/browser/chromium/ChromiumBrowserEngine.h"
#include "platform/browser/chromium/ChromiumDocument.h"
#include "platform/browser/chromium/ChromiumHub.h"
#include "platform/browser/chromium/ChromiumPageWindow.h"
#include "platform/browser/chromium/PageWatch.h"
#include "platform/core/AsciiText.h"
#include "platform/desktop/sim/SimDesktop.h"

#include <QJsonArray>

#include <algorithm>

namespace pel::platform::chromium {

namespace {

// The size of a page window on the desktop until the browser tells where its
// window is.
constexpr int ViewWidth = ChromiumBrowser::DefaultWidth;
constexpr int ViewHeight = ChromiumBrowser::DefaultHeight;
constexpr int BorderWidth = 4;
constexpr int MaxTitleChars = 511;
// The browser answers a navigation once the site has answered it: a slow site
// (or a loaded machine) is no page that stopped answering.
constexpr std::chrono::milliseconds NavigationAnswerLimit{300000};

int& cascade()
{
    static int next = 0;
    return next;
}

std::string text(const QJsonObject& o, const char* key)
{
    return o.value(QLatin1String(key)).toString().toStdString();
}

// The page's window on the desktop: its close command closes the page (and
// the window goes when the page has gone), as the user's close of its tab would.
class PageFrameBehaviour final : public sim::WindowBehaviour {
public:
    explicit PageFrameBehaviour(std::weak_ptr<ChromiumBrowser> page)
        : page_(std::move(page))
    {
    }
    bool closeCommand(WindowHandle) override
    {
        const std::shared_ptr<ChromiumBrowser> page = page_.lock();
        if (!page || !page->isAlive())
            return true;
        page->quit();
        return false;
    }
    // Its tab comes to the front of the browser's window.
    void broughtForward(WindowHandle) override
    {
        const std::shared_ptr<ChromiumBrowser> page = page_.lock();
        const std::shared_ptr<ChromiumHub> hub = page ? page->hub() : nullptr;
        if (page && hub && page->isAlive())
            hub->pipe().post(QStringLiteral("Target.activateTarget"), {{QStringLiteral("targetId"), page->targetId()}});
    }

private:
    std::weak_ptr<ChromiumBrowser> page_;
};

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

PageContexts::Context ChromiumBrowser::documentContext(const QString& frameId) const
{
    return contexts_.documentContext(frameId);
}

QString ChromiumBrowser::sessionOf(const QString& frameId) const
{
    if (const PageContexts::Context c = contexts_.documentContext(frameId); c.id != 0)
        return c.session;
    // A frame whose document has not started yet runs where its nearest
    // frame with a session of its own runs, or in the page.
    std::shared_ptr<const ChromiumBrowser> frame;
    if (auto found = frames_.find(frameId); found != frames_.end())
        frame = found->second;
    for (int depth = 0; frame && depth < 64; ++depth) {
        if (const QString s = contexts_.frameSession(frame->frameId_); !s.isEmpty())
            return s;
        frame = frame->parent_.lock();
    }
    return sessionId_;
}

void ChromiumBrowser::post(const QString& method, const QJsonObject& params)
{
    auto h = hub_.lock();
    const std::shared_ptr<const ChromiumBrowser> top = pageOf();
    const QString session = top->sessionOf(frameId_);
    if (h && !session.isEmpty())
        h->pipe().post(method, params, session);
}

// --- commands ---------------------------------------------------------------------------

void ChromiumBrowser::navigate2(const std::string& url, std::int32_t flags, const std::string& targetFrameName,
                                const std::string& postData, const std::string& headers)
{
    ensureAlive();
    const std::string target = asciiLower(targetFrameName);
    if (!target.empty() && target != "_self" && target != "_top" && target != "_parent") {
        if (target != "_blank") {
            if (auto frame = page()->frameNamed(targetFrameName)) {
                frame->navigate2(url, flags, {}, postData, headers);
                return;
            }
        }
        openWindow(url, target == "_blank" ? std::string() : targetFrameName);
        return;
    }
    if ((target == "_top" || target == "_parent") && kind_ == Kind::Frame) {
        if (auto up = target == "_top" ? page() : parent_.lock()) {
            up->navigate2(url, flags, {}, postData, headers);
            return;
        }
    }
    if (kind_ == Kind::Frame) {
        post(QStringLiteral("Page.navigate"),
             {{QStringLiteral("url"), QString::fromStdString(url)}, {QStringLiteral("frameId"), frameId_}});
        return;
    }
    ++navigationsAsked_;
    programAsked_ = url;
    // The page shown now is not the one asked for: until that one has loaded
    // (or the navigation has come to nothing), the page is not complete.
    if (readyState_ > ReadyState::Loading)
        readyState_ = ReadyState::Loading;
    if (!watched_) {
        pendingUrl_ = url; // sent once the page is watched
        return;
    }
    sendNavigation(url);
}

void ChromiumBrowser::sendNavigation(const std::string& url)
{
    auto h = hub_.lock();
    if (!h || sessionId_.isEmpty())
        return;
    const unsigned asked = navigationsAsked_;
    std::weak_ptr<ChromiumBrowser> weak = self();
    h->pipe().post(
        QStringLiteral("Page.navigate"), {{QStringLiteral("url"), QString::fromStdString(url)}}, sessionId_,
        [weak, asked](const Result<QJsonObject>& answer) {
            const auto page = weak.lock();
            if (!page || page->navigationsAsked_ != asked || page->readyState_ != ReadyState::Loading)
                return; // another navigation, or a document, came since
            // No new document comes: a refused address, a move
            // within the document (no loader of its own), or a
            // navigation aborted before it committed (a download).
            const bool nothingLoads =
                !answer || answer->value(QStringLiteral("loaderId")).toString().isEmpty()
                || answer->value(QStringLiteral("errorText")).toString() == QLatin1String("net::ERR_ABORTED");
            if (nothingLoads && page->document_)
                page->readyState_ = ReadyState::Complete;
        },
        NavigationAnswerLimit);
}

std::shared_ptr<ChromiumBrowser> ChromiumBrowser::frameNamed(const std::string& name) const
{
    for (const auto& [id, frame] : frames_)
        if (asciiEqualNoCase(frame->frameName_, name))
            return frame;
    return nullptr;
}

void ChromiumBrowser::openWindow(const std::string& url, const std::string& name)
{
    // The document asks for the window, as its own script would, so that the
    // window arrives as every other new window does (NewWindow2 first). It
    // asks from the page watch's world, where the page cannot replace
    // window.open.
    const std::shared_ptr<ChromiumBrowser> top = page();
    PageContexts::Context context = top->contexts_.watchContext(frameId_);
    if (context.id == 0)
        context = top->contexts_.documentContext(frameId_);
    auto h = hub_.lock();
    if (context.id == 0 || !h) {
        // No document yet to ask: the page itself goes there.
        navigate2(url, 0, {}, {}, {});
        return;
    }
    h->pipe().post(QStringLiteral("Runtime.callFunctionOn"),
                   {{QStringLiteral("functionDeclaration"), QStringLiteral("function(u, n) { window.open(u, n); }")},
                    {QStringLiteral("executionContextId"), context.id},
                    {QStringLiteral("arguments"),
                     QJsonArray{QJsonObject{{QStringLiteral("value"), QString::fromStdString(url)}},
                                QJsonObject{{QStringLiteral("value"), QString::fromStdString(name)}}}}},
                   context.session);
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
    const std::string page = browserEngine().startPage();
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
    contexts_.setPageSession(sessionId);
    createWindows();
    if (loaded) {
        url_ = url;
        // A navigation asked for before the page was watched is still to come.
        readyState_ = pendingUrl_.empty() ? ReadyState::Complete : ReadyState::Loading;
        newDocument();
    }
}

void ChromiumBrowser::bindTarget(const QString& targetId)
{
    targetId_ = targetId;
    frameId_ = targetId;
}

void ChromiumBrowser::startPending()
{
    watched_ = true;
    if (!pendingUrl_.empty())
        sendNavigation(std::exchange(pendingUrl_, {}));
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
    frame.process = ownerProcess();
    frame.behaviour = std::make_shared<PageFrameBehaviour>(self());
    frame_ = d.createWindow(frame);
    madeAt_ = frame.rect;
    sim::WindowSpec view;
    view.className = "Internet Explorer_Server";
    view.rect = Rect{left + BorderWidth, viewTop, left + BorderWidth + ViewWidth, viewTop + ViewHeight};
    view.parent = frame_;
    view_ = d.createWindow(view);
    if (visible_)
        d.setForegroundWindow(frame_);
    locateOnScreen();
}

std::optional<Rect> ChromiumBrowser::placedByProgram() const
{
    if (kind_ != Kind::Window || !frame_ || !desktop().isWindow(frame_))
        return std::nullopt;
    const Rect now = desktop().windowRect(frame_);
    if (now == madeAt_)
        return std::nullopt;
    return now;
}

void ChromiumBrowser::locateOnScreen()
{
    const std::shared_ptr<ChromiumHub> h = hub();
    if (!h || h->headless() || !frame_ || sessionId_.isEmpty())
        return; // no window of the browser shows the page yet
    std::weak_ptr<ChromiumBrowser> weak = self();
    h->pipe().post(QStringLiteral("Browser.getWindowForTarget"), {{QStringLiteral("targetId"), targetId_}}, {},
                   [weak](const Result<QJsonObject>& answer) {
                       const std::shared_ptr<ChromiumBrowser> page = weak.lock();
                       if (!answer || !page || !page->frame_)
                           return; // a page that has gone, or a browser that has: nothing to show
                       const std::shared_ptr<ChromiumHub> hub = page->hub();
                       const QJsonObject bounds = answer->value(QStringLiteral("bounds")).toObject();
                       const int left = bounds.value(QStringLiteral("left")).toInt();
                       const int top = bounds.value(QStringLiteral("top")).toInt();
                       sim::ScreenWindowHint hint;
                       hint.process = hub ? hub->processId() : 0;
                       hint.group = answer->value(QStringLiteral("windowId")).toInteger();
                       hint.bounds = Rect{left, top, left + bounds.value(QStringLiteral("width")).toInt(),
                                          top + bounds.value(QStringLiteral("height")).toInt()};
                       hint.title = page->title_;
                       if (page->shownAs_)
                           hint.content = page->shownAs_->content; // until the view is located anew
                       page->shownAs_ = hint;
                       sim::showOnScreen(page->frame_, hint);
                       page->locateView(hint);
                   });
}

void ChromiumBrowser::locateView(sim::ScreenWindowHint hint)
{
    // The page's view fills the window below the browser's bars: as wide and
    // as high as the page's own window says, at the window's bottom.
    const std::shared_ptr<ChromiumHub> h = hub();
    if (!h || sessionId_.isEmpty())
        return;
    std::weak_ptr<ChromiumBrowser> weak = self();
    h->pipe().post(QStringLiteral("Runtime.evaluate"),
                   {{QStringLiteral("expression"), QStringLiteral("[innerWidth, innerHeight]")},
                    {QStringLiteral("returnByValue"), true}},
                   sessionId_, [weak, hint](const Result<QJsonObject>& answer) mutable {
                       const std::shared_ptr<ChromiumBrowser> page = weak.lock();
                       if (!answer || !page || !page->frame_)
                           return;
                       const QJsonArray size =
                           answer->value(QStringLiteral("result")).toObject().value(QStringLiteral("value")).toArray();
                       const int width = size.at(0).toInt();
                       const int height = size.at(1).toInt();
                       if (width <= 0 || height <= 0 || width > hint.bounds.width() || height > hint.bounds.height())
                           return; // not a view that the window can hold: the window stays the whole of it
                       const int windowHeight = hint.bounds.height();
                       hint.content = Rect{0, windowHeight - height, width, windowHeight};
                       page->shownAs_ = hint;
                       sim::showOnScreen(page->frame_, hint);
                   });
}

void ChromiumBrowser::placeView(Point pagePoint, Point screenPoint)
{
    if (!shownAs_ || !frame_)
        return;
    // The view reaches down to the window's bottom; where it starts is where
    // the press was less where in the page it was.
    const Rect window = desktop().windowRect(frame_);
    const int left = screenPoint.x - pagePoint.x - window.left;
    const int top = screenPoint.y - pagePoint.y - window.top;
    if (left < 0 || top < 0 || left >= window.width() || top >= window.height())
        return; // not a place inside the window: the page's point is not the screen's
    sim::ScreenWindowHint hint = *shownAs_;
    const int width = hint.content.width() > 0 ? hint.content.width() : window.width() - left;
    hint.content = Rect{left, top, std::min(left + width, window.width()), window.height()};
    if (hint.content == shownAs_->content)
        return;
    shownAs_ = hint;
    sim::showOnScreen(frame_, hint);
}

ProcessId ChromiumBrowser::ownerProcess() const
{
    sim::SimDesktop& d = sim::simDesktop();
    const std::shared_ptr<ChromiumHub> h = hub();
    const ProcessId browser = h ? h->processId() : 0;
    if (browser == 0)
        return d.createProcess("chromium");
    if (!d.processExists(browser))
        d.createProcessWithId(browser, "chromium");
    return browser;
}

void ChromiumBrowser::destroyWindows()
{
    const WindowHandle frame = std::exchange(frame_, 0);
    view_ = 0;
    if (frame && desktop().isWindow(frame))
        sim::simDesktop().destroyWindow(frame);
}

void ChromiumBrowser::setTitle(const std::string& whole)
{
    if (titleWatched_)
        return;
    showTitle(whole);
}

void ChromiumBrowser::showTitle(const std::string& whole)
{
    // A page's title is its own to make as long as it likes: a window keeps
    // at most its first 511 characters.
    const std::string title = QString::fromStdString(whole).left(MaxTitleChars).toStdString();
    if (title == title_)
        return;
    title_ = title;
    if (frame_ && desktop().isWindow(frame_)) {
        sim::simDesktop().setTitle(frame_, title.empty() ? "Web Browser" : title + " - Web Browser");
        locateOnScreen();
    }
    if (alive_ && !redirectTo_ && !handedOver_)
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
    const QString& session = event.sessionId;
    if (m == QLatin1String("Fetch.requestPaused")) {
        onRequestPaused(p, session);
    } else if (m == QLatin1String("Page.frameStartedLoading")) {
        if (p.value(QStringLiteral("frameId")).toString() == frameId_ && !redirectTo_ && !handedOver_) {
            readyState_ = ReadyState::Loading;
            statusText_.clear();
            raise([](BrowserEventSink& s) { s.downloadBegin(); });
        }
    } else if (m == QLatin1String("Page.frameAttached")) {
        frameBrowser(p.value(QStringLiteral("frameId")).toString(),
                     p.value(QStringLiteral("parentFrameId")).toString());
    } else if (m == QLatin1String("Page.frameNavigated")) {
        onFrameNavigated(p.value(QStringLiteral("frame")).toObject());
    } else if (m == QLatin1String("Page.frameRequestedNavigation")) {
        if (p.value(QStringLiteral("frameId")).toString() == frameId_)
            pageAsked_ = text(p, "url");
    } else if (m == QLatin1String("Page.frameStartedNavigating")) {
        if (p.value(QStringLiteral("frameId")).toString() == frameId_) {
            // The navigation that the page's document asked for starts: its
            // address is the one asked for, to the letter.
            navigationType_ = p.value(QStringLiteral("navigationType")).toString();
            startedByPage_ = !pageAsked_.empty() && std::exchange(pageAsked_, {}) == text(p, "url");
        }
    } else if (m == QLatin1String("Page.frameDetached")) {
        // A frame that moves to a process of its own ("swap") stays.
        auto found = frames_.find(p.value(QStringLiteral("frameId")).toString());
        if (found != frames_.end() && p.value(QStringLiteral("reason")).toString() != QLatin1String("swap")) {
            found->second->alive_ = false;
            frames_.erase(found);
        }
    } else if (m == QLatin1String("Page.documentOpened")) {
        onDocumentOpened(p.value(QStringLiteral("frame")).toObject().value(QStringLiteral("id")).toString(), session);
    } else if (m == QLatin1String("Page.frameStoppedLoading")) {
        onFrameStopped(p.value(QStringLiteral("frameId")).toString());
    } else if (m == QLatin1String("Page.loadEventFired")) {
        if (session == sessionId_)
            onLoadEvent(); // a frame of its own process completes when it stops loading
    } else if (m == QLatin1String("Page.javascriptDialogOpening")) {
        // Without windows nobody could answer a page's dialog: it would hold
        // the page for good.
        if (auto h = hub_.lock(); h && h->headless())
            h->pipe().post(QStringLiteral("Page.handleJavaScriptDialog"), {{QStringLiteral("accept"), false}}, session);
    } else if (m == QLatin1String("Target.attachedToTarget")) {
        onTargetAttached(p, session);
    } else if (m == QLatin1String("Target.detachedFromTarget")) {
        contexts_.removeFrameSession(p.value(QStringLiteral("sessionId")).toString());
    } else if (m == QLatin1String("Runtime.executionContextCreated")) {
        contexts_.created(session, p.value(QStringLiteral("context")).toObject(), page_watch::worldName());
    } else if (m == QLatin1String("Runtime.executionContextDestroyed")) {
        contexts_.destroyed(session, p.value(QStringLiteral("executionContextId")).toInt());
    } else if (m == QLatin1String("Runtime.executionContextsCleared")) {
        contexts_.cleared(session);
    } else if (m == QLatin1String("Runtime.bindingCalled")) {
        if (p.value(QStringLiteral("name")).toString() == page_watch::bindingName())
            onWatchReport(page_watch::parse(p.value(QStringLiteral("payload")).toString()), session,
                          p.value(QStringLiteral("executionContextId")).toInt());
    }
}

void ChromiumBrowser::onTargetAttached(const QJsonObject& params, const QString& parentSession)
{
    auto h = hub_.lock();
    if (!h)
        return;
    const QString session = params.value(QStringLiteral("sessionId")).toString();
    const QJsonObject info = params.value(QStringLiteral("targetInfo")).toObject();
    const bool waiting = params.value(QStringLiteral("waitingForDebugger")).toBool();
    if (info.value(QStringLiteral("type")).toString() == QLatin1String("iframe")) {
        // A frame of another site: its target id is its frame id.
        contexts_.addFrameSession(session, info.value(QStringLiteral("targetId")).toString());
        h->watchSession(session, !waiting, waiting);
        return;
    }
    // Workers are not watched.
    if (waiting)
        h->pipe().post(QStringLiteral("Runtime.runIfWaitingForDebugger"), {}, session);
    h->pipe().post(QStringLiteral("Target.detachFromTarget"), {{QStringLiteral("sessionId"), session}}, parentSession);
}

QPoint ChromiumBrowser::frameSessionOffset(const QString& session) const
{
    auto h = hub_.lock();
    QPoint offset;
    QString inner = session;
    for (int depth = 0; h && contexts_.isFrameSession(inner) && depth < 16; ++depth) {
        const QString frameId = contexts_.sessionFrame(inner);
        auto found = frames_.find(frameId);
        if (found == frames_.end())
            break;
        const auto parent = found->second->parent_.lock();
        const QString outer = sessionOf(parent ? parent->frameId_ : frameId_);
        // The frame's element in its parent's document, and its content box
        // there. Waited for (up to the pipe's short limit): the press must
        // reach the mouse hook before the window that it may open is decided.
        const Result<QJsonObject> owner =
            h->pipe().call(QStringLiteral("DOM.getFrameOwner"), {{QStringLiteral("frameId"), frameId}}, outer);
        if (!owner)
            break;
        const Result<QJsonObject> box =
            h->pipe().call(QStringLiteral("DOM.getBoxModel"),
                           {{QStringLiteral("backendNodeId"), owner->value(QStringLiteral("backendNodeId"))}}, outer);
        if (!box)
            break;
        const QJsonArray content =
            box->value(QStringLiteral("model")).toObject().value(QStringLiteral("content")).toArray();
        if (content.size() < 2)
            break;
        offset += QPoint(qRound(content.at(0).toDouble()), qRound(content.at(1).toDouble()));
        inner = outer;
    }
    return offset;
}

void ChromiumBrowser::onWatchReport(QJsonObject report, const QString& session, int contextId)
{
    const QString kind = report.value(QStringLiteral("kind")).toString();
    auto h = hub_.lock();
    if (kind == QLatin1String("down") || kind == QLatin1String("up")) {
        const std::string link = text(report, "link");
        if (kind == QLatin1String("down") && !link.empty())
            statusText_ = link;
        const bool inFrameSession = contexts_.isFrameSession(session);
        if (inFrameSession && h && !h->pressesFromDesktop()) {
            // The point is in the frame's own view.
            const QPoint offset = frameSessionOffset(session);
            report[QStringLiteral("x")] = report.value(QStringLiteral("x")).toInt() + offset.x();
            report[QStringLiteral("y")] = report.value(QStringLiteral("y")).toInt() + offset.y();
        }
        if (h)
            h->deliverClick(*this, report, !inFrameSession);
    } else if (kind == QLatin1String("keys")) {
        if (h)
            h->setPageKeys(ChromiumHub::PageKeys{report.value(QStringLiteral("ctrl")).toBool(),
                                                 report.value(QStringLiteral("shift")).toBool()});
    } else if (kind == QLatin1String("status")) {
        statusText_ = text(report, "text");
    } else if (kind == QLatin1String("title")) {
        if (auto doc = std::dynamic_pointer_cast<ChromiumDocument>(document_))
            doc->setWatchedTitle(text(report, "text"));
        titleWatched_ = true;
        showTitle(text(report, "text"));
    } else if (kind == QLatin1String("beforeunload")) {
        QString frameId = contexts_.watchFrame(session, contextId);
        if (frameId.isEmpty())
            frameId = frameId_;
        std::shared_ptr<ChromiumBrowser> browser = frameId == frameId_ ? self() : nullptr;
        if (auto frame = frames_.find(frameId); frame != frames_.end())
            browser = frame->second;
        if (browser && browser->pageWindow_)
            browser->pageWindow_->raiseBeforeUnload();
    }
}

void ChromiumBrowser::onDocumentOpened(const QString& frameId, const QString& session)
{
    auto h = hub_.lock();
    if (!h)
        return;
    // The document's script rewrote it (document.open()): every listener of
    // the watch is gone, and so may be a key release that came before the
    // watch is back. The keys the pages reported count as let go, and the
    // frame's watch is given again, in its own world.
    h->setPageKeys({});
    std::weak_ptr<ChromiumHub> weak = h;
    h->pipe().post(QStringLiteral("Page.createIsolatedWorld"),
                   {{QStringLiteral("frameId"), frameId}, {QStringLiteral("worldName"), page_watch::worldName()}},
                   session, [weak, session](const Result<QJsonObject>& world) {
                       const auto hub = weak.lock();
                       if (!hub || !world)
                           return; // the frame has gone meanwhile
                       hub->pipe().post(
                           QStringLiteral("Runtime.evaluate"),
                           {{QStringLiteral("expression"), page_watch::script()},
                            {QStringLiteral("contextId"), world->value(QStringLiteral("executionContextId"))}},
                           session);
                   });
}

bool ChromiumBrowser::handOver(const std::string& url)
{
    if (handedOver_)
        return true; // its page went to another browser object already: nothing more of it loads
    if (!redirectTo_)
        return false;
    BrowserPtr receiver = std::exchange(redirectTo_, nullptr);
    handedOver_ = true;
    if (auto h = hub_.lock())
        h->pipe().post(QStringLiteral("Target.closeTarget"), {{QStringLiteral("targetId"), targetId_}});
    if (receiver->isAlive())
        receiver->navigate2(url, 0, {}, {}, {});
    return true;
}

void ChromiumBrowser::onRequestPaused(const QJsonObject& p, const QString& session)
{
    auto h = hub_.lock();
    if (!h)
        return;
    // The answer goes to the session that holds the request.
    const auto answer = [&](const char* method, QJsonObject params) {
        h->pipe().post(QString::fromLatin1(method), params, session);
    };
    const QString requestId = p.value(QStringLiteral("requestId")).toString();
    const QJsonObject request = p.value(QStringLiteral("request")).toObject();
    const std::string url = text(request, "url");
    if (handOver(url)) {
        answer("Fetch.failRequest",
               {{QStringLiteral("requestId"), requestId}, {QStringLiteral("errorReason"), QStringLiteral("Aborted")}});
        return;
    }
    auto browser = frameBrowser(p.value(QStringLiteral("frameId")).toString(), {});
    if (browser.get() == this && kind_ == Kind::Window) {
        if (const std::string word = typedWord(p, url); !word.empty()) {
            // The address bar searches for a word typed alone, which the
            // sinks know as its own address first: sent elsewhere or
            // cancelled there, the search does not go out.
            const unsigned asked = navigationsAsked_;
            bool cancel = false;
            raiseBeforeNavigate2(browser, "http://" + word + "/", {}, cancel);
            if (cancel || navigationsAsked_ != asked) {
                if (cancel)
                    cancelledUrl_ = url;
                answer("Fetch.failRequest", {{QStringLiteral("requestId"), requestId},
                                             {QStringLiteral("errorReason"),
                                              cancel ? QStringLiteral("BlockedByClient") : QStringLiteral("Aborted")}});
                return;
            }
        }
    }
    bool cancel = false;
    raiseBeforeNavigate2(browser, url, text(request, "postData"), cancel);
    if (cancel) {
        browser->cancelledUrl_ = url;
        answer("Fetch.failRequest", {{QStringLiteral("requestId"), requestId},
                                     {QStringLiteral("errorReason"), QStringLiteral("BlockedByClient")}});
    } else {
        answer("Fetch.continueRequest", {{QStringLiteral("requestId"), requestId}});
    }
}

void ChromiumBrowser::raiseBeforeNavigate2(BrowserPtr browser, std::string url, std::string postData, bool& cancel)
{
    std::int32_t flags = 0;
    std::string targetFrameName;
    std::string headers;
    raise([&](BrowserEventSink& s) {
        s.beforeNavigate2(browser, url, flags, targetFrameName, postData, headers, cancel);
    });
}

std::string ChromiumBrowser::typedWord(const QJsonObject& params, const std::string& url)
{
    // Each of these names the navigation that this request starts, if any.
    // A request that a redirect made continues a navigation that started
    // elsewhere: the user typed none of it.
    const bool redirected = params.contains(QStringLiteral("redirectedRequestId"));
    const bool startedByPage = std::exchange(startedByPage_, false);
    const bool askedByPage = std::exchange(pageAsked_, {}) == url || startedByPage;
    const bool askedByProgram = std::exchange(programAsked_, {}) == url;
    const QString type = std::exchange(navigationType_, {});
    const bool newDocument = type.isEmpty() || type == QLatin1String("differentDocument");
    const QJsonObject request = params.value(QStringLiteral("request")).toObject();
    const QJsonObject headers = request.value(QStringLiteral("headers")).toObject();
    const QStringList names = headers.keys();
    const bool referred = std::any_of(names.begin(), names.end(), [](const QString& name) {
        return name.compare(QLatin1String("Referer"), Qt::CaseInsensitive) == 0;
    });
    if (redirected || askedByPage || askedByProgram || !newDocument || referred || text(request, "method") != "GET")
        return {};
    auto h = hub_.lock();
    return h ? h->typedWord(url) : std::string();
}

void ChromiumBrowser::newDocument()
{
    titleWatched_ = false;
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
    browser->titleWatched_ = false; // an error page's title is the browser's
    const std::string unreachable = text(frame, "unreachableUrl");
    if (!unreachable.empty()) {
        if (std::exchange(browser->cancelledUrl_, {}) == unreachable)
            return; // cancelled by a sink: not an error of the address
        std::int32_t status = navigate_status::ResourceNotFound;
        bool cancel = false;
        raise([&](BrowserEventSink& s) { s.navigateError(browser, unreachable, browser->frameName_, status, cancel); });
        return;
    }
    if (redirectTo_ || handedOver_)
        return;
    if (auto old = browser->pageWindow_) {
        old->raiseUnload(); // the document that this one replaces
        if (!browser->isAlive())
            return;
    }
    browser->url_ = text(frame, "url");
    browser->readyState_ = ReadyState::Interactive;
    browser->newDocument();
    if (browser.get() == this && ChromiumStartPage::isSettingsAddress(url_))
        watchSettings();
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
    if (frame->readyState_ == ReadyState::Complete)
        return; // told already, by the session of the frame's own process
    frame->readyState_ = ReadyState::Complete;
    const std::string url = frame->url_;
    BrowserPtr browser = frame;
    raise([&](BrowserEventSink& s) { s.documentComplete(browser, url); });
}

void ChromiumBrowser::watchSettings()
{
    // The browser's settings are shown: a change of its start page there is
    // learned as it is made.
    auto* engine = dynamic_cast<ChromiumBrowserEngine*>(&browserEngine());
    if (engine && engine->hub() == hub_.lock())
        engine->startPageOfProfile().watchSettings(sessionId_);
}

void ChromiumBrowser::onLoadEvent()
{
    if (redirectTo_) {
        // The window loaded nothing from the network (about:blank): hand that on.
        BrowserPtr receiver = std::exchange(redirectTo_, nullptr);
        handedOver_ = true;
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

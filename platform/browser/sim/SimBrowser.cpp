#include "platform/browser/sim/SimBrowser.h"

#include "platform/core/AsciiText.h"
#include "platform/core/SmallFile.h"

#include "platform/browser/sim/SimBrowserSettings.h"
#include "platform/browser/sim/SimUrlCache.h"
#include "platform/browser/sim/SimWeb.h"
#include "platform/desktop/sim/SimDesktop.h"
#include "platform/desktop/sim/SimScheduler.h"
#include "platform/shell/sim/SimShellWindows.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>

namespace pel::platform {

namespace sim {
namespace {

// Layout of a browser window: caption, tool bars, page view, status bar.
constexpr int ToolbarHeight = 36;
constexpr int StatusBarHeight = 22;
constexpr int BorderWidth = 4;
constexpr int WindowWidth = 800;
constexpr int WindowHeight = 600;

std::vector<std::shared_ptr<SimBrowser>>& windowList()
{
    static std::vector<std::shared_ptr<SimBrowser>> list;
    return list;
}

// "javascript:" addresses, in any case, run their text as a script in the page.
constexpr std::string_view ScriptScheme = "javascript:";

bool isScriptAddress(std::string_view url)
{
    return url.size() >= ScriptScheme.size() && asciiEqualNoCase(url.substr(0, ScriptScheme.size()), ScriptScheme);
}

int& cascade()
{
    static int n = 0;
    return n;
}

// Hands the clicks and the close command of a browser window to its browser.
class BrowserWindowBehaviour final : public WindowBehaviour {
public:
    explicit BrowserWindowBehaviour(std::weak_ptr<SimBrowser> browser)
        : browser_(std::move(browser))
    {
    }

    void mouseRelease(WindowHandle window, Point point) override
    {
        auto b = browser_.lock();
        if (!b || !b->isAlive() || window != b->viewWindow())
            return;
        const Rect view = b->viewRect();
        b->clickPage(Point{point.x - view.left, point.y - view.top});
    }
    bool closeCommand(WindowHandle window) override
    {
        auto b = browser_.lock();
        if (!b || window != b->hwnd())
            return true;
        b->requestClose();
        return false;
    }
    void destroyed(WindowHandle window) override
    {
        auto b = browser_.lock();
        if (b && window == b->hwnd())
            b->windowDestroyed();
    }

private:
    std::weak_ptr<SimBrowser> browser_;
};

// What a browser shows for an address it could not load.
std::string errorAddress(const std::string& url, std::int32_t status)
{
    if (status == navigate_status::ResourceNotFound)
        return "res://errors/notfound.htm#" + url;
    return "res://errors/http_" + std::to_string(status) + ".htm#" + url;
}

const char* ErrorPage = "<html><head><title>The page cannot be displayed</title></head>"
                        "<body><h1>The page cannot be displayed</h1></body></html>";

std::string escapeHtml(const QString& text)
{
    return text.toHtmlEscaped().toStdString();
}

// A local file or folder as a page; false when there is none.
bool loadLocal(const QString& path, WebPage& page)
{
    const QFileInfo info(path);
    if (info.isDir()) {
        const QString name = info.fileName().isEmpty() ? path : info.fileName();
        std::string html = "<html><head><title>" + escapeHtml(name) + "</title></head><body><ul>";
        const QDir dir(path);
        for (const QFileInfo& entry :
             dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
            html += "<li><a href=\"" + escapeHtml(QUrl::fromLocalFile(entry.absoluteFilePath()).toString()) + "\">"
                    + escapeHtml(entry.fileName()) + "</a></li>";
        page.html = html + "</ul></body></html>";
        return true;
    }
    Result<std::string> html = readWholeFile(path.toStdString());
    if (!html)
        return false;
    page.html = std::move(html).value();
    return true;
}

// The quoted first arguments of every window.open( call of a script.
std::vector<std::string> scriptWindowOpens(const std::string& script)
{
    std::vector<std::string> urls;
    const std::string needle = "window.open(";
    for (std::size_t p = script.find(needle); p != std::string::npos; p = script.find(needle, p + 1)) {
        std::size_t q = p + needle.size();
        while (q < script.size() && script[q] == ' ')
            ++q;
        if (q >= script.size() || (script[q] != '\'' && script[q] != '"'))
            continue;
        const char quote = script[q];
        const std::size_t end = script.find(quote, q + 1);
        if (end == std::string::npos)
            break;
        urls.push_back(script.substr(q + 1, end - q - 1));
    }
    return urls;
}

} // namespace

SimBrowser::SimBrowser(Kind kind)
    : kind_(kind)
{
}

SimBrowser::~SimBrowser() = default;

std::shared_ptr<SimBrowser> SimBrowser::createWindow(ProcessId process, bool visible, bool registered)
{
    auto b = std::make_shared<SimBrowser>(Kind::Window);
    SimDesktop& d = simDesktop();
    const int step = 30 * (cascade()++ % 10);
    const Rect rect{40 + step, 40 + step, 40 + step + WindowWidth, 40 + step + WindowHeight};
    WindowSpec frame;
    frame.className = "IEFrame";
    frame.title = "Web Browser";
    frame.rect = rect;
    frame.visible = visible;
    frame.process = process ? process : d.createProcess("browser");
    frame.behaviour = std::make_shared<BrowserWindowBehaviour>(b);
    b->frame_ = d.createWindow(frame);
    const Rect viewRect{rect.left + BorderWidth, rect.top + SimDesktop::CaptionHeight + ToolbarHeight,
                        rect.right - BorderWidth, rect.bottom - StatusBarHeight};
    WindowSpec docView;
    docView.className = "Shell DocObject View";
    docView.rect = viewRect;
    docView.parent = b->frame_;
    const WindowHandle docViewHandle = d.createWindow(docView);
    WindowSpec view;
    view.className = "Internet Explorer_Server";
    view.rect = viewRect;
    view.parent = docViewHandle;
    b->view_ = d.createWindow(view);
    b->visible_ = visible;
    windowList().push_back(b);
    if (registered)
        b->setRegisterAsBrowser(true);
    if (visible)
        d.setForegroundWindow(b->frame_);
    return b;
}

std::shared_ptr<SimBrowser> SimBrowser::createControl(QWidget* widget)
{
    auto b = std::make_shared<SimBrowser>(Kind::Control);
    b->widget_ = widget;
    b->visible_ = true;
    return b;
}

std::shared_ptr<SimBrowser> SimBrowser::createFrame(const std::shared_ptr<SimBrowser>& parent, const std::string& name)
{
    auto b = std::make_shared<SimBrowser>(Kind::Frame);
    b->parent_ = parent;
    b->frameName_ = name;
    b->silent_ = parent->silent_;
    b->visible_ = true;
    return b;
}

std::vector<std::shared_ptr<SimBrowser>> SimBrowser::openWindows()
{
    return windowList();
}

void SimBrowser::resetAll()
{
    auto list = std::exchange(windowList(), {});
    for (auto& b : list) {
        b->alive_ = false;
        ++b->generation_;
    }
    cascade() = 0;
}

// --- state -------------------------------------------------------------------------

std::shared_ptr<SimBrowser> SimBrowser::root()
{
    std::shared_ptr<SimBrowser> b = self();
    while (auto p = b->parent_.lock())
        b = p;
    return b;
}

bool SimBrowser::isAlive() const
{
    if (!alive_)
        return false;
    if (kind_ == Kind::Frame) {
        auto p = parent_.lock();
        return p && p->isAlive();
    }
    if (kind_ == Kind::Control)
        return !widget_.isNull();
    return true;
}

void SimBrowser::ensureAlive() const
{
    if (!isAlive())
        throw BrowserDisconnected();
}

WindowHandle SimBrowser::hwnd() const
{
    ensureAlive();
    switch (kind_) {
    case Kind::Window: return frame_;
    case Kind::Control: return desktop().registerChildWidget(widget_, "Internet Explorer_Server");
    case Kind::Frame: return 0;
    }
    return 0;
}

ReadyState SimBrowser::readyState() const
{
    ensureAlive();
    return readyState_;
}

std::string SimBrowser::locationUrl() const
{
    ensureAlive();
    return url_;
}

std::string SimBrowser::locationName() const
{
    ensureAlive();
    return document_ ? document_->nameProp() : std::string();
}

std::string SimBrowser::statusText() const
{
    ensureAlive();
    return statusText_;
}

DocumentPtr SimBrowser::document() const
{
    ensureAlive();
    return document_;
}

BrowserPtr SimBrowser::parentBrowser() const
{
    ensureAlive();
    return parent_.lock();
}

bool SimBrowser::silent() const
{
    ensureAlive();
    return silent_;
}

void SimBrowser::setSilent(bool silent)
{
    ensureAlive();
    silent_ = silent;
}

bool SimBrowser::registerAsBrowser() const
{
    ensureAlive();
    return registered_;
}

void SimBrowser::setRegisterAsBrowser(bool registered)
{
    ensureAlive();
    if (kind_ != Kind::Window || registered == registered_)
        return; // controls and frames are never listed
    registered_ = registered;
    if (registered)
        simShellWindows().registerBrowser(self());
    else
        simShellWindows().revokeBrowser(this);
}

bool SimBrowser::visible() const
{
    ensureAlive();
    return kind_ == Kind::Control ? widget_->isVisible() : visible_;
}

void SimBrowser::setVisible(bool visible)
{
    ensureAlive();
    if (kind_ == Kind::Control) {
        widget_->setVisible(visible);
        return;
    }
    visible_ = visible;
    if (kind_ == Kind::Window) {
        simDesktop().setVisible(frame_, visible);
        if (visible)
            simDesktop().setForegroundWindow(frame_);
    }
}

Rect SimBrowser::viewRect() const
{
    if (kind_ == Kind::Window)
        return desktop().windowRect(view_);
    if (kind_ == Kind::Control && widget_)
        return desktop().windowRect(hwnd());
    return {};
}

Subscription SimBrowser::advise(BrowserEventSink& sink)
{
    ensureAlive();
    return sinks_.connect(&sink);
}

template <class Call>
void SimBrowser::raise(Call&& call)
{
    auto top = root();
    top->sinks_.deliver([&](BrowserEventSink* sink) { call(*sink); });
}

bool SimBrowser::stale(std::uint64_t generation) const
{
    return generation != generation_ || !isAlive();
}

void SimBrowser::updateWindowTitle()
{
    if (kind_ != Kind::Window)
        return;
    const std::string name = document_ ? document_->nameProp() : std::string();
    simDesktop().setTitle(frame_, name.empty() ? "Web Browser" : name + " - Web Browser");
}

// --- navigation ------------------------------------------------------------------

void SimBrowser::navigate2(const std::string& url, std::int32_t flags, const std::string& targetFrameName,
                           const std::string& postData, const std::string& headers)
{
    ensureAlive();
    const std::string target = asciiLower(targetFrameName);
    if (!target.empty() && target != "_self" && target != "_top" && target != "_parent") {
        if (target != "_blank" && document_) {
            if (auto frame = document_->frameNamed(targetFrameName)) {
                frame->navigate2(url, flags, {}, postData, headers);
                return;
            }
        }
        openWindow(url);
        return;
    }
    if ((target == "_top" || target == "_parent") && kind_ == Kind::Frame) {
        auto up = target == "_top" ? root() : parent_.lock();
        if (up) {
            up->navigate2(url, flags, {}, postData, headers);
            return;
        }
    }
    start(Navigation{url, flags, postData, headers, (flags & navigate_flag::NoHistory) == 0});
}

void SimBrowser::goBack()
{
    ensureAlive();
    if (historyIndex_ <= 0)
        return;
    --historyIndex_;
    start(Navigation{history_[static_cast<std::size_t>(historyIndex_)], 0, {}, {}, false});
}

void SimBrowser::goForward()
{
    ensureAlive();
    if (historyIndex_ + 1 >= static_cast<int>(history_.size()))
        return;
    ++historyIndex_;
    start(Navigation{history_[static_cast<std::size_t>(historyIndex_)], 0, {}, {}, false});
}

void SimBrowser::goHome()
{
    ensureAlive();
    const std::string page = readSimBrowserSettings().startPage;
    navigate2(page.empty() ? "about:blank" : page, 0, {}, {}, {});
}

void SimBrowser::stop()
{
    ensureAlive();
    ++generation_;
    busy_ = false;
    if (document_) {
        readyState_ = ReadyState::Complete;
        document_->setReadyState("complete");
    }
}

void SimBrowser::start(Navigation navigation)
{
    const std::uint64_t generation = ++generation_;
    busy_ = true;
    std::weak_ptr<SimBrowser> weak = self();
    post([weak, navigation, generation] {
        if (auto b = weak.lock())
            b->runNavigation(navigation, generation);
    });
}

std::string SimBrowser::resolve(const std::string& href) const
{
    if (url_.empty() || isScriptAddress(href))
        return href;
    const QUrl base(QString::fromStdString(url_));
    const QUrl relative(QString::fromStdString(href));
    if (!relative.isRelative() || !base.isValid())
        return href;
    return base.resolved(relative).toString().toStdString();
}

void SimBrowser::unloadPage()
{
    auto doc = document_;
    if (auto w = doc->pageWindow())
        w->raiseUnload();
    if (!isAlive())
        return;
    // The page's unload script may still ask for windows.
    if (auto body = doc->body())
        runScript(body->attribute("onunload"));
}

void SimBrowser::leavePage()
{
    if (!document_)
        return;
    auto old = document_;
    if (auto w = old->pageWindow())
        w->detach();
    std::vector<SimElement::Ptr> all = old->allElements();
    old->elementsRemoved(all);
}

void SimBrowser::runNavigation(const Navigation& navigation, std::uint64_t generation)
{
    if (stale(generation))
        return;
    auto me = self(); // a handler may drop every other reference
    if (!approveNavigation(navigation, generation))
        return;
    // A script address runs in the current page and loads nothing.
    if (isScriptAddress(navigation.url)) {
        busy_ = false;
        runScript(navigation.url.substr(ScriptScheme.size()));
        return;
    }
    if (!beginDownload(generation))
        return;
    FetchedPage fetched = fetch(navigation.url);
    if (fetched.failure && !reportFailure(fetched, generation))
        return;
    if (!showPage(navigation, fetched, generation))
        return;
    completeLoad(fetched.page.loadDelayMs, generation);
}

// The current page may object to leaving (before-unload), then the handlers see
// the request and may cancel it.
bool SimBrowser::approveNavigation(const Navigation& navigation, std::uint64_t generation)
{
    if (document_) {
        if (auto w = document_->pageWindow())
            w->raiseBeforeUnload();
        if (stale(generation))
            return false;
    }

    std::string url = navigation.url;
    std::int32_t flags = navigation.flags;
    std::string targetFrame = frameName_;
    std::string postData = navigation.postData;
    std::string headers = navigation.headers;
    bool cancel = false;
    BrowserPtr asBrowser = self();
    raise(
        [&](BrowserEventSink& s) { s.beforeNavigate2(asBrowser, url, flags, targetFrame, postData, headers, cancel); });
    if (stale(generation))
        return false;
    if (cancel) {
        busy_ = false;
        return false;
    }
    return true;
}

bool SimBrowser::beginDownload(std::uint64_t generation)
{
    readyState_ = ReadyState::Loading;
    statusText_.clear();
    if (kind_ != Kind::Frame) {
        raise([](BrowserEventSink& s) { s.downloadBegin(); });
        if (stale(generation))
            return false;
    }
    return true;
}

SimBrowser::FetchedPage SimBrowser::fetch(const std::string& url) const
{
    FetchedPage fetched{url, {}, 0};
    std::string& address = fetched.address;
    const std::size_t colon = address.find(':');
    const std::string scheme = asciiLower(address.substr(0, colon == std::string::npos ? 0 : colon));
    const bool localPath = !address.empty() && address[0] == '/';
    if (scheme == "about") {
        fetched.page.html = "";
    } else if (scheme == "file" || localPath) {
        const QString path =
            localPath ? QString::fromStdString(address) : QUrl(QString::fromStdString(address)).toLocalFile();
        address = QUrl::fromLocalFile(path).toString().toStdString();
        if (!loadLocal(path, fetched.page))
            fetched.failure = navigate_status::ResourceNotFound;
    } else if (scheme == "res") {
        fetched.page.html = ErrorPage;
    } else if (!connection().isOnline()) {
        fetched.failure = navigate_status::ResourceNotFound;
    } else if (const WebPage* found = simWeb().find(address)) {
        fetched.page = *found;
        if (fetched.page.status >= 400)
            fetched.failure = fetched.page.status;
        else if (auto* cache = dynamic_cast<SimUrlCache*>(&urlCache()))
            cache->store(address, url_cache_entry::Normal, fetched.page.html);
    } else {
        fetched.failure = navigate_status::ResourceNotFound;
    }
    return fetched;
}

// The handlers hear of the failure and may cancel the error page; otherwise the
// error page takes the place of the one that failed.
bool SimBrowser::reportFailure(FetchedPage& fetched, std::uint64_t generation)
{
    std::int32_t status = fetched.failure;
    bool cancelError = false;
    BrowserPtr asBrowser = self();
    raise([&](BrowserEventSink& s) { s.navigateError(asBrowser, fetched.address, frameName_, status, cancelError); });
    if (stale(generation))
        return false;
    if (cancelError) {
        readyState_ = document_ ? ReadyState::Complete : ReadyState::Uninitialized;
        busy_ = false;
        if (kind_ != Kind::Frame)
            raise([](BrowserEventSink& s) { s.downloadComplete(); });
        return false;
    }
    fetched.address = errorAddress(fetched.address, fetched.failure);
    fetched.page = WebPage{ErrorPage, 200, 0};
    return true;
}

// The old page goes, the new one arrives: history, title and command states follow.
bool SimBrowser::showPage(const Navigation& navigation, const FetchedPage& fetched, std::uint64_t generation)
{
    if (document_) {
        unloadPage();
        if (stale(generation))
            return false;
        leavePage();
    }
    const std::string& address = fetched.address;
    document_ = SimDocument::create(address, fetched.page.html, self());
    url_ = address;
    if (navigation.addToHistory && fetched.failure == 0) {
        if (historyIndex_ + 1 < static_cast<int>(history_.size()))
            history_.resize(static_cast<std::size_t>(historyIndex_ + 1));
        history_.push_back(address);
        historyIndex_ = static_cast<int>(history_.size()) - 1;
    } else if ((navigation.flags & navigate_flag::NoHistory) != 0 && fetched.failure == 0) {
        // No entry of its own: the page takes the place of the one on show (the
        // first place while there is none), so going back leads where the page
        // on show would have led.
        if (history_.empty()) {
            history_.push_back(address);
            historyIndex_ = 0;
        } else {
            history_[static_cast<std::size_t>(historyIndex_)] = address;
        }
    }
    updateWindowTitle();
    BrowserPtr asBrowser = self();
    raise([&](BrowserEventSink& s) { s.navigateComplete2(asBrowser, address); });
    if (stale(generation))
        return false;
    if (kind_ != Kind::Frame) {
        const bool back = historyIndex_ > 0;
        const bool forward = historyIndex_ + 1 < static_cast<int>(history_.size());
        raise([&](BrowserEventSink& s) { s.commandStateChange(browser_command::NavigateForward, forward); });
        raise([&](BrowserEventSink& s) { s.commandStateChange(browser_command::NavigateBack, back); });
        if (stale(generation))
            return false;
    }
    return true;
}

// A page that takes time to load completes later (not in frames).
void SimBrowser::completeLoad(int loadDelayMs, std::uint64_t generation)
{
    if (loadDelayMs > 0 && kind_ != Kind::Frame) {
        std::weak_ptr<SimBrowser> weak = self();
        postDelayed(loadDelayMs, [weak, generation] {
            if (auto b = weak.lock())
                b->finishNavigation(generation);
        });
        return;
    }
    finishNavigation(generation);
}

void SimBrowser::finishNavigation(std::uint64_t generation)
{
    if (stale(generation) || !document_)
        return;
    auto me = self();
    auto doc = document_;
    const bool isFrame = kind_ == Kind::Frame;

    // Frames load inside the page's own download.
    for (const auto& e : doc->allElements()) {
        if (!e->isFrame())
            continue;
        auto frame = createFrame(me, e->name().empty() ? e->id() : e->name());
        doc->setFrameBrowser(e.get(), frame);
        const std::string src = e->attribute("src");
        const std::string address = src.empty() ? std::string() : resolve(src);
        const std::uint64_t frameGeneration = ++frame->generation_;
        frame->busy_ = true;
        frame->runNavigation(Navigation{frameMayLoad(address) ? address : "about:blank", 0, {}, {}, true},
                             frameGeneration);
        if (stale(generation))
            return;
    }

    readyState_ = ReadyState::Interactive;
    doc->setReadyState("interactive");
    if (!isFrame) {
        raise([](BrowserEventSink& s) { s.downloadComplete(); });
        if (stale(generation))
            return;
    }
    doc->setReadyState("complete");
    if (auto w = doc->pageWindow())
        w->raiseLoad();
    if (stale(generation))
        return;
    if (auto body = doc->body()) {
        runScript(body->attribute("onload"));
        if (stale(generation))
            return;
    }
    readyState_ = ReadyState::Complete;
    busy_ = false;
    BrowserPtr asBrowser = me;
    const std::string address = url_;
    raise([&](BrowserEventSink& s) { s.documentComplete(asBrowser, address); });
    if (!isFrame && !stale(generation))
        raise([&](BrowserEventSink& s) { s.titleChange(doc->title()); });
}

bool SimBrowser::frameMayLoad(const std::string& address)
{
    if (address.empty())
        return false;
    const auto withoutFragment = [](const std::string& url) { return SimWeb::normalise(url.substr(0, url.find('#'))); };
    const std::string wanted = withoutFragment(address);
    int depth = 1; // of the new frame below this page
    for (std::shared_ptr<const SimBrowser> page = self(); page; page = page->parent_.lock(), ++depth) {
        if (depth > kMaxFrameDepth || withoutFragment(page->url_) == wanted)
            return false;
    }
    return true;
}

// --- pages asking for things --------------------------------------------------------

void SimBrowser::runScript(const std::string& script)
{
    for (const std::string& url : scriptWindowOpens(script)) {
        if (!isAlive())
            return;
        openWindow(resolve(url));
    }
}

BrowserPtr SimBrowser::openWindow(const std::string& url)
{
    if (!isAlive())
        return nullptr;
    auto me = self();
    auto top = root();
    BrowserPtr target;
    bool cancel = false;
    raise([&](BrowserEventSink& s) { s.newWindow2(target, cancel); });
    if (cancel)
        return nullptr;
    if (target) {
        if (!target->isAlive())
            return nullptr;
        target->navigate2(url);
        return target;
    }
    if (!top->isAlive())
        return nullptr;
    // A window opened by a page belongs to the browser process of its opener.
    const ProcessId process = top->kind_ == Kind::Window ? desktop().owner(top->frame_).process : 0;
    BrowserPtr window = createWindow(process, true, true);
    window->navigate2(url);
    return window;
}

void SimBrowser::clickPage(Point pagePoint)
{
    if (!isAlive() || !document_)
        return;
    auto me = self();
    auto element = document_->elementAt(pagePoint.x, pagePoint.y);
    if (!element)
        return;
    if (element->isFrame()) {
        auto it = document_->frames().find(element.get());
        int left = 0, top = 0, right = 0, bottom = 0;
        if (it != document_->frames().end() && element->box(left, top, right, bottom))
            it->second->clickPage(Point{pagePoint.x - left, pagePoint.y - top});
        return;
    }
    for (SimElement* e = element.get(); e; e = e->parentNode()) {
        if (!e->isElement())
            continue;
        const std::string onclick = e->attribute("onclick");
        const std::string href = e->tag() == "a" ? e->attribute("href") : std::string();
        if (onclick.empty() && href.empty())
            continue;
        if (!href.empty())
            statusText_ = resolve(href);
        if (!onclick.empty()) {
            runScript(onclick);
            if (!isAlive() || asciiLower(onclick).find("return false") != std::string::npos)
                return;
        }
        if (href.empty())
            return;
        if (isScriptAddress(href)) {
            // A script link makes the page ask whether it may be left.
            if (auto w = document_->pageWindow())
                w->raiseBeforeUnload();
            if (isAlive())
                runScript(href.substr(ScriptScheme.size()));
            return;
        }
        navigate2(resolve(href), 0, e->attribute("target"), {}, {});
        return;
    }
}

// --- the end of a browser ----------------------------------------------------------

void SimBrowser::quit()
{
    ensureAlive();
    if (kind_ == Kind::Window)
        requestClose();
}

void SimBrowser::requestClose()
{
    if (closing_ || !isAlive() || kind_ != Kind::Window)
        return;
    closing_ = true;
    ++generation_; // a closing browser loads nothing more
    std::weak_ptr<SimBrowser> weak = self();
    post([weak] {
        if (auto b = weak.lock())
            b->closeNow();
    });
}

void SimBrowser::closeNow()
{
    if (!isAlive())
        return;
    auto me = self();
    ++generation_;
    busy_ = false;
    if (document_) {
        if (auto w = document_->pageWindow())
            w->raiseBeforeUnload();
        if (isAlive())
            unloadPage();
    }
    if (!isAlive())
        return;
    raise([](BrowserEventSink& s) { s.onQuit(); });
    if (alive_)
        simDesktop().destroyWindow(frame_);
}

void SimBrowser::windowDestroyed()
{
    if (!alive_)
        return;
    auto me = self();
    alive_ = false;
    ++generation_;
    busy_ = false;
    leavePage();
    simShellWindows().revokeBrowser(this);
    std::erase(windowList(), me);
}

void SimBrowser::controlDestroyed()
{
    alive_ = false;
    ++generation_;
    busy_ = false;
    leavePage();
}

void SimBrowser::frameRemoved()
{
    alive_ = false;
    ++generation_;
    busy_ = false;
}

} // namespace sim

} // namespace pel::platform

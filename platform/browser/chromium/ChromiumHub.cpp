#include "platform/browser/chromium/ChromiumHub.h"

#include "platform/browser/chromium/ChromiumBrowser.h"
#include "platform/browser/chromium/PageWatch.h"
#include "platform/desktop/sim/SimDesktop.h"
#include "platform/input/sim/SimInput.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>

namespace pel::platform::chromium {

namespace {

BrowserVersion versionOf(const QString& product)
{
    // "Chrome/156.0.8078.149" or "HeadlessChrome/156.0.8078.149".
    static const QRegularExpression pattern(QStringLiteral("/(\\d+)\\.(\\d+)\\.(\\d+)"));
    const QRegularExpressionMatch m = pattern.match(product);
    if (!m.hasMatch())
        return {};
    return BrowserVersion{m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()};
}

} // namespace

Result<std::shared_ptr<ChromiumHub>> ChromiumHub::start(const LaunchOptions& options)
{
    auto process = ChromiumProcess::start(options);
    if (!process)
        return process.error();
    std::shared_ptr<ChromiumHub> hub(new ChromiumHub(std::move(process).value()));
    // The first answer waits for the whole start, which a busy machine slows.
    const Result<QJsonObject> version =
        hub->pipe_->call(QStringLiteral("Browser.getVersion"), {}, {}, std::chrono::seconds(60));
    if (!version)
        return Error{"the browser did not answer on its pipe: " + version.message()};
    hub->headless_ = options.headless;
    hub->version_ = versionOf(version->value(QStringLiteral("product")).toString());
    if (const Result<void> connected = hub->connectTargets(); !connected)
        return connected.error();
    return hub;
}

ChromiumHub::ChromiumHub(ChromiumProcess process)
    : process_(std::move(process))
    , pipe_(std::make_unique<DevToolsPipe>(process_.writeFd(), process_.readFd()))
{
    pipe_->setEventHandler([this](const DevToolsEvent& event) { handleEvent(event); });
    pipe_->setDisconnectHandler([this] { onDisconnected(); });
}

ChromiumHub::~ChromiumHub()
{
    pipe_->setEventHandler({});
    pipe_->setDisconnectHandler({});
    for (auto& [id, page] : pages_)
        page->markGone(false);
    pipe_.reset();
    process_.stop();
}

Result<void> ChromiumHub::connectTargets()
{
    if (auto r = pipe_->call(QStringLiteral("Target.setDiscoverTargets"), {{QStringLiteral("discover"), true}}); !r)
        return r.error();
    const QJsonObject autoAttach{{QStringLiteral("autoAttach"), true},
                                 {QStringLiteral("waitForDebuggerOnStart"), true},
                                 {QStringLiteral("flatten"), true}};
    if (auto r = pipe_->call(QStringLiteral("Target.setAutoAttach"), autoAttach); !r)
        return r.error();
    return {};
}

BrowserPtr ChromiumHub::createPage()
{
    const Result<QJsonObject> created =
        pipe_->call(QStringLiteral("Target.createTarget"),
                    {{QStringLiteral("url"), QStringLiteral("about:blank")}, {QStringLiteral("newWindow"), true}});
    if (!created)
        throw BrowserDisconnected();
    const QString targetId = created->value(QStringLiteral("targetId")).toString();
    // The target is attached when its event comes in turn; until then the page
    // keeps what it is asked to do.
    std::shared_ptr<ChromiumBrowser> page = byTarget(targetId);
    if (!page) {
        page = std::make_shared<ChromiumBrowser>(ChromiumBrowser::Kind::Window, weak_from_this(), targetId);
        pages_.emplace(targetId, page);
    }
    page->setVisible(false);
    return page;
}

std::shared_ptr<ChromiumBrowser> ChromiumHub::byTarget(const QString& targetId) const
{
    auto found = pages_.find(targetId);
    return found == pages_.end() ? nullptr : found->second;
}

std::shared_ptr<ChromiumBrowser> ChromiumHub::bySession(const QString& sessionId) const
{
    for (const auto& [id, page] : pages_)
        if (page->hostsSession(sessionId))
            return page;
    return nullptr;
}

void ChromiumHub::handleEvent(const DevToolsEvent& event)
{
    if (!event.sessionId.isEmpty()) {
        if (auto page = bySession(event.sessionId))
            page->handleEvent(event);
        return;
    }
    const QString& m = event.method;
    if (m == QLatin1String("Target.attachedToTarget")) {
        onAttached(event.params);
    } else if (m == QLatin1String("Target.targetInfoChanged")) {
        const QJsonObject info = event.params.value(QStringLiteral("targetInfo")).toObject();
        if (auto page = byTarget(info.value(QStringLiteral("targetId")).toString()))
            page->setTitle(info.value(QStringLiteral("title")).toString().toStdString());
    } else if (m == QLatin1String("Target.targetDestroyed") || m == QLatin1String("Target.targetCrashed")) {
        onTargetGone(event.params.value(QStringLiteral("targetId")).toString());
    } else if (m == QLatin1String("Target.detachedFromTarget")) {
        const QString session = event.params.value(QStringLiteral("sessionId")).toString();
        if (auto page = bySession(session); page && page->sessionId() == session)
            onTargetGone(page->targetId());
    }
}

void ChromiumHub::watchSession(const QString& sessionId, bool alreadyLoaded)
{
    // Each step is waited for: a page that navigates before its events are
    // switched on would miss some of them.
    const QJsonArray patterns{QJsonObject{{QStringLiteral("resourceType"), QStringLiteral("Document")},
                                          {QStringLiteral("requestStage"), QStringLiteral("Request")}}};
    const std::pair<QString, QJsonObject> steps[] = {
        {QStringLiteral("Page.enable"), {}},
        {QStringLiteral("Runtime.enable"), {}},
        {QStringLiteral("Runtime.addBinding"),
         {{QStringLiteral("name"), page_watch::bindingName()},
          {QStringLiteral("executionContextName"), page_watch::worldName()}}},
        {QStringLiteral("Page.addScriptToEvaluateOnNewDocument"),
         {{QStringLiteral("source"), page_watch::script()},
          {QStringLiteral("worldName"), page_watch::worldName()},
          {QStringLiteral("runImmediately"), alreadyLoaded}}},
        {QStringLiteral("Fetch.enable"), {{QStringLiteral("patterns"), patterns}}},
        {QStringLiteral("Target.setAutoAttach"),
         {{QStringLiteral("autoAttach"), true},
          {QStringLiteral("waitForDebuggerOnStart"), true},
          {QStringLiteral("flatten"), true}}},
    };
    for (const auto& [method, params] : steps)
        if (!pipe_->call(method, params, sessionId))
            return; // the page has gone already: its end follows as an event
}

void ChromiumHub::onAttached(const QJsonObject& params)
{
    const QString sessionId = params.value(QStringLiteral("sessionId")).toString();
    const QJsonObject info = params.value(QStringLiteral("targetInfo")).toObject();
    const bool waiting = params.value(QStringLiteral("waitingForDebugger")).toBool();
    if (info.value(QStringLiteral("type")).toString() != QLatin1String("page")) {
        // Workers and the browser's own pages are not watched.
        if (waiting)
            pipe_->post(QStringLiteral("Runtime.runIfWaitingForDebugger"), {}, sessionId);
        pipe_->post(QStringLiteral("Target.detachFromTarget"), {{QStringLiteral("sessionId"), sessionId}});
        return;
    }
    const QString targetId = info.value(QStringLiteral("targetId")).toString();
    std::shared_ptr<ChromiumBrowser> page = byTarget(targetId);
    const bool created = page != nullptr; // by createPage(): not listed until asked
    if (!page) {
        page = std::make_shared<ChromiumBrowser>(ChromiumBrowser::Kind::Window, weak_from_this(), targetId);
        pages_.emplace(targetId, page);
    }
    page->attach(sessionId, info.value(QStringLiteral("url")).toString().toStdString(), !waiting);
    page->setTitle(info.value(QStringLiteral("title")).toString().toStdString());
    const QString openerId = info.value(QStringLiteral("openerId")).toString();
    if (waiting && !openerId.isEmpty() && byTarget(openerId)) {
        admitNewWindow(page, openerId);
        return;
    }
    watchSession(sessionId, !waiting);
    page->startPending();
    if (!created)
        list(page);
    if (waiting)
        pipe_->post(QStringLiteral("Runtime.runIfWaitingForDebugger"), {}, sessionId);
}

void ChromiumHub::admitNewWindow(const std::shared_ptr<ChromiumBrowser>& window, const QString& openerId)
{
    const std::shared_ptr<ChromiumBrowser> opener = byTarget(openerId);
    BrowserPtr receiver;
    bool cancel = false;
    opener->raiseNewWindow2(receiver, cancel);
    if (cancel) {
        // A paused window may hold the process it shares with its opener: it
        // is let go with every document request held back, and closed.
        pages_.erase(window->targetId());
        window->markGone(false);
        const QJsonArray patterns{QJsonObject{{QStringLiteral("resourceType"), QStringLiteral("Document")}}};
        // Closed below all the same when the requests could not be held back.
        static_cast<void>(
            pipe_->call(QStringLiteral("Fetch.enable"), {{QStringLiteral("patterns"), patterns}}, window->sessionId()));
        pipe_->post(QStringLiteral("Runtime.runIfWaitingForDebugger"), {}, window->sessionId());
        pipe_->post(QStringLiteral("Target.closeTarget"), {{QStringLiteral("targetId"), window->targetId()}});
        return;
    }
    watchSession(window->sessionId(), false);
    if (receiver)
        window->redirectTo(std::move(receiver));
    else
        list(window);
    pipe_->post(QStringLiteral("Runtime.runIfWaitingForDebugger"), {}, window->sessionId());
}

void ChromiumHub::onTargetGone(const QString& targetId)
{
    auto found = pages_.find(targetId);
    if (found == pages_.end())
        return;
    const std::shared_ptr<ChromiumBrowser> page = found->second;
    pages_.erase(found);
    page->markGone();
    unlist(page.get());
}

void ChromiumHub::onDisconnected()
{
    auto pages = std::exchange(pages_, {});
    for (auto& [id, page] : pages) {
        page->markGone();
        unlist(page.get());
    }
}

std::vector<BrowserPtr> ChromiumHub::listed() const
{
    std::vector<BrowserPtr> out;
    for (const Entry& e : entries_)
        out.push_back(e.browser);
    return out;
}

void ChromiumHub::list(const std::shared_ptr<ChromiumBrowser>& browser)
{
    for (const Entry& e : entries_)
        if (e.browser == browser)
            return;
    const std::int32_t cookie = nextCookie_++;
    entries_.push_back(Entry{cookie, browser});
    QTimer::singleShot(0, this, [this, cookie] { registered_(cookie); });
}

bool ChromiumHub::isListed(const ChromiumBrowser* browser) const
{
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.browser.get() == browser; });
}

void ChromiumHub::unlist(const ChromiumBrowser* browser)
{
    auto found =
        std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.browser.get() == browser; });
    if (found == entries_.end())
        return;
    const std::int32_t cookie = found->cookie;
    entries_.erase(found);
    QTimer::singleShot(0, this, [this, cookie] { revoked_(cookie); });
}

void ChromiumHub::deliverClick(const ChromiumBrowser& page, const QJsonObject& click)
{
    pageKeys_ = PageKeys{click.value(QStringLiteral("ctrl")).toBool(), click.value(QStringLiteral("shift")).toBool()};
    auto* hook = dynamic_cast<sim::SimMouseHook*>(&mouseHook());
    if (!hook || page.viewWindow() == 0)
        return;
    sim::SimDesktop& d = sim::simDesktop();
    const Rect view = d.windowRect(page.viewWindow());
    const Point point{view.left + click.value(QStringLiteral("x")).toInt(),
                      view.top + click.value(QStringLiteral("y")).toInt()};
    const bool press = click.value(QStringLiteral("kind")).toString() == QLatin1String("down");
    d.setForegroundWindow(page.viewWindow());
    d.setCursorPosition(point);
    hook->deliver(MouseHookEvent{press ? mouse_message::LeftButtonDown : mouse_message::LeftButtonUp, point,
                                 d.windowFromPoint(point)});
}

} // namespace pel::platform::chromium

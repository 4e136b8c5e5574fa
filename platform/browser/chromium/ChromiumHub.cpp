#include "platform/browser/chromium/ChromiumHub.h"

#include "platform/browser/chromium/AddressBarSearch.h"
#include "platform/browser/chromium/ChromiumBrowser.h"
#include "platform/browser/chromium/PageWatch.h"
#include "platform/desktop/sim/SimDesktop.h"
#include "platform/input/sim/SimInput.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <iostream>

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

// What the watch of a page holds before it goes on: the requests for a
// document, of the page or of its frames.
QJsonArray documentRequests()
{
    return QJsonArray{QJsonObject{{QStringLiteral("resourceType"), QStringLiteral("Document")},
                                  {QStringLiteral("requestStage"), QStringLiteral("Request")}}};
}

// The events that handleEvent() and ChromiumBrowser::handleEvent() act on;
// the pipe drops the others unread (a page's console messages, its thrown
// errors and the like, which may be megabytes each).
std::set<std::string, std::less<>> handledEvents()
{
    return {
        "Fetch.requestPaused",
        "Target.attachedToTarget",
        "Target.targetInfoChanged",
        "Target.targetDestroyed",
        "Target.targetCrashed",
        "Target.detachedFromTarget",
        "Page.frameStartedLoading",
        "Page.frameAttached",
        "Page.frameNavigated",
        "Page.frameRequestedNavigation",
        "Page.frameStartedNavigating",
        "Page.frameDetached",
        "Page.documentOpened",
        "Page.frameStoppedLoading",
        "Page.loadEventFired",
        "Page.javascriptDialogOpening",
        "Runtime.executionContextCreated",
        "Runtime.executionContextDestroyed",
        "Runtime.executionContextsCleared",
        "Runtime.bindingCalled",
    };
}

} // namespace

void ChromiumHub::prepareSearch(const LaunchOptions& options)
{
    // Without it the browser still starts; a word typed alone is then only
    // searched for.
    if (const Result<void> prepared = ProfileSearch(options.profileDir).prepare(defaultSearchProvider()); !prepared)
        std::cerr << "pelmain: the browser's search provider is not known: " << prepared.message() << std::endl;
}

std::string ChromiumHub::typedWord(const std::string& url)
{
    return searchedWord(search_.currentTemplate(), url);
}

Result<std::shared_ptr<ChromiumHub>> ChromiumHub::start(const LaunchOptions& options)
{
    prepareSearch(options);
    auto process = ChromiumProcess::start(options);
    if (!process)
        return process.error();
    std::shared_ptr<ChromiumHub> hub(new ChromiumHub(options, std::move(process).value()));
    // The first answer waits for the whole start, which a busy machine slows;
    // the program shows no window before the browser is in place.
    const Result<QJsonObject> version = hub->pipe_->call(QStringLiteral("Browser.getVersion"), {}, {}, StartLimit);
    if (!version)
        return Error{"the browser did not answer on its pipe: " + version.message()};
    hub->headless_ = options.headless;
    hub->version_ = versionOf(version->value(QStringLiteral("product")).toString());
    if (const Result<void> connected = hub->connectTargets(); !connected)
        return connected.error();
    return hub;
}

ChromiumHub::ChromiumHub(LaunchOptions options, ChromiumProcess process)
    : options_(std::move(options))
    , search_(options_.profileDir)
{
    connectProcess(std::move(process));
}

void ChromiumHub::connectProcess(ChromiumProcess process)
{
    if (pipe_) {
        // The pipe of a browser that has gone: it may be the one whose
        // disconnection is being told now.
        pipe_->setEventHandler({});
        pipe_->setDisconnectHandler({});
        pipe_->setSilenceHandler({});
        pipe_.release()->deleteLater();
    }
    // The process that has gone is reaped when nothing holds it any more (see
    // onDisconnected()); its pipe is read no more.
    process_ = std::make_shared<ChromiumProcess>(std::move(process));
    pipe_ = std::make_unique<DevToolsPipe>(process_->writeFd(), process_->readFd());
    pipe_->setEventHandler([this](const DevToolsEvent& event) { handleEvent(event); });
    pipe_->setHandledEvents(handledEvents());
    pipe_->setDisconnectHandler([this] { onDisconnected(); });
    pipe_->setSilenceHandler(
        [this](const QString& session, const QString& method, bool posted) { onSilence(session, method, posted); });
}

bool ChromiumHub::relaunch()
{
    prepareSearch(options_);
    auto process = ChromiumProcess::start(options_);
    if (!process) {
        report("the browser has ended, and a new one could not be started: " + process.message());
        return false;
    }
    connectProcess(std::move(process).value());
    firstWindowDue_ = true;
    // Nothing is waited for: the set-up is sent in order, and the browser
    // takes it before anything asked of it later. Its first window is the
    // page that the relaunch was asked for (see onAttached()).
    for (auto& [method, params] : targetSetup())
        pipe_->post(method, params, {}, setupReply({}, method), StartLimit);
    report("the browser had ended; a new one is started and watched");
    return true;
}

ChromiumHub::~ChromiumHub()
{
    pipe_->setEventHandler({});
    pipe_->setDisconnectHandler({});
    pipe_->setSilenceHandler({});
    for (auto& [id, page] : pages_)
        page->markGone(false);
    pipe_.reset();
    process_->stop();
}

std::vector<std::pair<QString, QJsonObject>> ChromiumHub::targetSetup()
{
    // Every document request of every page is seen here first, before the
    // page's own watch sees it: a new window may be sent on by its opener
    // before its own watch is in place.
    return {
        {QStringLiteral("Target.setDiscoverTargets"), {{QStringLiteral("discover"), true}}},
        {QStringLiteral("Target.setAutoAttach"),
         {{QStringLiteral("autoAttach"), true},
          {QStringLiteral("waitForDebuggerOnStart"), true},
          {QStringLiteral("flatten"), true}}},
        {QStringLiteral("Fetch.enable"), {{QStringLiteral("patterns"), documentRequests()}}},
    };
}

Result<void> ChromiumHub::connectTargets()
{
    // Part of the start, before any window of the program is shown.
    for (const auto& [method, params] : targetSetup())
        if (auto r = pipe_->call(method, params, {}, StartLimit); !r)
            return r.error();
    return {};
}

BrowserPtr ChromiumHub::createPage()
{
    // A browser that has gone (ended by the user with its last window, or by
    // a panic) is started again when a page is asked of it.
    if (!pipe_->isConnected() && !relaunch())
        throw BrowserDisconnected();
    // The page keeps what it is asked to do until its target is attached.
    auto page = std::make_shared<ChromiumBrowser>(ChromiumBrowser::Kind::Window, weak_from_this(), QString());
    page->createWindows();
    page->setVisible(false);
    creating_.push_back(page);
    if (firstWindowDue_ && creating_.size() == 1)
        return page; // a new browser's first window is this page (see onAttached())
    requestTarget(page);
    return page;
}

void ChromiumHub::requestTarget(const std::shared_ptr<ChromiumBrowser>& page)
{
    pipe_->post(QStringLiteral("Target.createTarget"),
                {{QStringLiteral("url"), QStringLiteral("about:blank")},
                 {QStringLiteral("newWindow"), true},
                 {QStringLiteral("width"), ChromiumBrowser::DefaultWidth},
                 {QStringLiteral("height"), ChromiumBrowser::DefaultHeight}},
                {}, [weak = weak_from_this(), page](const Result<QJsonObject>& created) {
                    const auto hub = weak.lock();
                    if (!hub)
                        return;
                    if (!created && !hub->pipe_->isConnected())
                        return; // the browser went meanwhile: see onDisconnected()
                    std::erase(hub->creating_, page);
                    if (!created) {
                        std::erase(hub->listOnAttach_, page);
                        page->markGone();
                        return;
                    }
                    const QString targetId = created->value(QStringLiteral("targetId")).toString();
                    if (page->targetId().isEmpty() && !hub->byTarget(targetId)) {
                        page->bindTarget(targetId);
                        hub->pages_.emplace(targetId, page);
                    }
                });
}

std::shared_ptr<ChromiumBrowser> ChromiumHub::byTarget(const QString& targetId) const
{
    auto found = pages_.find(targetId);
    return found == pages_.end() ? nullptr : found->second;
}

std::shared_ptr<ChromiumBrowser> ChromiumHub::openerPage(const QString& openerId) const
{
    if (auto page = byTarget(openerId))
        return page;
    // A frame of another site, attached as a target of its own.
    for (const auto& [id, page] : pages_)
        if (page->hostsFrameTarget(openerId))
            return page;
    return nullptr;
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
        if (refused_.contains(event.sessionId))
            handleRefusedEvent(event);
        else if (auto page = bySession(event.sessionId))
            page->handleEvent(event);
        return;
    }
    const QString& m = event.method;
    if (m == QLatin1String("Fetch.requestPaused")) {
        onRequestPaused(event.params);
    } else if (m == QLatin1String("Target.attachedToTarget")) {
        onAttached(event.params);
    } else if (m == QLatin1String("Target.targetInfoChanged")) {
        const QJsonObject info = event.params.value(QStringLiteral("targetInfo")).toObject();
        if (auto page = byTarget(info.value(QStringLiteral("targetId")).toString()))
            page->setTitle(info.value(QStringLiteral("title")).toString().toStdString());
    } else if (m == QLatin1String("Target.targetDestroyed") || m == QLatin1String("Target.targetCrashed")) {
        const QString targetId = event.params.value(QStringLiteral("targetId")).toString();
        std::erase_if(refused_, [&](const auto& entry) { return entry.second.targetId == targetId; });
        onTargetGone(targetId);
    } else if (m == QLatin1String("Target.detachedFromTarget")) {
        const QString session = event.params.value(QStringLiteral("sessionId")).toString();
        refused_.erase(session);
        probed_.erase(session);
        if (auto page = bySession(session); page && page->sessionId() == session)
            onTargetGone(page->targetId());
    }
}

void ChromiumHub::onRequestPaused(const QJsonObject& params)
{
    // A page target's id is that of its top frame. A window that was refused,
    // or that goes to another browser object, loads nothing, whether or not
    // its own watch is in place yet; every other request goes on, to its
    // page's watch.
    const QString frameId = params.value(QStringLiteral("frameId")).toString();
    const QJsonValue requestId = params.value(QStringLiteral("requestId"));
    const bool refused = std::any_of(refused_.begin(), refused_.end(),
                                     [&](const auto& entry) { return entry.second.targetId == frameId; });
    const auto page = refused ? nullptr : byTarget(frameId);
    const std::string url =
        params.value(QStringLiteral("request")).toObject().value(QStringLiteral("url")).toString().toStdString();
    if (refused || (page && page->handOver(url))) {
        pipe_->post(QStringLiteral("Fetch.failRequest"),
                    {{QStringLiteral("requestId"), requestId},
                     {QStringLiteral("errorReason"), QStringLiteral("BlockedByClient")}});
        return;
    }
    pipe_->post(QStringLiteral("Fetch.continueRequest"), {{QStringLiteral("requestId"), requestId}});
}

void ChromiumHub::watchSession(const QString& sessionId, bool alreadyLoaded, bool resume, std::function<void()> watched)
{
    const QJsonArray patterns = documentRequests();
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
    const auto last = std::end(steps) - 1;
    for (auto step = std::begin(steps); step != std::end(steps); ++step)
        pipe_->post(step->first, step->second, sessionId,
                    setupReply(sessionId, step->first, step == last ? std::move(watched) : nullptr));
    if (resume)
        pipe_->post(QStringLiteral("Runtime.runIfWaitingForDebugger"), {}, sessionId,
                    setupReply(sessionId, QStringLiteral("Runtime.runIfWaitingForDebugger")));
}

DevToolsPipe::Reply ChromiumHub::setupReply(const QString& sessionId, const QString& method, std::function<void()> then)
{
    return [weak = weak_from_this(), sessionId, method, then](const Result<QJsonObject>& answer) {
        const auto hub = weak.lock();
        if (hub && then)
            then();
        if (answer || !hub || !hub->pipe_->isConnected() || hub->pipe_->isSilent(sessionId))
            return; // silence is told on its own (onSilence)
        const auto page = hub->bySession(sessionId);
        if (!page)
            return; // the page went meanwhile: its end is an event of its own
        std::cerr << "pelmain: a page of the browser (" << page->targetId().toStdString()
                  << ") is not fully watched: " << method.toStdString() << ": " << answer.message() << std::endl;
    };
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
    if (ownPage_ && ownPage_(sessionId, info, waiting))
        return;
    const QString targetId = info.value(QStringLiteral("targetId")).toString();
    const QString openerId = info.value(QStringLiteral("openerId")).toString();
    const bool openedByRefused = std::any_of(refused_.begin(), refused_.end(),
                                             [&](const auto& entry) { return entry.second.targetId == openerId; });
    if (waiting && openedByRefused) {
        refuseWindow(sessionId, targetId);
        return;
    }
    std::shared_ptr<ChromiumBrowser> page = byTarget(targetId);
    if (openerId.isEmpty())
        firstWindowDue_ = false;
    if (!page && openerId.isEmpty() && !creating_.empty()) {
        // The target that createPage() asked for, told before the answer.
        page = creating_.front();
        creating_.pop_front();
        page->bindTarget(targetId);
        pages_.emplace(targetId, page);
    }
    const bool created = page != nullptr; // by createPage(): not listed until asked
    if (!page) {
        page = std::make_shared<ChromiumBrowser>(ChromiumBrowser::Kind::Window, weak_from_this(), targetId);
        pages_.emplace(targetId, page);
    }
    page->attach(sessionId, info.value(QStringLiteral("url")).toString().toStdString(), !waiting);
    if (openerId.isEmpty())
        giveDefaultSize(page);
    page->setTitle(info.value(QStringLiteral("title")).toString().toStdString());
    if (waiting && !openerId.isEmpty() && openerPage(openerId)) {
        admitNewWindow(page, openerId);
        return;
    }
    watchSession(sessionId, !waiting, waiting, [page] { page->startPending(); });
    if (!created || std::erase(listOnAttach_, page) > 0)
        list(page);
}

void ChromiumHub::giveDefaultSize(const std::shared_ptr<ChromiumBrowser>& page)
{
    // A window that a page opens has the size the page asked for; the
    // browser's own and the program's have the default size, or the place
    // the program gave the page before the browser showed it.
    std::weak_ptr<ChromiumBrowser> weak = page;
    QJsonObject bounds{{QStringLiteral("width"), ChromiumBrowser::DefaultWidth},
                       {QStringLiteral("height"), ChromiumBrowser::DefaultHeight}};
    if (const std::optional<Rect> placed = page->placedByProgram(); placed && !headless_)
        bounds = QJsonObject{{QStringLiteral("left"), placed->left},
                             {QStringLiteral("top"), placed->top},
                             {QStringLiteral("width"), placed->width()},
                             {QStringLiteral("height"), placed->height()}};
    pipe_->post(QStringLiteral("Browser.getWindowForTarget"), {{QStringLiteral("targetId"), page->targetId()}}, {},
                [hub = weak_from_this(), weak, bounds](const Result<QJsonObject>& window) {
                    const auto self = hub.lock();
                    if (!self || !window)
                        return; // the page went meanwhile
                    self->pipe_->post(QStringLiteral("Browser.setWindowBounds"),
                                      {{QStringLiteral("windowId"), window->value(QStringLiteral("windowId"))},
                                       {QStringLiteral("bounds"), bounds}},
                                      {}, [weak](const Result<QJsonObject>&) {
                                          if (const auto p = weak.lock(); p && p->isAlive())
                                              p->locateOnScreen();
                                      });
                });
}

void ChromiumHub::admitNewWindow(const std::shared_ptr<ChromiumBrowser>& window, const QString& openerId)
{
    const std::shared_ptr<ChromiumBrowser> opener = openerPage(openerId);
    // The opener may have been listed a moment ago: those who watch it hear
    // of it before they are asked about its new window.
    tellRegistrations();
    if (pressesFromDesktop())
        desktopPresses()->settle(); // a press that may have opened it is told first
    BrowserPtr receiver;
    bool cancel = false;
    opener->raiseNewWindow2(receiver, cancel);
    if (cancel || !window->isAlive()) {
        pages_.erase(window->targetId());
        window->markGone(false);
        refuseWindow(window->sessionId(), window->targetId());
        return;
    }
    if (receiver)
        window->redirectTo(std::move(receiver));
    else
        list(window);
    watchSession(window->sessionId(), false, true, [window] { window->startPending(); });
}

void ChromiumHub::refuseWindow(const QString& sessionId, const QString& targetId)
{
    // Every request for a document is held, to be failed as it comes (a
    // window that a script opens empty may be sent on later). The window is
    // let go, as it may hold the process that it shares with its opener, and
    // closed only once no request of it is held, so that none is let go with
    // the window.
    refused_[sessionId] = Refused{targetId};
    pipe_->post(QStringLiteral("Fetch.enable"), {{QStringLiteral("patterns"), documentRequests()}}, sessionId,
                [weak = weak_from_this(), sessionId](const Result<QJsonObject>& answer) {
                    const auto hub = weak.lock();
                    if (hub && !answer)
                        hub->closeRefused(sessionId); // nothing can be held: closed at once
                });
    pipe_->post(QStringLiteral("Runtime.runIfWaitingForDebugger"), {}, sessionId,
                [weak = weak_from_this(), sessionId](const Result<QJsonObject>&) {
                    const auto hub = weak.lock();
                    if (!hub)
                        return;
                    if (auto found = hub->refused_.find(sessionId); found != hub->refused_.end()) {
                        found->second.resumed = true;
                        // A short grace lets a request that is under way be held and failed.
                        QTimer::singleShot(200, hub.get(), [weak, sessionId] {
                            if (const auto h = weak.lock())
                                h->closeRefused(sessionId);
                        });
                    }
                });
}

void ChromiumHub::handleRefusedEvent(const DevToolsEvent& event)
{
    if (event.method == QLatin1String("Fetch.requestPaused")) {
        const QString session = event.sessionId;
        ++refused_[session].held;
        pipe_->post(QStringLiteral("Fetch.failRequest"),
                    {{QStringLiteral("requestId"), event.params.value(QStringLiteral("requestId"))},
                     {QStringLiteral("errorReason"), QStringLiteral("BlockedByClient")}},
                    session, [weak = weak_from_this(), session](const Result<QJsonObject>&) {
                        const auto hub = weak.lock();
                        if (!hub)
                            return;
                        auto found = hub->refused_.find(session);
                        if (found == hub->refused_.end())
                            return;
                        --found->second.held;
                        hub->closeRefused(session);
                    });
    }
}

void ChromiumHub::closeRefused(const QString& sessionId)
{
    auto found = refused_.find(sessionId);
    if (found == refused_.end())
        return;
    Refused& r = found->second;
    if (r.held > 0 || r.closing || (!r.resumed && pipe_->isConnected() && !pipe_->isSilent(sessionId)))
        return;
    r.closing = true;
    // Held requests are still failed until the window has gone.
    pipe_->post(QStringLiteral("Target.closeTarget"), {{QStringLiteral("targetId"), r.targetId}});
}

void ChromiumHub::onSilence(const QString& sessionId, const QString& method, bool posted)
{
    if (!posted && !probed_.contains(sessionId)) {
        // A short wait gave up: whether it still answers at all is asked
        // without waiting.
        probed_.insert(sessionId);
        const QString probe =
            sessionId.isEmpty() ? QStringLiteral("Browser.getVersion") : QStringLiteral("Runtime.evaluate");
        const QJsonObject params =
            sessionId.isEmpty() ? QJsonObject{} : QJsonObject{{QStringLiteral("expression"), QStringLiteral("0")}};
        pipe_->post(probe, params, sessionId, [weak = weak_from_this(), sessionId](const Result<QJsonObject>& answer) {
            if (const auto hub = weak.lock(); hub && answer)
                hub->probed_.erase(sessionId);
        });
        return;
    }
    if (!posted)
        return; // asked already
    dropSession(sessionId, "it did not answer " + method.toStdString() + " within "
                               + std::to_string(DevToolsPipe::ReplyLimit.count() / 1000) + " s");
}

void ChromiumHub::dropSession(const QString& sessionId, const std::string& why)
{
    probed_.erase(sessionId);
    if (sessionId.isEmpty()) {
        if (!pipe_->isConnected())
            return;
        pipe_->disconnect("the browser is no longer watched: " + why); // told when it has gone
        return;
    }
    if (auto found = refused_.find(sessionId); found != refused_.end()) {
        found->second.held = 0;
        found->second.resumed = true;
        closeRefused(sessionId);
        return;
    }
    const auto page = bySession(sessionId);
    if (!page || !page->isAlive())
        return;
    if (page->sessionId() != sessionId) {
        // A frame of another site in a process of its own: its page stays.
        pipe_->post(QStringLiteral("Target.detachFromTarget"), {{QStringLiteral("sessionId"), sessionId}});
        return;
    }
    const std::string url = page->locationUrl();
    report("a page of the browser (" + (url.empty() ? std::string("a new window") : url)
           + ") is closed and no longer watched: " + why);
    pipe_->post(QStringLiteral("Target.closeTarget"), {{QStringLiteral("targetId"), page->targetId()}});
    onTargetGone(page->targetId());
}

void ChromiumHub::report(const std::string& problem)
{
    std::cerr << "pelmain: " << problem << std::endl;
    problems_(problem);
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
    refused_.clear();
    auto pages = std::exchange(pages_, {});
    for (auto& [id, page] : pages) {
        page->markGone();
        unlist(page.get());
    }
    if (pipe_->failure().empty() && !creating_.empty()) {
        // It ended by itself (its user closed its last window) while pages
        // were being made: they are made by a new one.
        auto asked = std::exchange(creating_, {});
        if (relaunch()) {
            creating_ = std::move(asked);
            std::for_each(creating_.begin() + 1, creating_.end(), [this](const auto& page) { requestTarget(page); });
            return;
        }
        creating_ = std::move(asked);
    }
    for (auto& page : std::exchange(creating_, {}))
        page->markGone();
    if (!pipe_->failure().empty()) {
        // It may block writing to a pipe that is no longer read: it is asked
        // to end, and ended for good after a grace, never waited for here.
        report(pipe_->failure());
        process_->requestEnd();
        QTimer::singleShot(3000, this, [process = process_] { process->kill(); });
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
    if (browser->sessionId().isEmpty()) {
        if (std::find(listOnAttach_.begin(), listOnAttach_.end(), browser) == listOnAttach_.end())
            listOnAttach_.push_back(browser);
        return;
    }
    // Whoever hears of a registration takes the list's last entry for the
    // window registered: an earlier registration still untold is told now,
    // while its window is still the last entry.
    tellRegistrations();
    const std::int32_t cookie = nextCookie_++;
    entries_.push_back(Entry{cookie, browser});
    untold_.push_back(cookie);
    QTimer::singleShot(0, this, [this, cookie] {
        if (std::erase(untold_, cookie) > 0)
            registered_(cookie);
    });
}

void ChromiumHub::tellRegistrations()
{
    for (const std::int32_t cookie : std::exchange(untold_, {}))
        registered_(cookie);
}

bool ChromiumHub::isListed(const ChromiumBrowser* browser) const
{
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.browser.get() == browser; })
           || std::any_of(listOnAttach_.begin(), listOnAttach_.end(),
                          [&](const auto& b) { return b.get() == browser; });
}

void ChromiumHub::unlist(const ChromiumBrowser* browser)
{
    std::erase_if(listOnAttach_, [&](const auto& b) { return b.get() == browser; });
    auto found =
        std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.browser.get() == browser; });
    if (found == entries_.end())
        return;
    const std::int32_t cookie = found->cookie;
    entries_.erase(found);
    QTimer::singleShot(0, this, [this, cookie] { revoked_(cookie); });
}

void ChromiumHub::deliverClick(ChromiumBrowser& page, const QJsonObject& click, bool topFrame)
{
    const bool press = click.value(QStringLiteral("kind")).toString() == QLatin1String("down");
    const Point pagePoint{click.value(QStringLiteral("x")).toInt(), click.value(QStringLiteral("y")).toInt()};
    if (pressesFromDesktop()) {
        DesktopPresses& desktop = *desktopPresses();
        if (const std::optional<Point> at = press && topFrame ? desktop.pressUnderWay() : std::nullopt)
            page.placeView(pagePoint, *at);
        desktop.pageReported(page.viewWindow(), press);
        return;
    }
    pageKeys_ = PageKeys{click.value(QStringLiteral("ctrl")).toBool(), click.value(QStringLiteral("shift")).toBool()};
    auto* hook = dynamic_cast<sim::SimMouseHook*>(&mouseHook());
    if (!hook || page.viewWindow() == 0)
        return;
    sim::SimDesktop& d = sim::simDesktop();
    const Rect view = d.windowRect(page.viewWindow());
    const Point point{view.left + pagePoint.x, view.top + pagePoint.y};
    d.setForegroundWindow(page.viewWindow());
    if (!desktopPresses())
        d.setCursorPosition(point); // the simulated pointer: a display's stays where its user put it
    hook->deliver(MouseHookEvent{press ? mouse_message::LeftButtonDown : mouse_message::LeftButtonUp, point,
                                 d.windowFromPoint(point)});
}

} // namespace pel::platform::chromium

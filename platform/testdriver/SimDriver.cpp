#include "platform/testdriver/SimDriver.h"

#include "platform/browser/sim/SimBrowser.h"
#include "platform/browser/sim/SimBrowserEngine.h"
#include "platform/browser/sim/SimUrlCache.h"
#include "platform/desktop/sim/SimScheduler.h"
#include "platform/shell/sim/SimShellWindows.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <stdexcept>

namespace pel::platform::sim {
namespace {

SimBrowser& simBrowser(const BrowserPtr& browser)
{
    auto* s = dynamic_cast<SimBrowser*>(browser.get());
    if (!s)
        throw std::invalid_argument("not a browser of the simulated desktop");
    return *s;
}

// The element with `id` in a document or its frames, with the page offset of
// the frame that holds it.
bool findPlaced(const SimDocument& doc, const std::string& id, int dx, int dy, Point& centre)
{
    if (auto e = std::dynamic_pointer_cast<SimElement>(doc.getElementById(id))) {
        int l, t, r, b;
        if (e->box(l, t, r, b)) {
            centre = Point{dx + (l + r) / 2, dy + (t + b) / 2};
            return true;
        }
    }
    for (const auto& [element, frame] : doc.frames()) {
        auto frameDoc = frame->simDocument();
        int l = 0, t = 0, r = 0, b = 0;
        if (!element->box(l, t, r, b))
            l = t = 0;
        if (frameDoc && findPlaced(*frameDoc, id, dx + l, dy + t, centre))
            return true;
    }
    return false;
}

void sendQtClick(QWidget* top, Point point, Keys keys)
{
    if (!top->windowHandle())
        top->winId();
    QWindow* window = top->windowHandle();
    if (!window)
        return;
    const QRect client = top->geometry();
    const QPointF local(point.x - client.x(), point.y - client.y());
    const QPointF global(point.x, point.y);
    Qt::KeyboardModifiers modifiers;
    if (keys.control)
        modifiers |= Qt::ControlModifier;
    if (keys.shift)
        modifiers |= Qt::ShiftModifier;
    QMouseEvent press(QEvent::MouseButtonPress, local, local, global, Qt::LeftButton, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(window, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, local, global, Qt::LeftButton, Qt::NoButton, modifiers);
    QCoreApplication::sendEvent(window, &release);
}

} // namespace

Driver::Driver()
{
    reset();
}

Driver::~Driver()
{
    reset();
}

void Driver::reset()
{
    dropPendingTasks();
    SimBrowser::resetAll();
    simShellWindows().reset();
    simDesktop().reset();
    simWeb().reset();
    if (auto* cache = dynamic_cast<SimUrlCache*>(&urlCache()))
        cache->reset();
    simConnection().setOnline(true);
    simBrowserEngine().setVersion(SimBrowserEngine::kDefaultVersion);
    simKeyState().releaseAll();
    simSound().clear();
    simSound().setWaveDevice(false);
}

// --- the web ----------------------------------------------------------------------

void Driver::addPage(const std::string& url, const std::string& html, int loadDelayMs)
{
    simWeb().addPage(url, WebPage{html, 200, loadDelayMs});
}

void Driver::addPage(const std::string& url, WebPage page)
{
    simWeb().addPage(url, std::move(page));
}

void Driver::addCacheEntry(const std::string& url, std::uint32_t type, const std::string& content)
{
    simUrlCache().store(url, type, content);
}

void Driver::setBrowserVersion(BrowserVersion version)
{
    simBrowserEngine().setVersion(version);
}

void Driver::setOnline(bool online)
{
    simConnection().setOnline(online);
}

// --- browsers ---------------------------------------------------------------------

BrowserPtr Driver::openBrowser(const std::string& url)
{
    BrowserPtr b = SimBrowser::createWindow(0, true, true);
    b->navigate2(url);
    pump();
    return b;
}

BrowserPtr Driver::openBrowserAtHome()
{
    BrowserPtr b = SimBrowser::createWindow(0, true, true);
    b->goHome();
    pump();
    return b;
}

BrowserPtr Driver::openBlankBrowser()
{
    BrowserPtr b = SimBrowser::createWindow(0, true, true);
    pump();
    return b;
}

BrowserPtr Driver::openFolderWindow(const std::string& title)
{
    BrowserPtr b = SimBrowser::createWindow(0, true, true);
    b->navigate2("about:blank");
    pump();
    simDesktop().setTitle(b->hwnd(), title);
    // The file manager's frame window is not a browser frame.
    simDesktop().setClassName(b->hwnd(), "CabinetWClass");
    return b;
}

void Driver::navigate(const BrowserPtr& browser, const std::string& url)
{
    browser->navigate2(url);
    pump();
}

BrowserPtr Driver::pageOpensWindow(const BrowserPtr& opener, const std::string& url)
{
    BrowserPtr result = simBrowser(opener).openWindow(url);
    pump();
    return result;
}

void Driver::close(const BrowserPtr& browser)
{
    simBrowser(browser).requestClose();
    pump();
}

std::vector<BrowserPtr> Driver::browserWindows() const
{
    std::vector<BrowserPtr> out;
    for (auto& b : SimBrowser::openWindows())
        out.push_back(b);
    return out;
}

Point Driver::pagePoint(const BrowserPtr& browser, int x, int y) const
{
    const Rect view = simBrowser(browser).viewRect();
    return Point{view.left + x, view.top + y};
}

Point Driver::elementPoint(const BrowserPtr& browser, const std::string& id) const
{
    auto doc = simBrowser(browser).simDocument();
    Point centre;
    if (!doc || !findPlaced(*doc, id, 0, 0, centre))
        throw std::invalid_argument("no placed element with id \"" + id + "\"");
    return pagePoint(browser, centre.x, centre.y);
}

Point Driver::captionPoint(const BrowserPtr& browser) const
{
    const Rect r = desktop().windowRect(browser->hwnd());
    return Point{r.left + r.width() / 2, r.top + SimDesktop::CaptionHeight / 2};
}

// --- other programs' windows ---------------------------------------------------------

WindowHandle Driver::createWindow(const WindowSpec& spec)
{
    const WindowHandle h = simDesktop().createWindow(spec);
    pump();
    return h;
}

void Driver::destroyWindow(WindowHandle window)
{
    simDesktop().destroyWindow(window);
    pump();
}

// --- mouse and keys ----------------------------------------------------------------

void Driver::click(Point point, Keys keys)
{
    SimKeyState& held = simKeyState();
    const bool hadControl = held.isDown(Key::Control);
    const bool hadShift = held.isDown(Key::Shift);
    if (keys.control)
        held.setDown(Key::Control, true);
    if (keys.shift)
        held.setDown(Key::Shift, true);

    SimDesktop& d = simDesktop();
    d.setCursorPosition(point);
    const WindowHandle target = d.windowFromPoint(point);
    const WindowHandle top = d.topLevelOf(target);
    if (top)
        d.setForegroundWindow(top);
    if (QWidget* widget = d.widgetOf(top)) {
        sendQtClick(widget, point, keys);
    } else {
        const bool nonClient = target == top && d.isNonClientPoint(top, point);
        SimMouseHook& hook = simMouseHook();
        hook.deliver(MouseHookEvent{nonClient ? mouse_message::NonClientLeftButtonDown : mouse_message::LeftButtonDown,
                                    point, target});
        if (auto b = d.behaviourFor(target))
            b->mousePress(target, point, nonClient);
        if (!nonClient) {
            hook.deliver(MouseHookEvent{mouse_message::LeftButtonUp, point, target});
            if (auto b = d.behaviourFor(target))
                b->mouseRelease(target, point);
        }
    }
    if (keys.control && !hadControl)
        held.setDown(Key::Control, false);
    if (keys.shift && !hadShift)
        held.setDown(Key::Shift, false);
    pump();
}

void Driver::clickElement(const BrowserPtr& browser, const std::string& id, Keys keys)
{
    click(elementPoint(browser, id), keys);
}

void Driver::holdKey(Key key, bool down)
{
    simKeyState().setDown(key, down);
}

// --- time ------------------------------------------------------------------------------

void Driver::pump()
{
    for (int round = 0; round < 10000; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (pendingTasks() == 0)
            break;
    }
}

void Driver::advance(int ms)
{
    if (ms > 0) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }
    pump();
}

// --- sound -------------------------------------------------------------------------------

const std::vector<SoundRecord>& Driver::sounds() const
{
    return simSound().records();
}

void Driver::clearSounds()
{
    simSound().clear();
}

void Driver::setWaveDevice(bool present)
{
    simSound().setWaveDevice(present);
}

} // namespace pel::platform::sim

#include "platform/desktop/sim/SimDesktop.h"

#include "platform/core/Display.h"
#include "platform/core/ServiceSlot.h"
#include "platform/desktop/FindWindow.h"
#include "platform/desktop/WindowFlags.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <stdexcept>

#include <unistd.h>

namespace pel::platform {
namespace {

Rect toRect(const QRect& r)
{
    return Rect{r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
}

QRect toQRect(const Rect& r)
{
    return QRect(r.left, r.top, r.width(), r.height());
}

std::string widgetClassName(const QWidget* widget)
{
    std::string name = widget->metaObject()->className();
    const auto pos = name.rfind("::");
    return pos == std::string::npos ? name : name.substr(pos + 2);
}

// Tells the desktop when one of the program's windows is shown or activated.
class WidgetWatcher final : public QObject {
public:
    explicit WidgetWatcher(sim::SimDesktop& desktop)
        : desktop_(desktop)
    {
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        const auto type = event->type();
        if (type == QEvent::Show || type == QEvent::WindowActivate) {
            if (auto* widget = qobject_cast<QWidget*>(object); widget && widget->isWindow()) {
                if (type == QEvent::Show)
                    desktop_.widgetShown(widget);
                else
                    desktop_.widgetActivated(widget);
            }
        }
        return false;
    }

private:
    sim::SimDesktop& desktop_;
};

} // namespace

namespace sim {

SimDesktop& simDesktop()
{
    if (auto* host = dynamic_cast<SimulatedWindowsHost*>(&desktop()))
        return host->simulatedWindows();
    return serviceSlot<Desktop, SimDesktop>().defaultImplementation("the simulated desktop");
}

void showOnScreen(WindowHandle simulated, const ScreenWindowHint& hint)
{
    if (auto* host = dynamic_cast<SimulatedWindowsHost*>(&desktop()))
        host->showOnScreen(simulated, hint);
}

SimDesktop::SimDesktop(WindowHandle firstHandle)
    : nextHandle_(firstHandle)
{
    desktop_ = newHandle();
    Window root;
    root.handle = desktop_;
    root.className = "#32769";
    root.rect = screenRect();
    root.owner = {currentProcessId(), 0};
    windows_[desktop_] = root;
    guiThread_ = static_cast<ThreadId>(::gettid());
    if (QCoreApplication::instance()) {
        watcher_ = new WidgetWatcher(*this);
        watcher_->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(watcher_);
    }
}

SimDesktop::~SimDesktop()
{
    // The watcher calls back into this desktop: it goes with it.
    delete watcher_.data();
}

WindowHandle SimDesktop::newHandle()
{
    const WindowHandle h = nextHandle_;
    nextHandle_ += 4;
    return h;
}

SimDesktop::Window* SimDesktop::find(WindowHandle window)
{
    auto it = windows_.find(window);
    if (it == windows_.end() || window == desktop_)
        return nullptr;
    return &it->second;
}

const SimDesktop::Window* SimDesktop::find(WindowHandle window) const
{
    return const_cast<SimDesktop*>(this)->find(window);
}

// --- simulation --------------------------------------------------------------

ProcessId SimDesktop::createProcess(const std::string& imageName, std::optional<std::uint32_t> user)
{
    const ProcessId id = nextProcess_;
    nextProcess_ += 4;
    processes_[id] = Process{imageName, nextStart_++, user.value_or(currentUser())};
    return id;
}

ProcessId SimDesktop::createProcessWithId(ProcessId id, const std::string& imageName)
{
    if (id == currentProcessId() || processes_.count(id))
        throw std::invalid_argument("the process id is in use");
    processes_[id] = Process{imageName, nextStart_++, currentUser()};
    return id;
}

WindowHandle SimDesktop::createWindow(const WindowSpec& spec)
{
    Window w;
    w.handle = newHandle();
    w.parent = spec.parent == desktop_ ? 0 : spec.parent;
    w.className = spec.className;
    w.title = spec.title;
    w.visible = spec.visible;
    w.rect = spec.rect;
    w.normalRect = spec.rect;
    w.topmost = spec.topmost;
    w.ignoresClose = spec.ignoresClose;
    w.behaviour = spec.behaviour;
    if (w.parent) {
        Window* p = find(w.parent);
        if (!p)
            return 0;
        w.style = spec.style ? spec.style : style::Child;
        w.owner = spec.process ? WindowOwner{spec.process, spec.process + 1} : p->owner;
        p->children.insert(p->children.begin(), w.handle);
    } else {
        w.style = spec.style ? spec.style : style::OverlappedWindow;
        ProcessId pid = spec.process;
        if (!pid || !processes_.count(pid))
            pid = createProcess(spec.className);
        w.owner = WindowOwner{pid, pid + 1};
        zOrder_.insert(zOrder_.begin(), w.handle);
    }
    w.style &= ~style::Visible;
    const WindowHandle h = w.handle;
    windows_[h] = std::move(w);
    orderByLayer();
    return h;
}

void SimDesktop::collectSubtree(WindowHandle window, std::vector<WindowHandle>& out) const
{
    const Window* w = find(window);
    if (!w)
        return;
    out.push_back(window);
    for (WindowHandle c : w->children)
        collectSubtree(c, out);
}

void SimDesktop::eraseWindows(const std::vector<WindowHandle>& handles)
{
    for (WindowHandle h : handles) {
        auto it = windows_.find(h);
        if (it == windows_.end())
            continue;
        if (it->second.parent) {
            if (Window* p = find(it->second.parent))
                std::erase(p->children, h);
        } else {
            std::erase(zOrder_, h);
        }
        // The widget may be half destroyed already: find it by its handle.
        std::erase_if(widgetHandles_, [h](const auto& entry) { return entry.second == h; });
        windows_.erase(it);
    }
}

void SimDesktop::destroyWindow(WindowHandle window)
{
    std::vector<WindowHandle> subtree;
    collectSubtree(window, subtree);
    if (subtree.empty())
        return;
    const ProcessId owner = find(window)->owner.process;
    std::vector<std::pair<WindowHandle, std::shared_ptr<WindowBehaviour>>> told;
    for (WindowHandle h : subtree) {
        if (auto& b = windows_[h].behaviour)
            told.emplace_back(h, b);
    }
    eraseWindows(subtree);
    fixForeground();
    // A program whose last window went away has ended.
    if (owner != currentProcessId() && processes_.count(owner) && windowsOfProcess(owner).empty())
        processes_.erase(owner);
    for (auto& [h, b] : told)
        b->destroyed(h);
}

void SimDesktop::setBehaviour(WindowHandle window, std::shared_ptr<WindowBehaviour> behaviour)
{
    if (Window* w = find(window))
        w->behaviour = std::move(behaviour);
}

void SimDesktop::setClassName(WindowHandle window, const std::string& className)
{
    if (Window* w = find(window); w && !w->widget)
        w->className = className;
}

std::shared_ptr<WindowBehaviour> SimDesktop::behaviourFor(WindowHandle window) const
{
    for (const Window* w = find(window); w; w = find(w->parent)) {
        if (w->behaviour)
            return w->behaviour;
    }
    return nullptr;
}

std::string SimDesktop::processImageName(ProcessId process) const
{
    auto it = processes_.find(process);
    return it == processes_.end() ? std::string() : it->second.imageName;
}

std::vector<WindowHandle> SimDesktop::windowsOfProcess(ProcessId process) const
{
    std::vector<WindowHandle> out;
    for (WindowHandle h : zOrder_) {
        const Window* w = find(h);
        if (w && !w->widget && w->owner.process == process)
            out.push_back(h);
    }
    return out;
}

void SimDesktop::reset()
{
    std::vector<WindowHandle> simulated;
    for (WindowHandle h : zOrder_) {
        const Window* w = find(h);
        if (w && !w->widget)
            simulated.push_back(h);
    }
    std::vector<WindowHandle> all;
    for (WindowHandle h : simulated)
        collectSubtree(h, all);
    eraseWindows(all);
    processes_.clear();
    cursor_ = {0, 0};
    driven_ = true;
    fixForeground();
}

// --- the program's own widgets -------------------------------------------------

void SimDesktop::syncWidgets() const
{
    auto* self = const_cast<SimDesktop*>(this);
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowType() == Qt::Desktop || widgetHandles_.count(widget))
            continue;
        self->registerWidget(widget, 0, widgetClassName(widget));
    }
}

WindowHandle SimDesktop::registerWidget(QWidget* widget, WindowHandle parent, const std::string& className)
{
    Window w;
    w.handle = newHandle();
    w.parent = parent;
    w.className = className;
    w.widget = widget;
    w.owner = WindowOwner{currentProcessId(), guiThread_};
    const WindowHandle h = w.handle;
    if (parent) {
        if (Window* p = find(parent))
            p->children.insert(p->children.begin(), h);
    } else {
        // A window that was never shown sits below the others until it is.
        if (widget->isVisible())
            zOrder_.insert(zOrder_.begin(), h);
        else
            zOrder_.push_back(h);
    }
    windows_[h] = std::move(w);
    widgetHandles_[widget] = h;
    if (watcher_)
        QObject::connect(widget, &QObject::destroyed, watcher_, [this, h] { forgetWidget(h); });
    orderByLayer();
    return h;
}

void SimDesktop::forgetWidget(WindowHandle window)
{
    if (!windows_.count(window))
        return;
    std::vector<WindowHandle> subtree;
    collectSubtree(window, subtree);
    eraseWindows(subtree);
    fixForeground();
}

WindowHandle SimDesktop::handleOf(QWidget* widget)
{
    if (!widget)
        return 0;
    if (auto it = widgetHandles_.find(widget); it != widgetHandles_.end())
        return it->second;
    return registerChildWidget(widget, widgetClassName(widget));
}

QWidget* SimDesktop::widgetOf(WindowHandle window) const
{
    const Window* w = find(window);
    return w ? w->widget.data() : nullptr;
}

WindowHandle SimDesktop::registerChildWidget(QWidget* widget, const std::string& className)
{
    if (!widget)
        return 0;
    if (auto it = widgetHandles_.find(widget); it != widgetHandles_.end())
        return it->second;
    if (widget->isWindow())
        return registerWidget(widget, 0, className);
    const WindowHandle top = handleOf(widget->window());
    return registerWidget(widget, top, className);
}

void SimDesktop::widgetShown(QWidget* widget)
{
    const WindowHandle h = handleOf(widget);
    raise(h);
}

void SimDesktop::widgetActivated(QWidget* widget)
{
    const WindowHandle h = handleOf(widget);
    raise(h);
    foreground_ = h;
}

// --- stacking --------------------------------------------------------------------

bool SimDesktop::topmostOf(const Window& w) const
{
    if (w.widget)
        return w.widget->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    return w.topmost;
}

bool SimDesktop::visibleOf(const Window& w) const
{
    if (w.widget)
        return w.widget->isVisible();
    if (!w.visible)
        return false;
    if (w.parent) {
        const Window* p = find(w.parent);
        return p && visibleOf(*p);
    }
    return true;
}

Rect SimDesktop::rectOf(const Window& w) const
{
    if (w.widget) {
        if (w.widget->isWindow())
            return toRect(w.widget->frameGeometry());
        return toRect(QRect(w.widget->mapToGlobal(QPoint(0, 0)), w.widget->size()));
    }
    return w.rect;
}

void SimDesktop::orderByLayer() const
{
    std::stable_partition(zOrder_.begin(), zOrder_.end(), [this](WindowHandle h) {
        const Window* w = find(h);
        return w && topmostOf(*w);
    });
}

void SimDesktop::raise(WindowHandle topLevel)
{
    auto it = std::find(zOrder_.begin(), zOrder_.end(), topLevel);
    if (it == zOrder_.end())
        return;
    zOrder_.erase(it);
    zOrder_.insert(zOrder_.begin(), topLevel);
    orderByLayer();
}

void SimDesktop::fixForeground()
{
    if (foreground_ && find(foreground_))
        return;
    foreground_ = 0;
    for (WindowHandle h : zOrder_) {
        const Window* w = find(h);
        if (w && visibleOf(*w)) {
            foreground_ = h;
            return;
        }
    }
}

// --- Desktop ---------------------------------------------------------------------

WindowHandle SimDesktop::desktopWindow() const
{
    return desktop_;
}

bool SimDesktop::onRealDisplay() const
{
    return !driven_ && hasRealDisplay() && QGuiApplication::primaryScreen();
}

Rect SimDesktop::screenRect() const
{
    if (onRealDisplay())
        return toRect(QGuiApplication::primaryScreen()->virtualGeometry());
    return Rect{0, 0, 1920, 1080};
}

bool SimDesktop::isWindow(WindowHandle window) const
{
    syncWidgets();
    return window == desktop_ || find(window) != nullptr;
}

std::vector<WindowHandle> SimDesktop::topLevelWindows() const
{
    syncWidgets();
    orderByLayer();
    return zOrder_;
}

std::vector<WindowHandle> SimDesktop::childWindows(WindowHandle parent) const
{
    if (parent == 0 || parent == desktop_)
        return topLevelWindows();
    const Window* w = find(parent);
    return w ? w->children : std::vector<WindowHandle>{};
}

WindowHandle SimDesktop::parent(WindowHandle window) const
{
    const Window* w = find(window);
    return w ? w->parent : 0;
}

WindowHandle SimDesktop::topLevelOf(WindowHandle window) const
{
    const Window* w = find(window);
    while (w && w->parent)
        w = find(w->parent);
    return w ? w->handle : 0;
}

std::string SimDesktop::className(WindowHandle window) const
{
    if (window == desktop_)
        return windows_.at(desktop_).className;
    const Window* w = find(window);
    return w ? w->className : std::string();
}

std::string SimDesktop::title(WindowHandle window) const
{
    const Window* w = find(window);
    if (!w)
        return {};
    if (w->widget)
        return w->widget->windowTitle().toStdString();
    return w->title;
}

bool SimDesktop::setTitle(WindowHandle window, const std::string& title)
{
    Window* w = find(window);
    if (!w)
        return false;
    if (w->widget)
        w->widget->setWindowTitle(QString::fromStdString(title));
    else
        w->title = title;
    return true;
}

bool SimDesktop::isVisible(WindowHandle window) const
{
    const Window* w = find(window);
    return w && visibleOf(*w);
}

bool SimDesktop::setVisible(WindowHandle window, bool visible)
{
    Window* w = find(window);
    if (!w)
        return false;
    if (w->widget) {
        w->widget->setVisible(visible);
        return true;
    }
    w->visible = visible;
    if (visible && !w->parent)
        raise(window);
    if (!visible && foreground_ == window) {
        foreground_ = 0;
        fixForeground();
    }
    return true;
}

std::uint32_t SimDesktop::styleBits(WindowHandle window) const
{
    const Window* w = find(window);
    if (!w)
        return 0;
    std::uint32_t bits = w->style;
    if (w->widget) {
        if (w->widget->isWindow()) {
            bits = style::Caption | style::SysMenu | style::ThickFrame;
            const auto flags = w->widget->windowFlags();
            if (flags.testFlag(Qt::WindowMinimizeButtonHint))
                bits |= style::MinimizeBox;
            if (flags.testFlag(Qt::WindowMaximizeButtonHint))
                bits |= style::MaximizeBox;
        } else {
            bits = style::Child;
        }
    }
    if (visibleOf(*w))
        bits |= style::Visible;
    return bits;
}

bool SimDesktop::setStyleBits(WindowHandle window, std::uint32_t bits)
{
    Window* w = find(window);
    if (!w)
        return false;
    if (w->widget) {
        if (w->widget->isWindow()) {
            if (!w->widget->windowFlags().testFlag(Qt::CustomizeWindowHint)
                && (bits & (style::MinimizeBox | style::MaximizeBox)) != 0)
                setWindowFlagInPlace(w->widget, Qt::CustomizeWindowHint, true);
            setWindowFlagInPlace(w->widget, Qt::WindowMinimizeButtonHint, (bits & style::MinimizeBox) != 0);
            setWindowFlagInPlace(w->widget, Qt::WindowMaximizeButtonHint, (bits & style::MaximizeBox) != 0);
            setWindowFlagInPlace(w->widget, Qt::WindowTitleHint, (bits & style::Caption) != 0);
            setWindowFlagInPlace(w->widget, Qt::WindowSystemMenuHint, (bits & style::SysMenu) != 0);
            setWindowFlagInPlace(w->widget, Qt::WindowCloseButtonHint, (bits & style::SysMenu) != 0);
        }
        return true;
    }
    w->style = bits & ~style::Visible;
    w->visible = (bits & style::Visible) != 0;
    return true;
}

Rect SimDesktop::windowRect(WindowHandle window) const
{
    if (window == desktop_)
        return screenRect();
    const Window* w = find(window);
    return w ? rectOf(*w) : Rect{};
}

bool SimDesktop::setWindowRect(WindowHandle window, const Rect& rect)
{
    Window* w = find(window);
    if (!w)
        return false;
    if (w->widget) {
        if (w->widget->isWindow())
            w->widget->setGeometry(toQRect(rect));
        else
            w->widget->setGeometry(QRect(w->widget->parentWidget()->mapFromGlobal(QPoint(rect.left, rect.top)),
                                         QSize(rect.width(), rect.height())));
        return true;
    }
    const int dx = rect.left - w->rect.left;
    const int dy = rect.top - w->rect.top;
    w->rect = rect;
    if (w->show == ShowCommand::Normal)
        w->normalRect = rect;
    // Child windows move with their parent.
    std::vector<WindowHandle> subtree;
    collectSubtree(window, subtree);
    for (WindowHandle h : subtree) {
        if (h == window)
            continue;
        Window* c = find(h);
        if (c && !c->widget)
            c->rect = Rect{c->rect.left + dx, c->rect.top + dy, c->rect.right + dx, c->rect.bottom + dy};
    }
    return true;
}

std::optional<WindowPlacement> SimDesktop::placement(WindowHandle window) const
{
    const Window* w = find(window);
    if (!w)
        return std::nullopt;
    WindowPlacement p;
    if (w->widget) {
        const QWidget* widget = w->widget;
        if (!widget->isVisible())
            p.showCommand = ShowCommand::Hide;
        else if (widget->isMinimized())
            p.showCommand = ShowCommand::Minimized;
        else if (widget->isMaximized())
            p.showCommand = ShowCommand::Maximized;
        else
            p.showCommand = ShowCommand::Normal;
        const QRect normal = widget->normalGeometry().isValid() ? widget->normalGeometry() : widget->geometry();
        p.normalPosition = toRect(normal);
        return p;
    }
    p.showCommand = w->visible ? w->show : ShowCommand::Hide;
    p.normalPosition = w->normalRect;
    return p;
}

bool SimDesktop::setPlacement(WindowHandle window, const WindowPlacement& placement)
{
    Window* w = find(window);
    if (!w)
        return false;
    if (w->widget) {
        QWidget* widget = w->widget;
        widget->setGeometry(toQRect(placement.normalPosition));
        switch (placement.showCommand) {
        case ShowCommand::Hide: widget->hide(); break;
        case ShowCommand::Normal: widget->showNormal(); break;
        case ShowCommand::Minimized: widget->showMinimized(); break;
        case ShowCommand::Maximized: widget->showMaximized(); break;
        }
        return true;
    }
    w->normalRect = placement.normalPosition;
    switch (placement.showCommand) {
    case ShowCommand::Hide: w->visible = false; break;
    case ShowCommand::Normal:
        w->show = ShowCommand::Normal;
        setWindowRect(window, placement.normalPosition);
        break;
    case ShowCommand::Minimized: w->show = ShowCommand::Minimized; break;
    case ShowCommand::Maximized:
        w->show = ShowCommand::Maximized;
        setWindowRect(window, screenRect());
        w->normalRect = placement.normalPosition;
        break;
    }
    return true;
}

WindowOwner SimDesktop::owner(WindowHandle window) const
{
    const Window* w = find(window);
    return w ? w->owner : WindowOwner{};
}

WindowHandle SimDesktop::findWindow(WindowHandle parent, WindowHandle after,
                                    const std::optional<std::string>& className,
                                    const std::optional<std::string>& title) const
{
    return findWindowAmong(*this, childWindows(parent), after, className, title);
}

WindowHandle SimDesktop::deepestAt(const Window& w, Point point) const
{
    for (WindowHandle c : w.children) {
        const Window* child = find(c);
        if (child && visibleOf(*child) && rectOf(*child).contains(point))
            return deepestAt(*child, point);
    }
    return w.handle;
}

WindowHandle SimDesktop::windowFromPoint(Point point) const
{
    for (WindowHandle h : topLevelWindows()) {
        const Window* w = find(h);
        if (!w || !visibleOf(*w))
            continue;
        const bool minimized = w->widget ? w->widget->isMinimized() : w->show == ShowCommand::Minimized;
        if (!minimized && rectOf(*w).contains(point))
            return deepestAt(*w, point);
    }
    return 0;
}

bool SimDesktop::isNonClientPoint(WindowHandle window, Point point) const
{
    const Window* w = find(topLevelOf(window));
    if (!w)
        return false;
    if (w->widget)
        return w->widget->frameGeometry().contains(point.x, point.y)
               && !w->widget->geometry().contains(point.x, point.y);
    return w->rect.contains(point) && (w->style & style::Caption) == style::Caption
           && point.y < w->rect.top + CaptionHeight;
}

WindowHandle SimDesktop::foregroundWindow() const
{
    return foreground_;
}

bool SimDesktop::setForegroundWindow(WindowHandle window)
{
    const WindowHandle top = topLevelOf(window);
    Window* w = find(top);
    if (!w)
        return false;
    raise(top);
    foreground_ = top;
    if (w->widget)
        w->widget->activateWindow();
    return true;
}

bool SimDesktop::bringToTop(WindowHandle window)
{
    const WindowHandle top = topLevelOf(window);
    if (!find(top))
        return false;
    raise(top);
    if (QWidget* widget = widgetOf(top))
        widget->raise();
    return true;
}

bool SimDesktop::setTopmost(WindowHandle window, bool topmost)
{
    const WindowHandle top = topLevelOf(window);
    Window* w = find(top);
    if (!w)
        return false;
    if (w->widget)
        setWindowFlagInPlace(w->widget, Qt::WindowStaysOnTopHint, topmost);
    else
        w->topmost = topmost;
    raise(top);
    return true;
}

bool SimDesktop::isTopmost(WindowHandle window) const
{
    const Window* w = find(topLevelOf(window));
    return w && topmostOf(*w);
}

bool SimDesktop::sendCloseCommand(WindowHandle window)
{
    Window* w = find(window);
    if (!w)
        return false;
    if (w->widget) {
        w->widget->close();
        return true;
    }
    if (w->ignoresClose)
        return true;
    auto behaviour = w->behaviour;
    if (behaviour && !behaviour->closeCommand(window))
        return true;
    destroyWindow(window);
    return true;
}

Point SimDesktop::cursorPosition() const
{
    if (onRealDisplay()) {
        const QPoint p = QCursor::pos();
        return Point{p.x(), p.y()};
    }
    return cursor_;
}

void SimDesktop::setCursorPosition(Point point)
{
    const Rect s = screenRect();
    cursor_ = Point{std::clamp(point.x, s.left, s.right - 1), std::clamp(point.y, s.top, s.bottom - 1)};
    if (onRealDisplay())
        QCursor::setPos(cursor_.x, cursor_.y);
}

ProcessId SimDesktop::currentProcessId() const
{
    return static_cast<ProcessId>(::getpid());
}

bool SimDesktop::processExists(ProcessId process) const
{
    return process == currentProcessId() || processes_.count(process) != 0;
}

std::optional<ProcessIdentity> SimDesktop::processIdentity(ProcessId process) const
{
    if (process == currentProcessId())
        return ProcessIdentity{process, 0, currentUser()};
    const auto it = processes_.find(process);
    if (it == processes_.end())
        return std::nullopt;
    return ProcessIdentity{process, it->second.started, it->second.user};
}

std::uint32_t SimDesktop::currentUser() const
{
    return static_cast<std::uint32_t>(::getuid());
}

bool SimDesktop::terminateProcess(const ProcessIdentity& process, std::uint32_t exitCode)
{
    const std::optional<ProcessIdentity> now = processIdentity(process.id);
    if (!now || *now != process || now->user != currentUser())
        return false;
    return terminateProcess(process.id, exitCode);
}

bool SimDesktop::terminateProcess(ProcessId process, std::uint32_t exitCode)
{
    (void)exitCode;
    if (process == currentProcessId() || !processes_.count(process))
        return false;
    for (WindowHandle h : windowsOfProcess(process))
        destroyWindow(h);
    processes_.erase(process);
    return true;
}

} // namespace sim
} // namespace pel::platform

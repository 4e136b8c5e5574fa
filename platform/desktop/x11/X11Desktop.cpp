#include "platform/desktop/x11/X11Desktop.h"

#include "platform/desktop/FindWindow.h"

#include <xcb/xcb_icccm.h>

#include <QApplication>
#include <QEvent>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

#include <unistd.h>

namespace pel::platform::x11 {

namespace {

// The dynamic property that marks a widget whose showing is watched.
constexpr char kTopmostWatched[] = "pelTopmostWatched";

template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <class Reply>
ReplyPtr<Reply> own(Reply* reply)
{
    return ReplyPtr<Reply>(reply, &std::free);
}

// Windows below a window manager's frame lie a few levels deep at most.
constexpr int kDescentLimit = 8;

} // namespace

Result<std::unique_ptr<X11Desktop>> X11Desktop::open(const Options& options)
{
    auto connection = XConnection::open(options.display);
    if (!connection)
        return connection.error();
    std::unique_ptr<X11Desktop> self(new X11Desktop);
    self->x_ = std::move(connection.value());
    self->windows_ = std::make_unique<X11Windows>(*self->x_);
    self->sim_ = std::make_unique<sim::SimDesktop>(kSimulatedHandles);
    self->ownOnDisplay_ = options.ownWindowsOnDisplay;
    X11Desktop* raw = self.get();
    self->topmostWatcher_ =
        std::make_unique<ShowWatcher>([raw](QWidget* widget) { raw->markTopmostBeforeMap(widget); });
    X11Desktop* desktop = self.get();
    self->links_ = std::make_unique<ScreenLinks>(*self->windows_, [desktop](xcb_window_t w) {
        return ScreenLinks::Rects{desktop->windowRect(static_cast<WindowHandle>(w)), desktop->clientRect(w)};
    });
    self->windows_->refresh(true);
    return self;
}

X11Desktop::~X11Desktop() = default;

// --- the program's own topmost windows ------------------------------------------------

ShowWatcher::ShowWatcher(std::function<void(QWidget*)> aboutToShow)
    : aboutToShow_(std::move(aboutToShow))
{
}

bool ShowWatcher::eventFilter(QObject* object, QEvent* event)
{
    // The show event comes before the window is mapped.
    if (event->type() == QEvent::Show && object->isWidgetType())
        aboutToShow_(static_cast<QWidget*>(object));
    return false;
}

// --- handles ---------------------------------------------------------------------

QWidget* X11Desktop::ownTopLevel(WindowHandle window) const
{
    if (!ownOnDisplay_ || window <= 0 || window >= kSimulatedHandles)
        return nullptr;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->internalWinId() == static_cast<WId>(window))
            return widget;
    }
    return nullptr;
}

WindowHandle X11Desktop::toSim(WindowHandle window) const
{
    if (window >= kSimulatedHandles)
        return window;
    if (QWidget* widget = ownTopLevel(window))
        return sim_->handleOf(widget);
    return 0;
}

WindowHandle X11Desktop::fromSim(WindowHandle window) const
{
    if (window == 0)
        return 0;
    if (window == sim_->desktopWindow())
        return desktopWindow();
    if (ownOnDisplay_) {
        if (QWidget* widget = sim_->widgetOf(window); widget && widget->isWindow())
            return static_cast<WindowHandle>(widget->winId());
    }
    return window;
}

const ClientWindow* X11Desktop::client(WindowHandle window) const
{
    if (window <= 0 || window >= kSimulatedHandles)
        return nullptr;
    return windows_->find(static_cast<xcb_window_t>(window));
}

void X11Desktop::showOnScreen(WindowHandle simulated, const sim::ScreenWindowHint& hint)
{
    if (simulated >= kSimulatedHandles && sim_->isWindow(simulated) && sim_->parent(simulated) == 0)
        links_->link(simulated, hint);
}

xcb_window_t X11Desktop::screenWindowOf(WindowHandle window) const
{
    if (window < kSimulatedHandles || links_->empty())
        return 0;
    return links_->realOf(window);
}

WindowHandle X11Desktop::shownIn(xcb_window_t real) const
{
    if (links_->empty())
        return 0;
    const WindowHandle shown = links_->shownIn(real);
    if (shown == 0 || sim_->isWindow(shown))
        return shown;
    // A page that has gone: its link goes with it, and the window is asked again.
    links_->prune([this](WindowHandle h) { return !sim_->isWindow(h); });
    return links_->shownIn(real);
}

void X11Desktop::bringForwardInside(WindowHandle simulated)
{
    if (const std::shared_ptr<sim::WindowBehaviour> behaviour = sim_->behaviourFor(simulated))
        behaviour->broughtForward(simulated);
}

bool X11Desktop::simulatedProcess(ProcessId process) const
{
    return process >= sim::SimDesktop::kFirstProcess;
}

// --- windows -----------------------------------------------------------------------

WindowHandle X11Desktop::desktopWindow() const
{
    return static_cast<WindowHandle>(x_->root());
}

Rect X11Desktop::screenRect() const
{
    return Rect{0, 0, x_->screen().width_in_pixels, x_->screen().height_in_pixels};
}

bool X11Desktop::isWindow(WindowHandle window) const
{
    if (window == desktopWindow())
        return true;
    if (const WindowHandle s = toSim(window))
        return sim_->isWindow(s);
    return client(window) != nullptr;
}

std::vector<WindowHandle> X11Desktop::topLevelWindows() const
{
    windows_->refresh(true);
    const std::vector<xcb_window_t>& stacking = windows_->stacking();
    const std::vector<WindowHandle> simulated = sim_->topLevelWindows();
    std::vector<WindowHandle> out;
    out.reserve(stacking.size() + simulated.size());
    std::vector<WindowHandle> ownHidden;
    for (WindowHandle h : simulated) {
        if (!sim_->widgetOf(h)) {
            out.push_back(h);
            continue;
        }
        const WindowHandle handle = fromSim(h);
        if (handle >= kSimulatedHandles || !windows_->find(static_cast<xcb_window_t>(handle)))
            ownHidden.push_back(handle);
    }
    for (xcb_window_t w : stacking) {
        if (!shownIn(w)) // listed as the simulated windows it shows
            out.push_back(static_cast<WindowHandle>(w));
    }
    out.insert(out.end(), ownHidden.begin(), ownHidden.end());
    return out;
}

std::vector<WindowHandle> X11Desktop::childWindows(WindowHandle parent) const
{
    if (parent == 0 || parent == desktopWindow())
        return topLevelWindows();
    std::vector<WindowHandle> children;
    if (const WindowHandle s = toSim(parent)) {
        children = sim_->childWindows(s);
        for (WindowHandle& c : children)
            c = fromSim(c);
    }
    return children;
}

WindowHandle X11Desktop::parent(WindowHandle window) const
{
    const WindowHandle s = toSim(window);
    return s ? fromSim(sim_->parent(s)) : 0;
}

WindowHandle X11Desktop::topLevelOf(WindowHandle window) const
{
    if (const WindowHandle s = toSim(window))
        return fromSim(sim_->topLevelOf(s));
    return client(window) ? window : 0;
}

std::string X11Desktop::className(WindowHandle window) const
{
    if (window == desktopWindow())
        return sim_->className(sim_->desktopWindow());
    if (const WindowHandle s = toSim(window))
        return sim_->className(s);
    const ClientWindow* w = client(window);
    return w ? w->className : std::string();
}

std::string X11Desktop::title(WindowHandle window) const
{
    if (const WindowHandle s = toSim(window))
        return sim_->title(s);
    const ClientWindow* w = client(window);
    return w ? w->title : std::string();
}

bool X11Desktop::setTitle(WindowHandle window, const std::string& title)
{
    const WindowHandle s = toSim(window);
    return s && sim_->setTitle(s, title); // another program's title is its own
}

bool X11Desktop::isVisible(WindowHandle window) const
{
    if (const xcb_window_t real = screenWindowOf(window))
        return isVisible(static_cast<WindowHandle>(real));
    if (const WindowHandle s = toSim(window))
        return sim_->isVisible(s);
    const ClientWindow* w = client(window);
    return w && w->mapped && !w->hidden;
}

bool X11Desktop::setVisible(WindowHandle window, bool visible)
{
    const WindowHandle s = toSim(window);
    return s && sim_->setVisible(s, visible);
}

std::uint32_t X11Desktop::styleBits(WindowHandle window) const
{
    if (const WindowHandle s = toSim(window))
        return sim_->styleBits(s);
    if (!client(window))
        return 0;
    return style::OverlappedWindow | (isVisible(window) ? style::Visible : 0);
}

bool X11Desktop::setStyleBits(WindowHandle window, std::uint32_t bits)
{
    const WindowHandle s = toSim(window);
    return s && sim_->setStyleBits(s, bits);
}

Rect X11Desktop::clientRect(xcb_window_t window) const
{
    xcb_connection_t* c = x_->xcb();
    const auto origin = xcb_translate_coordinates(c, window, x_->root(), 0, 0);
    const auto geometry = xcb_get_geometry(c, window);
    if (!x_->awaitReplies()) {
        xcb_discard_reply(c, origin.sequence);
        xcb_discard_reply(c, geometry.sequence);
        return {};
    }
    const auto at = own(xcb_translate_coordinates_reply(c, origin, nullptr));
    const auto size = own(xcb_get_geometry_reply(c, geometry, nullptr));
    if (!at || !size)
        return {};
    return Rect{at->dst_x, at->dst_y, at->dst_x + size->width, at->dst_y + size->height};
}

Rect X11Desktop::viewRect(WindowHandle view) const
{
    if (view < kSimulatedHandles || links_->empty())
        return {};
    const WindowHandle top = sim_->parent(view);
    const xcb_window_t real = top ? screenWindowOf(top) : 0;
    const sim::ScreenWindowHint* hint = real ? links_->hintOf(top) : nullptr;
    if (!hint)
        return {};
    const Rect r = windowRect(static_cast<WindowHandle>(real));
    const Rect& c = hint->content;
    if (c.width() <= 0 || c.height() <= 0)
        return r;
    return Rect{r.left + c.left, r.top + c.top, r.left + c.right, r.top + c.bottom};
}

Rect X11Desktop::windowRect(WindowHandle window) const
{
    if (const Rect view = viewRect(window); view.width() > 0)
        return view;
    if (const xcb_window_t real = screenWindowOf(window))
        return windowRect(static_cast<WindowHandle>(real));
    if (window == desktopWindow())
        return screenRect();
    if (const WindowHandle s = toSim(window))
        return sim_->windowRect(s);
    if (!client(window))
        return {};
    const auto frame = xcb_ewmh_get_frame_extents(x_->ewmh(), static_cast<xcb_window_t>(window));
    Rect r = clientRect(static_cast<xcb_window_t>(window));
    xcb_ewmh_get_extents_reply_t extents{};
    if (r == Rect{}) {
        xcb_discard_reply(x_->xcb(), frame.sequence);
        return r;
    }
    // clientRect() waited for every reply sent before its own.
    if (xcb_ewmh_get_frame_extents_reply(x_->ewmh(), frame, &extents, nullptr)) {
        r.left -= static_cast<int>(extents.left);
        r.top -= static_cast<int>(extents.top);
        r.right += static_cast<int>(extents.right);
        r.bottom += static_cast<int>(extents.bottom);
    }
    return r;
}

bool X11Desktop::setWindowRect(WindowHandle window, const Rect& rect)
{
    if (const xcb_window_t real = screenWindowOf(window))
        return setWindowRect(static_cast<WindowHandle>(real), rect);
    if (const WindowHandle s = toSim(window))
        return sim_->setWindowRect(s, rect);
    if (!client(window))
        return false;
    const xcb_window_t w = static_cast<xcb_window_t>(window);
    // The rectangle holds the frame; the window manager places the frame's
    // top-left corner at the given point (north-west gravity) and sizes the
    // window inside it.
    xcb_ewmh_get_extents_reply_t extents{};
    const auto frame = xcb_ewmh_get_frame_extents(x_->ewmh(), w);
    if (!x_->awaitReplies() || !xcb_ewmh_get_frame_extents_reply(x_->ewmh(), frame, &extents, nullptr)) {
        xcb_discard_reply(x_->xcb(), frame.sequence);
        extents = {};
    }
    const int width = rect.width() - static_cast<int>(extents.left + extents.right);
    const int height = rect.height() - static_cast<int>(extents.top + extents.bottom);
    if (width <= 0 || height <= 0)
        return false;
    const auto flags = static_cast<xcb_ewmh_moveresize_window_opt_flags_t>(
        XCB_EWMH_MOVERESIZE_WINDOW_X | XCB_EWMH_MOVERESIZE_WINDOW_Y | XCB_EWMH_MOVERESIZE_WINDOW_WIDTH
        | XCB_EWMH_MOVERESIZE_WINDOW_HEIGHT);
    xcb_ewmh_request_moveresize_window(x_->ewmh(), x_->screenNumber(), w, XCB_GRAVITY_NORTH_WEST,
                                       XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER, flags, rect.left, rect.top,
                                       static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
    x_->flush();
    return true;
}

std::optional<WindowPlacement> X11Desktop::placement(WindowHandle window) const
{
    if (const xcb_window_t real = screenWindowOf(window))
        return placement(static_cast<WindowHandle>(real));
    if (const WindowHandle s = toSim(window))
        return sim_->placement(s);
    const ClientWindow* w = client(window);
    if (!w)
        return std::nullopt;
    WindowPlacement p;
    if (!w->mapped && !w->hidden)
        p.showCommand = ShowCommand::Hide;
    else if (w->hidden)
        p.showCommand = ShowCommand::Minimized;
    else if (w->maximized)
        p.showCommand = ShowCommand::Maximized;
    p.normalPosition = windowRect(window);
    return p;
}

void X11Desktop::changeState(xcb_window_t window, xcb_ewmh_wm_state_action_t action, xcb_atom_t first,
                             xcb_atom_t second)
{
    xcb_ewmh_request_change_wm_state(x_->ewmh(), x_->screenNumber(), window, action, first, second,
                                     XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER);
}

bool X11Desktop::setPlacement(WindowHandle window, const WindowPlacement& placement)
{
    if (const xcb_window_t real = screenWindowOf(window))
        return setPlacement(static_cast<WindowHandle>(real), placement);
    if (const WindowHandle s = toSim(window))
        return sim_->setPlacement(s, placement);
    if (!client(window) || placement.showCommand == ShowCommand::Hide)
        return false;
    const auto w = static_cast<xcb_window_t>(window);
    const xcb_ewmh_connection_t& e = *x_->ewmh();
    switch (placement.showCommand) {
    case ShowCommand::Minimized: {
        // ICCCM: WM_CHANGE_STATE with IconicState, to the root.
        xcb_client_message_event_t m{};
        m.response_type = XCB_CLIENT_MESSAGE;
        m.format = 32;
        m.window = w;
        m.type = x_->wmChangeState();
        m.data.data32[0] = XCB_ICCCM_WM_STATE_ICONIC;
        xcb_send_event(x_->xcb(), 0, x_->root(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&m));
        break;
    }
    case ShowCommand::Maximized:
        changeState(w, XCB_EWMH_WM_STATE_ADD, e._NET_WM_STATE_MAXIMIZED_VERT, e._NET_WM_STATE_MAXIMIZED_HORZ);
        break;
    default:
        changeState(w, XCB_EWMH_WM_STATE_REMOVE, e._NET_WM_STATE_MAXIMIZED_VERT, e._NET_WM_STATE_MAXIMIZED_HORZ);
        changeState(w, XCB_EWMH_WM_STATE_REMOVE, e._NET_WM_STATE_HIDDEN);
        setWindowRect(window, placement.normalPosition);
        break;
    }
    x_->flush();
    return true;
}

WindowOwner X11Desktop::owner(WindowHandle window) const
{
    if (const WindowHandle s = toSim(window))
        return sim_->owner(s);
    const ClientWindow* w = client(window);
    // A process id from another machine names nothing here.
    return w && w->thisHost ? WindowOwner{w->process, 0} : WindowOwner{};
}

WindowHandle X11Desktop::findWindow(WindowHandle parent, WindowHandle after,
                                    const std::optional<std::string>& className,
                                    const std::optional<std::string>& title) const
{
    return findWindowAmong(*this, childWindows(parent), after, className, title);
}

xcb_window_t X11Desktop::clientAmong(xcb_window_t frame) const
{
    std::vector<xcb_window_t> level{frame};
    for (int depth = 0; depth < kDescentLimit && !level.empty(); ++depth) {
        std::vector<xcb_query_tree_cookie_t> cookies;
        for (xcb_window_t w : level)
            cookies.push_back(xcb_query_tree(x_->xcb(), w));
        const bool answered = x_->awaitReplies();
        std::vector<xcb_window_t> next;
        for (const auto& cookie : cookies) {
            if (!answered) {
                xcb_discard_reply(x_->xcb(), cookie.sequence);
                continue;
            }
            const auto tree = own(xcb_query_tree_reply(x_->xcb(), cookie, nullptr));
            if (!tree)
                continue;
            const xcb_window_t* children = xcb_query_tree_children(tree.get());
            next.insert(next.end(), children, children + xcb_query_tree_children_length(tree.get()));
        }
        for (xcb_window_t w : next) {
            if (windows_->find(w))
                return w;
        }
        level = std::move(next);
    }
    return 0;
}

WindowHandle X11Desktop::windowFromPoint(Point point) const
{
    windows_->refresh(true);
    xcb_connection_t* c = x_->xcb();
    xcb_window_t current = x_->root();
    xcb_window_t frame = 0;
    xcb_window_t found = 0;
    for (int depth = 0; depth < kDescentLimit && !found; ++depth) {
        const auto cookie = xcb_translate_coordinates(c, x_->root(), current, static_cast<std::int16_t>(point.x),
                                                      static_cast<std::int16_t>(point.y));
        if (!x_->awaitReplies()) {
            xcb_discard_reply(c, cookie.sequence);
            return 0;
        }
        const auto reply = own(xcb_translate_coordinates_reply(c, cookie, nullptr));
        if (!reply || reply->child == XCB_WINDOW_NONE)
            break;
        current = reply->child;
        if (!frame)
            frame = current;
        if (windows_->find(current))
            found = current;
    }
    // A point on a frame's border or caption: the window that the frame holds.
    if (!found && frame)
        found = clientAmong(frame);
    if (!found)
        return 0;
    // Over a window that shows a simulated one: on the one it shows in front,
    // in its view where the real window shows that.
    if (const WindowHandle shown = shownIn(found)) {
        for (WindowHandle child : sim_->childWindows(shown)) {
            if (viewRect(child).contains(point))
                return child;
        }
        return shown;
    }
    const auto handle = static_cast<WindowHandle>(found);
    if (const WindowHandle s = toSim(handle)) {
        // Inside one of the program's own windows: its deepest child there.
        const WindowHandle inner = sim_->windowFromPoint(point);
        if (inner && sim_->topLevelOf(inner) == s)
            return fromSim(inner);
    }
    return handle;
}

bool X11Desktop::isNonClientPoint(WindowHandle window, Point point) const
{
    WindowHandle top = topLevelOf(window);
    if (const xcb_window_t real = screenWindowOf(top))
        top = static_cast<WindowHandle>(real);
    if (const WindowHandle s = toSim(top))
        return sim_->isNonClientPoint(s, point);
    if (!client(top))
        return false;
    return windowRect(top).contains(point) && !clientRect(static_cast<xcb_window_t>(top)).contains(point);
}

WindowHandle X11Desktop::foregroundWindow() const
{
    const auto active = static_cast<WindowHandle>(windows_->activeWindow());
    const WindowHandle simulated = sim_->foregroundWindow();
    // Whichever changed last: the display's active window, or a simulated
    // window brought to the front.
    if (windows_->activeChanges() != seenActiveChanges_) {
        seenActiveChanges_ = windows_->activeChanges();
        simForegroundNewer_ = false;
    } else if (simulated != seenSimForeground_) {
        simForegroundNewer_ = simulated != 0;
    }
    seenSimForeground_ = simulated;
    if ((simForegroundNewer_ || active == 0) && simulated)
        return fromSim(simulated);
    const WindowHandle shown = shownIn(static_cast<xcb_window_t>(active));
    return shown ? shown : active;
}

bool X11Desktop::setForegroundWindow(WindowHandle window)
{
    if (const xcb_window_t real = screenWindowOf(window)) {
        // The simulated window is the foreground one at once, as asked; the
        // real one once the window manager has acted.
        sim_->setForegroundWindow(window);
        bringForwardInside(window);
        return setForegroundWindow(static_cast<WindowHandle>(real));
    }
    if (const WindowHandle s = toSim(window))
        return sim_->setForegroundWindow(s);
    if (!client(window))
        return false;
    xcb_ewmh_request_change_active_window(x_->ewmh(), x_->screenNumber(), static_cast<xcb_window_t>(window),
                                          XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER, XCB_CURRENT_TIME,
                                          windows_->activeWindow());
    x_->flush();
    return true;
}

bool X11Desktop::bringToTop(WindowHandle window)
{
    if (const xcb_window_t real = screenWindowOf(window)) {
        bringForwardInside(window);
        return bringToTop(static_cast<WindowHandle>(real));
    }
    if (const WindowHandle s = toSim(window))
        return sim_->bringToTop(s);
    if (!client(window))
        return false;
    xcb_ewmh_request_restack_window(x_->ewmh(), x_->screenNumber(), static_cast<xcb_window_t>(window), XCB_WINDOW_NONE,
                                    XCB_STACK_MODE_ABOVE);
    x_->flush();
    return true;
}

bool X11Desktop::setTopmost(WindowHandle window, bool topmost)
{
    if (const xcb_window_t real = screenWindowOf(window))
        return setTopmost(static_cast<WindowHandle>(real), topmost);
    if (QWidget* widget = ownTopLevel(window)) {
        // The widget's flag changes in place, and the window is made topmost
        // again whenever it is shown; a shown window is asked of the window
        // manager as any other, on the native window it keeps.
        sim_->setTopmost(toSim(window), topmost);
        keepTopmostWhenShown(widget);
        if (widget->isVisible()) {
            changeState(static_cast<xcb_window_t>(window), topmost ? XCB_EWMH_WM_STATE_ADD : XCB_EWMH_WM_STATE_REMOVE,
                        x_->ewmh()->_NET_WM_STATE_ABOVE);
            x_->flush();
        }
        return true;
    }
    if (const WindowHandle s = toSim(window))
        return sim_->setTopmost(s, topmost);
    if (!client(window))
        return false;
    changeState(static_cast<xcb_window_t>(window), topmost ? XCB_EWMH_WM_STATE_ADD : XCB_EWMH_WM_STATE_REMOVE,
                x_->ewmh()->_NET_WM_STATE_ABOVE);
    x_->flush();
    return true;
}

void X11Desktop::keepTopmostWhenShown(QWidget* widget)
{
    if (widget->property(kTopmostWatched).toBool())
        return;
    widget->setProperty(kTopmostWatched, true);
    widget->installEventFilter(topmostWatcher_.get());
}

void X11Desktop::markTopmostBeforeMap(QWidget* widget)
{
    // The window manager drops a window's state when it is hidden: a window
    // about to be shown again carries its topmost state in _NET_WM_STATE, as
    // a client sets it before it maps a window.
    if (!widget->windowFlags().testFlag(Qt::WindowStaysOnTopHint) || !widget->testAttribute(Qt::WA_WState_Created))
        return;
    const auto w = static_cast<xcb_window_t>(widget->internalWinId());
    const xcb_atom_t above = x_->ewmh()->_NET_WM_STATE_ABOVE;
    xcb_change_property(x_->xcb(), XCB_PROP_MODE_APPEND, w, x_->ewmh()->_NET_WM_STATE, XCB_ATOM_ATOM, 32, 1, &above);
    // Qt reads the property before it maps the window, on a connection of its own.
    x_->awaitReplies();
}

bool X11Desktop::isTopmost(WindowHandle window) const
{
    if (const xcb_window_t real = screenWindowOf(window))
        return isTopmost(static_cast<WindowHandle>(real));
    if (const WindowHandle s = toSim(window))
        return sim_->isTopmost(s);
    windows_->refresh(true);
    const ClientWindow* w = client(window);
    return w && w->above;
}

bool X11Desktop::sendCloseCommand(WindowHandle window)
{
    if (const WindowHandle s = toSim(window))
        return sim_->sendCloseCommand(s);
    const ClientWindow* w = client(window);
    if (!w || !w->thisHost)
        return false;
    const auto id = static_cast<xcb_window_t>(window);
    if (windows_->managerCloses()) {
        xcb_ewmh_request_close_window(x_->ewmh(), x_->screenNumber(), id, XCB_CURRENT_TIME,
                                      XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER);
    } else if (w->takesDelete) {
        xcb_client_message_event_t m{};
        m.response_type = XCB_CLIENT_MESSAGE;
        m.format = 32;
        m.window = id;
        m.type = x_->wmProtocols();
        m.data.data32[0] = x_->wmDeleteWindow();
        m.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(x_->xcb(), 0, id, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&m));
    } else {
        return false;
    }
    x_->flush();
    return true;
}

// --- cursor --------------------------------------------------------------------------

Point X11Desktop::cursorPosition() const
{
    const auto cookie = xcb_query_pointer(x_->xcb(), x_->root());
    if (!x_->awaitReplies()) {
        xcb_discard_reply(x_->xcb(), cookie.sequence);
        return {};
    }
    const auto reply = own(xcb_query_pointer_reply(x_->xcb(), cookie, nullptr));
    return reply ? Point{reply->root_x, reply->root_y} : Point{};
}

void X11Desktop::setCursorPosition(Point point)
{
    const Rect s = screenRect();
    xcb_warp_pointer(x_->xcb(), XCB_WINDOW_NONE, x_->root(), 0, 0, 0, 0,
                     static_cast<std::int16_t>(std::clamp(point.x, s.left, s.right - 1)),
                     static_cast<std::int16_t>(std::clamp(point.y, s.top, s.bottom - 1)));
    x_->flush();
}

// --- processes -----------------------------------------------------------------------

ProcessId X11Desktop::currentProcessId() const
{
    return static_cast<ProcessId>(::getpid());
}

bool X11Desktop::processExists(ProcessId process) const
{
    if (simulatedProcess(process))
        return sim_->processExists(process);
    return process == currentProcessId() || processes_.identify(process).has_value();
}

std::optional<ProcessIdentity> X11Desktop::processIdentity(ProcessId process) const
{
    if (simulatedProcess(process))
        return sim_->processIdentity(process);
    return processes_.identify(process);
}

std::uint32_t X11Desktop::currentUser() const
{
    return processes_.currentUser();
}

bool X11Desktop::terminateProcess(const ProcessIdentity& process, std::uint32_t exitCode)
{
    if (simulatedProcess(process.id))
        return sim_->terminateProcess(process, exitCode);
    return processes_.terminate(process, exitCode).ok();
}

bool X11Desktop::terminateProcess(ProcessId process, std::uint32_t exitCode)
{
    if (simulatedProcess(process))
        return sim_->terminateProcess(process, exitCode);
    const std::optional<ProcessIdentity> identity = processes_.identify(process);
    return identity && processes_.terminate(*identity, exitCode).ok();
}

// --- the program's own windows ----------------------------------------------------------

WindowHandle X11Desktop::handleOf(QWidget* widget)
{
    if (!widget)
        return 0;
    if (ownOnDisplay_ && widget->isWindow())
        return static_cast<WindowHandle>(widget->winId());
    return fromSim(sim_->handleOf(widget));
}

QWidget* X11Desktop::widgetOf(WindowHandle window) const
{
    const WindowHandle s = toSim(window);
    return s ? sim_->widgetOf(s) : nullptr;
}

WindowHandle X11Desktop::registerChildWidget(QWidget* widget, const std::string& className)
{
    if (!widget)
        return 0;
    if (ownOnDisplay_ && widget->isWindow())
        return handleOf(widget);
    return fromSim(sim_->registerChildWidget(widget, className));
}

} // namespace pel::platform::x11

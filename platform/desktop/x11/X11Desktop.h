#pragma once

#include "platform/core/Result.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/sim/SimDesktop.h"
#include "platform/desktop/x11/ScreenLinks.h"
#include "platform/desktop/x11/X11Windows.h"
#include "platform/desktop/x11/XConnection.h"
#include "platform/process/linux/LinuxProcessControl.h"

#include <QObject>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pel::platform::x11 {

// Tells of a watched widget that is about to be shown (its show event, which
// comes before its window is mapped).
class ShowWatcher final : public QObject {
public:
    explicit ShowWatcher(std::function<void(QWidget*)> aboutToShow);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    std::function<void(QWidget*)> aboutToShow_;
};

// The desktop of an X display (XWayland included), read and changed through
// the window manager conventions (ICCCM, EWMH) on a connection of its own:
//
// - top-level windows: the window manager's client list, in its stacking
//   order; class: WM_CLASS (its class part); title: _NET_WM_NAME, else WM_NAME;
// - visible: mapped and not _NET_WM_STATE_HIDDEN; rectangle: the geometry plus
//   _NET_FRAME_EXTENTS; placement: _NET_WM_STATE maximized or hidden;
// - owner: _NET_WM_PID, trusted only when WM_CLIENT_MACHINE names this
//   machine (otherwise process 0); the thread is always 0;
// - foreground: _NET_ACTIVE_WINDOW; topmost: _NET_WM_STATE_ABOVE; changes are
//   asked of the window manager as a pager asks them, so they take effect
//   when it has acted (read them back after events have come);
// - close command: _NET_CLOSE_WINDOW, else WM_DELETE_WINDOW, and only to
//   windows of this machine;
// - window from a point: a descent through the windows under it; cursor:
//   QueryPointer and WarpPointer;
// - processes: the machine's own (/proc), ended only through
//   LinuxProcessControl's identity checks.
//
// What X11 has no counterpart for: another program's windows are not listed
// below their top-level window (childWindows() and parent() give none), their
// title, style bits and visibility are not changed (setTitle, setStyleBits,
// setVisible and setPlacement with Hide are refused), and their restored
// rectangle while maximized is not known (placement() gives the current one).
//
// The program's own windows are its Qt widgets: with `ownWindowsOnDisplay`
// (Qt runs on this display), a top-level widget's handle is its winId(), and
// operations on it act through Qt, except that its topmost state is asked of
// the window manager (_NET_WM_STATE) as for any other window: Qt would
// re-create the native window to change it, and its handle with it. Child widgets, and the windows of the
// simulated browser, live in a simulated desktop kept beside the real one
// (handles from kSimulatedHandles up, which no X resource id reaches: X keeps
// the top three bits of an id zero); simDesktop() reaches it. Simulated
// windows are listed before the real ones and are not on the screen, except
// those that a real window shows (showOnScreen(): the pages of the real
// browser): their visibility, rectangle, placement, activation, stacking and
// topmost state are those of the real window, asked of it and changed on it;
// activating or raising one also brings it to the front inside the real
// window (its behaviour's broughtForward()); a point over the real window is
// on the one it shows in front (on its view where the real window shows
// that: the view's rectangle is that part of the real window); and the real
// window is listed only as the simulated ones it shows. Their class, title,
// owner and close command stay the simulated window's (closing a page closes
// its tab, not every tab of its window).
class X11Desktop final : public Desktop, public sim::SimulatedWindowsHost {
public:
    static constexpr WindowHandle kSimulatedHandles = 0x60000000;

    struct Options {
        std::string display; // empty: $DISPLAY
        bool ownWindowsOnDisplay = false;
    };
    static Result<std::unique_ptr<X11Desktop>> open(const Options& options);
    ~X11Desktop() override;

    XConnection& connection() { return *x_; }
    X11Windows& windows() { return *windows_; }
    sim::SimDesktop& simulatedWindows() override { return *sim_; }
    void showOnScreen(WindowHandle simulated, const sim::ScreenWindowHint& hint) override;
    // Keeps a part that reads this desktop's connection (the mouse buttons)
    // for as long as the desktop lives; it goes before the connection.
    void attach(std::unique_ptr<QObject> part) { attached_.push_back(std::move(part)); }

    // --- Desktop -------------------------------------------------------------
    WindowHandle desktopWindow() const override;
    Rect screenRect() const override;
    bool isWindow(WindowHandle window) const override;
    std::vector<WindowHandle> topLevelWindows() const override;
    std::vector<WindowHandle> childWindows(WindowHandle parent) const override;
    WindowHandle parent(WindowHandle window) const override;
    WindowHandle topLevelOf(WindowHandle window) const override;
    std::string className(WindowHandle window) const override;
    std::string title(WindowHandle window) const override;
    bool setTitle(WindowHandle window, const std::string& title) override;
    bool isVisible(WindowHandle window) const override;
    bool setVisible(WindowHandle window, bool visible) override;
    std::uint32_t styleBits(WindowHandle window) const override;
    bool setStyleBits(WindowHandle window, std::uint32_t bits) override;
    Rect windowRect(WindowHandle window) const override;
    bool setWindowRect(WindowHandle window, const Rect& rect) override;
    std::optional<WindowPlacement> placement(WindowHandle window) const override;
    bool setPlacement(WindowHandle window, const WindowPlacement& placement) override;
    WindowOwner owner(WindowHandle window) const override;
    WindowHandle findWindow(WindowHandle parent, WindowHandle after, const std::optional<std::string>& className,
                            const std::optional<std::string>& title) const override;
    using Desktop::findWindow;
    WindowHandle windowFromPoint(Point point) const override;
    bool isNonClientPoint(WindowHandle window, Point point) const override;
    WindowHandle foregroundWindow() const override;
    bool setForegroundWindow(WindowHandle window) override;
    bool bringToTop(WindowHandle window) override;
    bool setTopmost(WindowHandle window, bool topmost) override;
    bool isTopmost(WindowHandle window) const override;
    bool sendCloseCommand(WindowHandle window) override;
    Point cursorPosition() const override;
    void setCursorPosition(Point point) override;
    ProcessId currentProcessId() const override;
    bool processExists(ProcessId process) const override;
    bool terminateProcess(ProcessId process, std::uint32_t exitCode) override;
    std::optional<ProcessIdentity> processIdentity(ProcessId process) const override;
    std::uint32_t currentUser() const override;
    bool terminateProcess(const ProcessIdentity& process, std::uint32_t exitCode) override;
    WindowHandle handleOf(QWidget* widget) override;
    QWidget* widgetOf(WindowHandle window) const override;
    WindowHandle registerChildWidget(QWidget* widget, const std::string& className) override;

private:
    X11Desktop() = default;

    // The handle in the simulated desktop of a simulated window or of one of
    // the program's own windows; 0 for a window of the display.
    WindowHandle toSim(WindowHandle window) const;
    // A handle of the simulated desktop as this desktop gives it.
    WindowHandle fromSim(WindowHandle window) const;
    QWidget* ownTopLevel(WindowHandle window) const;
    // The real window that shows a simulated one (see showOnScreen()); 0 for
    // any other window.
    xcb_window_t screenWindowOf(WindowHandle window) const;
    // The simulated window that a real window shows in front; 0 when it shows none.
    WindowHandle shownIn(xcb_window_t real) const;
    // Where a real window shows the view of a simulated window it shows (a
    // child of it); empty for any other window.
    Rect viewRect(WindowHandle view) const;
    // A simulated window that a real one shows comes to the front inside it
    // (a page's tab, before the browser's window is activated or raised).
    void bringForwardInside(WindowHandle simulated);
    // A top-level window of the display (not one of the program's own).
    const ClientWindow* client(WindowHandle window) const;
    Rect clientRect(xcb_window_t window) const;
    xcb_window_t clientAmong(xcb_window_t frame) const;
    bool simulatedProcess(ProcessId process) const;
    void changeState(xcb_window_t window, xcb_ewmh_wm_state_action_t action, xcb_atom_t first,
                     xcb_atom_t second = XCB_ATOM_NONE);
    // One of the program's own windows made topmost keeps that state through
    // being hidden and shown again.
    void keepTopmostWhenShown(QWidget* widget);
    void markTopmostBeforeMap(QWidget* widget);

    std::unique_ptr<XConnection> x_;
    std::unique_ptr<X11Windows> windows_;
    std::unique_ptr<sim::SimDesktop> sim_;
    std::unique_ptr<ScreenLinks> links_;
    LinuxProcessControl processes_;
    bool ownOnDisplay_ = false;
    mutable std::uint64_t seenActiveChanges_ = 0;
    mutable WindowHandle seenSimForeground_ = 0;
    mutable bool simForegroundNewer_ = false;
    std::vector<std::unique_ptr<QObject>> attached_;
    std::unique_ptr<ShowWatcher> topmostWatcher_;
};

} // namespace pel::platform::x11

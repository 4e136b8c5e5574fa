#pragma once

#include "platform/desktop/WindowTypes.h"
#include "platform/process/ProcessIdentity.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace pel::platform {

// Who owns a window.
struct WindowOwner {
    ProcessId process = 0;
    ThreadId thread = 0;
};

// The window manager as the program sees it: every top-level and child window
// of the desktop (other programs' windows, browser windows and the program's own
// Qt windows alike), the cursor, the foreground window and the processes that
// own windows.
//
// Everything runs on the GUI thread. An operation on a handle that names no
// window does nothing and gives the empty value (0, "", false, an empty rect).
// Reach the implementation chosen at start through desktop().
class Desktop {
public:
    virtual ~Desktop() = default;

    // The root of all top-level windows.
    virtual WindowHandle desktopWindow() const = 0;
    // The screen's rectangle in pixels.
    virtual Rect screenRect() const = 0;

    // --- windows -----------------------------------------------------------
    virtual bool isWindow(WindowHandle window) const = 0;
    // Top-level windows, hidden ones included, in stacking order from the top:
    // the topmost layer first.
    virtual std::vector<WindowHandle> topLevelWindows() const = 0;
    // The direct child windows of `parent`, in stacking order from the top.
    // The desktop window's children are the top-level windows.
    virtual std::vector<WindowHandle> childWindows(WindowHandle parent) const = 0;
    // The parent of a child window; 0 for a top-level window.
    virtual WindowHandle parent(WindowHandle window) const = 0;
    // The top-level window that holds `window` (itself when it is top-level).
    virtual WindowHandle topLevelOf(WindowHandle window) const = 0;

    virtual std::string className(WindowHandle window) const = 0;
    virtual std::string title(WindowHandle window) const = 0;
    virtual bool setTitle(WindowHandle window, const std::string& title) = 0;
    virtual bool isVisible(WindowHandle window) const = 0;
    virtual bool setVisible(WindowHandle window, bool visible) = 0;
    virtual std::uint32_t styleBits(WindowHandle window) const = 0;
    // Replaces the style bits and redraws the frame. The program's own windows
    // follow the minimize and maximize box bits for real.
    virtual bool setStyleBits(WindowHandle window, std::uint32_t bits) = 0;
    // Screen rectangle of the window, frame included.
    virtual Rect windowRect(WindowHandle window) const = 0;
    virtual bool setWindowRect(WindowHandle window, const Rect& rect) = 0;
    virtual std::optional<WindowPlacement> placement(WindowHandle window) const = 0;
    virtual bool setPlacement(WindowHandle window, const WindowPlacement& placement) = 0;
    virtual WindowOwner owner(WindowHandle window) const = 0;

    // The first top-level window (after `after` in stacking order when given)
    // whose class and title match; an empty optional matches anything. The
    // class is compared without regard to case, the title exactly. `parent` 0
    // or the desktop window searches the top-level windows, otherwise the
    // children of `parent`.
    virtual WindowHandle findWindow(WindowHandle parent, WindowHandle after,
                                    const std::optional<std::string>& className,
                                    const std::optional<std::string>& title) const = 0;
    WindowHandle findWindow(const std::optional<std::string>& className, const std::optional<std::string>& title) const
    {
        return findWindow(0, 0, className, title);
    }

    // The deepest visible window under a screen point; 0 over the bare desktop.
    virtual WindowHandle windowFromPoint(Point point) const = 0;
    // Whether a screen point lies in the non-client area (caption, border) of
    // the top-level window under it.
    virtual bool isNonClientPoint(WindowHandle window, Point point) const = 0;

    virtual WindowHandle foregroundWindow() const = 0;
    // Brings a top-level window (or the top-level window that holds a child) to
    // the top of its layer and makes it the foreground window.
    virtual bool setForegroundWindow(WindowHandle window) = 0;
    // To the top of its layer without activating it.
    virtual bool bringToTop(WindowHandle window) = 0;

    // The topmost layer: true puts the window into it above all others, false
    // takes it out. The program's own windows get the stays-on-top flag.
    virtual bool setTopmost(WindowHandle window, bool topmost) = 0;
    virtual bool isTopmost(WindowHandle window) const = 0;

    // The system close command, as if the user chose Close in the window's
    // menu. The window decides: a browser ends, the program's own window gets
    // its close event, a window may ignore it. True when the command was
    // delivered (not whether the window went away).
    virtual bool sendCloseCommand(WindowHandle window) = 0;

    // --- cursor ------------------------------------------------------------
    virtual Point cursorPosition() const = 0;
    virtual void setCursorPosition(Point point) = 0;

    // --- processes ---------------------------------------------------------
    virtual ProcessId currentProcessId() const = 0;
    virtual bool processExists(ProcessId process) const = 0;
    // Ends a process at once; its windows vanish without close events. The
    // program's own process is never ended this way (false).
    virtual bool terminateProcess(ProcessId process, std::uint32_t exitCode) = 0;
    // The identity of a running process; none when no process has that id.
    virtual std::optional<ProcessIdentity> processIdentity(ProcessId process) const = 0;
    // The user the program runs as.
    virtual std::uint32_t currentUser() const = 0;
    // Ends a process at once, but only while it is still the process that was
    // identified (its id was not given to another process since), it runs as
    // the program's own user and it is not the program itself. No right beyond
    // the program's own is ever used. False when nothing was ended.
    virtual bool terminateProcess(const ProcessIdentity& process, std::uint32_t exitCode) = 0;

    // --- the program's own windows ------------------------------------------
    // The handle of one of the program's own widgets: a top-level widget is a
    // top-level window; a child widget becomes a child window of its top-level
    // window once it has been given a handle. The handle stays while the
    // widget lives.
    virtual WindowHandle handleOf(QWidget* widget) = 0;
    // The widget of a handle, or nullptr when the window is not the program's.
    virtual QWidget* widgetOf(WindowHandle window) const = 0;
    // Gives a child widget a handle with a class name of its choice (controls
    // that other code recognises by class, such as an embedded browser view).
    virtual WindowHandle registerChildWidget(QWidget* widget, const std::string& className) = 0;
};

// The desktop in use (the in-memory simulation unless another implementation
// was installed first) and its installer (see ServiceSlot.h for ownership).
Desktop& desktop();
std::unique_ptr<Desktop> installDesktop(std::unique_ptr<Desktop> implementation);

} // namespace pel::platform

#pragma once

#include "platform/desktop/Desktop.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class QObject;

namespace pel::platform::sim {

// What a simulated window does when the user acts on it. The window of a
// browser, for one, hands clicks to its page.
class WindowBehaviour {
public:
    virtual ~WindowBehaviour() = default;
    virtual void mousePress(WindowHandle window, Point point, bool nonClient)
    {
        (void)window, (void)point, (void)nonClient;
    }
    // The release that ends a click: where a page reacts to it.
    virtual void mouseRelease(WindowHandle window, Point point) { (void)window, (void)point; }
    // The system close command. True: the desktop destroys the window now;
    // false: the window handles it (or ignores it).
    virtual bool closeCommand(WindowHandle window)
    {
        (void)window;
        return true;
    }
    // The window is gone (closed, or its process ended).
    virtual void destroyed(WindowHandle window) { (void)window; }
    // A real window shows this one among others (see
    // SimulatedWindowsHost::showOnScreen()), and this one was asked to come
    // to the front there.
    virtual void broughtForward(WindowHandle window) { (void)window; }
};

// How to find the window of the real display that shows a simulated
// top-level window.
struct ScreenWindowHint {
    ProcessId process = 0;  // the process that owns the real window
    std::int64_t group = 0; // simulated windows of one group share one real window
    Rect bounds;            // where its program says the real window stands, frame included
    std::string title;      // what the real window's title begins with while it shows this one
    // Where the real window shows the simulated window's child (its view),
    // from the real window's top-left corner; empty: all of the real window.
    Rect content;
};

// A window of another program to put on the simulated desktop.
struct WindowSpec {
    std::string className;
    std::string title;
    Rect rect{100, 100, 700, 500};
    bool visible = true;
    WindowHandle parent = 0;   // 0: a top-level window
    ProcessId process = 0;     // 0: a new process of its own (top-level) or the parent's
    bool ignoresClose = false; // the close command leaves it open
    bool topmost = false;
    std::uint32_t style = 0; // 0: a normal overlapped window (top-level) or a plain child
    std::shared_ptr<WindowBehaviour> behaviour;
};

// The in-memory desktop: windows of other programs that tests or the simulated
// browsers create, plus the program's own Qt widgets, which are read and
// changed for real.
class SimDesktop final : public Desktop {
public:
    // The first handle given to a window: a real desktop that keeps simulated
    // windows beside its own gives them handles from a range of their own.
    explicit SimDesktop(WindowHandle firstHandle = kFirstHandle);
    ~SimDesktop() override;

    // Height of the caption band (non-client area) of a simulated top-level
    // window with a caption.
    static constexpr int CaptionHeight = 24;
    // The first id of a simulated process: above every id that Linux gives a
    // process (at most 2^22), so that a simulated process is never mistaken for
    // one of the machine's when the machine's processes are in use.
    static constexpr ProcessId kFirstProcess = 0x40000000;
    static constexpr WindowHandle kFirstHandle = 0x00010010;

    // --- simulation ----------------------------------------------------------
    // A new process of the program's own user (or of `user`).
    ProcessId createProcess(const std::string& imageName, std::optional<std::uint32_t> user = {});
    // A new process that gets the id of one that has ended (the id is reused).
    ProcessId createProcessWithId(ProcessId id, const std::string& imageName);
    WindowHandle createWindow(const WindowSpec& spec);
    // Destroys a window with its children; behaviours hear destroyed().
    void destroyWindow(WindowHandle window);
    void setBehaviour(WindowHandle window, std::shared_ptr<WindowBehaviour> behaviour);
    void setClassName(WindowHandle window, const std::string& className);
    // The behaviour of a window or, failing that, of its nearest ancestor.
    std::shared_ptr<WindowBehaviour> behaviourFor(WindowHandle window) const;
    std::string processImageName(ProcessId process) const;
    std::vector<WindowHandle> windowsOfProcess(ProcessId process) const;
    // Removes every simulated window and process; the program's own widgets
    // stay. Behaviours are not told. From then on the cursor and the screen
    // are simulated ones even on a real display.
    void reset();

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

    // Called by the watcher of the program's own widgets.
    void widgetShown(QWidget* widget);
    void widgetActivated(QWidget* widget);

private:
    struct Window {
        WindowHandle handle = 0;
        WindowHandle parent = 0;
        std::string className;
        std::string title;
        bool visible = true;
        std::uint32_t style = 0;
        Rect rect;
        ShowCommand show = ShowCommand::Normal;
        Rect normalRect;
        bool topmost = false;
        bool ignoresClose = false;
        WindowOwner owner;
        std::shared_ptr<WindowBehaviour> behaviour;
        QPointer<QWidget> widget;           // the program's own widget, if any
        std::vector<WindowHandle> children; // stacking order, top first
    };
    struct Process {
        std::string imageName;
        std::uint64_t started = 0;
        std::uint32_t user = 0;
    };

    Window* find(WindowHandle window);
    const Window* find(WindowHandle window) const;
    WindowHandle newHandle();
    void syncWidgets() const;
    WindowHandle registerWidget(QWidget* widget, WindowHandle parent, const std::string& className);
    void forgetWidget(WindowHandle window);
    void raise(WindowHandle topLevel);
    void orderByLayer() const;
    bool topmostOf(const Window& w) const;
    bool visibleOf(const Window& w) const;
    Rect rectOf(const Window& w) const;
    WindowHandle deepestAt(const Window& w, Point point) const;
    void collectSubtree(WindowHandle window, std::vector<WindowHandle>& out) const;
    void eraseWindows(const std::vector<WindowHandle>& handles);
    void fixForeground();
    // The program runs on a real display and no test drives the desktop: the
    // cursor and the screen are the real ones.
    bool onRealDisplay() const;

    mutable std::unordered_map<WindowHandle, Window> windows_;
    mutable std::vector<WindowHandle> zOrder_; // top-level windows, top first
    mutable std::map<const QWidget*, WindowHandle> widgetHandles_;
    std::map<ProcessId, Process> processes_;
    WindowHandle desktop_ = 0;
    WindowHandle foreground_ = 0;
    Point cursor_{0, 0};
    bool driven_ = false;
    ProcessId nextProcess_ = kFirstProcess;
    std::uint64_t nextStart_ = 1; // start of the next process; 0 is the program's own
    WindowHandle nextHandle_ = kFirstHandle;
    ThreadId guiThread_ = 0;
    QPointer<QObject> watcher_;
};

// A real desktop that keeps simulated windows beside its own (the windows of
// the simulated browser, child windows of the program's own widgets): it
// holds a SimDesktop for them.
class SimulatedWindowsHost {
public:
    virtual ~SimulatedWindowsHost() = default;
    virtual SimDesktop& simulatedWindows() = 0;
    // A window of the real display shows the simulated top-level window
    // `simulated` (a page of the real browser, shown in one of the browser's
    // own windows). From then on the desktop reads and changes its position,
    // state, activation and stacking on that real window, and lists the real
    // window only as the simulated ones it shows. A later call replaces the
    // hint; the link ends with the simulated window.
    virtual void showOnScreen(WindowHandle simulated, const ScreenWindowHint& hint) { (void)simulated, (void)hint; }
};

// The simulated desktop; installs it when no desktop has been chosen yet. On a
// real desktop that keeps simulated windows, the one it keeps. Fails
// (std::logic_error) when another implementation was installed.
SimDesktop& simDesktop();

// Tells the real desktop in use, if it keeps simulated windows, where a real
// window shows `simulated` (see SimulatedWindowsHost::showOnScreen()); on the
// simulated desktop alone, nothing.
void showOnScreen(WindowHandle simulated, const ScreenWindowHint& hint);

} // namespace pel::platform::sim

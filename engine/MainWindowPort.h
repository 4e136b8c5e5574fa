#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pel::engine {

// The values of the main window that the short and the tall layout set.
enum class LayoutValue {
    cmdPanicTop,
    pnlInfoTop,
    pnlInfo2Top,
    PnlMainHeight,
    WindowHeight,
    pnlActive_hostTop,
};

struct TwipsSize {
    int width = 0;
    int height = 0;
};

// A window or control as its design places it: left, top, width and height in
// twips (a control's left and top within its container).
struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The engine's view of the main window: every control and member that the
// engine writes into, and the little it reads back. The main window implements
// it; the engine never sees the window class itself.
class MainWindowPort {
public:
    virtual ~MainWindowPort() = default;

    // Window as a whole.
    virtual std::intptr_t windowHandle() const = 0; // its handle on the desktop
    virtual int heightTwips() const = 0;
    virtual bool isVisible() const = 0;
    virtual void setVisible(bool visible) = 0;
    virtual void setMinimized() = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual void setBusyCursor() = 0;
    virtual void addMinimizeBox() = 0;
    virtual void setNormalState() = 0;          // neither minimized nor maximized
    virtual void setIcon(int iconResource) = 0; // 101 on, 102 pop-up stopped, 103 off
    virtual int iconResource() const = 0;       // the icon it shows now
    virtual void clearDumpInfo() = 0;           // msDumpInfo = ""
    // One value of the short or tall layout, in twips (a top, or a height).
    virtual void setLayoutValue(LayoutValue what, int twips) = 0;

    // Activity log lstQueue.
    virtual int queueCount() const = 0;
    virtual void queueClear() = 0;
    virtual void queueAdd(const std::string& line) = 0;
    virtual void queueSelectLast() = 0;

    // Status line and counter.
    virtual void setStatusText(const std::string& text) = 0;       // pnlInfo
    virtual void setCounterText(const std::string& text) = 0;      // segMain
    virtual void addToTerminatedList(const std::string& item) = 0; // msTerminated

    // Engine buttons and menu checks.
    virtual void setStartButton(bool pressed, const std::string& caption, int textNumber) = 0;
    virtual void setStartMenuChecked(bool checked) = 0;
    virtual void setModeLook(bool natural) = 0; // cmdNatural/cmdStrict and mnuNatural/mnuStrict

    // Browser list.
    virtual void clearActiveList() = 0; // lstActive
    virtual void addActiveItem(const std::string& address, std::intptr_t hwnd) = 0;
    virtual void setWrappedCount(const std::string& text) = 0; // pnlWarpped
    virtual void setBrowserButtons(bool anyBrowser) = 0;

    // Diagnostic panels of the last click.
    virtual void setActiveClass(const std::string& text) = 0;  // pnlActiveCls
    virtual void setActiveTitle(const std::string& text) = 0;  // pnlActiveTitle
    virtual void setValidRectColour(std::uint32_t colour) = 0; // pnlValidRect
    virtual void setMouseColour(std::uint32_t colour) = 0;     // pnlMouse
    virtual void setAllowedColour(std::uint32_t colour) = 0;   // pnlAllowed

    // Watchdog: the bar animation in PctSpectro, and its countdown in pnlRepeater.
    virtual void animateSpectrum() = 0;
    virtual void setRepeaterText(const std::string& text) = 0;

    // Snapshot slot button cmdM(index), index 0 to 4: its back colour, and its
    // tooltip when one is given (none leaves the tooltip as it is).
    virtual void setSnapshotButton(int index, std::uint32_t backColour, const std::optional<std::string>& tooltip) = 0;

    // Tray menu (frmTrayMenu): loads it and makes it topmost, and tells its size.
    virtual TwipsSize loadTrayMenu() = 0;
    // Moves the loaded tray menu to (left, top), shows it modeless and makes it
    // the active window, so that its keys (Escape) reach it.
    virtual void placeTrayMenu(int leftTwips, int topTwips) = 0;
    // Where the tray menu lies on the screen, while one is loaded.
    virtual std::optional<TwipsRect> trayMenuBounds() const = 0;
    virtual void unloadTrayMenu() = 0;

    // Navigation-error assistant (frmNaviError): closes the one that is open,
    // then opens one over the browser frame window `hwnd` that could not reach
    // `url`, with the error's status code as text and the visited addresses
    // (History). Nothing opens when that browser window is gone.
    virtual void showNavigationError(std::intptr_t hwnd, const std::string& url, const std::string& statusCode) = 0;

    // Timers.
    virtual void restartMouseHookTimer(int intervalMs) = 0; // tmrMouseHook off, interval, on
    virtual void setMouseHookTimerInterval(int intervalMs) = 0;
    virtual void setDeleteIEsTimerEnabled(bool enabled) = 0; // tmrDeleteIEs
    virtual void startFloatingAdsTimer(int ticks) = 0;       // tmrFloatingads on, mnADSCounter
    virtual void stopFloatingAdsTimer() = 0;                 // tmrFloatingads off, mnADSCounter 0
    virtual void startIconTimer() = 0;                       // tmrIcon
    virtual void startQuitTimer() = 0;                       // tmrQuit
};

} // namespace pel::engine

#pragma once

#include <cstdint>
#include <string>

namespace pel::engine {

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
    virtual void setIcon(int iconResource) = 0; // 101 on, 102 pop-up stopped, 103 off
    virtual void clearDumpInfo() = 0;           // msDumpInfo = ""
    virtual void setTallLayout(bool tall) = 0;  // short or tall layout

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

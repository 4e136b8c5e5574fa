#pragma once

#include "engine/MainWindowPort.h"
#include "engine/clsIEItem.h"
#include "engine/rIE.h"
#include "platform/core/Display.h"
#include "platform/desktop/Listeners.h"
#include "platform/desktop/WindowTypes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pel::platform {
class ShellWindows;
}

namespace pel::engine {

class clsMain;

// The window utilities of the main program: the registry of watched browser
// windows (one wrapper each, at most 41), the click inspection of the mouse
// hook and the window operations the engine needs.
class clsWndUtils {
public:
    // Most browser wrappers the collection takes: a browser is admitted while
    // it holds this many or fewer, so it can reach one more.
    static constexpr std::size_t kWrapperLimit = 40;
    static constexpr const char* kLimitMessage = "Maximum amount of browsers reached (max 40) - please close some.";

    explicit clsWndUtils(clsMain& engine);
    ~clsWndUtils();
    clsWndUtils(const clsWndUtils&) = delete;
    clsWndUtils& operator=(const clsWndUtils&) = delete;

    // --- browser window registry ---------------------------------------------
    const std::shared_ptr<rIE>& IERelay();
    const std::vector<IEItemPtr>& IECollection() const { return collection_; }
    void WrapAllIEInstances();
    void RemoveWrappedIEInstancies();
    bool IsIEInCollection(platform::WindowHandle hwnd);
    void RemoveDeadIEs();
    void MarkIEasDead(platform::WindowHandle hwnd);
    BrowserPtr GetIEByHwnd(platform::WindowHandle hwnd) const;
    std::string GetWndClass(platform::WindowHandle hwnd) const;

    // --- click inspection ----------------------------------------------------
    bool MouseInValidRange() const { return mouseInValidRange_; }
    const std::string& LastClickedClass() const { return lastClickedClass_; }
    // Writing any value clears the class.
    void LastClickedClass(const std::string&) { lastClickedClass_.clear(); }
    std::string InspectClickedWindow();
    // Membership in BrowserClass (no list name), EnabledCls ("ENABLED") or
    // DisabledCls ("DISABLED").
    bool IsClassInList(const std::string& className, const std::string& listName = {}) const;

    // --- window operations -----------------------------------------------------
    // Twips per screen pixel, across and down.
    static constexpr int kTwipsPerPixel = 15;
    // Most browser processes one panic with Ctrl or Shift ends.
    static constexpr int kPanicRounds = 500;

    // The system close command: the window closes as if the user chose Close.
    void TerminateWindowByHwnd(platform::WindowHandle hwnd);
    // Ends the process that owns the window: only a process of the program's
    // own user, never the program itself, never with more rights than the
    // program's, and never a process that took over the id of the window's
    // process meanwhile. True when the process was ended.
    bool KillProcess(platform::WindowHandle hwnd, std::uint32_t exitCode);
    // Panic: with Ctrl or Shift held, ends the processes of all browser
    // windows (at most kPanicRounds rounds); otherwise asks each wrapped
    // browser to stop and quit. Then the wrappers are made afresh and the
    // browser list renewed. The main window is disabled meanwhile; a panic
    // asked for while one runs does nothing.
    void TerminateAllWins();
    // A new browser window, listed and shown, on `address` (handed to the
    // browser as an address, never as a command).
    void Surf(const std::string& address);
    void SetFocusByHwnd(platform::WindowHandle hwnd);
    void GetMousePosition(std::int32_t& x, std::int32_t& y) const;
    // The installed browser's version; all three 0 when it cannot be told.
    void GetExplorerVersion(std::int16_t& major, std::int16_t& minor, std::int16_t& build) const;
    std::string GetExplorerVersionString() const;
    // Whether the cursor lies strictly inside the window, or inside the control
    // (placed by the window's, the container's and its own left and top; the
    // window's border and caption are not added).
    bool IsMouseOverForm(const TwipsRect& form) const;
    bool IsMouseOverControl(const TwipsRect& control, const TwipsRect& container, const TwipsRect& form) const;
    // The number of colours the display shows (0 for a depth with no count).
    std::int32_t GetAvailableColours() const;
    static std::int32_t ColoursOf(const std::optional<platform::DisplayDepth>& depth);
    bool ForceTopMost() const { return forceTopMost_; }
    void ForceTopMost(bool b) { forceTopMost_ = b; }
    void MakeTopMost(platform::WindowHandle hwnd);
    void MakeNormal(platform::WindowHandle hwnd);
    bool SetFormStyleBits(platform::WindowHandle hwnd, uint32_t bits, bool set);
    bool IsWebConnected() const;
    void PlayDefinedSound(const std::string& file = {});
    void PlayWaw(const std::string& file);
    void GetactiveBrowsersInfos();

private:
    void killAllBrowsers();
    void QuitAllBrowsers();
    // The wrappers made afresh from the open browsers, and the browser list.
    void renewCollection();
    platform::WindowHandle FindTopIEFrame(platform::WindowHandle after) const;
    platform::Point cursorTwips() const;
    bool qualifies(const BrowserPtr& browser, bool fullSweep);
    void wrap(const BrowserPtr& browser, bool fromRegistration);
    // Takes a wrapper out of the collection (false when it is no longer there)
    // and lets go of its browser and relay.
    bool dropWrapper(const IEItemPtr& item);
    void removeWrapper(std::size_t index, const std::string& reason);
    void moSW_WindowRegistered(int32_t cookie);
    void moSW_WindowRevoked(int32_t cookie);
    void setSweepTimer(bool enabled);
    void raiseError(const std::string& text, int32_t hwnd = 0);

    clsMain& engine_;
    platform::ShellWindows* moSW_ = nullptr;
    platform::Subscription registered_;
    platform::Subscription revoked_;
    std::vector<IEItemPtr> collection_;
    unsigned collectionGeneration_ = 0; // counts the times the collection was dropped
    std::shared_ptr<rIE> relay_;
    bool quittingAll_ = false;
    bool sweepBusy_ = false;
    std::string lastClickedClass_;
    bool mouseInValidRange_ = false;
    bool forceTopMost_ = false;
    bool panicBusy_ = false;
};

} // namespace pel::engine

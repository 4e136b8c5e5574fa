#pragma once

#include "engine/clsIEItem.h"
#include "engine/rIE.h"
#include "platform/desktop/Listeners.h"
#include "platform/desktop/WindowTypes.h"

#include <memory>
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
    // The system close command: the window closes as if the user chose Close.
    void TerminateWindowByHwnd(platform::WindowHandle hwnd);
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
};

} // namespace pel::engine

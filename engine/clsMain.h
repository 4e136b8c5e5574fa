#pragma once

#include "engine/AliasList.h"
#include "engine/AliasRedirects.h"
#include "engine/BrowserOptions.h"
#include "engine/EngineSettings.h"
#include "engine/KilledPopupCount.h"
#include "engine/RuleList.h"
#include "engine/VisitedHistory.h"
#include "engine/rIE.h"
#include "platform/com/Ref.h"
#include "platform/desktop/Listeners.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;

namespace pel::com {
class Dispatch;
}

namespace pel::engine {

class MainWindowPort;
class clsWndUtils;
class clsMouseHookExt;
class clsAsyncHook;
class frmIEHost;
class EngineHost;
class EngineTray;
class FloatingAdPass;
class modEnum;
class Snapshots;

// The engine of the main program: watches every browser window through one
// wrapper each, decides for each new window whether the user asked for it and
// writes its state into the main window.
class clsMain final : public QObject, private rIEEvents {
    Q_OBJECT
public:
    // `programFolder` holds "pel.ini"; `texts` gives language text N.
    explicit clsMain(std::filesystem::path programFolder, std::function<std::string(int)> texts = {});
    ~clsMain() override;

    // The settings variables of section "General".
    EngineSettings& Settings() { return settings_; }
    const std::filesystem::path& ProgramFolder() const { return folder_; }
    std::string TrRes(int number) const;
    void setTexts(std::function<std::string(int)> texts) { texts_ = std::move(texts); }

    // Reads the settings and acts on the few that act at once; the main window
    // is where the counter, the layout and the grace timer live.
    void ReadINI(MainWindowPort& frm);
    // Starts the engine with the main window; `commandLine` is the whole
    // command line after the program name.
    void Init(MainWindowPort& frm, const std::string& commandLine = {});
    // Starts the program with the desktop session (True) or not: the user's
    // autostart entry "pelmain.desktop" starts the program by its quoted path,
    // and the machine's Run value "pelmora" names the program for its other
    // readers; False removes both. A refusal changes nothing and is no error.
    void AutoStart(bool b);
    static constexpr const char* kAutostartName = "pelmain";
    // The first start: true once, when "FirstTime" is missing or True; it is
    // set to "False" at once.
    bool CheckForFirstTime();
    // Whether the installed browser is older than 5.0 build 3314. The caller
    // shows the too-old notice and quits.
    bool CheckForTooOldVersion() const;
    static bool IsTooOldVersion(int major, int minor, int build);
    static constexpr const char* kRunKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
    static constexpr const char* kRunValue = "pelmora";
    void QuitEngine();
    void RemoveDeadIEs();

    bool PreventWin() const { return preventWin_; }
    void PreventWin(bool b) { preventWin_ = b; }
    void Hided(bool b);
    bool EngineState() const { return engineState_; }
    void EngineState(bool b);
    bool EngineMode() const { return engineMode_; }
    void EngineMode(bool b);
    // Renews the main window's list of live browsers. Asked again while it
    // runs, it runs once more when done.
    void ListActiveIEs();
    // The addresses the browsers went to while NavigateAssistant was on.
    const VisitedHistory& History() const { return moHistory; }
    std::string VersionStr() const;
    // Counts a refused pop-up in "PopupsKilled" and on the counter. The file is
    // written at most once a second (KilledPopupCount) and at QuitEngine.
    void AddKilledPopupToIni();
    void ResetPopupKilledCounter();
    static constexpr std::chrono::milliseconds kKilledCountSaveDelay{1000};
    void AnimateIcon(int iconResource);
    // One floating-ad pass over the watched browsers (see FloatingAdPass); the
    // callers test the FloatingAds setting and mbKeyPressed first. It asks the
    // pages and returns; the pass is under way until they have answered.
    void DisableFloatingAds();
    bool FloatingAdPassUnderWay() const;
    // Ctrl or Shift was held when the last download began: no floating-ad pass
    // runs until a download begins without them or the main window's
    // floating-ad countdown ends.
    bool mbKeyPressed = false;
    void ShowHideTerminatedList(bool bShow);

    // The tray icon (none while the setting Tray is True); for the main
    // program's own classes and windows.
    void CreateTrayIcon();
    void DestroyTrayIcon();
    EngineTray& Tray() const { return *tray_; }
    // Shows the program's logo picture (ProgramLogo.h) in `pictureBox`; without
    // a readable logo file the box stays as it was.
    void ShowLogo(QLabel& pictureBox) const;

    // Rules: g_Rules and the rule file "PEL_Enabled.pel" of the program folder.
    // The rule editor changes the list itself (RuleList refuses a text with a
    // line break) and then has the file rewritten.
    RuleList& Rules() { return g_Rules; }
    // Fills the list from the file. A missing file leaves the list as it is; a
    // damaged one gives the rules that could be read. Each problem is logged
    // on a forced line.
    void ReadEnabledList();
    // Replaces the file atomically with the list. On an Error (a text with a
    // line break, a file that cannot be written) the old file stays as it was
    // and the error is logged on a forced line.
    Result<void> WriteEnabledList();
    // Sets AllowedSite and DisAllowedSite from the allow (0) and disallow (3)
    // rules that match `url` (the foreground browser's address when empty).
    // With no address at all both keep their values.
    void SetAllowed(const std::string& url);
    bool AllowedSite() const { return allowed_; }
    bool DisAllowedSite() const { return disallowed_; }
    // Whether a block rule (4), an allow rule (0) matches the address.
    bool IsDisallowedSite(const std::string& url) const;
    bool IsAllowedSite(const std::string& url) const;

    // The foreground browser at the last press or release.
    void ActiveURL(const std::string& url);
    const std::string& ActiveURL() const { return activeUrl_; }
    void ActiveTitle(const std::string& title);
    const std::string& ActiveTitle() const { return activeTitle_; }
    void ActiveHwnd(int32_t hwnd) { activeHwnd_ = hwnd; }
    int32_t ActiveHwnd() const { return activeHwnd_; }

    // Browser options and the start-page guard (see BrowserOptions.h).
    const BrowserOptions& Options() const { return options_; }
    std::string GetHomePage() const { return options_.GetHomePage(); }
    void SetHomePage(const std::string& page) const { options_.SetHomePage(page); }
    // Puts the setting HomePage back as the start page when another program
    // changed it, and logs the page it found.
    void ChkIfHomePageChanged();
    void SetScriptDebuggerOption(bool b) const { options_.SetScriptDebuggerOption(b); }
    bool GetAnimations(const BrowserOptions::CheckFollower& chk = {}) const { return options_.GetAnimations(chk); }
    bool GetBackGroundSounds(const BrowserOptions::CheckFollower& chk = {}) const
    {
        return options_.GetBackGroundSounds(chk);
    }
    bool GetPageTransitions(const BrowserOptions::CheckFollower& chk = {}) const
    {
        return options_.GetPageTransitions(chk);
    }
    std::optional<bool> GetFlash(const BrowserOptions::CheckFollower& chk = {}) const { return options_.GetFlash(chk); }
    std::string ReadFlashClassIDs() const { return options_.ReadFlashClassIDs(); }
    void TryToStartStopMessenger(bool b) const { options_.TryToStartStopMessenger(b); }
    bool MessengerStatus() const { return options_.MessengerStatus(); }

    // Browser snapshots in the five slots of "pel.ini".
    Snapshots& Snapshot() const { return *snapshots_; }

    // Plug-in bindings: the alias list from the site manager's stored sites,
    // the quick search, and the engine as the host object of the site manager.
    void GetAliases();
    std::string GetAliasName(std::string& address) const { return g_Aliases.GetAliasName(address); }
    const std::vector<std::string>& Aliases() const { return g_Aliases.pairs(); }
    void OpenFavoritesPlugin();

    // The maker's home page and support page, each in a new browser window.
    static constexpr const char* kHomeSite = "https://pel.example/";
    static constexpr const char* kSupportSite = "https://pel.example/support/";
    void OpenHomeSite();
    void OpenSupportSite();
    com::Ref<com::Dispatch> HostObject();

    // The mouse-hook callback: the left button's messages anywhere on the desktop.
    void MouseHookProc(uint32_t message);

    // Program-wide state the engine keeps.
    bool Quitting() const { return g_Quitting; } // set once QuitEngine began
    bool WindowClicked() const { return g_WindowClicked; }
    void WindowClicked(bool b) { g_WindowClicked = b; }

    clsWndUtils* moWndUtils() const { return moWndUtils_.get(); }
    // The window watchdog (modEnum), for the main window's tmrWatchDog and the
    // rule dialog.
    modEnum& WatchDog();
    clsAsyncHook& AsyncHook() const { return *g_AsyncHook; }
    clsMouseHookExt* MouseHook() const { return mouseHook_.get(); }
    MainWindowPort* MainWindow() const { return mfrmMain_; }
    const com::Ref<com::Dispatch>& Washer() const { return g_Washer; }
    const com::Ref<com::Dispatch>& SiteManager() const { return g_SiteManager; }

    // The hidden hosts of captured pop-ups that are still alive.
    std::vector<frmIEHost*> PopupHosts() const;

    // Writes one line into the activity log (see ActivityLog.h).
    void LogEvent(const std::string& msg, const std::optional<std::string>& value = std::nullopt, bool force = false);

    static constexpr const char* kWasherClass = "pelscrub2.clsWasher";
    static constexpr const char* kSiteManagerClass = "Siteman.clssiteman";

private:
    // Relay events.
    void IEBeforeNavigate2(const BrowserPtr& browser, std::string& url, int32_t& flags, std::string& targetFrameName,
                           std::string& postData, std::string& headers, bool& cancel, int32_t& hwnd) override;
    void IENewWindow2(BrowserPtr& newWindow, bool& cancel, int32_t& hwnd, BrowserPtr& opener) override;
    void IENavigateComplete2(const BrowserPtr& browser, std::string& url, int32_t hwnd) override;
    void DownloadBegin(int32_t& hwnd) override;
    void DownloadComplete(std::string& url, std::string& locationName, int32_t& hwnd) override;
    void OnQuit(int32_t& hwnd) override;
    void OnLoad(int32_t& hwnd) override;
    void onUnload(int32_t& hwnd) override;
    void onBeforeUnload(int32_t& hwnd, BrowserPtr& browser) override;
    void TitleChange(int32_t& hwnd) override;
    void WindowRegistered(int32_t& hwnd) override;
    void WindowRemoved(int32_t& hwnd, std::string& reason) override;
    void WindowDead(int32_t& hwnd) override;
    void Error(std::string& text, int32_t& hwnd) override;
    void DNSError(int32_t& hwnd, BrowserPtr& browser, std::string& url, int32_t& statusCode) override;

    void ShowEngineStatus();
    void closeTrayMenuOnPressOutside();
    void listActiveBrowsers();
    // Sends the browser on to the alias's address when `url` names an alias
    // (GetAliasName lower-cases `url`).
    void followAlias(std::string& url, int32_t hwnd);
    // The pop-up decision for a window that a page asks for; raises when the
    // opener cannot be asked.
    void decideNewWindow(BrowserPtr& newWindow, bool& cancel, int32_t hwnd, const BrowserPtr& opener);
    void capturePopup(BrowserPtr& newWindow, int32_t hwnd, bool validClick);
    bool IsWebConnected() const;

    std::filesystem::path folder_;
    std::function<std::string(int)> texts_;
    EngineSettings settings_;
    MainWindowPort* mfrmMain_ = nullptr;
    std::unique_ptr<clsWndUtils> moWndUtils_;
    std::unique_ptr<modEnum> watchDog_;
    std::shared_ptr<rIE> moIEEvents_;
    platform::Subscription relayEvents_;
    std::unique_ptr<clsMouseHookExt> mouseHook_;
    std::unique_ptr<clsAsyncHook> g_AsyncHook;
    com::Ref<com::Dispatch> g_Washer;
    com::Ref<com::Dispatch> g_SiteManager;
    AliasList g_Aliases;
    std::unique_ptr<EngineTray> tray_;
    BrowserOptions options_;
    std::unique_ptr<Snapshots> snapshots_;
    std::unique_ptr<FloatingAdPass> floatingAds_;
    com::Ref<EngineHost> host_;
    RuleList g_Rules;
    std::vector<QPointer<frmIEHost>> hosts_;

    bool engineState_ = false;
    bool engineMode_ = false;
    bool preventWin_ = false;
    bool allowed_ = false;
    bool disallowed_ = false;
    std::string activeUrl_;
    std::string activeTitle_;
    int32_t activeHwnd_ = 0;
    bool g_Quitting = false;
    bool g_WindowClicked = false;
    bool listBusy_ = false;
    bool listAgain_ = false;
    AliasRedirects redirects_;
    VisitedHistory moHistory;
    KilledPopupCount killedPopups_; // last: it saves into the program folder when it goes
};

} // namespace pel::engine

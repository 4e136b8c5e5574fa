/*
 * Runs the engine: it reads the settings, starts and stops the watching of browsers, and answers
 * their events. ReadINI() must come before Init(), which uses the settings to create the window
 * utilities, subscribe to their relay and set the engine's state. Relay events then arrive at the
 * handlers at the end, which log them, refresh the list of browsers and decide on navigations and
 * new windows. Mouse presses and page events meet in preventWin_: a press clears it, page changes
 * set it, and the pop-up decision reads it. QuitEngine() undoes the start and leaves the actual
 * exit to a timer of the main window.
 */
#include "engine/clsMain.h"

#include "common/registry/clsSmartReg.h"
#include "common/settings/clsIni.h"
#include "engine/ActivityLog.h"
#include "engine/BrowserErrors.h"
#include "engine/EngineHost.h"
#include "engine/EngineTray.h"
#include "engine/FloatingAdPass.h"
#include "engine/MainWindowPort.h"
#include "engine/PluginCalls.h"
#include "engine/PopupDecision.h"
#include "engine/ProgramLogo.h"
#include "engine/RuleFile.h"
#include "engine/Snapshots.h"
#include "engine/TerminatedListLayout.h"
#include "engine/TextUtil.h"
#include "engine/clsAsyncHook.h"
#include "engine/clsMouseHookExt.h"
#include "engine/clsWndUtils.h"
#include "engine/frmIEHost.h"
#include "engine/modEnum.h"
#include "pel_settings.h"
#include "platform/browser/BrowserWidget.h"
#include "platform/com/ComClasses.h"
#include "platform/com/Dispatch.h"
#include "platform/input/MouseHook.h"
#include "platform/shell/Autostart.h"

#include <QCoreApplication>

#include <cstdio>

namespace pel::engine {

namespace {

// Sets up a new clsIni for each call, so no value is cached here between reads.
std::string iniRead(const std::filesystem::path& folder, const std::string& key, const std::string& def)
{
    common::clsIni ini;
    ini.FileName(settingsFilePath(folder).string());
    return ini.FileRead("General", key, def);
}

bool iniWrite(const std::filesystem::path& folder, const std::string& key, const std::string& value)
{
    common::clsIni ini;
    ini.FileName(settingsFilePath(folder).string());
    return ini.FileWrite("General", key, value);
}

} // namespace

// Several helpers receive *this while construction is still under way. The pop-up counter gets two
// callbacks that read and write its stored value as text, so it needs no knowledge of the settings
// file.
clsMain::clsMain(std::filesystem::path programFolder, std::function<std::string(int)> texts)
    : folder_(std::move(programFolder))
    , texts_(std::move(texts))
    , g_AsyncHook(std::make_unique<clsAsyncHook>())
    , tray_(std::make_unique<EngineTray>(*this))
    , options_(folder_)
    , snapshots_(std::make_unique<Snapshots>(*this))
    , floatingAds_(std::make_unique<FloatingAdPass>(*this))
    , killedPopups_([this] { return iniRead(folder_, "PopupsKilled", "0"); },
                    [this](const std::string& count) { return iniWrite(folder_, "PopupsKilled", count); },
                    kKilledCountSaveDelay)
{
    // The window is tested when the callback runs, because it is set only later, by ReadINI() or
    // Init(). A count of zero shows as an empty text.
    killedPopups_.setShown([this](int32_t n) {
        if (mfrmMain_)
            mfrmMain_->setCounterText(n > 0 ? std::to_string(n) : std::string());
    });
}

clsMain::~clsMain()
{
    // Others may still hold references to the host object, and its callback uses `this`, so it is
    // detached before anything else goes.
    if (host_)
        host_->detach();
    // Ended before the hosts and utilities are destroyed, so no relay event reaches a
    // half-dismantled object.
    relayEvents_.reset();
    // A host that is already gone has left a null QPointer, and deleting null does nothing.
    for (const auto& host : hosts_)
        delete host.data();
    // The hook's callback uses moWndUtils_, so the hook goes first.
    mouseHook_.reset();
    moWndUtils_.reset();
}

std::string clsMain::TrRes(int number) const
{
    // Without a text source every number gives an empty string.
    return texts_ ? texts_(number) : std::string();
}

void clsMain::LogEvent(const std::string& msg, const std::optional<std::string>& value, bool force)
{
    logEvent(mfrmMain_, msg, value, force);
}

// --- settings -----------------------------------------------------------------

void clsMain::ReadINI(MainWindowPort& frm)
{
    // Set first: ShowHideTerminatedList() below does nothing while there is no window.
    mfrmMain_ = &frm;
    settings_ = readEngineSettings(
        [this](const std::string& key, const std::string& def) { return iniRead(folder_, key, def); });
    AutoStart(settings_.LoadAtStartup);
    // Captured pop-ups are listed, so LogPopups also picks the tall layout.
    ShowHideTerminatedList(settings_.LogPopups);
    frm.setMouseHookTimerInterval(settings_.ReleaseInterval);
    if (settings_.MessengerStop)
        TryToStartStopMessenger(false);
    // Zero leaves the counter blank, as the counter's own callback does.
    frm.setCounterText(settings_.PopupsKilled > 0 ? std::to_string(settings_.PopupsKilled) : std::string());
}

void clsMain::AutoStart(bool b)
{
    // A registry that refuses changes nothing: its calls report and never raise.
    constexpr uint32_t kLocalMachine = 0x80000002;
    common::clsSmartReg reg;
    const std::filesystem::path program = folder_ / "pelmain";
    // Both the registry value and the platform's autostart entry are kept in step. The key is
    // created before its value is set; switching off removes the value and leaves the key.
    if (b) {
        reg.CreateKey(kLocalMachine, "", kRunKey);
        reg.SetValue(kLocalMachine, kRunKey, kRunValue, program.string());
        (void)platform::setAutostartEntry(kAutostartName, program);
    } else {
        reg.DeleteRegValue(kLocalMachine, kRunKey, kRunValue);
        (void)platform::removeAutostartEntry(kAutostartName);
    }
}

bool clsMain::CheckForFirstTime()
{
    // The fallback text is "True"; a stored text that is no Boolean counts as not the first time.
    const bool first = parseIniBool(iniRead(folder_, "FirstTime", "True")).value_or(false);
    // Written before the debugger option is changed, so a failure there does not bring the
    // first-time step back at the next start.
    iniWrite(folder_, "FirstTime", "False");
    if (first)
        SetScriptDebuggerOption(false);
    return first;
}

bool clsMain::IsTooOldVersion(int major, int minor, int build)
{
    // 5.0.3313 is too old and 5.0.3314 is not; 5.1 passes with any build, and every major version
    // below 5 fails.
    return major < 5 || (major == 5 && minor == 0 && build < 3314);
}

bool clsMain::CheckForTooOldVersion() const
{
    const platform::BrowserVersion v = platform::browserVersion();
    return IsTooOldVersion(v.major, v.minor, v.build);
}

// --- start and end ----------------------------------------------------------------

void clsMain::Init(MainWindowPort& frm, const std::string& commandLine)
{
    // Holds only the latest description; a later failure overwrites an earlier one.
    std::optional<std::string> lastError;
    // Each step runs even when an earlier one failed; the last failure is logged.
    auto step = [&](auto&& body) {
        handleBrowserErrors(body, [&](const std::string& description) { lastError = description; });
    };

    step([&] {
        mfrmMain_ = &frm;
        frm.setMinimized();
    });
    // The relay belongs to the utilities, so they must exist before the subscription is made. The
    // later steps that use moWndUtils_ depend on this one.
    step([&] {
        moWndUtils_ = std::make_unique<clsWndUtils>(*this);
        moIEEvents_ = moWndUtils_->IERelay();
        relayEvents_ = moIEEvents_->advise(*this);
    });
    // The setting works in reverse: the icon is created while Tray is false. EngineState() follows
    // the same rule.
    step([&] {
        if (!settings_.Tray)
            CreateTrayIcon();
    });
    step([&] {
        // The whole command line is compared, so "-nomouse" with anything added still sets the
        // hook.
        if (commandLine != "-nomouse") {
            if (!mouseHook_)
                mouseHook_ = std::make_unique<clsMouseHookExt>([this](uint32_t message) { MouseHookProc(message); });
            mouseHook_->SetHook();
        }
    });
    step([&] { moWndUtils_->SetFormStyleBits(static_cast<int32_t>(frm.windowHandle()), 0x20000, true); });
    step([&] { moWndUtils_->MakeTopMost(static_cast<int32_t>(frm.windowHandle())); });
    // Without a connection the engine starts switched off, whatever the saved state says.
    step([&] {
        if (moWndUtils_->IsWebConnected()) {
            moWndUtils_->WrapAllIEInstances();
            EngineState(settings_.EngineState);
        } else {
            EngineState(false);
        }
    });
    step([&] { ReadEnabledList(); });
    step([&] { EngineMode(settings_.StartMode); });
    step([&] { snapshots_->RefreshSnapshotButtons(); });
    // A failure here counts like that of any other step and switches the engine off below, unlike
    // one of the site manager.
    step([&] {
        g_Washer = com::createObject(kWasherClass);
        com::callMember(g_Washer, "Init");
    });
    // Tested after the last step, so the rules, the mode and the buttons are set up even when the
    // engine ends up off.
    if (lastError) {
        LogEvent(TrRes(100) + " " + *lastError, std::nullopt, true);
        EngineState(false);
    }
    // A missing site manager does not stop the engine.
    ignoreBrowserErrors([&] {
        g_SiteManager = com::createObject(kSiteManagerClass);
        com::callMember(g_SiteManager, "setlangpack", com::Variant(languageTextArray(texts_)));
    });
}

void clsMain::QuitEngine()
{
    if (MainWindowPort* frm = mfrmMain_) {
        frm->setBusyCursor();
        frm->setStatusText(TrRes(167));
        frm->setEnabled(false);
    }
    // Lets the window show its busy look before the slower work starts. Other events run here too,
    // while g_Quitting is still false.
    QCoreApplication::processEvents();
    // From here on MouseHookProc() returns at once.
    g_Quitting = true;
    // The counter saves with a delay, so a count still waiting is written now.
    killedPopups_.Save();
    if (mouseHook_)
        mouseHook_->RemoveHook();
    if (moWndUtils_)
        moWndUtils_->RemoveWrappedIEInstancies();
    DestroyTrayIcon();
    // A plug-in that fails to close is ignored, so the rest of the shutdown still runs.
    if (g_Washer)
        ignoreBrowserErrors([&] { com::callMember(g_Washer, "closeme"); });
    g_Washer.reset();
    if (g_SiteManager)
        ignoreBrowserErrors([&] { com::callMember(g_SiteManager, "unloadMainForm"); });
    g_SiteManager.reset();
    // The program does not end inside this call; the window's timer takes over once it has
    // returned.
    if (mfrmMain_)
        mfrmMain_->startQuitTimer();
}

modEnum& clsMain::WatchDog()
{
    // Built on first use and kept, so later calls return the same object.
    if (!watchDog_)
        watchDog_ = std::make_unique<modEnum>(*this);
    return *watchDog_;
}

void clsMain::RemoveDeadIEs()
{
    if (moWndUtils_)
        moWndUtils_->RemoveDeadIEs();
}

// --- state, mode, status ------------------------------------------------------------

bool clsMain::IsWebConnected() const
{
    return moWndUtils_ && moWndUtils_->IsWebConnected();
}

void clsMain::EngineState(bool b)
{
    // Set before the connection is tested; the branch without a connection takes it back.
    engineState_ = b;
    MainWindowPort* frm = mfrmMain_;
    if (b) {
        // Asked to start without a connection, the engine only stores false and renews the status
        // text: buttons, menu, icon and wrappers stay as they are.
        if (IsWebConnected()) {
            if (frm) {
                frm->setStartButton(true, TrRes(102), 102);
                frm->setStartMenuChecked(true);
                frm->setIcon(101);
            }
            if (!settings_.Tray)
                CreateTrayIcon();
            // Needs no null test, because IsWebConnected() is true only when the utilities exist.
            moWndUtils_->WrapAllIEInstances();
            if (frm)
                frm->startFloatingAdsTimer(20);
        } else {
            engineState_ = false;
        }
    } else {
        if (frm) {
            frm->setStartButton(false, TrRes(101), 101);
            frm->setStartMenuChecked(false);
            frm->setIcon(103);
        }
        if (!settings_.Tray)
            CreateTrayIcon();
        // The wrappers go before the list is rebuilt, since the list is made from them.
        if (moWndUtils_)
            moWndUtils_->RemoveWrappedIEInstancies();
        ListActiveIEs();
    }
    ShowEngineStatus();
}

void clsMain::EngineMode(bool b)
{
    // The mode does not start or stop anything here; decideNewWindow() reads it as naturalMode.
    engineMode_ = b;
    if (mfrmMain_)
        mfrmMain_->setModeLook(b);
    ShowEngineStatus();
}

void clsMain::ShowEngineStatus()
{
    if (!mfrmMain_)
        return;
    // Off wins over the mode: a stopped engine shows text 103, a running one 104 or 105.
    const int text = !engineState_ ? 103 : engineMode_ ? 104 : 105;
    mfrmMain_->setStatusText(TrRes(text));
}

void clsMain::Hided(bool b)
{
    if (!mfrmMain_)
        return;
    if (b) {
        mfrmMain_->setVisible(false);
        // Hiding also empties the dump information; showing the window again does not bring it
        // back.
        mfrmMain_->clearDumpInfo();
    } else {
        mfrmMain_->setVisible(true);
    }
}

std::string clsMain::VersionStr() const
{
    // The revision is padded to three digits: 2, 1 and 7 give "2.1.007". snprintf() cuts off
    // whatever would not fit the buffer.
    char text[64];
    std::snprintf(text, sizeof text, "%d.%d.%03d", settings::kVersionMajor, settings::kVersionMinor,
                  settings::kVersionRevision);
    return text;
}

void clsMain::ListActiveIEs()
{
    // Asking a browser or the window may let other events run, and these may call this method
    // again. Such a call only leaves a request, so two builds cannot mix their lines; the running
    // loop then builds once more, however many requests came in.
    if (listBusy_) {
        listAgain_ = true;
        return;
    }
    listBusy_ = true;
    do {
        // Cleared before the build, so a request that arrives during it is seen by the loop's
        // test.
        listAgain_ = false;
        listActiveBrowsers();
    } while (listAgain_);
    listBusy_ = false;
}

void clsMain::listActiveBrowsers()
{
    MainWindowPort* frm = mfrmMain_;
    // A copy of the collection: its shared pointers keep the wrappers alive, and the loop is not
    // disturbed if the collection changes meanwhile.
    const std::vector<IEItemPtr> items = moWndUtils_ ? moWndUtils_->IECollection() : std::vector<IEItemPtr>{};
    if (!frm)
        return;
    frm->clearActiveList();
    for (const IEItemPtr& item : items) {
        if (!item->mbIsAlive || !item->moIE())
            continue;
        // A browser that does not answer adds no line.
        ignoreBrowserErrors([&] {
            if (auto doc = item->moIE()->document())
                frm->addActiveItem(doc->url(), item->mlHwnd);
        });
    }
    // Counts every wrapper, listed or not: with three wrappers of which one is dead, the count is
    // 3 and the list has at most two lines.
    frm->setWrappedCount(std::to_string(items.size()));
    frm->setBrowserButtons(!items.empty());
}

// --- counter and icon -----------------------------------------------------------------

void clsMain::AddKilledPopupToIni()
{
    // A stored count that is not a number starts counting again instead of
    // failing every refusal; the count stops at the largest 32-bit value.
    const int32_t n = killedPopups_.Add();
    // The text changes only for a count above zero; ResetPopupKilledCounter() is what blanks it.
    if (n > 0 && mfrmMain_)
        mfrmMain_->setCounterText(std::to_string(n));
}

void clsMain::ResetPopupKilledCounter()
{
    killedPopups_.Reset();
    if (mfrmMain_)
        mfrmMain_->setCounterText(std::string());
}

void clsMain::AnimateIcon(int iconResource)
{
    if (!mfrmMain_)
        return;
    // Only icon 102, the one shown when a pop-up is refused, starts the icon timer.
    if (iconResource == 102)
        mfrmMain_->startIconTimer();
    mfrmMain_->setIcon(iconResource);
    tray_->ShowIcon(iconResource);
}

void clsMain::DisableFloatingAds()
{
    floatingAds_->Run();
}

bool clsMain::FloatingAdPassUnderWay() const
{
    return floatingAds_->Busy();
}

void clsMain::ShowHideTerminatedList(bool bShow)
{
    if (!mfrmMain_)
        return;
    // The steps are applied in the table's order, which is part of the layout.
    for (const LayoutStep& step : terminatedListLayout(bShow))
        mfrmMain_->setLayoutValue(step.what, step.twips);
}

void clsMain::CreateTrayIcon()
{
    tray_->CreateTrayIcon();
}

void clsMain::DestroyTrayIcon()
{
    tray_->DestroyTrayIcon();
}

// --- rules --------------------------------------------------------------------------

void clsMain::SetAllowed(const std::string& sURL)
{
    // An empty argument stands for the last address that ActiveURL() kept. If that is empty as
    // well, the method returns and both flags keep their earlier values.
    std::string url = sURL.empty() ? activeUrl_ : sURL;
    if (url.empty())
        return;
    // The two rule types are tested independently, so an address may set both flags; decidePopup()
    // is given both.
    const bool allow = g_Rules.Matches(rule_type::Allow, url);
    const bool disallow = g_Rules.Matches(rule_type::Disallow, url);
    if (allow) {
        if (mfrmMain_)
            mfrmMain_->setAllowedColour(0xFFFFFF);
        LogEvent("Allowed site");
    } else if (mfrmMain_) {
        mfrmMain_->setAllowedColour(0);
    }
    allowed_ = allow;
    if (disallow)
        LogEvent("Disallowed site");
    disallowed_ = disallow;
}

bool clsMain::IsDisallowedSite(const std::string& url) const
{
    // Tests the Block rules, not the Disallow rules that SetAllowed() uses: Block stops a
    // navigation, Disallow feeds the pop-up decision.
    return g_Rules.Matches(rule_type::Block, url);
}

bool clsMain::IsAllowedSite(const std::string& url) const
{
    return g_Rules.Matches(rule_type::Allow, url);
}

void clsMain::ReadEnabledList()
{
    const std::filesystem::path path = ruleFilePath(folder_);
    // With the error code given, a path that cannot be checked counts as missing and does not
    // throw. The rules already in memory then stay.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        LogEvent("No rule file " + path.string());
        return;
    }
    // Problems are logged one by one on forced lines, and the rules that could be read are still
    // taken over.
    RuleFileRead read = readRuleFile(path);
    for (const std::string& problem : read.problems)
        LogEvent(problem, std::nullopt, true);
    // Texts read from lines hold no line break, so the list takes them all.
    (void)g_Rules.Assign(std::move(read.rules));
}

Result<void> clsMain::WriteEnabledList()
{
    // A failure is logged here and also returned, so a caller need not log it again.
    Result<void> written = writeRuleFile(ruleFilePath(folder_), g_Rules.items());
    if (!written)
        LogEvent("WriteEnabledList: " + written.message(), std::nullopt, true);
    return written;
}

void clsMain::ActiveURL(const std::string& url)
{
    // An empty address keeps the last one, which SetAllowed() falls back on.
    if (!url.empty())
        activeUrl_ = url;
}

void clsMain::ActiveTitle(const std::string& title)
{
    activeTitle_ = title;
    if (mfrmMain_)
        mfrmMain_->setActiveTitle(title);
}

void clsMain::ShowLogo(QLabel& pictureBox) const
{
    ProgramLogo(folder_).showIn(pictureBox);
}

// --- browser options ------------------------------------------------------------------

void clsMain::ChkIfHomePageChanged()
{
    if (const std::optional<std::string> found = options_.ChkIfHomePageChanged(settings_.HomePage))
        LogEvent("REG_CHANGED:" + *found);
}

// --- plug-in bindings ------------------------------------------------------------------

void clsMain::GetAliases()
{
    g_Aliases.GetAliases(g_SiteManager);
}

void clsMain::OpenHomeSite()
{
    if (moWndUtils_)
        moWndUtils_->Surf(kHomeSite);
}

void clsMain::OpenSupportSite()
{
    if (moWndUtils_)
        moWndUtils_->Surf(kSupportSite);
}

void clsMain::OpenFavoritesPlugin()
{
    openFavoritesPlugin(languageTextArray(texts_));
}

com::Ref<com::Dispatch> clsMain::HostObject()
{
    // One host serves all callers and is made at the first request. Its callback holds `this`,
    // which is why the destructor detaches it.
    if (!host_)
        host_ = com::makeRef<EngineHost>([this] { GetAliases(); });
    return host_;
}

// --- mouse hook ---------------------------------------------------------------------

void clsMain::MouseHookProc(uint32_t message)
{
    if (g_Quitting)
        return;
    using namespace platform::mouse_message;
    if (message == LeftButtonDown || message == NonClientLeftButtonDown) {
        if (moWndUtils_)
            moWndUtils_->InspectClickedWindow();
        // A press, on a caption too, opens the way for a new window. An accepted window, a
        // completed navigation, an unload or a quit closes it again.
        preventWin_ = false;
        if (mfrmMain_) {
            mfrmMain_->setMouseColour(0xFF0000);
            mfrmMain_->restartMouseHookTimer(settings_.ReleaseInterval);
        }
    }
    // Runs on press and on release, since either may leave another browser active; presses on a
    // caption are left out.
    if (message == LeftButtonDown || message == LeftButtonUp) {
        if (moWndUtils_)
            moWndUtils_->GetactiveBrowsersInfos();
    }
    if (message == LeftButtonDown)
        closeTrayMenuOnPressOutside();
}

void clsMain::closeTrayMenuOnPressOutside()
{
    // A press in a window's client area outside the tray menu closes it; a
    // press on a caption or inside the menu leaves it open.
    if (!mfrmMain_ || !moWndUtils_)
        return;
    if (const std::optional<TwipsRect> menu = mfrmMain_->trayMenuBounds(); menu && !moWndUtils_->IsMouseOverForm(*menu))
        mfrmMain_->unloadTrayMenu();
}

// --- the pop-up decision -----------------------------------------------------------------

std::vector<frmIEHost*> clsMain::PopupHosts() const
{
    // Hosts that were closed are null by now and are skipped; their entries stay until the next
    // capture clears them.
    std::vector<frmIEHost*> alive;
    for (const auto& host : hosts_)
        if (host)
            alive.push_back(host.data());
    return alive;
}

void clsMain::capturePopup(BrowserPtr& newWindow, int32_t hwnd, bool validClick)
{
    // The host is held through a QPointer, which turns null if the host is deleted elsewhere;
    // clsMain's destructor deletes those that remain.
    auto* host = new frmIEHost(*this);
    std::erase_if(hosts_, [](const QPointer<frmIEHost>& h) { return h.isNull(); });
    hosts_.emplace_back(host);
    host->WebBrowser1->object()->setRegisterAsBrowser(false);
    // Handing over this browser object makes the pop-up load in the host. `cancel` stays
    // untouched, because the window is captured and not refused.
    newWindow = host->WebBrowser1->object();
    LogEvent(std::string("NEW_WIN_DIS:") + "Pr: " + boolText(preventWin_) + ", " + "Va:" + boolText(validClick),
             std::to_string(hwnd));
    // A captured pop-up counts like a refused one.
    AddKilledPopupToIni();
}

void clsMain::IENewWindow2(BrowserPtr& newWindow, bool& cancel, int32_t& hwnd, BrowserPtr& opener)
{
    // A decision that fails refuses the window and says why on a forced line.
    handleBrowserErrors([&] { decideNewWindow(newWindow, cancel, hwnd, opener); },
                        [&](const std::string& description) {
                            cancel = true;
                            LogEvent("PEL-20 panic: ", description, true);
                        });
}

void clsMain::decideNewWindow(BrowserPtr& newWindow, bool& cancel, int32_t hwnd, const BrowserPtr& opener)
{
    // Relies on moWndUtils_ being set: the relay that raises this event comes from it.
    clsWndUtils& utils = *moWndUtils_;
    PopupInputs in;
    // The keys are read first, as they tell the state at the moment of the call and the steps
    // below may take time.
    in.ctrlHeld = g_AsyncHook->ControlPress();
    in.shiftHeld = g_AsyncHook->ShiftPress();
    const std::string lastClass = utils.LastClickedClass();
    in.classInDisabledList = utils.IsClassInList(lastClass, "DISABLED");
    in.classInEnabledList = utils.IsClassInList(lastClass, "ENABLED");
    in.validClick = utils.MouseInValidRange();
    // Without an opener there is no address to test. The error ends in IENewWindow2(), which
    // refuses the window.
    if (!opener)
        throw com::ComError(com::errc::ObjectNotSet);
    // Must come before the next two lines: it sets the flags they copy. An opener with an empty
    // address is judged by the last active one.
    SetAllowed(opener->locationUrl());
    in.allowedSite = allowed_;
    in.disallowedSite = disallowed_;
    in.openerReadyState = static_cast<int>(opener->readyState());
    in.engineOn = engineState_;
    in.naturalMode = engineMode_;
    in.preventWin = preventWin_;
    const PopupVerdict verdict = decidePopup(in);
    if (verdict.openerNotReady)
        LogEvent("READYSTATE 0: ", std::to_string(hwnd));

    if (!verdict.refuse) {
        LogEvent("NEW_WIN_ENA", std::to_string(hwnd));
        // One press lets one window through: the flag is set again and the clicked class is
        // cleared, so the next window is not judged by this click.
        preventWin_ = true;
        utils.LastClickedClass("");
    } else if (settings_.LogPopups) {
        // With LogPopups on, a refused window is captured in a host; otherwise it is cancelled
        // with a sound and an icon change.
        capturePopup(newWindow, hwnd, in.validClick);
    } else {
        utils.PlayDefinedSound();
        AnimateIcon(102);
        AddKilledPopupToIni();
        cancel = true;
    }
}

// --- the other relay events -----------------------------------------------------------------

void clsMain::followAlias(std::string& url, int32_t hwnd)
{
    // An empty name means there is no alias. Allow() is asked only when there is one, so other
    // addresses do not reach redirects_.
    const std::string target = GetAliasName(url);
    if (target.empty() || !redirects_.Allow(hwnd, url, target))
        return;
    // The navigation under way is not cancelled: the new one replaces it.
    if (BrowserPtr browser = moWndUtils_ ? moWndUtils_->GetIEByHwnd(hwnd) : nullptr)
        browser->navigate2(target);
}

void clsMain::IEBeforeNavigate2(const BrowserPtr&, std::string& address, int32_t&, std::string&, std::string&,
                                std::string&, bool& cancel, int32_t& hwnd)
{
    // Each step runs even when the one before failed. The steps see the
    // address in lower case; the browser's own argument stays as it was.
    std::string url = address;
    ignoreBrowserErrors([&] { followAlias(url, hwnd); });
    // Stays false if the rule test fails, and the navigation then goes on.
    bool blocked = false;
    ignoreBrowserErrors([&] { blocked = IsDisallowedSite(url); });
    if (blocked) {
        if (mfrmMain_)
            mfrmMain_->addToTerminatedList(TrRes(115) + " " + url);
        LogEvent("BEF_NAV_DISABLED:" + url, std::to_string(hwnd));
        if (moWndUtils_)
            moWndUtils_->PlayDefinedSound();
        // Reaches the browser through the references that the relay and the wrapper pass on.
        cancel = true;
    } else {
        ListActiveIEs();
        LogEvent("BEF_NAV:" + url, std::to_string(hwnd));
    }
}

void clsMain::IENavigateComplete2(const BrowserPtr&, std::string&, int32_t hwnd)
{
    // After a completed navigation a new press is needed before preventWin_ is clear again.
    preventWin_ = true;
    ListActiveIEs();
    LogEvent("NAV_COMPLETED", std::to_string(hwnd));
}

void clsMain::DownloadBegin(int32_t& hwnd)
{
    // Ctrl or Shift held at this download keeps the floating-ad passes off for
    // this page; a download without them lets them run again.
    mbKeyPressed = g_AsyncHook->ControlPress() || g_AsyncHook->ShiftPress();
    ListActiveIEs();
    LogEvent("DW_BEGIN", std::to_string(hwnd));
}

void clsMain::DownloadComplete(std::string& url, std::string& locationName, int32_t& hwnd)
{
    // The setting works in reverse: the passes run while FloatingAds is false and no key was held
    // at the start of the download.
    if (!settings_.FloatingAds && !mbKeyPressed) {
        DisableFloatingAds();
        if (mfrmMain_)
            mfrmMain_->stopFloatingAdsTimer();
    }
    LogEvent("DW_COMPLETE", std::to_string(hwnd));
    // The page's name is what is compared, not its address, and nothing is recorded while the
    // assistant is off.
    if (settings_.NavigateAssistant && locationName != "about:blank")
        moHistory.Add(url);
}

void clsMain::OnQuit(int32_t& hwnd)
{
    preventWin_ = true;
    // Window handles can be used again, so what was remembered for this one must not carry over to
    // a later window.
    redirects_.Forget(hwnd);
    // Marked before the list is rebuilt below, so the closed browser no longer gets a line.
    if (moWndUtils_)
        moWndUtils_->MarkIEasDead(hwnd);
    LogEvent("QUIT", std::to_string(hwnd));
    ListActiveIEs();
}

void clsMain::OnLoad(int32_t& hwnd)
{
    LogEvent("ONLOAD", std::to_string(hwnd));
    if (!settings_.FloatingAds && !mbKeyPressed) {
        DisableFloatingAds();
        // DownloadComplete() stops this timer; the page's load event starts it again after one
        // immediate pass.
        if (mfrmMain_)
            mfrmMain_->startFloatingAdsTimer(20);
    }
}

void clsMain::onUnload(int32_t& hwnd)
{
    preventWin_ = true;
    LogEvent("ONUNLOAD", std::to_string(hwnd));
}

void clsMain::onBeforeUnload(int32_t& hwnd, BrowserPtr& browser)
{
    ignoreBrowserErrors([&] {
        // A status text such as "JavaScript:open()" leaves preventWin_ as it is, so a window the
        // page opens may still pass. A missing browser counts as an empty text and sets the flag;
        // one that fails to answer changes nothing and logs nothing.
        if (asciiLower(browser ? browser->statusText() : std::string()).find("javascript") == std::string::npos) {
            preventWin_ = true;
            LogEvent("ONBEFOREUNLOAD", std::to_string(hwnd));
        } else {
            LogEvent("ONBEFOREUNLOAD, Java popup ok", std::to_string(hwnd));
        }
    });
}

void clsMain::TitleChange(int32_t& hwnd)
{
    LogEvent("TITLE_CHANGE", std::to_string(hwnd));
}

void clsMain::WindowRegistered(int32_t& hwnd)
{
    LogEvent("WIN_REGISTERED", std::to_string(hwnd));
    ListActiveIEs();
}

void clsMain::WindowRemoved(int32_t& hwnd, std::string& reason)
{
    // An empty reason drops the colon as well.
    LogEvent(reason.empty() ? std::string("WIN_REMOVED") : "WIN_REMOVED: " + reason, std::to_string(hwnd));
    ListActiveIEs();
}

void clsMain::WindowDead(int32_t& hwnd)
{
    // Only logs; unlike a removal, it does not rebuild the list.
    LogEvent("WIN_DEAD", std::to_string(hwnd));
}

void clsMain::Error(std::string& text, int32_t& hwnd)
{
    LogEvent("WARNING: " + text, std::to_string(hwnd));
}

// Only an address that was not found opens the assistant, and only while it is
// switched on; it writes no log line.
void clsMain::DNSError(int32_t& hwnd, BrowserPtr&, std::string& url, int32_t& statusCode)
{
    // Other status codes end here without a trace, as does every error while the assistant is off.
    if (!settings_.NavigateAssistant || statusCode != platform::navigate_status::ResourceNotFound)
        return;
    if (mfrmMain_)
        mfrmMain_->showNavigationError(hwnd, url, std::to_string(statusCode));
}

} // namespace pel::engine

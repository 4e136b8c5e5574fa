#include "app/frmMain.h"

#include "app/MainUi.h"
#include "app/ToolLauncher.h"
#include "app/WindowListLines.h"
#include "app/frmAddNew.h"
#include "app/frmAllowed.h"
#include "app/frmFirstTime.h"
#include "app/frmLogMemo.h"
#include "app/frmNaviError.h"
#include "app/frmOptions.h"
#include "app/frmTerminatedPopups.h"
#include "app/frmTooOld.h"
#include "app/frmTrayMenu.h"
#include "common/langpack/clsLangPack.h"
#include "common/settings/InstallSettings.h"
#include "controls/ButtonEx.h"
#include "controls/ControlBase.h"
#include "controls/FXPanel.h"
#include "controls/FontMap.h"
#include "controls/HoverControl.h"
#include "controls/ListBoxEx.h"
#include "controls/Seg.h"
#include "engine/BrowserErrors.h"
#include "engine/EngineTray.h"
#include "engine/ModMain.h"
#include "engine/ProgramIcons.h"
#include "engine/Snapshots.h"
#include "engine/TerminatedListLayout.h"
#include "engine/clsAsyncHook.h"
#include "engine/clsMain.h"
#include "engine/clsWndUtils.h"
#include "engine/modEnum.h"
#include "platform/com/Dispatch.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/WindowFlags.h"
#include "platform/input/KeyState.h"
#include "platform/tray/NotificationArea.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QRandomGenerator>

#include <span>

namespace pel::app {

namespace {

using controls::into;
using controls::kNoText;
using K = MainKind;

// A fixed single border without minimize or maximize box: the engine adds the
// minimize box when it starts (addMinimizeBox()).
constexpr platform::FormFrame kMainFrame{};

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kButtonText = 0x80000012;
// The status line's type, and the smallest it takes to fit a long status.
constexpr double kStatusPoints = 8;
constexpr double kSmallestStatusPoints = 6;

// The design's controls, in creation (and tab) order. Twips within the parent.
struct Design {
    frmMain& f;

    std::vector<MainControlRow> rows() const
    {
        const auto D = kDesignColour;
        return {
            // clang-format off
            // Left column.
            {"cmdStart", K::ToggleButton, nullptr, {60, 60, 1335, 315}, "&Stopped", 13, D, into(f.cmdStart)},
            {"cmdNatural", K::ToggleButton, nullptr, {60, 480, 1335, 315}, "&Natural", 15, D, into(f.cmdNatural)},
            {"cmdStrict", K::ToggleButton, nullptr, {60, 900, 1335, 315}, "St&rict", 17, D, into(f.cmdStrict)},
            {"cmdPanic", K::SkinButton, nullptr, {60, 1485, 1335, 315}, "&Panic!", 18, D, into(f.cmdPanic)},
            // Main panel: site information above, active browsers below.
            {"PnlMain", K::Panel, nullptr, {1500, 60, 6300, 2820}, "", kNoText, kWhite, into(f.PnlMain)},
            {"pnlTerminated_host", K::Panel, "PnlMain", {45, 45, 6210, 1300}, "", kNoText, kWhite, into(f.pnlTerminated_host)},
            {"lclActiveBrowsers", K::Label, "pnlTerminated_host", {90, 45, 2700, 240}, "Fillbee! - site info manager", 979, D, into(f.lclActiveBrowsers)},
            {"cmdShowFillbee", K::HoverButton, "pnlTerminated_host", {2850, 30, 900, 255}, "Show", 973, D, into(f.cmdShowFillbee)},
            {"cmdFillNow", K::HoverButton, "pnlTerminated_host", {3780, 30, 1050, 255}, "Fill fields", 977, D, into(f.cmdFillNow)},
            {"cmdAddNew", K::HoverButton, "pnlTerminated_host", {4860, 30, 1000, 255}, "Add new...", 978, D, into(f.cmdAddNew)},
            {"cmdClearLogInfo", K::HoverButton, "pnlTerminated_host", {5895, 30, 255, 255}, "C", 38, D, into(f.cmdClearLogInfo), "Clear"},
            {"FXPanel4", K::Panel, "pnlTerminated_host", {60, 330, 6090, 915}, "", kNoText, kWhite, into(f.FXPanel4)},
            {"txtLogInfo", K::TextBox, "FXPanel4", {15, 15, 6060, 885}, "", kNoText, D, into(f.txtLogInfo)},
            {"pnlActive_host", K::Panel, "PnlMain", {45, 1395, 6210, 1380}, "", kNoText, kWhite, into(f.pnlActive_host)},
            {"Label1", K::Label, "pnlActive_host", {90, 45, 2400, 240}, "Active browsers", 28, D, into(f.Label1)},
            {"cmdActiveAdd", K::HoverButton, "pnlActive_host", {3150, 30, 1400, 255}, "Add to rules", 30, D, into(f.cmdActiveAdd)},
            {"cmdKill", K::HoverButton, "pnlActive_host", {4590, 30, 1560, 255}, "Close browser", 32, D, into(f.cmdKill)},
            {"lstActive", K::List, "pnlActive_host", {60, 330, 6090, 690}, "", kNoText, D, into(f.lstActive)},
            {"Label7", K::Label, "pnlActive_host", {90, 1080, 1800, 240}, "Snapshot manager", 34, D, into(f.Label7)},
            {"cmdShot", K::HoverButton, "pnlActive_host", {1950, 1065, 1200, 255}, "Snapshot!", 36, SnapshotModes::kModeOff, into(f.cmdShot)},
            {"cmdM0", K::HoverButton, "pnlActive_host", {3210, 1065, 390, 255}, "1", kNoText, SnapshotModes::kModeOff, into(f.cmdM[0])},
            {"cmdM1", K::HoverButton, "pnlActive_host", {3630, 1065, 390, 255}, "2", kNoText, SnapshotModes::kModeOff, into(f.cmdM[1])},
            {"cmdM2", K::HoverButton, "pnlActive_host", {4050, 1065, 390, 255}, "3", kNoText, SnapshotModes::kModeOff, into(f.cmdM[2])},
            {"cmdM3", K::HoverButton, "pnlActive_host", {4470, 1065, 390, 255}, "4", kNoText, SnapshotModes::kModeOff, into(f.cmdM[3])},
            {"cmdM4", K::HoverButton, "pnlActive_host", {4890, 1065, 390, 255}, "5", kNoText, SnapshotModes::kModeOff, into(f.cmdM[4])},
            {"cmdClearSnap", K::HoverButton, "pnlActive_host", {5895, 1065, 255, 255}, "C", 38, SnapshotModes::kModeOff, into(f.cmdClearSnap), "Clear"},
            // Status line.
            {"pnlLed", K::Panel, nullptr, {1500, 2955, 345, 300}, "", 112, kBlack, into(f.pnlLed), "Engine status"},
            {"PctSpectro", K::Picture, "pnlLed", {15, 15, 315, 270}, "", kNoText, D, into(f.PctSpectro)},
            {"pnlInfo", K::ValuePanel, nullptr, {1860, 2955, 4485, 300}, "", 112, kWhite, into(f.pnlInfo), "Engine status"},
            {"pnlInfo2", K::Panel, nullptr, {6360, 2955, 1440, 300}, "", 113, kBlack, into(f.pnlInfo2), "Popups stopped"},
            {"segMain", K::Counter, "pnlInfo2", {45, 60, 900, 195}, "", 113, D, into(f.segMain), "Popups stopped"},
            {"cmdReset", K::HoverButton, "pnlInfo2", {1140, 30, 255, 240}, "C", 39, D, into(f.cmdReset), "Reset the counter of stopped popups"},
            // Diagnostic area.
            {"cmdHide", K::SkinButton, nullptr, {60, 3570, 1335, 315}, "Hide", kNoText, D, into(f.cmdHide)},
            {"FXPanel1", K::Panel, nullptr, {1500, 3420, 6300, 2640}, "", kNoText, kWhite, into(f.FXPanel1)},
            {"FXPanel2", K::Panel, "FXPanel1", {0, 0, 6300, 1530}, "", kNoText, kWhite, {}},
            {"Label2", K::Label, "FXPanel2", {90, 45, 2400, 240}, "PEL-20 message queue", kNoText, D, {}},
            {"ButtonEx2", K::SkinButton, "FXPanel2", {5040, 15, 1200, 285}, "&Clear", kNoText, D, into(f.ButtonEx2), "Clear PEL-20 message queue."},
            {"lstQueue", K::List, "FXPanel2", {60, 330, 6180, 1140}, "", kNoText, D, into(f.lstQueue)},
            {"FXPanel6", K::Panel, "FXPanel1", {0, 1560, 6300, 1020}, "", kNoText, kWhite, {}},
            {"FXPanel7", K::Panel, "FXPanel6", {0, 0, 6300, 255}, "", kNoText, kWhite, {}},
            {"Label3", K::Label, "FXPanel7", {90, 15, 1200, 225}, "Wrapped", kNoText, D, {}},
            {"pnlWarpped", K::ValuePanel, "FXPanel7", {1320, 15, 900, 225}, "", kNoText, kWhite, into(f.pnlWarpped)},
            {"FXPanel8", K::Panel, "FXPanel6", {0, 255, 6300, 255}, "", kNoText, kWhite, {}},
            {"Label4", K::Label, "FXPanel8", {90, 15, 1200, 225}, "ActiveCls", kNoText, D, {}},
            {"pnlActiveCls", K::ValuePanel, "FXPanel8", {1320, 15, 2700, 225}, "", kNoText, kWhite, into(f.pnlActiveCls)},
            {"pnlRepeater", K::ValuePanel, "FXPanel8", {4080, 15, 780, 225}, "", kNoText, kWhite, into(f.pnlRepeater)},
            {"cmdGetWins", K::HoverButton, "FXPanel8", {4920, 15, 1260, 225}, "Get Wins", kNoText, D, into(f.cmdGetWins)},
            {"FXPanel9", K::Panel, "FXPanel6", {0, 510, 6300, 255}, "", kNoText, kWhite, {}},
            {"Label5", K::Label, "FXPanel9", {90, 15, 1200, 225}, "Validification", kNoText, D, {}},
            {"pnlValidRect", K::ValuePanel, "FXPanel9", {1320, 15, 450, 225}, "", kNoText, kWhite, into(f.pnlValidRect)},
            {"pnlMouse", K::ValuePanel, "FXPanel9", {1830, 15, 450, 225}, "", kNoText, kWhite, into(f.pnlMouse)},
            {"pnlAllowed", K::ValuePanel, "FXPanel9", {2340, 15, 450, 225}, "", kNoText, kWhite, into(f.pnlAllowed)},
            {"FXPanel10", K::Panel, "FXPanel6", {0, 765, 6300, 255}, "", kNoText, kWhite, {}},
            {"Label6", K::Label, "FXPanel10", {90, 15, 1200, 225}, "ActiveTitle", kNoText, D, {}},
            {"pnlActiveTitle", K::ValuePanel, "FXPanel10", {1320, 15, 4860, 225}, "", kNoText, kWhite, into(f.pnlActiveTitle)},
            // clang-format on
        };
    }
};

} // namespace

frmMain::frmMain(engine::clsMain& engine, common::clsLangPack* langPack, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | platform::frameHints(kMainFrame))
    , engine_(engine)
    , langPack_(langPack)
    , tools_(std::make_unique<ToolLauncher>(engine.ProgramFolder()))
    , programEnd_([] { QCoreApplication::exit(0); })
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QString::fromLatin1(kProgramTitle));
    setFormFont(this);
    // Minimized, it is hidden (the engine gives it the box); never maximized.
    platform::keepFormFrame(this, platform::FormFrame{.minButton = true});
    buildMenus();
    buildControls();
    buildTimers();
    connectHandlers();
    setTallLayout(true);
}

frmMain::~frmMain()
{
    // The tray menu is a top-level window of its own; it goes with the main window.
    delete trayMenu_.data();
}

void frmMain::buildControls()
{
    auto* form = new QWidget(this);
    form->setObjectName(QStringLiteral("client"));
    form->setAutoFillBackground(true);
    form->setPalette(QPalette(Qt::white));
    setCentralWidget(form);
    const std::vector<MainControlRow> rows = Design{*this}.rows();
    buildMainControls(form, std::span<const MainControlRow>(rows));

    PnlMain->setBorderStyle(1);
    pnlInfo2->setBorderStyle(0);
    pnlLed->setBorderStyle(0);
    segMain->setColor(controls::Seg::Red);
    segMain->setValue(QString());
    cmdReset->setBackColor(kBlack);
    cmdReset->setForeColor(kWhite);
    for (controls::HoverControl* b : {cmdFillNow, cmdAddNew, cmdActiveAdd, cmdKill})
        setHoverEnabled(b, false);
    txtLogInfo->setContextMenuPolicy(Qt::NoContextMenu);
    txtLogInfo->viewport()->installEventFilter(this);
    PctSpectro->setPalette(QPalette(Qt::black));
    PctSpectro->installEventFilter(this);
}

QAction* frmMain::addMenuItem(QMenu* menu, const char* name, const char* caption, int textNumber)
{
    QAction* item = menu->addAction(QString::fromUtf8(caption));
    item->setObjectName(QString::fromLatin1(name));
    common::SetHelpContextID(item, textNumber);
    return item;
}

void frmMain::buildMenus()
{
    auto subMenu = [this](QMenu* parentMenu, const char* name, const char* caption, int textNumber) {
        QMenu* menu = parentMenu ? parentMenu->addMenu(QString::fromUtf8(caption))
                                 : menuBar()->addMenu(QString::fromUtf8(caption));
        menu->setObjectName(QString::fromLatin1(name));
        common::SetHelpContextID(menu, textNumber);
        return menu;
    };
    QMenu* mnuFile = subMenu(nullptr, "mnuFile", "&File", 110);
    mnuStart = addMenuItem(mnuFile, "mnuStart", "&Started", 1);
    mnuNatural = addMenuItem(mnuFile, "mnuNatural", "&Natural mode", 2);
    mnuStrict = addMenuItem(mnuFile, "mnuStrict", "St&rict mode", 3);
    mnuFile->addSeparator()->setObjectName(QStringLiteral("sepis1"));
    mnuQuit = addMenuItem(mnuFile, "mnuQuit", "&Quit program", 4);
    for (QAction* checked : {mnuStart, mnuNatural, mnuStrict})
        checked->setCheckable(true);

    QMenu* mnuTools = subMenu(nullptr, "mnuTools", "&Tools", 5);
    mnuAllowed = addMenuItem(mnuTools, "mnuAllowed", "&Rules list", 6);
    mnuTerminated = addMenuItem(mnuTools, "mnuTerminated", "Terminated popups", 20);
    mnuOptions = addMenuItem(mnuTools, "mnuOptions", "&Options", 7);
    mnuTools->addSeparator()->setObjectName(QStringLiteral("sepis6"));
    mnuScrubly = addMenuItem(mnuTools, "mnuScrubly", "Scrubdeck - cache cleaner", 8);
    mnuFavo = addMenuItem(mnuTools, "mnuFavo", "Findlet - Favorites search plugin", 142);
    mnuFillbee = addMenuItem(mnuTools, "mnuFillbee", "Fillbee! - site manager plugin", 143);
    MnuHost = addMenuItem(mnuTools, "MnuHost", "Host Manager", 184);
    QMenu* mnuExplore = subMenu(mnuTools, "mnuExplore", "Explore...", 168);
    mnucookies = addMenuItem(mnuExplore, "mnucookies", "Cookies", 542);
    mnuIEHistory = addMenuItem(mnuExplore, "mnuIEHistory", "IE History", 532);
    mnuCache = addMenuItem(mnuExplore, "mnuCache", "Temporary internet files", 512);
    mnuFavorites = addMenuItem(mnuExplore, "mnuFavorites", "Favorites", 723);

    QMenu* mnuHelp = subMenu(nullptr, "mnuHelp", "&Help", 9);
    mnuAbout = addMenuItem(mnuHelp, "mnuAbout", "&Surf to support site", 11);
    mnuHelpSite = addMenuItem(mnuHelp, "mnuHelpSite", "&Quick help", 10);
    mnuCheck = addMenuItem(mnuHelp, "mnuCheck", "&Check for newer versions", 12);
}

void frmMain::buildTimers()
{
    struct TimerRow {
        QTimer& timer;
        int interval;
        bool enabled;
        void (frmMain::*tick)();
    };
    const TimerRow timers[] = {
        {tmrFloatingads, 500, true, &frmMain::tmrFloatingads_Timer},
        {tmrWatchDog, 0, true, &frmMain::tmrWatchDog_Timer},
        {tmrSetFocus, 5000, true, &frmMain::tmrSetFocus_Timer},
        {tmrIcon, 1000, false, &frmMain::tmrIcon_Timer},
        {tmrQuit, 1500, false, &frmMain::tmrQuit_Timer},
        {tmrDeleteIEs, 20000, true, &frmMain::tmrDeleteIEs_Timer},
        {tmrMouseHook, 2000, false, &frmMain::tmrMouseHook_Timer},
    };
    for (const TimerRow& t : timers) {
        t.timer.setInterval(t.interval);
        connect(&t.timer, &QTimer::timeout, this, t.tick);
    }
    // The watchdog's interval comes from the settings when the window loads.
    for (const TimerRow& t : timers)
        if (t.enabled && &t.timer != &tmrWatchDog)
            t.timer.start();
}

void frmMain::connectHandlers()
{
    using controls::ButtonEx;
    using controls::HoverControl;
    connect(cmdStart, &ButtonEx::Click, this, &frmMain::cmdStart_Click);
    // A press that ends without a click (released elsewhere, or Space held
    // while the focus leaves) has flipped the button's look: the engine's
    // state shows again.
    for (ButtonEx* b : {cmdStart, cmdNatural, cmdStrict})
        b->installEventFilter(this);
    connect(cmdNatural, &ButtonEx::Click, this, [this] { engine_.EngineMode(true); });
    connect(cmdStrict, &ButtonEx::Click, this, [this] { engine_.EngineMode(false); });
    connect(cmdPanic, &ButtonEx::Click, this, &frmMain::cmdPanic_Click);
    connect(cmdReset, &HoverControl::Click, this, &frmMain::cmdReset_Click);
    connect(cmdHide, &ButtonEx::Click, this, &frmMain::cmdHide_Click);

    connect(lstActive, &controls::ListBoxEx::Click, this, &frmMain::lstActive_Click);
    connect(lstActive, &controls::ListBoxEx::DblClick, this, &frmMain::lstActive_DblClick);
    connect(cmdKill, &HoverControl::Click, this, &frmMain::cmdKill_Click);
    connect(cmdActiveAdd, &HoverControl::Click, this, &frmMain::cmdActiveAdd_Click);
    connect(cmdShot, &HoverControl::Click, this, &frmMain::cmdShot_Click);
    connect(cmdClearSnap, &HoverControl::Click, this, &frmMain::cmdClearSnap_Click);
    for (int i = 0; i < static_cast<int>(cmdM.size()); ++i)
        connect(cmdM[i], &HoverControl::Click, this, [this, i] { cmdM_Click(i); });

    connect(cmdShowFillbee, &HoverControl::Click, this, &frmMain::cmdShowFillbee_Click);
    connect(cmdFillNow, &HoverControl::Click, this, &frmMain::FillNow);
    connect(cmdAddNew, &HoverControl::Click, this, &frmMain::cmdAddNew_Click);
    connect(cmdClearLogInfo, &HoverControl::Click, this, [this] { txtLogInfo->clear(); });

    connect(pnlInfo2, &controls::FXPanel::DblClick, this, &frmMain::pnlInfo2_DblClick);
    connect(ButtonEx2, &ButtonEx::Click, this, [this] { queueClear(); });
    connect(lstQueue, &controls::ListBoxEx::DblClick, this, &frmMain::lstQueue_DblClick);
    connect(cmdGetWins, &HoverControl::Click, this, &frmMain::ShowWindowList);

    connect(mnuStart, &QAction::triggered, this, &frmMain::cmdStart_Click);
    connect(mnuNatural, &QAction::triggered, this, [this] { engine_.EngineMode(true); });
    connect(mnuStrict, &QAction::triggered, this, [this] { engine_.EngineMode(false); });
    connect(mnuQuit, &QAction::triggered, this, &frmMain::mnuQuit_Click);
    connect(mnuAllowed, &QAction::triggered, this, &frmMain::mnuAllowed_Click);
    connect(mnuTerminated, &QAction::triggered, this, &frmMain::mnuTerminated_Click);
    connect(mnuOptions, &QAction::triggered, this, &frmMain::mnuOptions_Click);
    connect(mnuScrubly, &QAction::triggered, this, &frmMain::mnuScrubly_Click);
    connect(mnuFavo, &QAction::triggered, this, &frmMain::mnuFavo_Click);
    connect(mnuFillbee, &QAction::triggered, this, &frmMain::mnuFillbee_Click);
    connect(MnuHost, &QAction::triggered, this, &frmMain::MnuHost_Click);
    const std::pair<QAction*, int> folders[] = {
        {mnucookies, 33}, {mnuIEHistory, 34}, {mnuCache, 32}, {mnuFavorites, 6}};
    for (const auto& entry : folders) {
        const int folder = entry.second; // a plain copy: clang before 16 cannot capture a structured binding
        connect(entry.first, &QAction::triggered, this, [this, folder] { mnuExplore_Click(folder); });
    }
    connect(mnuAbout, &QAction::triggered, this, &frmMain::mnuAbout_Click);
    connect(mnuHelpSite, &QAction::triggered, this, &frmMain::mnuHelpSite_Click);
    connect(mnuCheck, &QAction::triggered, this, &frmMain::mnuCheck_Click);
}

// --- load, close, minimize -----------------------------------------------------

void frmMain::Form_Load(const std::string& commandLine)
{
    engine::CenterForm(*this);
    engine_.ReadINI(*this);
    if (langPack_) {
        langPack_->SetMainWindow(this);
        langPack_->ReadLangPack(engine_.Settings().Language);
    }
    engine_.Init(*this, commandLine);
    if (langPack_)
        langPack_->SetLanguage(this, com::Variant(true));
    if (engine_.CheckForTooOldVersion()) {
        // Closing the notice ends the program.
        frmTooOld notice(*this, engine_);
        notice.exec();
        return;
    }
    if (engine_.CheckForFirstTime()) {
        // Modal over the whole program, without holding up the rest of the load.
        auto* intro = new frmFirstTime(*this, engine_);
        intro->setAttribute(Qt::WA_DeleteOnClose);
        intro->setWindowModality(Qt::ApplicationModal);
        intro->show();
    }
    tmrWatchDog.setInterval(engine_.Settings().WatchDogInterval);
    tmrWatchDog.start();
    engine_.GetAliases();
    loaded_ = true;
}

void frmMain::closeEvent(QCloseEvent* event)
{
    // The window is never unloaded while the program runs: closing hides it.
    event->ignore();
    ReleaseMemory();
    engine_.Hided(true);
}

void frmMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !(windowState() & Qt::WindowMinimized) || !loaded_)
        return;
    // A window manager that minimizes a modal dialog minimizes the window under
    // it too (openbox does); the dialog keeps no minimized state (its frame has
    // no minimize box) and brings this window back with it.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this)
        return;
    // Minimized to the tray icon; without one that the user can reach, the
    // window stays on the task bar, where the user finds it again.
    if (!trayIconReachable())
        return;
    engine_.Hided(true);
    ReleaseMemory();
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    const bool engineButton = watched == cmdStart || watched == cmdNatural || watched == cmdStrict;
    if (engineButton && (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::FocusOut))
        showEngineLook(); // before the button's own handling, which may click

    if (watched == txtLogInfo->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        txtLogInfo_DblClick();
        return true;
    }
    if (watched == PctSpectro && event->type() == QEvent::MouseButtonRelease) {
        PctSpectro_Click();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool frmMain::trayIconReachable() const
{
    const platform::TrayIcon* icon = engine_.Tray().moTray();
    return icon && icon->isShown() && platform::notificationArea().reachable();
}

void frmMain::ReleaseMemory()
{
    tools_->releaseMemory();
}

// --- engine buttons -----------------------------------------------------------------

void frmMain::showEngineLook()
{
    cmdStart->setValue(engine_.EngineState() ? 0 : 1);
    setModeLook(engine_.EngineMode());
}

void frmMain::cmdStart_Click()
{
    engine_.EngineState(!engine_.EngineState());
    // The button shows the engine's state, also when it could not switch
    // (offline) and the click came from the keyboard.
    showEngineLook();
}

void frmMain::cmdPanic_Click()
{
    if (engine::clsWndUtils* utils = engine_.moWndUtils())
        utils->TerminateAllWins();
}

void frmMain::cmdReset_Click()
{
    const int answer = platform::MsgBox(langText(40), platform::vbYesNo + platform::vbQuestion, kProgramTitle);
    if (answer == platform::vbYes)
        engine_.ResetPopupKilledCounter();
}

void frmMain::cmdHide_Click()
{
    engine_.ShowHideTerminatedList(engine_.Settings().LogPopups);
}

// --- active browsers ----------------------------------------------------------------

std::intptr_t frmMain::selectedHandle() const
{
    return lineChosen()
               ? static_cast<std::intptr_t>(lstActive->mcListBox->currentItem()->data(Qt::UserRole).toLongLong())
               : 0;
}

std::string frmMain::selectedAddress() const
{
    return lineChosen() ? utf8(lstActive->mcListBox->currentItem()->text()) : std::string();
}

bool frmMain::lineChosen() const
{
    const QListWidgetItem* item = lstActive->mcListBox->currentItem();
    return item && item->isSelected();
}

void frmMain::lstActive_Click()
{
    for (controls::HoverControl* b : {cmdFillNow, cmdActiveAdd, cmdKill})
        setHoverEnabled(b, lineChosen());
}

void frmMain::lstActive_DblClick()
{
    engine::clsWndUtils* utils = engine_.moWndUtils();
    if (const std::intptr_t hwnd = selectedHandle(); hwnd && utils)
        utils->SetFocusByHwnd(static_cast<platform::WindowHandle>(hwnd));
}

bool frmMain::stillWrapped(std::intptr_t hwnd) const
{
    const engine::clsWndUtils* utils = engine_.moWndUtils();
    if (!utils || !hwnd)
        return false;
    const std::vector<engine::IEItemPtr>& wrapped = utils->IECollection();
    return std::any_of(wrapped.begin(), wrapped.end(),
                       [hwnd](const engine::IEItemPtr& item) { return item->mbIsAlive && item->mlHwnd == hwnd; });
}

void frmMain::cmdKill_Click()
{
    // The list may be older than the browser it names: the handle is looked up
    // again among the wrapped browsers, so that no other window that took it
    // over meanwhile is closed or has its process ended.
    const std::intptr_t hwnd = selectedHandle();
    if (!stillWrapped(hwnd))
        return;
    engine::clsWndUtils& utils = *engine_.moWndUtils();
    const engine::clsAsyncHook& keys = engine_.AsyncHook();
    if (keys.ShiftPress() || keys.ControlPress()) {
        utils.KillProcess(static_cast<platform::WindowHandle>(hwnd), 0);
        engine_.ListActiveIEs();
    } else {
        utils.TerminateWindowByHwnd(static_cast<platform::WindowHandle>(hwnd));
    }
}

void frmMain::cmdActiveAdd_Click()
{
    const std::string address = selectedAddress();
    if (address.empty())
        return;
    wrappedDialog([&] {
        frmAddNew dialog(*this, engine_);
        dialog.ShowAddForm(std::nullopt, address);
    });
}

// --- snapshot slots -------------------------------------------------------------------

void frmMain::paintSnapshotButtons()
{
    cmdShot->setBackColor(snapshotModes_.shotColour());
    cmdClearSnap->setBackColor(snapshotModes_.clearColour());
}

void frmMain::cmdShot_Click()
{
    snapshotModes_.toggleSave();
    paintSnapshotButtons();
}

void frmMain::cmdClearSnap_Click()
{
    snapshotModes_.toggleClear();
    paintSnapshotButtons();
}

void frmMain::cmdM_Click(int index)
{
    switch (snapshotModes_.slotClicked()) {
    case SnapshotModes::Action::Save: engine_.Snapshot().SaveSnapShot(index + 1); break;
    case SnapshotModes::Action::Clear: engine_.Snapshot().ClearSnapShot(index); break;
    case SnapshotModes::Action::Show: engine_.Snapshot().ShowSnapshot(index + 1); break;
    }
    paintSnapshotButtons();
}

// --- site information -----------------------------------------------------------------

void frmMain::cmdShowFillbee_Click()
{
    // Each step runs even when the one before it failed.
    engine_.Hided(true);
    engine::ignoreBrowserErrors([&] {
        com::Variant host(engine_.HostObject());
        com::callMember(engine_.SiteManager(), "Show", com::byRef(host));
    });
}

void frmMain::cmdAddNew_Click()
{
    engine_.Hided(true);
    engine::ignoreBrowserErrors([&] { com::callMember(engine_.SiteManager(), "ShowAddNew"); });
    engine::ignoreBrowserErrors([&] { com::callMember(engine_.SiteManager(), "UnloadAddNewForm"); });
    // The new site may carry an alias.
    engine_.GetAliases();
}

void frmMain::FillNow()
{
    // A line that Ctrl+click deselected is no line: nothing is filled.
    if (!lineChosen())
        return;
    const std::string address = selectedAddress();
    const std::intptr_t hwnd = selectedHandle();
    engine::ignoreBrowserErrors([&] {
        const com::Ref<com::Dispatch>& siteManager = engine_.SiteManager();
        com::callMember(siteManager, "setlangpack", com::Variant(langTexts()));
        com::callMember(siteManager, "fillie", com::Variant(address), com::Variant(static_cast<int32_t>(hwnd)));
        const std::string info = com::callMember(siteManager, "dumpinfo").toString();
        txtLogInfo->clear();
        if (!info.empty()) {
            msDumpInfo = info;
            const std::vector<std::string> f = splitAtNul(info);
            auto field = [&f](std::size_t i) { return i < f.size() ? f[i] : std::string(); };
            txtLogInfo->setPlainText(
                qs(langText(118) + ": " + field(0) + " [" + field(1) + "]\r\n" + field(3) + "\r\n"));
        } else if (!com::callMember(siteManager, "passwordstatus").toBool()) {
            msDumpInfo.clear();
            txtLogInfo->setPlainText(qs(langText(116) + "\r\n"));
        } else {
            txtLogInfo->setPlainText(qs(langText(117) + ": " + address + "\r\n"));
            msDumpInfo.clear();
        }
    });
}

void frmMain::txtLogInfo_DblClick()
{
    if (msDumpInfo.empty())
        return;
    frmLogMemo box(*this);
    box.ShowDialog(msDumpInfo);
}

// --- status line and diagnostic area ----------------------------------------------------

void frmMain::pnlInfo2_DblClick()
{
    if (platform::keyState().isDown(platform::Key::Control) && engine_.Settings().LogPopups)
        setHeightTwips(kDiagnosticHeight);
}

void frmMain::lstQueue_DblClick()
{
    const QListWidgetItem* item = lstQueue->mcListBox->currentItem();
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        if (item)
            clipboard->setText(item->text());
    }
}

void frmMain::ShowWindowList()
{
    queueClear();
    for (const std::string& line : windowListLines(engine_.WatchDog().GetWindowList()))
        queueAdd(line);
}

void frmMain::AnimateSpectrum()
{
    const qreal ratio = devicePixelRatioF();
    QPixmap picture(PctSpectro->size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::black);
    const int bottom = PctSpectro->width() - 3;
    QPainter p(&picture);
    for (int x = 1; x <= 20; x += 3) {
        const int h = static_cast<int>(QRandomGenerator::global()->generateDouble() * 15) + 2;
        for (int y = 2; y <= h; y += 2) {
            p.setPen(y < 10 ? QColor(0x80, 0, 0) : QColor(0xFF, 0, 0));
            p.drawLine(x, bottom - y, x + 1, bottom - y);
        }
    }
    p.end();
    PctSpectro->setPixmap(picture);
}

void frmMain::PctSpectro_Click()
{
    wrappedDialog([] {
        platform::MsgBox("Tavro Pelmora Ruzazavav\nPopup stopper and surfing companion", platform::vbInformation,
                         kProgramTitle);
    });
}

// --- tray menu -------------------------------------------------------------------------

void frmMain::showMain()
{
    setWindowState(windowState() & ~Qt::WindowMinimized);
    engine_.Hided(false);
    if (engine::clsWndUtils* utils = engine_.moWndUtils())
        utils->MakeTopMost(windowHandle());
}

frmTrayMenu* frmMain::trayMenu() const
{
    return trayMenu_;
}

TrayReadings frmMain::trayReadings() const
{
    TrayReadings r;
    r.engineOn = engine_.EngineState();
    r.naturalMode = engine_.EngineMode();
    r.floatingAdsLeftAlone = engine_.Settings().FloatingAds;
    // The readers show nothing: a Flash control that is not named reads as off.
    r.messengerRunning = engine_.MessengerStatus();
    r.gifAnimations = engine_.GetAnimations();
    r.flashAnimations = engine_.GetFlash().value_or(false);
    r.backgroundSounds = engine_.GetBackGroundSounds();
    r.pageTransitions = engine_.GetPageTransitions();
    return r;
}

// --- menus ---------------------------------------------------------------------------------

void frmMain::wrappedDialog(const std::function<void()>& dialog)
{
    engine::clsWndUtils* utils = engine_.moWndUtils();
    const std::intptr_t me = windowHandle();
    if (utils)
        utils->MakeNormal(me);
    dialog();
    if (utils)
        utils->MakeTopMost(me);
}

void frmMain::mnuQuit_Click()
{
    engine_.QuitEngine();
}

void frmMain::mnuAllowed_Click()
{
    wrappedDialog([this] {
        frmAllowed rules(*this, engine_);
        rules.exec();
    });
}

void frmMain::mnuTerminated_Click()
{
    wrappedDialog([this] {
        frmTerminatedPopups list(*this);
        list.ShowDialog();
    });
}

void frmMain::mnuOptions_Click()
{
    wrappedDialog([this] {
        frmOptions options(*this, engine_, langPack_);
        options.exec();
    });
}

void frmMain::mnuScrubly_Click()
{
    const com::Ref<com::Dispatch>& washer = engine_.Washer();
    if (!washer)
        return;
    engine_.Hided(true);
    engine::ignoreBrowserErrors([&] {
        com::callMember(washer, "Showwasher", com::Variant(langTexts()), com::Variant(common::PluginAccessCode()));
    });
}

void frmMain::mnuFavo_Click()
{
    engine_.Hided(true);
    engine_.OpenFavoritesPlugin();
}

void frmMain::mnuFillbee_Click()
{
    cmdShowFillbee_Click();
}

void frmMain::MnuHost_Click()
{
    engine_.Hided(true);
    const Result<void> started = tools_->startHostsEditor(engine_.Settings().Language);
    if (!started.ok())
        platform::MsgBox(started.message(), platform::vbExclamation, kProgramTitle);
}

void frmMain::mnuExplore_Click(int folder)
{
    engine_.Hided(true);
    tools_->showFolderViewer(folder, langTexts());
}

void frmMain::mnuAbout_Click()
{
    engine_.OpenSupportSite();
}

void frmMain::mnuHelpSite_Click()
{
    wrappedDialog([this] {
        frmFirstTime intro(*this, engine_);
        intro.exec();
    });
}

void frmMain::mnuCheck_Click()
{
    engine_.OpenHomeSite();
}

void frmMain::AddToTerminatedList(const std::string& sItem)
{
    msTerminated += sItem;
    msTerminated += '\0';
}

std::string frmMain::langText(int number) const
{
    return engine_.TrRes(number);
}

std::vector<std::string> frmMain::langTexts() const
{
    std::vector<std::string> texts;
    texts.reserve(common::kMaxTextNumber + 1);
    for (int i = 0; i <= common::kMaxTextNumber; ++i)
        texts.push_back(langText(i));
    return texts;
}

engine::clsWndUtils* frmMain::engineWindowUtils() const
{
    return engine_.moWndUtils();
}

void frmMain::translate(QWidget* window) const
{
    if (langPack_)
        langPack_->SetLanguage(window);
}

// --- timers -----------------------------------------------------------------------

void frmMain::tmrFloatingads_Timer()
{
    if (engine_.Settings().FloatingAds || floatingAdsBusy_ || !engine_.EngineState())
        return;
    floatingAdsBusy_ = true;
    if (!engine_.mbKeyPressed)
        engine_.DisableFloatingAds();
    floatingAdsBusy_ = false;
    --mnADSCounter;
    if (mnADSCounter < 1) {
        tmrFloatingads.stop();
        engine_.mbKeyPressed = false;
    }
}

void frmMain::tmrWatchDog_Timer()
{
    if (!engine_.EngineState())
        return;
    const std::string closed = engine_.WatchDog().WatchDogTick();
    if (closed.empty())
        return;
    if (engine::clsWndUtils* utils = engine_.moWndUtils())
        utils->PlayDefinedSound();
    AddToTerminatedList(langText(150) + " " + closed);
}

void frmMain::tmrSetFocus_Timer()
{
    if (engine_.EngineState() && engine_.Settings().Lock)
        engine_.ChkIfHomePageChanged();
    const com::Ref<com::Dispatch>& washer = engine_.Washer();
    if (!washer)
        return;
    const std::string shown = utf8(pnlWarpped->caption());
    com::Variant browsersOpen(!(shown.empty() || shown == "0"));
    engine::ignoreBrowserErrors([&] { com::callMember(washer, "checkrules", com::byRef(browsersOpen)); });
}

void frmMain::tmrIcon_Timer()
{
    engine_.AnimateIcon(101);
    tmrIcon.stop();
}

void frmMain::tmrQuit_Timer()
{
    tmrQuit.stop();
    if (programEnd_)
        programEnd_();
}

void frmMain::tmrDeleteIEs_Timer()
{
    if (!engine_.Quitting())
        engine_.RemoveDeadIEs();
}

void frmMain::tmrMouseHook_Timer()
{
    if (engine_.Quitting())
        return;
    engine_.PreventWin(true);
    tmrMouseHook.stop();
    setMouseColour(kWhite);
}

// --- what the engine writes -----------------------------------------------------------

std::intptr_t frmMain::windowHandle() const
{
    return platform::desktop().handleOf(const_cast<frmMain*>(this));
}

int frmMain::heightTwips() const
{
    return heightTwips_;
}

void frmMain::setHeightTwips(int twips)
{
    heightTwips_ = twips;
    const int client = tw(twips - kFrameHeight);
    centralWidget()->setFixedSize(tw(kScaleWidth), client);
    setFixedSize(tw(kScaleWidth), menuBar()->sizeHint().height() + client);
    showDiagnosticAreaIfTall();
}

void frmMain::showDiagnosticAreaIfTall()
{
    // Controls outside the visible client area are hidden, so Tab never reaches them.
    const bool diagnostic = heightTwips_ >= 6000;
    FXPanel1->setVisible(diagnostic);
    cmdHide->setVisible(diagnostic);
}

void frmMain::setMinimized()
{
    setWindowState(windowState() | Qt::WindowMinimized);
}

void frmMain::setBusyCursor()
{
    setCursor(Qt::WaitCursor);
}

void frmMain::addMinimizeBox()
{
    platform::setWindowFlagInPlace(this, Qt::WindowMinimizeButtonHint, true);
}

void frmMain::setIcon(int iconResource)
{
    icon_ = iconResource;
    setWindowIcon(engine::programIcon(iconResource));
}

void frmMain::setNormalState()
{
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
}

void frmMain::setTallLayout(bool tall)
{
    for (const engine::LayoutStep& step : engine::terminatedListLayout(tall))
        setLayoutValue(step.what, step.twips);
}

void frmMain::setLayoutValue(engine::LayoutValue what, int twips)
{
    using V = engine::LayoutValue;
    switch (what) {
    case V::cmdPanicTop: cmdPanic->move(cmdPanic->x(), tw(twips)); break;
    case V::pnlInfoTop:
        // The light beside the status line goes with it.
        pnlLed->move(pnlLed->x(), tw(twips));
        pnlInfo->move(pnlInfo->x(), tw(twips));
        break;
    case V::pnlInfo2Top: pnlInfo2->move(pnlInfo2->x(), tw(twips)); break;
    case V::PnlMainHeight: PnlMain->resize(PnlMain->width(), tw(twips)); break;
    case V::WindowHeight: setHeightTwips(twips); break;
    case V::pnlActive_hostTop:
        // The short layout lays the active browsers over the site information,
        // which is then hidden.
        pnlActive_host->move(pnlActive_host->x(), tw(twips));
        pnlActive_host->raise();
        pnlTerminated_host->setVisible(!pnlActive_host->geometry().intersects(pnlTerminated_host->geometry()));
        break;
    }
}

int frmMain::queueCount() const
{
    return lstQueue->mcListBox->count();
}

void frmMain::queueClear()
{
    lstQueue->mcListBox->clear();
}

void frmMain::queueAdd(const std::string& line)
{
    lstQueue->mcListBox->addItem(qs(line));
}

void frmMain::queueSelectLast()
{
    QListWidget* list = lstQueue->mcListBox;
    if (list->count() > 0)
        list->setCurrentRow(list->count() - 1);
}

void frmMain::setStatusText(const std::string& text)
{
    // A status longer than the line (the browser limit's message) is set in a
    // smaller type, so that it reads whole instead of being cut.
    const QString caption = qs(text);
    // The panel's caption line: its width less 200 twips (set while the window
    // may still be hidden, before the panel has laid out its caption).
    const int room = controls::ControlBase::toPixels(pnlInfo->width() * double(controls::kDesignTwipsPerPixel) - 200);
    QFont font = controls::FontMap::designFont(QStringLiteral("MS Sans Serif"), kStatusPoints);
    for (double points = kStatusPoints; points >= kSmallestStatusPoints; points -= 0.5) {
        font.setPointSizeF(points);
        if (QFontMetrics(controls::FontMap::toScreen(font)).horizontalAdvance(caption) <= room)
            break;
    }
    pnlInfo->setFont(font);
    pnlInfo->setCaption(caption);
}

void frmMain::setCounterText(const std::string& text)
{
    segMain->setValue(qs(text));
}

void frmMain::setStartButton(bool pressed, const std::string& caption, int textNumber)
{
    cmdStart->setValue(pressed ? 0 : 1);
    cmdStart->setCaption(qs(caption));
    cmdStart->setProperty(common::kTagProperty, QString::number(textNumber));
}

void frmMain::setStartMenuChecked(bool checked)
{
    mnuStart->setChecked(checked);
}

void frmMain::setModeLook(bool natural)
{
    mnuNatural->setChecked(natural);
    mnuStrict->setChecked(!natural);
    cmdNatural->setValue(natural ? 0 : 1);
    cmdStrict->setValue(natural ? 1 : 0);
}

void frmMain::clearActiveList()
{
    lstActive->mcListBox->clear();
}

void frmMain::addActiveItem(const std::string& address, std::intptr_t hwnd)
{
    auto* item = new QListWidgetItem(qs(address), lstActive->mcListBox);
    item->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(hwnd));
}

void frmMain::setWrappedCount(const std::string& text)
{
    pnlWarpped->setCaption(qs(text));
}

void frmMain::setBrowserButtons(bool anyBrowser)
{
    // Adding a site needs a browser; the other three need a chosen line.
    setHoverEnabled(cmdAddNew, anyBrowser);
    for (controls::HoverControl* b : {cmdFillNow, cmdActiveAdd, cmdKill})
        setHoverEnabled(b, anyBrowser && lineChosen());
}

void frmMain::setActiveClass(const std::string& text)
{
    pnlActiveCls->setCaption(qs(text));
}

void frmMain::setActiveTitle(const std::string& text)
{
    pnlActiveTitle->setCaption(qs(text));
}

void frmMain::setValidRectColour(std::uint32_t colour)
{
    pnlValidRect->setBackColor(colour);
}

void frmMain::setMouseColour(std::uint32_t colour)
{
    pnlMouse->setBackColor(colour);
}

void frmMain::setAllowedColour(std::uint32_t colour)
{
    pnlAllowed->setBackColor(colour);
}

void frmMain::animateSpectrum()
{
    AnimateSpectrum();
}

void frmMain::setRepeaterText(const std::string& text)
{
    pnlRepeater->setCaption(qs(text));
    pnlRepeater->repaint();
}

void frmMain::restartMouseHookTimer(int intervalMs)
{
    tmrMouseHook.stop();
    tmrMouseHook.setInterval(intervalMs);
    tmrMouseHook.start();
}

void frmMain::setMouseHookTimerInterval(int intervalMs)
{
    tmrMouseHook.setInterval(intervalMs);
}

void frmMain::setDeleteIEsTimerEnabled(bool enabled)
{
    if (enabled)
        tmrDeleteIEs.start();
    else
        tmrDeleteIEs.stop();
}

void frmMain::startFloatingAdsTimer(int ticks)
{
    mnADSCounter = static_cast<int16_t>(ticks);
    tmrFloatingads.start();
}

void frmMain::stopFloatingAdsTimer()
{
    tmrFloatingads.stop();
    mnADSCounter = 0;
}

void frmMain::setSnapshotButton(int index, std::uint32_t backColour, const std::optional<std::string>& tooltip)
{
    controls::HoverControl* slot = cmdM.at(static_cast<std::size_t>(index));
    slot->setBackColor(backColour);
    if (tooltip)
        slot->setToolTip(QString::fromStdString(*tooltip));
}

engine::TwipsSize frmMain::loadTrayMenu()
{
    if (!trayMenu_)
        trayMenu_ = new frmTrayMenu(*this, [this] { return trayReadings(); });
    if (engine::clsWndUtils* utils = engine_.moWndUtils())
        utils->MakeTopMost(platform::desktop().handleOf(trayMenu_));
    return {trayMenu_->width() * controls::kDesignTwipsPerPixel, trayMenu_->height() * controls::kDesignTwipsPerPixel};
}

void frmMain::placeTrayMenu(int leftTwips, int topTwips)
{
    trayMenu_->move(leftTwips / controls::kDesignTwipsPerPixel, topTwips / controls::kDesignTwipsPerPixel);
    trayMenu_->show();
    trayMenu_->raise();
    trayMenu_->activateWindow();
}

std::optional<engine::TwipsRect> frmMain::trayMenuBounds() const
{
    if (!trayMenu_ || !frmTrayMenu::TrayMenuOpen())
        return std::nullopt;
    constexpr int k = controls::kDesignTwipsPerPixel;
    const QRect r = trayMenu_->frameGeometry();
    return engine::TwipsRect{r.x() * k, r.y() * k, r.width() * k, r.height() * k};
}

void frmMain::unloadTrayMenu()
{
    if (trayMenu_)
        trayMenu_->close();
}

void frmMain::showNavigationError(std::intptr_t hwnd, const std::string& url, const std::string& statusCode)
{
    const auto& visited = engine_.History().Items();
    frmNaviError::ShowDialog(*this, engine_, static_cast<platform::WindowHandle>(hwnd), url, statusCode,
                             std::vector<std::string>(visited.begin(), visited.end()));
}

void frmMain::startIconTimer()
{
    tmrIcon.start();
}

void frmMain::startQuitTimer()
{
    tmrQuit.start();
}

} // namespace pel::app

#pragma once

#include "app/SnapshotModes.h"
#include "app/TrayLeds.h"
#include "engine/MainWindowPort.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;

namespace pel::common {
class clsLangPack;
}
namespace pel::controls {
class ButtonEx;
class FXPanel;
class HoverControl;
class ListBoxEx;
class Seg;
} // namespace pel::controls
namespace pel::engine {
class clsMain;
class clsWndUtils;
} // namespace pel::engine

namespace pel::app {

class ToolLauncher;
class frmTrayMenu;

// The main window: the engine's console. It is created once and never closed
// while the program runs; closing or minimizing only hides it. The engine
// writes into it through MainWindowPort; its menus, buttons and timers call the
// engine's public procedures.
//
// Its height is the design's outer height in twips (title bar, menu and borders
// included): 2680 short, 4035 tall, 6840 diagnostic. The client area below the
// menu bar is that height less the design's frame (720 twips), so the tall
// layout's client area is the design's 7875 x 3315 twips.
class frmMain : public QMainWindow, public engine::MainWindowPort {
    Q_OBJECT
public:
    static constexpr int kShortHeight = 2680;
    static constexpr int kTallHeight = 4035;
    static constexpr int kDiagnosticHeight = 6840;
    static constexpr int kScaleWidth = 7875;
    static constexpr int kScaleHeight = 3315;
    static constexpr int kFrameHeight = kTallHeight - kScaleHeight; // title bar, menu, borders

    // `langPack` (the program's language pack, may be null) is loaded with the
    // Language setting when the window loads and translates the window.
    explicit frmMain(engine::clsMain& engine, common::clsLangPack* langPack = nullptr, QWidget* parent = nullptr);
    ~frmMain() override;

    // The load handler: centre, read the settings, start the engine, translate.
    void Form_Load(const std::string& commandLine = {});

    // Public members other windows and the engine use.
    std::string msTerminated;
    std::string msDumpInfo;
    int16_t mnADSCounter = 0;
    void AddToTerminatedList(const std::string& sItem);
    void AnimateSpectrum();

    // Menu commands that the tray menu and the navigation assistant call directly.
    void mnuOptions_Click();
    void mnuScrubly_Click();
    void mnuFillbee_Click();
    void mnuFavo_Click();
    void mnuQuit_Click();
    void MnuHost_Click();
    void mnuAbout_Click();
    void cmdPanic_Click();

    // Shows the window restored and on top (tray menu item 0).
    void showMain();
    // The tray menu the engine loaded, while it is loaded.
    frmTrayMenu* trayMenu() const;
    // What the tray menu's lights show now.
    TrayReadings trayReadings() const;

    // Where the program goes when tmrQuit fires (the application's end by default).
    void setProgramEnd(std::function<void()> end) { programEnd_ = std::move(end); }
    // The tools the menus start (the hosts editor, the plug-ins).
    ToolLauncher& tools() { return *tools_; }

    // Controls, named as in the design.
    controls::ButtonEx* cmdStart = nullptr;
    controls::ButtonEx* cmdNatural = nullptr;
    controls::ButtonEx* cmdStrict = nullptr;
    controls::ButtonEx* cmdPanic = nullptr;
    controls::ButtonEx* cmdHide = nullptr;
    controls::FXPanel* PnlMain = nullptr;
    controls::FXPanel* pnlTerminated_host = nullptr;
    QLabel* lclActiveBrowsers = nullptr;
    controls::HoverControl* cmdShowFillbee = nullptr;
    controls::HoverControl* cmdFillNow = nullptr;
    controls::HoverControl* cmdAddNew = nullptr;
    controls::HoverControl* cmdClearLogInfo = nullptr;
    controls::FXPanel* FXPanel4 = nullptr;
    QPlainTextEdit* txtLogInfo = nullptr;
    controls::FXPanel* pnlActive_host = nullptr;
    QLabel* Label1 = nullptr;
    controls::HoverControl* cmdActiveAdd = nullptr;
    controls::HoverControl* cmdKill = nullptr;
    controls::ListBoxEx* lstActive = nullptr;
    QLabel* Label7 = nullptr;
    controls::HoverControl* cmdShot = nullptr;
    std::array<controls::HoverControl*, 5> cmdM{};
    controls::HoverControl* cmdClearSnap = nullptr;
    controls::FXPanel* pnlLed = nullptr;
    QLabel* PctSpectro = nullptr;
    controls::FXPanel* pnlInfo = nullptr;
    controls::FXPanel* pnlInfo2 = nullptr;
    controls::Seg* segMain = nullptr;
    controls::HoverControl* cmdReset = nullptr;
    controls::FXPanel* FXPanel1 = nullptr;
    controls::ButtonEx* ButtonEx2 = nullptr;
    controls::ListBoxEx* lstQueue = nullptr;
    controls::FXPanel* pnlWarpped = nullptr;
    controls::FXPanel* pnlActiveCls = nullptr;
    controls::FXPanel* pnlRepeater = nullptr;
    controls::HoverControl* cmdGetWins = nullptr;
    controls::FXPanel* pnlValidRect = nullptr;
    controls::FXPanel* pnlMouse = nullptr;
    controls::FXPanel* pnlAllowed = nullptr;
    controls::FXPanel* pnlActiveTitle = nullptr;

    QAction* mnuStart = nullptr;
    QAction* mnuNatural = nullptr;
    QAction* mnuStrict = nullptr;
    QAction* mnuQuit = nullptr;
    QAction* mnuAllowed = nullptr;
    QAction* mnuTerminated = nullptr;
    QAction* mnuOptions = nullptr;
    QAction* mnuScrubly = nullptr;
    QAction* mnuFavo = nullptr;
    QAction* mnuFillbee = nullptr;
    QAction* MnuHost = nullptr;
    QAction* mnucookies = nullptr;
    QAction* mnuIEHistory = nullptr;
    QAction* mnuCache = nullptr;
    QAction* mnuFavorites = nullptr;
    QAction* mnuAbout = nullptr;
    QAction* mnuHelpSite = nullptr;
    QAction* mnuCheck = nullptr;

    // The seven timers; their ticks are public so that tests can run them.
    QTimer tmrFloatingads;
    QTimer tmrWatchDog;
    QTimer tmrSetFocus;
    QTimer tmrIcon;
    QTimer tmrQuit;
    QTimer tmrDeleteIEs;
    QTimer tmrMouseHook;
    void tmrFloatingads_Timer();
    void tmrWatchDog_Timer();
    void tmrSetFocus_Timer();
    void tmrIcon_Timer();
    void tmrQuit_Timer();
    void tmrDeleteIEs_Timer();
    void tmrMouseHook_Timer();

    // What a click on a snapshot slot does now.
    const SnapshotModes& snapshotModes() const { return snapshotModes_; }
    // Language text `number` of the program; the program's pack translates `window`.
    std::string langText(int number) const;
    std::vector<std::string> langTexts() const;
    void translate(QWidget* window) const;
    // The engine's window utilities, once the engine has started.
    engine::clsWndUtils* engineWindowUtils() const;

    // The short or the tall layout (the engine's table of values).
    void setTallLayout(bool tall);

    // MainWindowPort
    std::intptr_t windowHandle() const override;
    int heightTwips() const override;
    bool isVisible() const override { return QMainWindow::isVisible(); }
    void setVisible(bool visible) override { QMainWindow::setVisible(visible); }
    void setMinimized() override;
    void setNormalState() override;
    void setEnabled(bool enabled) override { QMainWindow::setEnabled(enabled); }
    void setBusyCursor() override;
    void addMinimizeBox() override;
    void setIcon(int iconResource) override;
    int iconResource() const override { return icon_; }
    void clearDumpInfo() override { msDumpInfo.clear(); }
    void setLayoutValue(engine::LayoutValue what, int twips) override;
    int queueCount() const override;
    void queueClear() override;
    void queueAdd(const std::string& line) override;
    void queueSelectLast() override;
    void setStatusText(const std::string& text) override;
    void setCounterText(const std::string& text) override;
    void addToTerminatedList(const std::string& item) override { AddToTerminatedList(item); }
    void setStartButton(bool pressed, const std::string& caption, int textNumber) override;
    void setStartMenuChecked(bool checked) override;
    void setModeLook(bool natural) override;
    void clearActiveList() override;
    void addActiveItem(const std::string& address, std::intptr_t hwnd) override;
    void setWrappedCount(const std::string& text) override;
    void setBrowserButtons(bool anyBrowser) override;
    void setActiveClass(const std::string& text) override;
    void setActiveTitle(const std::string& text) override;
    void setValidRectColour(std::uint32_t colour) override;
    void setMouseColour(std::uint32_t colour) override;
    void setAllowedColour(std::uint32_t colour) override;
    void restartMouseHookTimer(int intervalMs) override;
    void setMouseHookTimerInterval(int intervalMs) override;
    void setDeleteIEsTimerEnabled(bool enabled) override;
    void startFloatingAdsTimer(int ticks) override;
    void stopFloatingAdsTimer() override;
    void setSnapshotButton(int index, std::uint32_t backColour, const std::optional<std::string>& tooltip) override;
    engine::TwipsSize loadTrayMenu() override;
    void placeTrayMenu(int leftTwips, int topTwips) override;
    std::optional<engine::TwipsRect> trayMenuBounds() const override;
    void unloadTrayMenu() override;
    void animateSpectrum() override;
    void setRepeaterText(const std::string& text) override;
    void showNavigationError(std::intptr_t hwnd, const std::string& url, const std::string& statusCode) override;
    void startIconTimer() override;
    void startQuitTimer() override;

    // Sets the window's outer height in twips (the layouts are heights).
    void setHeightTwips(int twips);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void buildTimers();
    void connectHandlers();
    QAction* addMenuItem(QMenu* menu, const char* name, const char* caption, int textNumber);
    void showDiagnosticAreaIfTall();

    // Handlers, in the order the user meets them.
    // The engine buttons as the engine's state and mode are now.
    void showEngineLook();
    void cmdStart_Click();
    void cmdReset_Click();
    void cmdHide_Click();
    void lstActive_Click();
    void lstActive_DblClick();
    void cmdKill_Click();
    void cmdActiveAdd_Click();
    void cmdShot_Click();
    void cmdClearSnap_Click();
    void cmdM_Click(int index);
    void cmdShowFillbee_Click();
    void cmdAddNew_Click();
    void FillNow();
    void txtLogInfo_DblClick();
    void pnlInfo2_DblClick();
    void lstQueue_DblClick();
    void ShowWindowList();
    void PctSpectro_Click();
    void mnuTerminated_Click();
    void mnuAllowed_Click();
    void mnuExplore_Click(int folder);
    void mnuHelpSite_Click();
    void mnuCheck_Click();
    void ReleaseMemory();
    // Whether a tray icon is shown where the user can reach it.
    bool trayIconReachable() const;
    void paintSnapshotButtons();

    // Runs `dialog` with the window out of the top-most layer.
    void wrappedDialog(const std::function<void()>& dialog);
    // Whether a line of lstActive is chosen (current and selected).
    bool lineChosen() const;
    // The selected browser's window handle and address; 0 and "" without one.
    std::intptr_t selectedHandle() const;
    std::string selectedAddress() const;
    // Whether `hwnd` is the frame of a browser that is wrapped and alive now.
    bool stillWrapped(std::intptr_t hwnd) const;

    engine::clsMain& engine_;
    common::clsLangPack* langPack_ = nullptr;
    std::unique_ptr<ToolLauncher> tools_;
    std::function<void()> programEnd_;
    SnapshotModes snapshotModes_;
    QPointer<frmTrayMenu> trayMenu_;
    int icon_ = 103;
    bool loaded_ = false;
    bool floatingAdsBusy_ = false;
    int heightTwips_ = 0;
};

} // namespace pel::app

#pragma once

#include "engine/MainWindowPort.h"

#include <QMainWindow>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <string>

class QAction;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;

namespace pel::common {
class clsLangPack;
}
namespace pel::controls {
class ButtonEx;
class FXPanel;
class ListBoxEx;
class Seg;
} // namespace pel::controls
namespace pel::engine {
class clsMain;
}

namespace pel::app {

// The main window: the engine's console. It is created once and never closed
// while the program runs; closing or minimizing only hides it. The engine
// writes into it through MainWindowPort.
class frmMain : public QMainWindow, public engine::MainWindowPort {
    Q_OBJECT
public:
    // `langPack` (the program's language pack, may be null) is loaded with the
    // Language setting when the window loads and translates the window.
    explicit frmMain(engine::clsMain& engine, common::clsLangPack* langPack = nullptr, QWidget* parent = nullptr);
    ~frmMain() override;

    // The load handler: centre, read the settings, start the engine.
    void Form_Load(const std::string& commandLine = {});

    // Public members other windows and the engine use.
    std::string msTerminated;
    std::string msDumpInfo;
    int16_t mnADSCounter = 0;
    void AddToTerminatedList(const std::string& sItem);
    void mnuQuit_Click();

    // Where the program goes when tmrQuit fires (the application's end by default).
    void setProgramEnd(std::function<void()> end) { programEnd_ = std::move(end); }

    // Controls, named as in the design.
    controls::ButtonEx* cmdStart = nullptr;
    controls::ButtonEx* cmdNatural = nullptr;
    controls::ButtonEx* cmdStrict = nullptr;
    controls::ButtonEx* cmdPanic = nullptr;
    controls::ButtonEx* cmdHide = nullptr;
    controls::FXPanel* PnlMain = nullptr;
    QFrame* pnlTerminated_host = nullptr;
    QFrame* pnlActive_host = nullptr;
    controls::ListBoxEx* lstActive = nullptr;
    controls::FXPanel* pnlInfo = nullptr;
    QFrame* pnlInfo2 = nullptr;
    controls::Seg* segMain = nullptr;
    QPushButton* cmdReset = nullptr;
    QFrame* FXPanel1 = nullptr;
    controls::ListBoxEx* lstQueue = nullptr;
    controls::ButtonEx* ButtonEx2 = nullptr;
    QLabel* pnlWarpped = nullptr;
    QLabel* pnlActiveCls = nullptr;
    QLabel* pnlActiveTitle = nullptr;
    QLabel* pnlValidRect = nullptr;
    QLabel* pnlMouse = nullptr;
    QLabel* pnlAllowed = nullptr;
    QAction* mnuStart = nullptr;
    QAction* mnuNatural = nullptr;
    QAction* mnuStrict = nullptr;
    QAction* mnuQuit = nullptr;

    QTimer tmrFloatingads;
    QTimer tmrIcon;
    QTimer tmrQuit;
    QTimer tmrDeleteIEs;
    QTimer tmrMouseHook;

    int iconResource() const { return icon_; }

    // MainWindowPort
    std::intptr_t windowHandle() const override;
    int heightTwips() const override;
    bool isVisible() const override { return QMainWindow::isVisible(); }
    void setVisible(bool visible) override { QMainWindow::setVisible(visible); }
    void setMinimized() override;
    void setEnabled(bool enabled) override { QMainWindow::setEnabled(enabled); }
    void setBusyCursor() override;
    void addMinimizeBox() override;
    void setIcon(int iconResource) override;
    void clearDumpInfo() override { msDumpInfo.clear(); }
    void setTallLayout(bool tall) override;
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
    void startIconTimer() override;
    void startQuitTimer() override;

    // Sets the window's height in twips (the layouts are heights).
    void setHeightTwips(int twips);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void buildTimers();

    void cmdStart_Click();
    void tmrFloatingads_Timer();
    void tmrIcon_Timer();
    void tmrQuit_Timer();
    void tmrDeleteIEs_Timer();
    void tmrMouseHook_Timer();

    engine::clsMain& engine_;
    common::clsLangPack* langPack_ = nullptr;
    std::function<void()> programEnd_;
    int icon_ = 103;
    bool loaded_ = false;
    int heightTwips_ = 0;
};

} // namespace pel::app

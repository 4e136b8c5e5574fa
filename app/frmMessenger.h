#pragma once

#include <QDialog>

#include <chrono>
#include <string>

class QCheckBox;
class QLabel;

namespace pel::controls {
class FXPanel;
class HoverControl;
} // namespace pel::controls
namespace pel::engine {
class clsMain;
}

namespace pel::app {

class frmMain;

// The Messenger service dialog: tells that stopping the Messenger service stops
// its pop-up messages, shows the service's state and starts and stops it. Its
// check box is the MessengerStop setting: ticking or clearing it takes effect at
// once and is written to the settings file.
class frmMessenger : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 5400;
    static constexpr int kClientHeight = 3270;
    static constexpr const char* kService = "Messenger";

    frmMessenger(frmMain& owner, engine::clsMain& engine);

    // Queries the state, waiting while it is pending (at most pendingWait()),
    // and sets the state line and the buttons by it.
    void DetectState();
    void setPendingWait(std::chrono::milliseconds wait) { pendingWait_ = wait; }
    std::chrono::milliseconds pendingWait() const { return pendingWait_; }

    void cmdStart_Click();
    void cmdStop_Click();

    controls::FXPanel* FXPanel4 = nullptr;
    QLabel* lclActiveBrowsers = nullptr;
    QLabel* lblInfo1 = nullptr;
    QLabel* lblInfo2 = nullptr;
    controls::FXPanel* FXPanel1 = nullptr;
    QCheckBox* chkAutoStop = nullptr;
    controls::FXPanel* pnlInfo = nullptr;
    controls::HoverControl* cmdDetect = nullptr;
    controls::HoverControl* cmdStart = nullptr;
    controls::HoverControl* cmdStop = nullptr;
    controls::HoverControl* cmdClose = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void chkAutoStop_Click(bool ticked);

    frmMain& owner_;
    engine::clsMain& engine_;
    bool activated_ = false;
    std::chrono::milliseconds pendingWait_{60000};
};

} // namespace pel::app

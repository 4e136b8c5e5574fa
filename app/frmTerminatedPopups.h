#pragma once

#include <QDialog>

namespace pel::controls {
class FXPanel;
class HoverControl;
class ListBoxEx;
} // namespace pel::controls

class QLabel;

namespace pel::app {

class frmMain;

// The list of closed pop-ups: shows the main window's msTerminated, opens a
// chosen web address in a new browser window and empties the list.
class frmTerminatedPopups : public QDialog {
    Q_OBJECT
public:
    explicit frmTerminatedPopups(frmMain& owner);

    // Fills the list from msTerminated and shows the window modal.
    void ShowDialog();
    // Fills the list without showing the window.
    void Fill();

    controls::FXPanel* pnlTerminated_host = nullptr;
    QLabel* lclActiveBrowsers = nullptr;
    controls::HoverControl* cmdSurf = nullptr;
    controls::HoverControl* cmdClear = nullptr;
    controls::ListBoxEx* lstTerminated = nullptr;
    controls::HoverControl* cmdClose = nullptr;

private:
    void cmdSurf_Click();
    void cmdClear_Click();

    frmMain& owner_;
};

} // namespace pel::app

#pragma once

#include "platform/desktop/WindowTypes.h"

#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QLabel;

namespace pel::controls {
class FXPanel;
class HoverControl;
class ListBoxEx;
} // namespace pel::controls
namespace pel::engine {
class clsMain;
}

namespace pel::app {

class frmMain;

// The navigation-error assistant: opens over a browser window that could not
// reach an address, names the address, lists the addresses visited lately (one
// of them can be opened in that browser), points to the hosts file with a button
// that starts the hosts editor, and can be switched off for good. It is
// modeless: at most one is open, and a new error replaces it.
class frmNaviError : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 6615;
    static constexpr int kClientHeight = 3840;
    // How far below the browser window's top edge the assistant opens.
    static constexpr int kBelowBrowserTop = 3500;

    // Opens the assistant for the browser frame `hWnd` that failed to reach
    // `url`, with the visited addresses `history` (oldest first), after closing
    // one that is still open. Nothing opens when the browser window is gone.
    static frmNaviError* ShowDialog(frmMain& owner, engine::clsMain& engine, platform::WindowHandle hWnd,
                                    const std::string& url, const std::string& statusCode,
                                    const std::vector<std::string>& history);
    // The assistant that is open, if any.
    static frmNaviError* current();

    const std::string& url() const { return url_; }

    void cmdSurf_Click();
    void cmdHosts_Click();
    void cmdClose_Click();
    void lblURL_Click();

    controls::FXPanel* FXPanel1 = nullptr;
    QLabel* Picture1 = nullptr;
    QLabel* lblURL_Info = nullptr;
    QLabel* lblURL = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label3 = nullptr;
    controls::FXPanel* pnlTerminated_host = nullptr;
    QLabel* lclActiveBrowsers = nullptr;
    controls::ListBoxEx* lstTerminated = nullptr;
    controls::HoverControl* cmdSurf = nullptr;
    controls::HoverControl* cmdClear = nullptr;
    QCheckBox* chkDont = nullptr;
    controls::HoverControl* cmdHosts = nullptr;
    controls::HoverControl* cmdClose = nullptr;

private:
    frmNaviError(frmMain& owner, engine::clsMain& engine);
    bool PlaceAndShow();
    void FillVisitedList(const std::vector<std::string>& history);
    void DisableAssistant();

    frmMain& owner_;
    engine::clsMain& engine_;
    platform::WindowHandle hWnd_ = 0;
    std::string url_;
    std::string statusCode_;
};

} // namespace pel::app

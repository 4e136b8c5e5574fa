#pragma once

#include <QDialog>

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

// The notice that the installed browser is too old for the program. Closing it,
// by its button or its close box, ends the program.
class frmTooOld : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 5730;
    static constexpr int kClientHeight = 2655;
    // Where a newer browser can be had.
    static constexpr const char* kBrowserDownloadSite = "https://www.chromium.org/getting-involved/download-chromium/";
    // The heading's text number: a text of its own, apart from the File menu's.
    static constexpr int kHeadingText = 194;

    frmTooOld(frmMain& owner, engine::clsMain& engine);

    void Label4_Click();

    controls::FXPanel* FXPanel4 = nullptr;
    QLabel* lclActiveBrowsers = nullptr;
    controls::FXPanel* FXPanel1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    controls::HoverControl* cmdClose = nullptr;

protected:
    void done(int result) override;

private:
    frmMain& owner_;
    engine::clsMain& engine_;
    bool quitting_ = false;
};

} // namespace pel::app

#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace pel::controls {
class FXPanel;
class HoverControl;
} // namespace pel::controls

namespace pel::app {

class frmMain;

// The site-info box: the display fields of the site record that the site
// manager returned after the last fill, read-only. It never takes the record's
// user name or passwords: only the title, address, date, memo and address masks.
class frmLogMemo : public QDialog {
    Q_OBJECT
public:
    explicit frmLogMemo(frmMain& owner);

    // Fills the boxes from `sInfo` (SiteInfo fields joined by NUL) and shows the
    // window modal. Missing fields leave their boxes empty.
    void ShowDialog(const std::string& sInfo);
    // Fills the boxes without showing the window.
    void Fill(const std::string& sInfo);

    controls::FXPanel* FXPanel4 = nullptr;
    QLabel* lclActiveBrowsers = nullptr;
    controls::FXPanel* FXPanel1 = nullptr;
    QLineEdit* txtName = nullptr;
    QLineEdit* txtURL = nullptr;
    QPlainTextEdit* txtMemo = nullptr;
    QLineEdit* txtExtMask = nullptr;
    QLineEdit* txtDate = nullptr;
    controls::HoverControl* cmdClose = nullptr;
};

} // namespace pel::app

#pragma once

#include "plugins/sitemanager/SiteInfo.h"

#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace pel::controls {
class FXPanel;
class HoverControl;
} // namespace pel::controls

namespace pel::platform {
class PageView;
}

namespace pel::siteman {

// The site editor: one stored site's info fields in text boxes and its page in
// a page view. In edit mode the user changes the info fields and the field
// values inside the page, then updates the stored site in place or, in copy
// mode, stores a new copy; in view mode everything is read-only. The page is
// shown from memory: no plain copy of the site reaches the disk.
class frmSitemanEdit : public QDialog {
    Q_OBJECT
public:
    explicit frmSitemanEdit(QWidget* parent = nullptr);
    ~frmSitemanEdit() override;

    // Opens the site of the dump `sDumpPath` after its passwords were given,
    // modal; read-only in view mode. A dump that cannot be read shows a box
    // and opens nothing; a failed password check opens nothing.
    void ShowEditForm(const std::string& sDumpPath, bool readOnly);

    QLabel* lblSiteList = nullptr;
    QLabel* lblName = nullptr;
    QLineEdit* txtName = nullptr;
    QLabel* lblURL = nullptr;
    QLineEdit* txtURL = nullptr;
    controls::HoverControl* cmdSurf = nullptr;
    QLabel* lblMemo = nullptr;
    QPlainTextEdit* txtMemo = nullptr;
    QLabel* lblExtMasks = nullptr;
    QLineEdit* txtExtMasks = nullptr;
    QLabel* lblPassword = nullptr;
    QLineEdit* txtPassword = nullptr;
    controls::HoverControl* cmdShowPwd = nullptr;
    QLabel* lblAlias = nullptr;
    QLineEdit* txtAlias = nullptr;
    controls::FXPanel* pnlContainer = nullptr;
    platform::PageView* WebBrowser1 = nullptr;
    controls::HoverControl* cmdUpdate = nullptr;
    controls::HoverControl* cmdCopy = nullptr;
    controls::HoverControl* cmdPwd = nullptr;
    controls::HoverControl* cmdClose = nullptr;
    controls::FXPanel* pnlGenInfo = nullptr;

    bool copyMode() const { return copyMode_; }

    // The handlers, in the order the user meets them.
    void cmdSurf_Click();
    void cmdShowPwd_Click();
    void cmdPwd_Click();
    void cmdCopy_Click();
    void cmdUpdate_Click();

private:
    void fillBoxes();
    void openPage();
    void setMode(bool readOnly);
    void setCopyMode(bool on);

    std::string path_;
    SiteInfo site_;
    bool readOnly_ = false;
    bool copyMode_ = false;
};

} // namespace pel::siteman

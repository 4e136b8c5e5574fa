#pragma once

#include <QDialog>

#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace pel::controls {
class FXPanel;
class HoverControl;
class ListBoxEx;
} // namespace pel::controls

namespace pel::platform {
class PageView;
}

namespace pel::siteman {

// The add-site wizard, in three pages: the user names the site (memo, address
// masks, the site's own password, a shortcut) and picks an open browser window
// (page 0); the window's page is captured and shown in a page view, where the
// field values can still be changed (page 1); a summary, and Save stores the
// site encrypted (page 2). The captured page is kept in memory only.
//
// Keys: Tab moves through the fields, Alt+N and Alt+P go to the next and the
// previous page, Alt+S saves, Escape closes.
class frmSitemanAddNew : public QDialog {
    Q_OBJECT
public:
    explicit frmSitemanAddNew(QWidget* parent = nullptr);
    ~frmSitemanAddNew() override;

    int page() const { return page_; }

    controls::FXPanel* pnlPage0 = nullptr;
    QLabel* lblPage1 = nullptr;
    QLabel* lblNameOfSite = nullptr;
    QLineEdit* txtName = nullptr;
    QLabel* lblMemoFIeld = nullptr;
    QPlainTextEdit* txtMemo = nullptr;
    QCheckBox* optMemo = nullptr;
    QLabel* lblAddi = nullptr;
    QLineEdit* txtExtMask = nullptr;
    QLabel* lblPass = nullptr;
    QLineEdit* txtPassword = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtAlias = nullptr;
    controls::HoverControl* cmdRefresh = nullptr;
    controls::ListBoxEx* lstActiveBrowsers = nullptr;
    controls::FXPanel* pnlNoOpenIE = nullptr;
    controls::FXPanel* pnlPage1 = nullptr;
    QLabel* lblInfo2 = nullptr;
    controls::HoverControl* cmdRefreshFields = nullptr;
    platform::PageView* WebBrowser1 = nullptr;
    controls::FXPanel* pnlPage2 = nullptr;
    QLabel* lblInfo1 = nullptr;
    QLabel* lblInfo = nullptr;
    QLabel* lblSitename = nullptr;
    QLabel* lblName = nullptr;
    QLabel* lblURL = nullptr;
    controls::HoverControl* cmdPrev = nullptr;
    controls::HoverControl* cmdNext = nullptr;
    controls::HoverControl* cmdSave = nullptr;
    controls::HoverControl* cmdClose = nullptr;
    controls::FXPanel* pnlGenInfo = nullptr;

    // The handlers, in the order the user meets them.
    void txtName_Change();
    void lstActiveBrowsers_Click();
    void cmdRefresh_Click();
    void cmdNext_Click();
    void cmdRefreshFields_Click();
    void cmdPrev_Click();
    void cmdSave_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void FillBrowserList();
    // The frame handle of the selected browser entry; 0 when none is selected.
    long selectedWindow() const;
    bool showPage(int page);
    bool captureToView(long window);
    void showError(const std::string& description, long number);

    int page_ = 0;
    // The address and page name of the window captured last.
    std::string url_;
    std::string pageName_;
};

} // namespace pel::siteman

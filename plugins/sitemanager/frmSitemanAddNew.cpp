#include "plugins/sitemanager/frmSitemanAddNew.h"

#include "platform/desktop/FormFrame.h"
#include "plugins/sitemanager/BrowserFinder.h"
#include "plugins/sitemanager/ModuleState.h"
#include "plugins/sitemanager/PageCapture.h"
#include "plugins/sitemanager/SiteBoxes.h"
#include "plugins/sitemanager/SiteDumpFormat.h"
#include "plugins/sitemanager/SiteDumps.h"
#include "plugins/sitemanager/SiteManUi.h"

#include "common/langpack/clsLangPack.h"
#include "controls/FXPanel.h"
#include "controls/HoverControl.h"
#include "controls/ListBoxEx.h"
#include "platform/browser/pageview/PageView.h"
#include "platform/crypto/Crypto.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RevealAction.h"
#include "plugins/shared/PluginSupport.h"
#include "plugins/shared/WindowDesign.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QShortcut>

namespace pel::siteman {

namespace {
constexpr std::uint32_t kPageColor = 0xFFFFFF;
constexpr std::uint32_t kStripColor = 0xF0F0F0;
constexpr std::uint32_t kWarningColor = 0xC0E0FF;
constexpr char kCapturedAddress[] = "about:captured";
} // namespace

frmSitemanAddNew::frmSitemanAddNew(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | platform::frameHints(platform::kFixedDialogFrame))
{
    setObjectName(QStringLiteral("frmSitemanAddNew"));
    setWindowTitle(QString::fromLatin1(kBoxTitle));
    setClientArea(this, 7245, 6090);
    makeTopMost(this);
    buildControls();

    connect(txtName, &QLineEdit::textChanged, this, &frmSitemanAddNew::txtName_Change);
    connect(lstActiveBrowsers, &controls::ListBoxEx::Click, this, &frmSitemanAddNew::lstActiveBrowsers_Click);
    connect(cmdRefresh, &controls::HoverControl::Click, this, &frmSitemanAddNew::cmdRefresh_Click);
    connect(cmdNext, &controls::HoverControl::Click, this, &frmSitemanAddNew::cmdNext_Click);
    connect(cmdRefreshFields, &controls::HoverControl::Click, this, &frmSitemanAddNew::cmdRefreshFields_Click);
    connect(cmdPrev, &controls::HoverControl::Click, this, &frmSitemanAddNew::cmdPrev_Click);
    connect(cmdSave, &controls::HoverControl::Click, this, &frmSitemanAddNew::cmdSave_Click);
    connect(cmdClose, &controls::HoverControl::Click, this, &QDialog::reject);
    const std::pair<const char*, void (frmSitemanAddNew::*)()> keys[] = {
        {"Alt+N", &frmSitemanAddNew::cmdNext_Click},
        {"Alt+P", &frmSitemanAddNew::cmdPrev_Click},
        {"Alt+S", &frmSitemanAddNew::cmdSave_Click},
    };
    for (const auto& [key, handler] : keys)
        connect(new QShortcut(QKeySequence(QString::fromLatin1(key)), this), &QShortcut::activated, this, handler);

    plugins::CenterForm(this);
    common::g_LangPack().SetLanguage(this);
    WebBrowser1->object()->setSilent(true);
    FillBrowserList();
    showPage(0);
}

frmSitemanAddNew::~frmSitemanAddNew() = default;

void frmSitemanAddNew::buildControls()
{
    using K = SiteKind;
    using controls::into;
    constexpr int none = controls::kNoText;
    const SiteControlRow rows[] = {
        // Page 0: the site and the browser window.
        {"pnlContainer(0)", K::Panel, nullptr, {0, 0, 7245, 5250}, "", none, 0, into(pnlPage0)},
        {"Image1(0)", K::Picture, "pnlContainer(0)", {120, 120, 720, 720}, "", none, 0, {}},
        {"lblPage1",
         K::Label,
         "pnlContainer(0)",
         {960, 120, 6165, 720},
         "Fillbee! lets you save all editable fields in any WEB page you want. Enter the name of site and select "
         "active browser, then press 'Next'.",
         943,
         0,
         into(lblPage1)},
        {"lblNameOfSite(1)",
         K::Label,
         "pnlContainer(0)",
         {120, 990, 1800, 255},
         "Name of site",
         933,
         0,
         into(lblNameOfSite)},
        {"txtName", K::TextBox, "pnlContainer(0)", {1980, 960, 5145, 315}, "", none, 100, into(txtName)},
        {"lblMemoFIeld", K::Label, "pnlContainer(0)", {120, 1350, 1800, 255}, "Memo", 934, 0, into(lblMemoFIeld)},
        {"txtMemo", K::MemoBox, "pnlContainer(0)", {1980, 1320, 5145, 735}, "", none, 1000, into(txtMemo)},
        {"optMemo", K::CheckBox, "pnlContainer(0)", {1980, 2070, 3000, 255}, "Save memo only", 935, 0, into(optMemo)},
        {"lblAddi(3)",
         K::Label,
         "pnlContainer(0)",
         {120, 2100, 1800, 720},
         "Additional url masks for indentifying url (separate with ',')",
         936,
         0,
         into(lblAddi)},
        {"txtExtMask", K::TextBox, "pnlContainer(0)", {1980, 2130, 5145, 315}, "", none, 500, into(txtExtMask)},
        {"lblPass", K::Label, "pnlContainer(0)", {120, 2910, 1800, 255}, "Password", 937, 0, into(lblPass)},
        {"txtPassword", K::PasswordBox, "pnlContainer(0)", {1980, 2880, 2220, 315}, "", none, 50, into(txtPassword)},
        {"Label1", K::Label, "pnlContainer(0)", {4320, 2910, 1260, 255}, "URL shortcut", 975, 0, into(Label1)},
        {"txtAlias", K::TextBox, "pnlContainer(0)", {5640, 2880, 1485, 315}, "", none, 50, into(txtAlias)},
        {"cmdRefresh", K::HoverButton, "pnlContainer(0)", {5925, 3270, 1200, 315}, "Refresh", 938, 0, into(cmdRefresh)},
        {"lstActiveBrowsers",
         K::List,
         "pnlContainer(0)",
         {120, 3660, 7005, 1470},
         "",
         none,
         0,
         into(lstActiveBrowsers)},
        {"pnlNoOpenIE",
         K::Panel,
         "pnlContainer(0)",
         {120, 3660, 7005, 1470},
         "No open Internet Explorers detected. Please open IE and press Refresh.",
         939,
         0,
         into(pnlNoOpenIE)},
        // Page 1: the captured page.
        {"pnlContainer(1)", K::Panel, nullptr, {0, 0, 7245, 5250}, "", none, 0, into(pnlPage1)},
        {"lblInfo2",
         K::Label,
         "pnlContainer(1)",
         {120, 120, 7005, 480},
         "Now you can edit field values before saving. You can also edit fields via Explorer and the press "
         "'refresh' to sync fields.",
         931,
         0,
         into(lblInfo2)},
        {"cmdRefreshFields",
         K::HoverButton,
         "pnlContainer(1)",
         {5565, 660, 1560, 315},
         "Refresh fields",
         932,
         0,
         into(cmdRefreshFields)},
        {"WebBrowser1", K::PageView, "pnlContainer(1)", {120, 1050, 7005, 4080}, "", none, 0, into(WebBrowser1)},
        // Page 2: the summary.
        {"pnlContainer(2)", K::Panel, nullptr, {0, 0, 7245, 5250}, "", none, 0, into(pnlPage2)},
        {"Image1(1)", K::Picture, "pnlContainer(2)", {120, 120, 720, 720}, "", none, 0, {}},
        {"lblInfo1",
         K::Label,
         "pnlContainer(2)",
         {960, 120, 6165, 720},
         "Site info is now ready to be saved. Press Save or go to previous pages to check adjustments.",
         929,
         0,
         into(lblInfo1)},
        {"lblInfo",
         K::Label,
         "pnlContainer(2)",
         {120, 1080, 7005, 255},
         "New site info to be saved:",
         930,
         0,
         into(lblInfo)},
        {"lblSitename", K::Label, "pnlContainer(2)", {360, 1440, 6765, 255}, "", none, 0, into(lblSitename)},
        {"lblName", K::Label, "pnlContainer(2)", {360, 1800, 6765, 255}, "", none, 0, into(lblName)},
        {"lblURL", K::Label, "pnlContainer(2)", {360, 2160, 6765, 480}, "", none, 0, into(lblURL)},
        // On every page.
        {"cmdPrev", K::HoverButton, nullptr, {60, 5325, 1380, 375}, "< Previous", 940, 0, into(cmdPrev)},
        {"cmdNext", K::HoverButton, nullptr, {1500, 5325, 1380, 375}, "Next >", 941, 0, into(cmdNext)},
        {"cmdSave", K::HoverButton, nullptr, {3480, 5325, 1380, 375}, "Save", 942, 0, into(cmdSave)},
        {"cmdClose", K::HoverButton, nullptr, {5805, 5325, 1380, 375}, "Close", 708, 0, into(cmdClose)},
        {"pnlGenInfo", K::Panel, nullptr, {0, 5760, 7245, 330}, "", none, 0, into(pnlGenInfo)},
    };
    buildSiteControls(this, rows);
    for (controls::FXPanel* page : {pnlPage0, pnlPage1, pnlPage2})
        page->setBackColor(kPageColor);
    pnlNoOpenIE->setBackColor(kWarningColor);
    pnlNoOpenIE->setVisible(false);
    optMemo->setVisible(false); // never shown, so never ticked
    pnlGenInfo->setBorderStyle(1);
    pnlGenInfo->setBackColor(kStripColor);
    platform::addRevealAction(txtPassword);
    for (controls::HoverControl* button : {cmdPrev, cmdNext, cmdSave})
        plugins::setButtonEnabled(button, false);
}

void frmSitemanAddNew::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (page_ == 0)
        txtName->setFocus();
}

void frmSitemanAddNew::showError(const std::string& description, long number)
{
    platform::MsgBox(LangText(947) + description + " : " + std::to_string(number), platform::vbOKOnly, kBoxTitle);
}

void frmSitemanAddNew::FillBrowserList()
{
    QListWidget* list = lstActiveBrowsers->mcListBox;
    list->clear();
    const std::vector<std::string> parts = splitAt(BrowserFinder::GetAllIEs(), '\0');
    for (std::size_t i = 0; i + 2 < parts.size(); i += 3) {
        auto* item = new QListWidgetItem(qs(parts[i] + " - " + parts[i + 1]), list);
        item->setData(Qt::UserRole, QString::fromStdString(parts[i + 2]).toLongLong());
    }
    pnlNoOpenIE->setVisible(list->count() == 0);
}

long frmSitemanAddNew::selectedWindow() const
{
    const QListWidgetItem* item = lstActiveBrowsers->mcListBox->currentItem();
    return item && item->isSelected() ? static_cast<long>(item->data(Qt::UserRole).toLongLong()) : 0;
}

void frmSitemanAddNew::txtName_Change()
{
    plugins::setButtonEnabled(cmdNext, !txtName->text().isEmpty() && selectedWindow() != 0);
}

void frmSitemanAddNew::lstActiveBrowsers_Click()
{
    txtName_Change();
}

void frmSitemanAddNew::cmdRefresh_Click()
{
    plugins::setButtonEnabled(cmdNext, false);
    FillBrowserList();
}

void frmSitemanAddNew::cmdNext_Click()
{
    if (page_ >= 2 || !cmdNext->enabled())
        return;
    const int before = page_;
    page_ = optMemo->isChecked() ? 2 : page_ + 1;
    if (!showPage(page_))
        page_ = before;
}

void frmSitemanAddNew::cmdPrev_Click()
{
    if (page_ <= 0 || !cmdPrev->enabled())
        return;
    const int before = page_;
    page_ = optMemo->isChecked() ? 0 : page_ - 1;
    if (!showPage(page_))
        page_ = before;
}

bool frmSitemanAddNew::showPage(int page)
{
    pnlGenInfo->setCaption(QString());
    switch (page) {
    case 0:
        FillBrowserList();
        plugins::setButtonEnabled(cmdNext, false);
        plugins::setButtonEnabled(cmdPrev, false);
        plugins::setButtonEnabled(cmdSave, false);
        break;
    case 1: {
        const long window = selectedWindow();
        if (window == 0 || !captureToView(window))
            return false;
        plugins::setButtonEnabled(cmdNext, true);
        plugins::setButtonEnabled(cmdPrev, true);
        plugins::setButtonEnabled(cmdSave, false);
        break;
    }
    default:
        if (txtMemo->toPlainText().isEmpty() && optMemo->isChecked()) {
            pnlGenInfo->setCaption(langQ(946));
            return false;
        }
        lblSitename->setText(txtName->text());
        lblName->setText(qs(pageName_));
        lblURL->setText(qs(url_));
        plugins::setButtonEnabled(cmdNext, false);
        plugins::setButtonEnabled(cmdPrev, true);
        plugins::setButtonEnabled(cmdSave, true);
        break;
    }
    pnlPage0->setVisible(page == 0);
    pnlPage1->setVisible(page == 1);
    pnlPage2->setVisible(page == 2);
    return true;
}

bool frmSitemanAddNew::captureToView(long window)
{
    try {
        const platform::BrowserPtr browser = BrowserFinder::GetIEByHwnd(window);
        if (!browser || !BrowserFinder::urlAndPageName(window, url_, pageName_)) {
            // A window closed since the list was filled gives nothing to capture.
            showError(platform::BrowserDisconnected().what(), platform::BrowserDisconnected::number);
            return false;
        }
        SiteInfo info;
        info[InfoField::PageURL] = url_;
        info[InfoField::PageTitle] = utf8(txtName->text());
        info[InfoField::Date] = nowText();
        info[InfoField::Memo] = utf8(txtMemo->toPlainText());
        info[InfoField::PageName] = pageName_;
        info[InfoField::Alias] = utf8(txtAlias->text());
        Result<SiteDumpFormat::Composed> dump =
            SiteDumpFormat::compose(info, PageCapture::capture(browser), LangText(963));
        if (!dump) {
            showError(dump.message(), 0);
            return false;
        }
        WebBrowser1->showHtml(dump->text, kCapturedAddress);
        platform::wipeSecret(dump->text);
        return true;
    } catch (const platform::BrowserDisconnected& e) {
        showError(e.what(), platform::BrowserDisconnected::number);
        return false;
    }
}

void frmSitemanAddNew::cmdRefreshFields_Click()
{
    if (const long window = selectedWindow())
        captureToView(window);
}

void frmSitemanAddNew::cmdSave_Click()
{
    if (!cmdSave->enabled())
        return;
    // The fields are those of the page captured on page 2, so the site keeps
    // that page's address even when the window has moved on since (the user
    // signed in). Only a memo without a captured page takes the window's.
    if (const long window = optMemo->isChecked() ? selectedWindow() : 0) {
        std::string url, pageName;
        if (BrowserFinder::urlAndPageName(window, url, pageName)) {
            url_ = url;
            pageName_ = pageName;
        }
    }
    const SiteBoxes boxes{txtName, txtMemo, txtExtMask, txtPassword, txtAlias};
    const SiteDumps::WriteRequest request =
        boxes.writeRequest(url_, pageName_, {}, optMemo->isChecked() ? nullptr : WebBrowser1);
    if (!SiteDumps::write(request)) {
        platform::MsgBox(LangText(944), platform::vbOKOnly, kBoxTitle);
        return;
    }
    ReloadHostAliases();
    accept();
}

} // namespace pel::siteman

#include "plugins/sitemanager/frmSitemanEdit.h"

#include "platform/desktop/FormFrame.h"
#include "plugins/sitemanager/ModuleState.h"
#include "plugins/sitemanager/PasswordCheck.h"
#include "plugins/sitemanager/SiteBoxes.h"
#include "plugins/sitemanager/SiteDumps.h"
#include "plugins/sitemanager/SiteManUi.h"
#include "plugins/sitemanager/clsSiteMan.h"

#include "common/langpack/clsLangPack.h"
#include "controls/FXPanel.h"
#include "controls/HoverControl.h"
#include "platform/browser/pageview/PageView.h"
#include "platform/com/Dispatch.h"
#include "platform/crypto/Crypto.h"
#include "platform/ui/MessageBox.h"
#include "plugins/shared/PluginSupport.h"
#include "plugins/shared/WindowDesign.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QUrl>

namespace pel::siteman {

namespace {
constexpr std::uint32_t kFrameColor = 0xDEDEBD;
constexpr std::uint32_t kRed = 0x0000FF;
constexpr std::uint32_t kBlack = 0x000000;
} // namespace

frmSitemanEdit::frmSitemanEdit(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | platform::frameHints(platform::kFixedDialogFrame))
{
    setObjectName(QStringLiteral("frmSitemanEdit"));
    setWindowTitle(QString::fromLatin1(kBoxTitle));
    setClientArea(this, 7350, 7110);

    using K = SiteKind;
    using controls::into;
    constexpr int none = controls::kNoText;
    const SiteControlRow rows[] = {
        {"lblSiteList", K::Label, nullptr, {120, 60, 7110, 300}, "Site info editor", 962, 0, into(lblSiteList)},
        {"Label2(1)", K::Label, nullptr, {120, 480, 1920, 255}, "Name of site", 933, 0, into(lblName)},
        {"txtName", K::TextBox, nullptr, {2100, 450, 5130, 315}, "", none, 100, into(txtName)},
        {"Label2(0)", K::Label, nullptr, {120, 840, 1920, 255}, "URL", 925, 0, into(lblURL)},
        {"txtURL", K::TextBox, nullptr, {2100, 810, 4020, 315}, "", none, 256, into(txtURL)},
        {"cmdSurf", K::HoverButton, nullptr, {6180, 810, 1050, 315}, "Surf", 961, 0, into(cmdSurf)},
        {"Label2(2)", K::Label, nullptr, {120, 1200, 1920, 255}, "Memo", 934, 0, into(lblMemo)},
        {"txtMemo", K::MemoBox, nullptr, {2100, 1170, 5130, 735}, "", none, 1000, into(txtMemo)},
        {"lblExtMasks",
         K::Label,
         nullptr,
         {120, 1950, 1920, 720},
         "Additional URL masks (separate with ',')",
         936,
         0,
         into(lblExtMasks)},
        {"txtExtMasks", K::TextBox, nullptr, {2100, 1980, 5130, 315}, "", none, 500, into(txtExtMasks)},
        {"Label2(4)", K::Label, nullptr, {120, 2730, 1920, 255}, "Password", 937, 0, into(lblPassword)},
        {"txtPassword", K::PasswordBox, nullptr, {2100, 2700, 4020, 315}, "", none, 50, into(txtPassword)},
        {"cmdShowPwd", K::HoverButton, nullptr, {6180, 2700, 1050, 315}, "Show", 973, 0, into(cmdShowPwd)},
        {"lblAlias", K::Label, nullptr, {120, 3090, 1920, 255}, "URL shortcut", 975, 0, into(lblAlias)},
        {"txtAlias", K::TextBox, nullptr, {2100, 3060, 2550, 315}, "", none, 50, into(txtAlias)},
        {"pnlContainer(1)", K::Panel, nullptr, {60, 3480, 7230, 2640}, "", none, 0, into(pnlContainer)},
        {"WebBrowser1", K::PageView, "pnlContainer(1)", {30, 30, 7170, 2580}, "", none, 0, into(WebBrowser1)},
        {"cmdUpdate", K::HoverButton, nullptr, {60, 6210, 1320, 375}, "Update", 948, 0, into(cmdUpdate)},
        {"cmdCopy", K::HoverButton, nullptr, {1440, 6210, 1860, 375}, "Enable Copy mode", 949, 0, into(cmdCopy)},
        {"cmdPwd", K::HoverButton, nullptr, {3360, 6210, 1680, 375}, "Show Passwords", 950, 0, into(cmdPwd)},
        {"cmdClose", K::HoverButton, nullptr, {5970, 6210, 1320, 375}, "Close", 708, 0, into(cmdClose)},
        {"pnlGenInfo", K::Panel, nullptr, {0, 6750, 7350, 360}, "", none, 0, into(pnlGenInfo)},
    };
    buildSiteControls(this, rows);
    pnlContainer->setBackColor(kFrameColor);
    pnlGenInfo->setBorderStyle(1);
    pnlGenInfo->setBackColor(0xF0F0F0);
    QFont title = lblSiteList->font();
    title.setBold(true);
    lblSiteList->setFont(title);

    connect(cmdSurf, &controls::HoverControl::Click, this, &frmSitemanEdit::cmdSurf_Click);
    connect(cmdShowPwd, &controls::HoverControl::Click, this, &frmSitemanEdit::cmdShowPwd_Click);
    connect(cmdPwd, &controls::HoverControl::Click, this, &frmSitemanEdit::cmdPwd_Click);
    connect(cmdCopy, &controls::HoverControl::Click, this, &frmSitemanEdit::cmdCopy_Click);
    connect(cmdUpdate, &controls::HoverControl::Click, this, &frmSitemanEdit::cmdUpdate_Click);
    connect(cmdClose, &controls::HoverControl::Click, this, &QDialog::reject);

    WebBrowser1->object()->setSilent(true);
    common::g_LangPack().SetLanguage(this);
    plugins::CenterForm(this);
}

frmSitemanEdit::~frmSitemanEdit() = default;

void frmSitemanEdit::ShowEditForm(const std::string& sDumpPath, bool readOnly)
{
    std::string path = sDumpPath;
    const std::string info = SiteDumps::dumpInfo(path, true, SiteDumps::Unreadable::ShowBox);
    if (info.empty()) {
        platform::MsgBox(LangText(951), platform::vbOKOnly, kBoxTitle);
        return;
    }
    path_ = path;
    bool status = false;
    if (!PasswordCheck::CheckPassword(path_, status))
        return;
    site_ = SiteInfo::fromText(info);
    fillBoxes();
    openPage();
    setMode(readOnly);
    exec();
}

void frmSitemanEdit::fillBoxes()
{
    const auto fill = [](QLineEdit* box, const std::string& text) {
        box->setText(qs(text));
        box->setToolTip(qs(text));
        box->setCursorPosition(0);
    };
    fill(txtURL, site_[InfoField::PageURL]);
    fill(txtName, site_[InfoField::PageTitle]);
    txtMemo->setPlainText(qs(site_[InfoField::Memo]));
    txtMemo->setToolTip(qs(site_[InfoField::Memo]));
    fill(txtExtMasks, site_[InfoField::Style]);
    txtPassword->setText(qs(site_[InfoField::Pass]));
    fill(txtAlias, site_[InfoField::Alias]);
}

void frmSitemanEdit::openPage()
{
    std::string plain = SiteDumps::dumpData(path_);
    WebBrowser1->showHtml(plain, utf8(QUrl::fromLocalFile(qs(path_)).toString()));
    platform::wipeSecret(plain);
}

void frmSitemanEdit::setMode(bool readOnly)
{
    readOnly_ = readOnly;
    setCopyMode(false);
    for (QWidget* command :
         {static_cast<QWidget*>(cmdUpdate), static_cast<QWidget*>(cmdCopy), static_cast<QWidget*>(cmdPwd)})
        command->setVisible(!readOnly);
    for (QLineEdit* box : {txtAlias, txtName, txtExtMasks, txtPassword})
        box->setReadOnly(readOnly);
    txtMemo->setReadOnly(readOnly);
    lblSiteList->setText(langQ(readOnly ? 952 : 953));
    pnlGenInfo->setCaption(langQ(readOnly ? 954 : 955));
}

void frmSitemanEdit::cmdSurf_Click()
{
    com::Ref<com::Dispatch> siteMan = com::makeRef<clsSiteMan>();
    com::Variant url = utf8(txtURL->text());
    siteMan->call("Surf", com::byRef(url));
}

void frmSitemanEdit::cmdShowPwd_Click()
{
    platform::MsgBox(utf8(txtPassword->text()), platform::vbOKOnly, kBoxTitle);
}

void frmSitemanEdit::cmdPwd_Click()
{
    platform::MsgBox(site_[InfoField::Passwords], platform::vbOKOnly, LangText(958));
}

void frmSitemanEdit::setCopyMode(bool on)
{
    copyMode_ = on;
    cmdCopy->setForeColor(on ? kRed : kBlack);
}

void frmSitemanEdit::cmdCopy_Click()
{
    setCopyMode(!copyMode_);
    pnlGenInfo->setCaption(langQ(copyMode_ ? 959 : 960));
}

void frmSitemanEdit::cmdUpdate_Click()
{
    if (readOnly_)
        return;
    const SiteBoxes boxes{txtName, txtMemo, txtExtMasks, txtPassword, txtAlias};
    SiteDumps::WriteRequest request =
        boxes.writeRequest(utf8(txtURL->text()), site_[InfoField::PageName], site_[InfoField::User], WebBrowser1);
    if (!copyMode_)
        request.path = path_;
    const bool copy = copyMode_;
    if (SiteDumps::write(request)) {
        pnlGenInfo->setCaption(langQ(copy ? 956 : 957));
        std::string path = path_;
        const std::string stored = SiteDumps::dumpInfo(path, true, SiteDumps::Unreadable::ReturnError);
        if (!copy && !stored.empty() && stored != "ERROR")
            site_ = SiteInfo::fromText(stored);
    }
    setCopyMode(false);
    ReloadHostAliases();
}

} // namespace pel::siteman

#include "plugins/sitemanager/frmMasterPwd.h"

#include "platform/desktop/FormFrame.h"
#include "plugins/sitemanager/MasterPassword.h"
#include "plugins/sitemanager/ModuleState.h"
#include "plugins/sitemanager/SiteManUi.h"

#include "common/langpack/clsLangPack.h"
#include "controls/HoverControl.h"
#include "platform/crypto/Crypto.h"
#include "platform/ui/MessageBox.h"
#include "plugins/shared/PluginSupport.h"

#include <QLabel>
#include <QLineEdit>

namespace pel::siteman {

frmMasterPwd::frmMasterPwd(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | platform::frameHints(platform::kFixedDialogFrame))
{
    setObjectName(QStringLiteral("frmMasterPwd"));
    setWindowTitle(QString::fromLatin1(kBoxTitle));
    setClientArea(this, 4800, 2400);
    makeTopMost(this);

    using K = SiteKind;
    using controls::into;
    constexpr int none = controls::kNoText;
    const SiteControlRow rows[] = {
        {"Image1", K::Picture, nullptr, {120, 120, 600, 600}, "", none, 0, into(Image1)},
        {"Label2(1)", K::Label, nullptr, {840, 120, 3840, 255}, "Enter master password", 981, 0, into(Label2)},
        {"txtPwd", K::PasswordBox, nullptr, {840, 420, 3840, 315}, "", none, 20, into(txtPwd)},
        {"lblMemoFIeld",
         K::Label,
         nullptr,
         {840, 840, 3840, 255},
         "Re-enter master password",
         982,
         0,
         into(lblMemoFIeld)},
        {"txtPwd2", K::PasswordBox, nullptr, {840, 1140, 3840, 315}, "", none, 20, into(txtPwd2)},
        {"cmdOK", K::HoverButton, nullptr, {2160, 1800, 1200, 375}, "OK", 118, 0, into(cmdOK)},
        {"cmdCancel", K::HoverButton, nullptr, {3480, 1800, 1200, 375}, "Cancel", 126, 0, into(cmdCancel)},
    };
    buildSiteControls(this, rows);

    connect(cmdOK, &controls::HoverControl::Click, this, &frmMasterPwd::cmdOK_Click);
    connect(cmdCancel, &controls::HoverControl::Click, this, &frmMasterPwd::cmdCancel_Click);
    routeEnterAndEscape(
        this, [this] { cmdOK_Click(); }, [this] { cmdCancel_Click(); });

    common::g_LangPack().SetLanguage(this);
    plugins::CenterForm(this);
}

std::optional<std::string> frmMasterPwd::askNewPassword(const std::string& prefill)
{
    txtPwd->setText(qs(prefill));
    txtPwd2->setText(qs(prefill));
    const bool ok = exec() == QDialog::Accepted;
    std::optional<std::string> entry;
    if (ok)
        entry = utf8(txtPwd->text());
    txtPwd->clear();
    txtPwd2->clear();
    return entry;
}

void frmMasterPwd::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    txtPwd->setFocus();
}

void frmMasterPwd::cmdOK_Click()
{
    if (txtPwd->text() != txtPwd2->text()) {
        platform::MsgBox(LangText(985), platform::vbOKOnly);
        return;
    }
    std::string entry = utf8(txtPwd->text());
    const std::string why = MasterPassword::whyRefused(entry);
    platform::wipeSecret(entry);
    if (!why.empty()) {
        platform::MsgBox(why, platform::vbOKOnly + platform::vbExclamation, kBoxTitle);
        return;
    }
    accept();
}

void frmMasterPwd::cmdCancel_Click()
{
    reject();
}

} // namespace pel::siteman

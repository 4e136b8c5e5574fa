#include "plugins/sitemanager/frmPwd.h"

#include "platform/desktop/FormFrame.h"
#include "plugins/sitemanager/ModuleState.h"
#include "plugins/sitemanager/SiteManUi.h"

#include "common/langpack/clsLangPack.h"
#include "controls/HoverControl.h"
#include "platform/core/AsciiText.h"
#include "platform/crypto/Crypto.h"
#include "plugins/shared/PluginSupport.h"

#include <QLabel>
#include <QLineEdit>

namespace pel::siteman {

frmPwd::frmPwd(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | platform::frameHints(platform::kFixedDialogFrame))
{
    setObjectName(QStringLiteral("frmPwd"));
    setWindowTitle(QString::fromLatin1(kBoxTitle));
    setClientArea(this, 4800, 1680);
    makeTopMost(this);

    using K = SiteKind;
    using controls::into;
    constexpr int none = controls::kNoText;
    const SiteControlRow rows[] = {
        {"Image1", K::Picture, nullptr, {120, 120, 600, 600}, "", none, 0, into(Image1)},
        {"Label2(1)",
         K::Label,
         nullptr,
         {840, 120, 3840, 255},
         "This info is protected - enter password.",
         928,
         0,
         into(Label2)},
        {"txtPwd", K::PasswordBox, nullptr, {840, 480, 3840, 315}, "", none, 100, into(txtPwd)},
        {"cmdOK", K::HoverButton, nullptr, {2160, 1080, 1200, 375}, "OK", 118, 0, into(cmdOK)},
        {"cmdCancel", K::HoverButton, nullptr, {3480, 1080, 1200, 375}, "Cancel", 126, 0, into(cmdCancel)},
    };
    buildSiteControls(this, rows);

    connect(cmdOK, &controls::HoverControl::Click, this, &frmPwd::cmdOK_Click);
    connect(cmdCancel, &controls::HoverControl::Click, this, &frmPwd::cmdCancel_Click);
    routeEnterAndEscape(
        this, [this] { cmdOK_Click(); }, [this] { cmdCancel_Click(); });

    common::g_LangPack().SetLanguage(this);
    plugins::CenterForm(this);
}

bool frmPwd::ShowDialog(const std::string& sPwd)
{
    txtPwd->clear();
    const bool ok = exec() == QDialog::Accepted;
    std::string entry = utf8(txtPwd->text());
    txtPwd->clear();
    const bool passed = ok && platform::trimmed(entry, " ") == platform::trimmed(sPwd, " ");
    platform::wipeSecret(entry);
    return passed;
}

void frmPwd::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    txtPwd->setFocus();
}

void frmPwd::cmdOK_Click()
{
    accept();
}

void frmPwd::cmdCancel_Click()
{
    txtPwd->clear();
    reject();
}

} // namespace pel::siteman

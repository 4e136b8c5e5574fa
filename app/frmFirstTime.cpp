#include "app/frmFirstTime.h"

#include "app/LinkLabel.h"
#include "app/MainUi.h"
#include "app/ToolLauncher.h"
#include "app/frmMain.h"
#include "controls/HoverControl.h"
#include "engine/BrowserErrors.h"
#include "engine/ModMain.h"
#include "engine/clsMain.h"
#include "engine/clsWndUtils.h"
#include "platform/browser/Browser.h"
#include "platform/com/ComClasses.h"
#include "platform/com/Dispatch.h"
#include "platform/ui/MessageBox.h"

#include <QIcon>
#include <QLabel>

#include <span>

namespace pel::app {

namespace {

constexpr char kFindletClass[] = "pelFavSearch.clsFavSearch";
constexpr char kHostsEditorVersion[] = "1.0";

// The version of a plug-in created for the question and let go after it.
std::string pluginVersion(const char* classId)
{
    const com::Ref<com::Dispatch> plugin = com::createObject(classId);
    return com::getMember(plugin, "VersionStr").toString();
}

} // namespace

std::string browserVersionText(const engine::clsMain& engine)
{
    if (const engine::clsWndUtils* utils = engine.moWndUtils())
        return utils->GetExplorerVersionString();
    const platform::BrowserVersion v = platform::browserVersion();
    return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.build);
}

frmFirstTime::frmFirstTime(frmMain& owner, engine::clsMain& engine)
    : QDialog(&owner, kFixedDialogFlags)
    , owner_(owner)
    , engine_(engine)
{
    using controls::into;
    using controls::kNoText;
    using K = MainKind;
    setUpDialog(this, "frmFirstTime", QString::fromUtf8(kProgramTitle));
    const auto D = kDesignColour;
    const MainControlRow rows[] = {
        // clang-format off
        {"pctLogo", K::Picture, nullptr, {120, 120, 1920, 1920}, "", kNoText, D, into(pctLogo)},
        {"lblVersion", K::Label, nullptr, {120, 2160, 1920, 240}, "", kNoText, D, into(lblVersion)},
        {"Label6", K::Label, nullptr, {120, 2460, 1920, 480}, engine::clsMain::kHomeSite, kNoText, D, into(Label6)},
        {"Label1", K::Label, nullptr, {2220, 120, 7725, 1260}, "Pelmora mk II (pel) is a new kind of surfing companion and popup stopper for IE (>5) with some great features.", 55, D, into(Label1)},
        {"Label2", K::Label, nullptr, {2220, 1440, 7725, 900}, "By default pel starts in 'NATURAL' mode.", 56, D, into(Label2)},
        {"Label3", K::Label, nullptr, {2220, 2400, 7725, 1080}, "But if you are internet 'heavy user' you can switch the mode to 'STRICT'.", 57, D, into(Label3)},
        {"Label7", K::Label, nullptr, {2220, 3600, 2400, 240}, "Installed IE version:", 60, D, into(Label7)},
        {"lblIEVersion", K::Label, nullptr, {4680, 3600, 2400, 240}, "", kNoText, D, into(lblIEVersion)},
        {"Label8", K::Label, nullptr, {2220, 3900, 7725, 240}, "Installed pel20 plugins: Scrubdeck", 61, D, into(Label8)},
        {"cmdVersionInfo", K::HoverButton, nullptr, {2220, 4860, 1500, 330}, "VersionInfo", 146, D, into(cmdVersionInfo)},
        {"cmdHelp", K::HoverButton, nullptr, {7140, 4860, 1320, 330}, "Help", 62, D, into(cmdHelp)},
        {"cmdClose", K::HoverButton, nullptr, {8580, 4860, 1320, 330}, "Close", 47, D, into(cmdClose)},
        // clang-format on
    };
    buildMainControls(this, std::span<const MainControlRow>(rows));
    Label1->setStyleSheet(QStringLiteral("font-weight: bold;"));
    for (QLabel* label : {Label1, Label2, Label3, Label6})
        label->setWordWrap(true);
    lblVersion->setStyleSheet(QStringLiteral("color: grey;"));
    Label6->setStyleSheet(QStringLiteral("QLabel { color: blue; font-weight: bold; }"));
    LinkLabel::attach(Label6, [this] { Label6_Click(); });
    setFixedSize(tw(kClientWidth), tw(kClientHeight));

    connect(cmdVersionInfo, &controls::HoverControl::Click, this, &frmFirstTime::ShowVersionInfo);
    connect(cmdHelp, &controls::HoverControl::Click, this, &frmFirstTime::cmdHelp_Click);
    connect(cmdClose, &controls::HoverControl::Click, this, &QDialog::accept);

    // Load.
    owner_.translate(this);
    engine::CenterForm(*this);
    lblIEVersion->setText(qs(browserVersionText(engine_)));
    engine_.ShowLogo(*pctLogo);
    lblVersion->setText(qs(owner_.langText(64) + " " + engine_.VersionStr()));
}

std::optional<std::string> frmFirstTime::VersionInfoText() const
{
    std::string text;
    const bool made = engine::ignoreBrowserErrors([&] {
        text += "PMC: " + engine_.VersionStr() + "\r\n";
        text += "Scrubdeck: " + pluginVersion(engine::clsMain::kWasherClass) + "\r\n";
        text += "Findlet: " + pluginVersion(kFindletClass) + "\r\n";
        text += "Fillbee!: " + com::getMember(engine_.SiteManager(), "VersionStr").toString() + "\r\n";
        text += "PMCViewer: " + pluginVersion(ToolLauncher::kFolderViewerClass) + "\r\n";
        text += std::string("Hosts editor: ") + kHostsEditorVersion + "\r\n";
    });
    if (!made)
        return std::nullopt;
    return text;
}

void frmFirstTime::ShowVersionInfo()
{
    if (const std::optional<std::string> text = VersionInfoText())
        platform::MsgBox(*text, platform::vbExclamation + platform::vbOKOnly, owner_.langText(148));
    else
        platform::MsgBox(owner_.langText(147), platform::vbOKOnly, kProgramTitle);
}

void frmFirstTime::cmdHelp_Click()
{
    engine_.OpenSupportSite();
}

void frmFirstTime::Label6_Click()
{
    engine_.OpenHomeSite();
}

} // namespace pel::app

#include "app/frmTooOld.h"

#include "app/LinkLabel.h"
#include "app/MainUi.h"
#include "app/frmFirstTime.h"
#include "app/frmMain.h"
#include "controls/FXPanel.h"
#include "controls/HoverControl.h"
#include "engine/ModMain.h"
#include "engine/clsMain.h"
#include "engine/clsWndUtils.h"

#include <QLabel>

#include <span>

namespace pel::app {

namespace {

constexpr std::uint32_t kFrameColour = 0xDC8764;
constexpr std::uint32_t kFieldColour = 0xFFCC99;

} // namespace

frmTooOld::frmTooOld(frmMain& owner, engine::clsMain& engine)
    : QDialog(&owner, kFixedDialogFlags)
    , owner_(owner)
    , engine_(engine)
{
    using controls::into;
    using controls::kNoText;
    using K = MainKind;
    setUpDialog(this, "frmTooOld", QString::fromUtf8(kProgramTitle));
    const auto D = kDesignColour;
    const MainControlRow rows[] = {
        // clang-format off
        {"FXPanel4", K::Panel, nullptr, {60, 60, 5610, 2070}, "", kNoText, kFrameColour, into(FXPanel4)},
        {"lclActiveBrowsers", K::Label, "FXPanel4", {90, 45, 5400, 240}, "Too old IE Version detected.", kHeadingText, D, into(lclActiveBrowsers)},
        {"FXPanel1", K::Panel, "FXPanel4", {45, 330, 5520, 1695}, "", kNoText, kFieldColour, into(FXPanel1)},
        {"Label1", K::Label, "FXPanel1", {90, 45, 5340, 420}, "You have too old IE version in your machine.", 87, D, into(Label1)},
        {"Label2", K::Label, "FXPanel1", {90, 510, 2100, 240}, "Your IE version is: ", 88, D, into(Label2)},
        {"lblVersion", K::Label, "FXPanel1", {2220, 510, 3210, 240}, "--------------", kNoText, D, into(lblVersion)},
        {"Label3", K::Label, "FXPanel1", {90, 810, 5340, 420}, "Its is recommended to use latest Internet Explorers.", 89, D, into(Label3)},
        {"Label4", K::Label, "FXPanel1", {90, 1290, 5340, 330}, "Download latest IE versions from Microsoft site.", 90, D, into(Label4)},
        {"cmdClose", K::HoverButton, nullptr, {4650, 2220, 1020, 330}, "Close", 47, D, into(cmdClose)},
        // clang-format on
    };
    buildMainControls(this, std::span<const MainControlRow>(rows));
    lclActiveBrowsers->setStyleSheet(QStringLiteral("font-weight: bold;"));
    for (QLabel* label : {Label1, Label3, Label4})
        label->setWordWrap(true);
    Label4->setStyleSheet(QStringLiteral("QLabel { color: blue; font-weight: bold; }"));
    LinkLabel::attach(Label4, [this] { Label4_Click(); });
    setFixedSize(tw(kClientWidth), tw(kClientHeight));

    connect(cmdClose, &controls::HoverControl::Click, this, &QDialog::accept);

    // Load.
    owner_.translate(this);
    engine::CenterForm(*this);
    lblVersion->setText(qs(browserVersionText(engine_)));
}

void frmTooOld::Label4_Click()
{
    if (engine::clsWndUtils* utils = engine_.moWndUtils())
        utils->Surf(kBrowserDownloadSite);
}

void frmTooOld::done(int result)
{
    // However the notice closes, the program ends.
    if (!quitting_) {
        quitting_ = true;
        engine_.QuitEngine();
    }
    QDialog::done(result);
}

} // namespace pel::app

#include "app/frmTerminatedPopups.h"

#include "app/MainUi.h"
#include "app/TerminatedList.h"
#include "app/frmMain.h"
#include "controls/FXPanel.h"
#include "controls/HoverControl.h"
#include "controls/ListBoxEx.h"
#include "engine/ModMain.h"
#include "engine/clsWndUtils.h"

#include <QLabel>
#include <QListWidget>

#include <span>

namespace pel::app {

namespace {

constexpr int kClientWidth = 6540;
constexpr int kClientHeight = 1845;

} // namespace

frmTerminatedPopups::frmTerminatedPopups(frmMain& owner)
    : QDialog(&owner, kFixedDialogFlags)
    , owner_(owner)
{
    using controls::into;
    using controls::kNoText;
    using K = MainKind;
    setUpDialog(this, "frmTerminatedPopups", QStringLiteral("Pelmora Ruzazavav"));
    const auto D = kDesignColour;
    const MainControlRow rows[] = {
        // clang-format off
        {"pnlTerminated_host", K::Panel, nullptr, {60, 60, 6420, 1320}, "", kNoText, 0xFFFFFF, into(pnlTerminated_host)},
        {"lclActiveBrowsers", K::Label, "pnlTerminated_host", {90, 45, 3000, 240}, "Terminated popups", 20, D, into(lclActiveBrowsers)},
        {"cmdSurf", K::HoverButton, "pnlTerminated_host", {4380, 30, 960, 255}, "Surf", 24, D, into(cmdSurf)},
        {"cmdClear", K::HoverButton, "pnlTerminated_host", {5400, 30, 960, 255}, "Clear", 26, D, into(cmdClear)},
        {"lstTerminated", K::List, "pnlTerminated_host", {60, 330, 6300, 930}, "", kNoText, D, into(lstTerminated)},
        {"cmdClose", K::HoverButton, nullptr, {5460, 1440, 1020, 330}, "Close", 47, D, into(cmdClose)},
        // clang-format on
    };
    buildMainControls(this, std::span<const MainControlRow>(rows));
    setFixedSize(tw(kClientWidth), tw(kClientHeight));

    connect(cmdSurf, &controls::HoverControl::Click, this, &frmTerminatedPopups::cmdSurf_Click);
    connect(cmdClear, &controls::HoverControl::Click, this, &frmTerminatedPopups::cmdClear_Click);
    connect(cmdClose, &controls::HoverControl::Click, this, &QDialog::accept);

    owner_.translate(this);
    engine::CenterForm(*this);
}

void frmTerminatedPopups::Fill()
{
    lstTerminated->mcListBox->clear();
    for (const std::string& entry : TerminatedList::entries(owner_.msTerminated))
        lstTerminated->mcListBox->addItem(qs(entry));
}

void frmTerminatedPopups::ShowDialog()
{
    Fill();
    exec();
}

void frmTerminatedPopups::cmdSurf_Click()
{
    const QListWidgetItem* item = lstTerminated->mcListBox->currentItem();
    if (!item || item->text().isEmpty())
        return;
    const std::string address =
        TerminatedList::surfAddress(utf8(item->text()), owner_.langText(115), owner_.langText(172));
    if (address.empty())
        return;
    if (engine::clsWndUtils* utils = owner_.engineWindowUtils())
        utils->Surf(address);
}

void frmTerminatedPopups::cmdClear_Click()
{
    lstTerminated->mcListBox->clear();
    owner_.msTerminated.clear();
}

} // namespace pel::app

#include "plugins/sitemanager/frmFoundMultiple.h"

#include "platform/desktop/FormFrame.h"
#include "plugins/sitemanager/ModuleState.h"
#include "plugins/sitemanager/SiteDumps.h"
#include "plugins/sitemanager/SiteGrid.h"
#include "plugins/sitemanager/SiteManUi.h"

#include "common/langpack/clsLangPack.h"
#include "controls/FXPanel.h"
#include "controls/HoverControl.h"
#include "controls/vbalGrid.h"
#include "controls/vbalImageList.h"
#include "plugins/shared/PluginSupport.h"
#include "plugins/shared/WindowDesign.h"

#include <QLabel>
#include <QTableView>

namespace pel::siteman {

namespace {
constexpr std::uint32_t kFrameColor = 0xDEDEBD;
} // namespace

frmFoundMultiple::frmFoundMultiple(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | platform::frameHints(platform::kFixedDialogFrame))
{
    setObjectName(QStringLiteral("frmFoundMultiple"));
    setWindowTitle(QString::fromLatin1(kBoxTitle));
    setClientArea(this, 6555, 2820);
    makeTopMost(this);

    using K = SiteKind;
    using controls::into;
    const SiteControlRow rows[] = {
        {"FXPanel2", K::Panel, nullptr, {60, 60, 6435, 2205}, "", controls::kNoText, 0, into(FXPanel2)},
        {"lblSiteList",
         K::Label,
         "FXPanel2",
         {120, 60, 6195, 255},
         "Found multiple sites matching - please select one.",
         927,
         0,
         into(lblSiteList)},
        {"grdDumps", K::Grid, "FXPanel2", {60, 360, 6315, 1785}, "", controls::kNoText, 0, into(grdDumps)},
        {"cmdOK", K::HoverButton, nullptr, {3840, 2355, 1260, 375}, "OK", 118, 0, into(cmdOK)},
        {"cmdCancel", K::HoverButton, nullptr, {5235, 2355, 1260, 375}, "Cancel", 126, 0, into(cmdCancel)},
    };
    buildSiteControls(this, rows);
    FXPanel2->setBackColor(kFrameColor);
    pelImage1 = new controls::vbalImageList(this);
    pelImage1->setObjectName(QStringLiteral("pelImage1"));

    connect(grdDumps, &controls::vbalGrid::SelectionChange, this, &frmFoundMultiple::grdDumps_SelectionChange);
    connect(cmdOK, &controls::HoverControl::Click, this, &frmFoundMultiple::cmdOK_Click);
    connect(grdDumps, &controls::vbalGrid::DblClick, this, &frmFoundMultiple::grdDumps_DblClick);
    connect(cmdCancel, &controls::HoverControl::Click, this, &frmFoundMultiple::cmdCancel_Click);
    routeEnterAndEscape(
        this, [this] { cmdOK_Click(); }, [this] { cmdCancel_Click(); });

    common::g_LangPack().SetLanguage(this);
    SiteGrid::define(*grdDumps, *pelImage1, 926);
    plugins::CenterForm(this);
}

std::string frmFoundMultiple::ShowDialog(const std::string& sData)
{
    choice_.clear();
    fillGrid(sData);
    grdDumps_SelectionChange();
    exec();
    return choice_;
}

void frmFoundMultiple::fillGrid(const std::string& sData)
{
    grdDumps->clear();
    std::vector<std::string> entries = splitAt(sData, '\x01');
    entries.pop_back(); // the text ends with the separator
    int row = 1;
    for (const std::string& entry : entries) {
        const std::vector<std::string> parts = splitAt(entry, '\0');
        std::string path = parts.size() > 2 ? parts[2] : std::string();
        const std::string info = SiteDumps::dumpInfo(path, true, SiteDumps::Unreadable::ShowBox);
        if (info.empty())
            continue;
        SiteGrid::writeRow(*grdDumps, row++, SiteInfo::fromText(info), path);
    }
}

void frmFoundMultiple::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (grdDumps->rows() > 0)
        grdDumps->setSelectedRow(1);
    grdDumps->view()->setFocus();
}

std::string frmFoundMultiple::selectedPath() const
{
    const int row = grdDumps->selectedRow();
    return row == 0 ? std::string() : utf8(grdDumps->cellText(row, SiteGrid::Path));
}

void frmFoundMultiple::grdDumps_SelectionChange()
{
    plugins::setButtonEnabled(cmdOK, grdDumps->selectedRow() != 0);
}

void frmFoundMultiple::cmdOK_Click()
{
    const std::string path = selectedPath();
    if (path.empty())
        return;
    choice_ = path;
    accept();
}

void frmFoundMultiple::grdDumps_DblClick()
{
    cmdOK_Click();
}

void frmFoundMultiple::cmdCancel_Click()
{
    choice_.clear();
    reject();
}

} // namespace pel::siteman

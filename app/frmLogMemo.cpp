#include "app/frmLogMemo.h"

#include "app/MainUi.h"
#include "app/frmMain.h"
#include "controls/FXPanel.h"
#include "controls/HoverControl.h"
#include "engine/ModMain.h"
#include "engine/clsWndUtils.h"
#include "platform/desktop/Desktop.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <span>

namespace pel::app {

namespace {

constexpr int kClientWidth = 5685;
constexpr int kClientHeight = 4290;

// The record's fields that the box shows: title, address, date, memo, masks.
enum Field { PageTitle = 0, PageURL = 1, Date = 2, Memo = 3, Style = 5 };

} // namespace

frmLogMemo::frmLogMemo(frmMain& owner)
    : QDialog(&owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | platform::frameHints(platform::kFixedDialogFrame))
{
    using controls::into;
    using controls::kNoText;
    using K = MainKind;
    setUpDialog(this, "frmLogMemo", QString::fromLatin1(kProgramTitle));
    const auto D = kDesignColour;
    const MainControlRow rows[] = {
        // clang-format off
        {"FXPanel4", K::Panel, nullptr, {60, 60, 5565, 3720}, "", kNoText, 0xFFFFFF, into(FXPanel4)},
        {"lclActiveBrowsers", K::Label, "FXPanel4", {90, 45, 2400, 240}, "Site info", 119, D, into(lclActiveBrowsers)},
        {"FXPanel1", K::Panel, "FXPanel4", {60, 330, 5445, 3330}, "", kNoText, 0xFFFFFF, into(FXPanel1)},
        {"lblSiteName", K::Label, "FXPanel1", {60, 30, 5300, 225}, "Name of site", 120, D, {}},
        {"txtName", K::EditBox, "FXPanel1", {60, 255, 5300, 285}, "", kNoText, D, into(txtName)},
        {"lblSiteURL", K::Label, "FXPanel1", {60, 585, 5300, 225}, "Site URL", 125, D, {}},
        {"txtURL", K::EditBox, "FXPanel1", {60, 810, 5300, 285}, "", kNoText, D, into(txtURL)},
        {"lblMemo", K::Label, "FXPanel1", {60, 1140, 5300, 225}, "Memo", 121, D, {}},
        {"txtMemo", K::MemoBox, "FXPanel1", {60, 1365, 5300, 825}, "", kNoText, D, into(txtMemo)},
        {"lblAdditional", K::Label, "FXPanel1", {60, 2235, 5300, 225}, "Additional url masks for indentifying url (separate with ',')", 122, D, {}},
        {"txtExtMask", K::EditBox, "FXPanel1", {60, 2460, 5300, 285}, "", kNoText, D, into(txtExtMask)},
        {"lblDate", K::Label, "FXPanel1", {60, 2790, 5300, 225}, "Date", 124, D, {}},
        {"txtDate", K::EditBox, "FXPanel1", {60, 3015, 5300, 285}, "", kNoText, D, into(txtDate)},
        {"cmdClose", K::HoverButton, nullptr, {4560, 3855, 1065, 330}, "Close", 47, D, into(cmdClose)},
        // clang-format on
    };
    buildMainControls(this, std::span<const MainControlRow>(rows));
    setFixedSize(tw(kClientWidth), tw(kClientHeight));
    for (QLineEdit* box : {txtName, txtURL, txtExtMask, txtDate})
        box->setReadOnly(true);
    txtMemo->setReadOnly(true);
    for (QLabel* label : findChildren<QLabel*>())
        label->setWordWrap(false);

    connect(cmdClose, &controls::HoverControl::Click, this, &QDialog::accept);

    owner.translate(this);
    if (engine::clsWndUtils* utils = owner.engineWindowUtils())
        utils->MakeTopMost(platform::desktop().handleOf(this));
    engine::CenterForm(*this);
}

void frmLogMemo::Fill(const std::string& sInfo)
{
    const std::vector<std::string> fields = splitAtNul(sInfo);
    auto field = [&fields](Field f) {
        const auto i = static_cast<std::size_t>(f);
        return i < fields.size() ? qs(fields[i]) : QString();
    };
    txtName->setText(field(PageTitle));
    txtURL->setText(field(PageURL));
    txtDate->setText(field(Date));
    txtMemo->setPlainText(field(Memo));
    txtExtMask->setText(field(Style));
    for (QLineEdit* box : {txtName, txtURL, txtExtMask, txtDate})
        box->setCursorPosition(0);
}

void frmLogMemo::ShowDialog(const std::string& sInfo)
{
    Fill(sInfo);
    exec();
}

} // namespace pel::app

#include "app/frmAllowed.h"

#include "app/MainUi.h"
#include "app/RuleText.h"
#include "app/frmMain.h"
#include "controls/FXPanel.h"
#include "controls/HoverControl.h"
#include "controls/ListBoxEx.h"
#include "engine/ModMain.h"
#include "engine/clsMain.h"
#include "platform/ui/MessageBox.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>

#include <span>

namespace pel::app {

namespace {

constexpr std::uint32_t kFrameColour = 0xDC8764;
constexpr std::uint32_t kButtonColour = 0xFFC0C0;

} // namespace

frmAllowed::frmAllowed(frmMain& owner, engine::clsMain& engine, frmAddNew::WindowList windows)
    : QDialog(&owner, kFixedDialogFlags)
    , owner_(owner)
    , engine_(engine)
    , windows_(std::move(windows))
{
    using controls::into;
    using controls::kNoText;
    using K = MainKind;
    setUpDialog(this, "frmAllowed", QString::fromUtf8(kProgramTitle));
    const auto D = kDesignColour;
    const MainControlRow rows[] = {
        // clang-format off
        {"FXPanel4", K::Panel, nullptr, {60, 60, 6450, 2025}, "", kNoText, kFrameColour, into(FXPanel4)},
        {"lclActiveBrowsers", K::Label, "FXPanel4", {90, 45, 3000, 240}, "Rules list", 49, D, into(lclActiveBrowsers)},
        {"lstAllowed", K::List, "FXPanel4", {45, 330, 6360, 1650}, "", kNoText, D, into(lstAllowed)},
        {"cmdAdd", K::HoverButton, nullptr, {60, 2205, 1020, 330}, "Add", 46, kButtonColour, into(cmdAdd)},
        {"cmdEdit", K::HoverButton, nullptr, {1140, 2205, 1020, 330}, "Edit", 50, kButtonColour, into(cmdEdit)},
        {"cmdRemove", K::HoverButton, nullptr, {2220, 2205, 1020, 330}, "Remove", 51, kButtonColour, into(cmdRemove)},
        {"cmdClose", K::HoverButton, nullptr, {5490, 2205, 1020, 330}, "Close", 47, kButtonColour, into(cmdClose)},
        // clang-format on
    };
    buildMainControls(this, std::span<const MainControlRow>(rows));
    setFixedSize(tw(kClientWidth), tw(kClientHeight));

    connect(cmdAdd, &controls::HoverControl::Click, this, &frmAllowed::cmdAdd_Click);
    connect(cmdEdit, &controls::HoverControl::Click, this, &frmAllowed::cmdEdit_Click);
    connect(cmdRemove, &controls::HoverControl::Click, this, &frmAllowed::cmdRemove_Click);
    connect(cmdClose, &controls::HoverControl::Click, this, &QDialog::reject);
    // A double click edits a row; in the list, Delete removes and Enter edits.
    connect(lstAllowed, &controls::ListBoxEx::DblClick, this, &frmAllowed::cmdEdit_Click);
    lstAllowed->mcListBox->installEventFilter(this);

    // Load.
    owner_.translate(this);
    engine::CenterForm(*this);
    ShowEnabledList();
}

std::optional<std::size_t> frmAllowed::selectedRow() const
{
    const int row = lstAllowed->mcListBox->currentRow();
    if (row < 0 || !lstAllowed->mcListBox->currentItem()->isSelected())
        return std::nullopt;
    return static_cast<std::size_t>(row);
}

void frmAllowed::ShowEnabledList()
{
    lstAllowed->mcListBox->clear();
    for (const std::string& row : ruleRows(engine_.Rules().items(), [this](int n) { return owner_.langText(n); }))
        lstAllowed->mcListBox->addItem(qs(row));
}

void frmAllowed::cmdAdd_Click()
{
    frmAddNew dialog(owner_, engine_, windows_);
    dialog.ShowAddForm();
    ShowEnabledList();
}

void frmAllowed::cmdEdit_Click()
{
    const std::optional<std::size_t> row = selectedRow();
    if (!row)
        return;
    {
        frmAddNew dialog(owner_, engine_, windows_);
        dialog.ShowAddForm(*row);
    }
    ShowEnabledList();
    if (*row < engine_.Rules().size())
        lstAllowed->mcListBox->setCurrentRow(static_cast<int>(*row));
}

bool frmAllowed::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lstAllowed->mcListBox && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Delete: cmdRemove_Click(); return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: cmdEdit_Click(); return true;
        default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmAllowed::cmdRemove_Click()
{
    if (const std::optional<std::size_t> row = selectedRow())
        RemoveRule(*row);
}

void frmAllowed::RemoveRule(std::optional<std::size_t> position)
{
    if (!position)
        position = selectedRow();
    if (!position || *position >= engine_.Rules().size())
        return;
    engine_.Rules().Remove(*position);
    ShowEnabledList();
    const Result<void> written = engine_.WriteEnabledList();
    if (!written)
        platform::MsgBox(written.message(), platform::vbExclamation, kProgramTitle);
}

} // namespace pel::app

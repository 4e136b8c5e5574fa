#pragma once

#include "app/frmAddNew.h"

#include <QDialog>

#include <cstddef>
#include <optional>

class QLabel;

namespace pel::controls {
class FXPanel;
class HoverControl;
class ListBoxEx;
} // namespace pel::controls
namespace pel::engine {
class clsMain;
}

namespace pel::app {

class frmMain;

// The rule list: one row per rule of the engine's rule list, the type's label
// and the text. Add and Edit open the rule dialog; Remove takes the selected rule
// out at once. Every change is saved to the rule file at once.
class frmAllowed : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 6570;
    static constexpr int kClientHeight = 2640;

    // `windows` serves the rule dialogs that this window opens.
    frmAllowed(frmMain& owner, engine::clsMain& engine, frmAddNew::WindowList windows = {});

    // Refills the list from the rule list.
    void ShowEnabledList();
    // Removes the rule at `position` (the selected row without one) and saves
    // the rule file. Nothing without a rule there.
    void RemoveRule(std::optional<std::size_t> position = std::nullopt);

    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdRemove_Click();

    controls::FXPanel* FXPanel4 = nullptr;
    QLabel* lclActiveBrowsers = nullptr;
    controls::ListBoxEx* lstAllowed = nullptr;
    controls::HoverControl* cmdAdd = nullptr;
    controls::HoverControl* cmdEdit = nullptr;
    controls::HoverControl* cmdRemove = nullptr;
    controls::HoverControl* cmdClose = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::optional<std::size_t> selectedRow() const;

    frmMain& owner_;
    engine::clsMain& engine_;
    frmAddNew::WindowList windows_;
};

} // namespace pel::app

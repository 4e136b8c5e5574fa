#pragma once

#include <QDialog>
#include <QTimer>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QLabel;
class QLineEdit;
class QRadioButton;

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

// The rule dialog: adds rules to the engine's rule list or edits one, and saves
// the rule file after each stored rule. A rule is an address rule (allow,
// disallow, block: a piece of an address) or a window rule (a window's title
// and class), which the window watchdog closes. For window rules it lists the
// desktop's windows and can capture ("Sniff out") the title and class of the
// next window the user clicks; the program's own windows are never captured.
//
// What goes into the rule file is checked first: a text, title or class with a
// line break or the character 1 is refused with a message and nothing is stored.
//
// Keys: Enter stores, Escape closes; Tab walks the fields, the options, the
// window list and the buttons; the labels and options carry access keys.
class frmAddNew : public QDialog {
    Q_OBJECT
public:
    // The watchdog's services: its window list (class, title and handle of each
    // window, all fields joined by the character 1) and the reset that makes it
    // scan at its next step. The engine's watchdog serves what is not given.
    struct WindowList {
        std::function<std::string()> get;
        std::function<void()> resetCount;
    };

    // Client area per layout, in twips.
    static constexpr int kClientWidth = 6240;
    static constexpr int kAddressHeight = 4005;
    static constexpr int kManualHeight = 6480;

    frmAddNew(frmMain& owner, engine::clsMain& engine, WindowList windows = {});
    ~frmAddNew() override;

    // Opens the dialog modal: to edit the rule at `position`, or, without one,
    // to add rules starting with `initialText`. False (and nothing shown) when
    // the rule cannot be opened: no such rule, or a window rule without the
    // character 1.
    bool ShowAddForm(std::optional<std::size_t> position = std::nullopt, const std::string& initialText = {});
    // Prepares the dialog as ShowAddForm does, without showing it.
    bool Prepare(std::optional<std::size_t> position, const std::string& initialText);

    bool EditMode() const { return editMode_; }
    bool Capturing() const { return capture_; }
    // The rule type of the selected option.
    int SelectedType() const;

    // Handlers, in the order the user meets them (public so that tests drive them).
    void Layout();
    void FillWindowList();
    void PickWindow(int row);
    void cmdSniff_Click();
    void tmrSniff_Timer();
    void cmdApply_Click();
    void cmdClose_Click();

    controls::FXPanel* FXPanel4 = nullptr;
    QLabel* lclActiveBrowsers = nullptr;
    controls::FXPanel* FXPanel1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* lblRuleText = nullptr;
    QLineEdit* txtNewItem = nullptr;
    QLabel* lblClassName = nullptr;
    QLineEdit* txtClass = nullptr;
    QRadioButton* optAllow = nullptr;
    QRadioButton* optDisallow = nullptr;
    QRadioButton* optDisallowSite = nullptr;
    QRadioButton* optManual = nullptr;
    controls::FXPanel* pnlManual = nullptr;
    QLabel* lblSelect = nullptr;
    controls::HoverControl* cmdRefresh = nullptr;
    controls::FXPanel* FXPanel2 = nullptr;
    QLabel* lblManualHelp = nullptr;
    controls::ListBoxEx* lstAllClasses = nullptr;
    controls::FXPanel* pnlButtons = nullptr;
    controls::HoverControl* cmdSniff = nullptr;
    controls::HoverControl* cmdApply = nullptr;
    controls::HoverControl* cmdClose = nullptr;
    QTimer tmrSniff;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void setTopmost(bool on);
    void setClassBox(bool on);
    // The text to store for the selected option; nothing (after a message)
    // when a field cannot be stored.
    std::optional<std::string> storableText();
    void saveRules();
    bool isOwnWindow() const;

    frmMain& owner_;
    engine::clsMain& engine_;
    WindowList windows_;
    bool editMode_ = false;
    std::size_t position_ = 0;
    bool capture_ = false;
    std::vector<std::pair<std::string, std::string>> pairs_; // class, title per row
};

} // namespace pel::app

#pragma once

#include "platform/com/Dispatch.h"

#include <QMainWindow>
#include <QPointer>

#include <map>
#include <set>
#include <string>

class QAction;
class QLabel;
class QMenu;

namespace pel::controls {
class ButtonEx;
class FXPanel;
class HoverControl;
class vbalGrid;
class vbalImageList;
} // namespace pel::controls

namespace pel::siteman {

class frmSitemanEdit;

// What the status strip says of a selected site stored in UTF-8.
inline constexpr char kUtf8OnlyNote[] =
    "This site holds characters beyond Windows-1252: its file is stored in UTF-8, which only this program reads.";

// The site list: every stored site in a grid, with commands to add, view,
// edit, remove, export and import sites, to open a site's page in a new
// browser window and fill it, and to set the master password.
//
// Keys: Enter views the selected site; Ctrl+N adds, F2 edits, Delete removes,
// Ctrl+E exports, Ctrl+I imports, Ctrl+M sets the master password, Ctrl+Q
// closes; Tab moves between the buttons and the grid.
class frmManMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmManMain(QWidget* parent = nullptr);
    ~frmManMain() override;

    // Reloads the dump files and fills the grid again.
    void RefreshGrid();
    // The busy state while a site's page is opened and filled: the busy
    // pointer and a disabled "Surf and fill" button.
    void setSurfAndFillBusy(bool busy);

    controls::vbalImageList* pelImage1 = nullptr;
    QLabel* Image1 = nullptr;
    controls::ButtonEx* cmdView = nullptr;
    controls::ButtonEx* cmdSurfAndFill = nullptr;
    controls::FXPanel* pnlMain = nullptr;
    controls::FXPanel* pnlGridBase = nullptr;
    QLabel* lblSiteList = nullptr;
    controls::HoverControl* cmdAdd = nullptr;
    controls::HoverControl* cmdEdit = nullptr;
    controls::HoverControl* cmdRemove = nullptr;
    controls::vbalGrid* grdDumps = nullptr;
    controls::FXPanel* pnlInfo = nullptr;

    QMenu* mnuFile = nullptr;
    QAction* mnuImport = nullptr;
    QAction* mnuExport = nullptr;
    QAction* mnuQuit = nullptr;
    QMenu* mnuTools = nullptr;
    QAction* mnuAdd = nullptr;
    QAction* mnuEdit = nullptr;
    QAction* mnuRemove = nullptr;
    QAction* mnuMaster = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuSupport = nullptr;
    QAction* mnuVersions = nullptr;

    // The handlers, in the order the user meets them.
    void grdDumps_ColumnClick(int column);
    void grdDumps_SelectionChange();
    void cmdView_Click();
    void cmdEdit_Click();
    void cmdRemove_Click();
    void cmdSurfAndFill_Click();
    void cmdAdd_Click();
    void mnuExport_Click();
    void mnuImport_Click();
    void mnuMaster_Click();
    void mnuSupport_Click();
    void mnuVersions_Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void Form_Load();
    void Form_Activate();
    void setSelectionCommands(bool on);
    // The dump path and the title of the selected row; an empty path when no
    // row is selected.
    std::string selectedPath() const;
    // The selected dump's path once its passwords were given (PasswordCheck);
    // empty when no row is selected or the check failed.
    std::string selectedUnlockedPath() const;
    std::string selectedTitle() const;
    void showEditor(bool readOnly);
    void surf(const std::string& url);

    com::Ref<com::Dispatch> siteMan_; // the window's own site manager object
    QPointer<frmSitemanEdit> editor_;
    std::map<int, int> sortOrders_;
    // The listed dumps stored in UTF-8, which only this program reads.
    std::set<std::string> utf8OnlyDumps_;
    bool activated_ = false;
};

} // namespace pel::siteman

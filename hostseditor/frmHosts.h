#pragma once

#include "hostseditor/clsHosts.h"

#include <QMainWindow>

#include <array>
#include <memory>
#include <optional>
#include <string>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollBar;

namespace pel::controls {
class FXPanel;
class HoverControl;
class ListBoxEx;
class Seg;
} // namespace pel::controls

namespace pel::hosts {

class frmComment;

// The hosts editor's window: the loaded hosts file a page at a time on the
// host-list tab, a search over all rows on the find tab, File and Tools menus.
// It drives its own hosts list model (`g_Hosts`), which nothing else shares.
class frmHosts : public QMainWindow {
    Q_OBJECT
public:
    explicit frmHosts(QWidget* parent = nullptr);
    ~frmHosts() override;

    clsHosts& g_Hosts() { return hosts_; }

    // Tab heads, host-list tab, find tab, status line, in design order.
    controls::FXPanel* FXPanel2 = nullptr;
    std::array<controls::FXPanel*, 2> pnlTab1{};
    controls::FXPanel* pnlShadow = nullptr;
    controls::FXPanel* pnlLayer1 = nullptr;
    controls::ListBoxEx* lstHosts = nullptr;
    QScrollBar* scroll = nullptr;
    controls::HoverControl* cmdAddHosts = nullptr;
    controls::HoverControl* cmdEditHosts = nullptr;
    controls::HoverControl* cmdRemoveHosts = nullptr;
    controls::FXPanel* pnlHostsError = nullptr;
    controls::FXPanel* pnlLayer2 = nullptr;
    QLabel* lblFind = nullptr;
    QLineEdit* txtFind = nullptr;
    controls::HoverControl* cmdFind = nullptr;
    controls::ListBoxEx* lstFind = nullptr;
    controls::HoverControl* cmdEditZone = nullptr;
    controls::HoverControl* cmdRemoveZone = nullptr;
    controls::FXPanel* pnlInfo = nullptr;
    controls::FXPanel* pnlDuplo = nullptr;
    controls::Seg* SegDuplo = nullptr;

    QMenu* mnuFile = nullptr;
    QAction* mnuOpen = nullptr;
    QAction* mnuOpenActive = nullptr;
    QAction* mnuSave = nullptr;
    QAction* mnuSaveActive = nullptr;
    QAction* mnuQuit = nullptr;
    QMenu* mnuTools = nullptr;
    QAction* mnuAdd = nullptr;
    QAction* mnuEdit = nullptr;
    QAction* mnuRemove = nullptr;
    QAction* mnuAddComment = nullptr;
    QAction* mnuBlanco = nullptr;
    QAction* mnuNotepad = nullptr;
    QAction* mnuFormat = nullptr;

    // The tab on show: 0 the host list, 1 the find tab.
    int ActiveTab() const { return activeTab_; }
    void ActivateTab(int index);

    // Row index of the host list's selected entry; -1000 when none.
    int GetCurrentPageIndex() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Source { Page, FindList };

    void buildMenus();
    void buildControls();
    void ShowTabPage(int index);

    // Commands, in the order of the menus.
    void mnuOpen_Click();
    void mnuOpenActive_Click();
    void mnuSave_Click();
    void mnuSaveActive_Click();
    void mnuAddComment_Click();
    void mnuBlanco_Click();
    void mnuNotepad_Click();
    void mnuFormat_Click();
    void cmdRemoveZone_Click();
    void cmdFind_Click();
    void scroll_Change();
    void lstHosts_MouseDown(int button);

    // The model on the window. `hourglass`: the wait pointer shows while the file
    // loads (never over the box that tells why it did not).
    bool OpenHosts(const std::optional<std::string>& path, bool hourglass);
    void SaveHosts(const std::optional<std::string>& path);
    std::string HostsFolder() const;
    std::string OpenHostsFile();
    std::string ShowSaveDialog();
    void ShowRows(int lStart, int lStop);
    void ShowCurrentPage();
    void UpdatePaging();
    void ShowRenumberedRows();
    void ShowPageInfo();
    void ShowFindInfo();
    void WriteInfo(const std::string& text);
    void Find(const std::string& text);
    void ClearFindList();
    void EditRow(Source source, const std::string& mode);
    void RemoveSelected(controls::ListBoxEx* list);
    void InsertRow(const std::string& text);
    void AddRow(int row, const std::string& text);
    void RemoveDuplicates();

    void SetFindTabControls();
    void setLoadedControls(bool on);
    void setFindButtons(bool on);

    clsHosts hosts_;
    int activeTab_ = 0;
    int findCount_ = 0;
    frmComment* comment_ = nullptr;
};

} // namespace pel::hosts

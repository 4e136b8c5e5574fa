#pragma once

#include "plugins/search/SearchRecord.h"

#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QLineEdit;

namespace pel::controls {
class FXPanel;
class HoverControl;
class vbalGrid;
class vbalImageList;
} // namespace pel::controls

namespace pel::search {

class clsFavoritesSearch;

// The quick search's window: a search text, where to search (titles and
// addresses of the favourites, addresses in the browser cache), the hits in a
// grid, and commands to open a hit and to open the folder viewer on the cache
// or the favourites.
//
// Keys: Enter searches (anywhere in the window), Ctrl+O opens the selected hit,
// Ctrl+N starts a new search, Ctrl+K and Ctrl+E open the cache and favourites
// explorers, Escape closes the window.
class frmMainFavSearch : public QWidget {
    Q_OBJECT
public:
    explicit frmMainFavSearch(QWidget* parent = nullptr);
    ~frmMainFavSearch() override;

    controls::FXPanel* FXPanel2 = nullptr;
    controls::FXPanel* FXPanel1 = nullptr;
    QLineEdit* txtSearchStr = nullptr;
    QCheckBox* chkName = nullptr;
    QCheckBox* chkURL = nullptr;
    QCheckBox* chkCache = nullptr;
    controls::FXPanel* FXPanel3 = nullptr;
    controls::HoverControl* cmdCache = nullptr;
    controls::HoverControl* cmdExplore = nullptr;
    controls::HoverControl* cmdClear = nullptr;
    controls::vbalGrid* grdResult = nullptr;
    controls::vbalImageList* pelImage1 = nullptr;
    controls::HoverControl* cmdSurf = nullptr;
    controls::HoverControl* cmdSearch = nullptr;
    controls::HoverControl* cmdClose = nullptr;
    controls::FXPanel* pnlInfo = nullptr;

    // The handlers, in the order the user meets them.
    void cmdSearch_Click();
    void cmdClear_Click();
    void cmdSurf_Click();
    void cmdCache_Click();
    void cmdExplore_Click();
    void grdResult_ColumnClick(int column);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void Form_Load();
    void createColumns();
    void addShortcuts();
    // Writes the hits into the grid, letting pending events run now and then.
    // False when the window was closed meanwhile: the search then stops.
    bool FillGrid(const ResultList& list, const std::string& kind, bool append);
    void runSearch(const std::string& searchText);
    // What the favourites walk left out: the first message in the status line
    // with the number of the others, every one in its tooltip.
    void ShowProblems(const std::vector<std::string>& problems);
    void openViewer(int specialFolder);
    void setSearchEnabled(bool on);

    std::unique_ptr<clsFavoritesSearch> favorites_;
    std::map<int, int> sortOrders_;
    bool activated_ = false;
    // A search runs; the window closed while one ran goes only once it ends.
    bool searching_ = false;
    bool closedWhileSearching_ = false;
};

} // namespace pel::search

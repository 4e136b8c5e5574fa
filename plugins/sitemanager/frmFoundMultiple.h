#pragma once

#include <QDialog>

#include <string>

class QLabel;

namespace pel::controls {
class FXPanel;
class HoverControl;
class vbalGrid;
class vbalImageList;
} // namespace pel::controls

namespace pel::siteman {

// The choice among several stored sites that match the page to be filled: the
// sites in a grid, row 1 chosen at first. Enter or OK takes the selected site,
// a double click too, Escape or Cancel takes none.
class frmFoundMultiple : public QDialog {
    Q_OBJECT
public:
    explicit frmFoundMultiple(QWidget* parent = nullptr);

    // Shows the candidates (entries of title, NUL, address, NUL and dump path,
    // each closed by the character 1) modal and returns the chosen site's dump
    // path, or the empty text when the user cancelled. A candidate whose dump
    // cannot be read shows its error box and gets no row.
    std::string ShowDialog(const std::string& sData);

    controls::FXPanel* FXPanel2 = nullptr;
    QLabel* lblSiteList = nullptr;
    controls::vbalGrid* grdDumps = nullptr;
    controls::vbalImageList* pelImage1 = nullptr;
    controls::HoverControl* cmdOK = nullptr;
    controls::HoverControl* cmdCancel = nullptr;

    // The handlers, in the order the user meets them.
    void grdDumps_SelectionChange();
    void cmdOK_Click();
    void grdDumps_DblClick();
    void cmdCancel_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillGrid(const std::string& sData);
    // The path of the selected row; empty when none is selected.
    std::string selectedPath() const;

    std::string choice_;
};

} // namespace pel::siteman

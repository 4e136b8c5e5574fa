#pragma once

#include "controls/vbalImageList.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <vector>

class QStandardItem;
class QStandardItemModel;
class QTableView;

namespace pel::controls {

// The grid of the site list, the choice among matching sites and the quick search:
// columns with keys, header texts and pictures; rows counted from 1 whose cells hold
// a text or a picture; whole-row selection of one row; one sort key. Pictures come
// from an image list by index (from 1; 0 means none).
class vbalGrid : public QWidget {
    Q_OBJECT

public:
    enum SortOrder { SortNone = 0, SortAscending = 1, SortDescending = 2 };
    // Sort types: text compared with regard to case, numbers, text without regard
    // to case.
    enum SortType { SortText = 0, SortNumeric = 1, SortTextNoCase = 102 };
    static constexpr int kDefaultColumnWidth = 64;

    explicit vbalGrid(QWidget* parent = nullptr);

    void setImageList(vbalImageList* images);
    vbalImageList* imageList() const { return images_; }
    std::uint32_t backColor() const { return backColor_; }
    void setBackColor(std::uint32_t color);

    // Adds a column at the right and returns its number (from 1). A width below 0
    // takes the grid's default.
    int addColumn(const QString& key, const QString& header = QString(), int headerImage = 0, int width = -1,
                  bool visible = true, bool alignLeft = true, int sortType = SortText);
    int columns() const { return static_cast<int>(columns_.size()); }
    // The number of the column with `key` (without regard to case), 0 when none.
    int columnIndex(const QString& key) const;
    QString columnKey(int column) const;
    QString columnHeader(int column) const;
    void setColumnHeader(int column, const QString& text);
    int columnImage(int column) const;
    void setColumnImage(int column, int imageIndex);
    // Shows the header picture right of the header text (else left of it).
    bool columnImageOnRight(int column) const;
    void setColumnImageOnRight(int column, bool right);
    bool columnVisible(int column) const;
    void setColumnVisible(int column, bool visible);
    int columnWidth(int column) const;
    void setColumnWidth(int column, int pixels);
    int columnSortType(int column) const;
    void setColumnSortType(int column, int sortType);

    void clear(); // all rows
    int rows() const;
    // Writes a cell; writing into the row after the last one adds that row. A row
    // or column out of range is refused (false).
    bool setCellText(int row, int column, const QString& text);
    QString cellText(int row, int column) const;
    bool setCellIcon(int row, int column, int imageIndex);
    int cellIcon(int row, int column) const;

    int selectedRow() const; // 0 when none
    void setSelectedRow(int row);

    // The one sort key: column, order and sort type; sort() orders the rows by it
    // (rows that compare equal keep their order; the selected row stays selected).
    void setSortKey(int column, int order, int sortType);
    int sortColumn() const { return sortColumn_; }
    int sortOrder() const { return sortOrder_; }
    void sort();

    QTableView* view() const { return view_; }

signals:
    void ColumnClick(int column);
    void SelectionChange();
    void DblClick();

private:
    struct Column {
        QString key;
        QString header;
        int image = 0;
        bool imageOnRight = false;
        int sortType = SortText;
        bool alignLeft = true;
    };
    bool validColumn(int column) const { return column >= 1 && column <= columns(); }
    bool prepareRow(int row);
    QStandardItem* cell(int row, int column);
    void refreshHeader(int column);
    void refreshIcons();

    QTableView* view_ = nullptr;
    QStandardItemModel* model_ = nullptr;
    QPointer<vbalImageList> images_;
    std::vector<Column> columns_;
    std::uint32_t backColor_ = 0x80000005;
    int sortColumn_ = 0;
    int sortOrder_ = SortNone;
    int sortType_ = SortText;
};

} // namespace pel::controls

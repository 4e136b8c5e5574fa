#include "controls/vbalGrid.h"

#include "controls/OleColor.h"
#include "controls/vbalImageList.h"

#include <QHeaderView>
#include <QPainter>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <numeric>

namespace pel::controls {

namespace {

constexpr int kIconRole = Qt::UserRole + 1;

// What a cell shows for image `index` of `images`: nothing for index 0 or no list.
QVariant cellIconData(const vbalImageList* images, int index)
{
    return index > 0 && images ? QVariant(QIcon(images->picture(index))) : QVariant();
}

// A header that can show a section's picture right of its text.
class GridHeader : public QHeaderView {
public:
    using PictureOnRight = std::function<QPixmap(int section)>;
    GridHeader(PictureOnRight picture, QWidget* parent)
        : QHeaderView(Qt::Horizontal, parent)
        , picture_(std::move(picture))
    {
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int section) const override
    {
        painter->save();
        QHeaderView::paintSection(painter, rect, section);
        painter->restore();
        const QPixmap pm = picture_(section);
        if (pm.isNull())
            return;
        const QString text = model()->headerData(section, orientation(), Qt::DisplayRole).toString();
        const int textWidth = fontMetrics().horizontalAdvance(text);
        const int x = std::min(rect.left() + 6 + textWidth + 4, rect.right() - pm.width() - 2);
        const int y = rect.top() + (rect.height() - pm.height()) / 2;
        painter->save();
        painter->setClipRect(rect);
        painter->drawPixmap(x, y, pm);
        painter->restore();
    }

private:
    PictureOnRight picture_;
};

} // namespace

vbalGrid::vbalGrid(QWidget* parent)
    : QWidget(parent)
{
    model_ = new QStandardItemModel(this);
    view_ = new QTableView(this);
    view_->setObjectName(QStringLiteral("grid"));
    auto* header = new GridHeader(
        [this](int section) -> QPixmap {
            const int column = section + 1;
            if (!validColumn(column) || !columns_[static_cast<std::size_t>(section)].imageOnRight || !images_)
                return QPixmap();
            return images_->picture(columns_[static_cast<std::size_t>(section)].image);
        },
        view_);
    view_->setHorizontalHeader(header);
    view_->setModel(model_);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setSortingEnabled(false);
    view_->setShowGrid(false);
    view_->setWordWrap(false);
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setDefaultSectionSize(18);
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setStretchLastSection(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    setFocusProxy(view_);
    setBackColor(backColor_);

    connect(header, &QHeaderView::sectionClicked, this, [this](int section) { emit ColumnClick(section + 1); });
    connect(view_, &QTableView::doubleClicked, this, [this] { emit DblClick(); });
    connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { emit SelectionChange(); });
}

void vbalGrid::setImageList(vbalImageList* images)
{
    if (images_)
        disconnect(images_, nullptr, this, nullptr);
    images_ = images;
    if (images_)
        connect(images_, &vbalImageList::changed, this, &vbalGrid::refreshIcons);
    refreshIcons();
}

void vbalGrid::setBackColor(std::uint32_t color)
{
    backColor_ = color;
    QPalette pal = view_->palette();
    pal.setColor(QPalette::Base, OleColor::toColor(color)); // in every colour group
    view_->setPalette(pal);
}

int vbalGrid::addColumn(const QString& key, const QString& header, int headerImage, int width, bool visible,
                        bool alignLeft, int sortType)
{
    Column c;
    c.key = key;
    c.header = header;
    c.image = headerImage;
    c.sortType = sortType;
    c.alignLeft = alignLeft;
    columns_.push_back(c);
    const int column = columns();
    model_->setColumnCount(column);
    refreshHeader(column);
    setColumnWidth(column, width < 0 ? kDefaultColumnWidth : width);
    setColumnVisible(column, visible);
    return column;
}

int vbalGrid::columnIndex(const QString& key) const
{
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].key.compare(key, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i) + 1;
    return 0;
}

QString vbalGrid::columnKey(int column) const
{
    return validColumn(column) ? columns_[static_cast<std::size_t>(column - 1)].key : QString();
}

QString vbalGrid::columnHeader(int column) const
{
    return validColumn(column) ? columns_[static_cast<std::size_t>(column - 1)].header : QString();
}

void vbalGrid::setColumnHeader(int column, const QString& text)
{
    if (!validColumn(column))
        return;
    columns_[static_cast<std::size_t>(column - 1)].header = text;
    refreshHeader(column);
}

int vbalGrid::columnImage(int column) const
{
    return validColumn(column) ? columns_[static_cast<std::size_t>(column - 1)].image : 0;
}

void vbalGrid::setColumnImage(int column, int imageIndex)
{
    if (!validColumn(column))
        return;
    columns_[static_cast<std::size_t>(column - 1)].image = imageIndex;
    refreshHeader(column);
}

bool vbalGrid::columnImageOnRight(int column) const
{
    return validColumn(column) && columns_[static_cast<std::size_t>(column - 1)].imageOnRight;
}

void vbalGrid::setColumnImageOnRight(int column, bool right)
{
    if (!validColumn(column))
        return;
    columns_[static_cast<std::size_t>(column - 1)].imageOnRight = right;
    refreshHeader(column);
}

bool vbalGrid::columnVisible(int column) const
{
    return validColumn(column) && !view_->isColumnHidden(column - 1);
}

void vbalGrid::setColumnVisible(int column, bool visible)
{
    if (validColumn(column))
        view_->setColumnHidden(column - 1, !visible);
}

int vbalGrid::columnWidth(int column) const
{
    return validColumn(column) ? view_->horizontalHeader()->sectionSize(column - 1) : 0;
}

void vbalGrid::setColumnWidth(int column, int pixels)
{
    if (validColumn(column))
        view_->horizontalHeader()->resizeSection(column - 1, std::max(0, pixels));
}

int vbalGrid::columnSortType(int column) const
{
    return validColumn(column) ? columns_[static_cast<std::size_t>(column - 1)].sortType : SortText;
}

void vbalGrid::setColumnSortType(int column, int sortType)
{
    if (validColumn(column))
        columns_[static_cast<std::size_t>(column - 1)].sortType = sortType;
}

void vbalGrid::refreshHeader(int column)
{
    const Column& c = columns_[static_cast<std::size_t>(column - 1)];
    auto* item = new QStandardItem(c.header);
    if (!c.imageOnRight && images_ && c.image > 0)
        item->setIcon(QIcon(images_->picture(c.image)));
    model_->setHorizontalHeaderItem(column - 1, item);
    view_->horizontalHeader()->viewport()->update();
}

void vbalGrid::refreshIcons()
{
    for (int column = 1; column <= columns(); ++column)
        refreshHeader(column);
    for (int r = 0; r < model_->rowCount(); ++r) {
        for (int c = 0; c < model_->columnCount(); ++c) {
            QStandardItem* item = model_->item(r, c);
            if (!item)
                continue;
            item->setData(cellIconData(images_, item->data(kIconRole).toInt()), Qt::DecorationRole);
        }
    }
}

void vbalGrid::clear()
{
    model_->removeRows(0, model_->rowCount());
}

int vbalGrid::rows() const
{
    return model_->rowCount();
}

bool vbalGrid::prepareRow(int row)
{
    if (row < 1 || row > rows() + 1)
        return false;
    if (row == rows() + 1) {
        QList<QStandardItem*> items;
        for (int c = 0; c < columns(); ++c) {
            auto* item = new QStandardItem();
            item->setEditable(false);
            item->setTextAlignment(columns_[static_cast<std::size_t>(c)].alignLeft ? Qt::AlignLeft | Qt::AlignVCenter
                                                                                   : Qt::AlignRight | Qt::AlignVCenter);
            items << item;
        }
        model_->appendRow(items);
    }
    return true;
}

QStandardItem* vbalGrid::cell(int row, int column)
{
    QStandardItem* item = model_->item(row - 1, column - 1);
    if (!item) { // a column added after the row
        item = new QStandardItem();
        item->setEditable(false);
        model_->setItem(row - 1, column - 1, item);
    }
    return item;
}

bool vbalGrid::setCellText(int row, int column, const QString& text)
{
    if (!validColumn(column) || !prepareRow(row))
        return false;
    cell(row, column)->setText(text);
    return true;
}

QString vbalGrid::cellText(int row, int column) const
{
    if (!validColumn(column) || row < 1 || row > rows())
        return QString();
    const QStandardItem* item = model_->item(row - 1, column - 1);
    return item ? item->text() : QString();
}

bool vbalGrid::setCellIcon(int row, int column, int imageIndex)
{
    if (!validColumn(column) || !prepareRow(row))
        return false;
    QStandardItem* item = cell(row, column);
    item->setData(imageIndex, kIconRole);
    item->setData(cellIconData(images_, imageIndex), Qt::DecorationRole);
    return true;
}

int vbalGrid::cellIcon(int row, int column) const
{
    if (!validColumn(column) || row < 1 || row > rows())
        return 0;
    const QStandardItem* item = model_->item(row - 1, column - 1);
    return item ? item->data(kIconRole).toInt() : 0;
}

int vbalGrid::selectedRow() const
{
    const QModelIndexList selected = view_->selectionModel()->selectedRows();
    return selected.isEmpty() ? 0 : selected.first().row() + 1;
}

void vbalGrid::setSelectedRow(int row)
{
    if (row < 1 || row > rows()) {
        view_->selectionModel()->clearSelection();
        return;
    }
    view_->selectionModel()->setCurrentIndex(model_->index(row - 1, 0),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void vbalGrid::setSortKey(int column, int order, int sortType)
{
    sortColumn_ = column;
    sortOrder_ = order;
    sortType_ = sortType;
}

void vbalGrid::sort()
{
    if (!validColumn(sortColumn_) || (sortOrder_ != SortAscending && sortOrder_ != SortDescending) || rows() < 2)
        return;
    const int col = sortColumn_ - 1;
    const int selected = selectedRow();
    std::vector<int> order(static_cast<std::size_t>(rows()));
    std::iota(order.begin(), order.end(), 0);
    // Each row's key is read (and a number converted) once, not at every comparison.
    const bool numeric = sortType_ == SortNumeric;
    std::vector<QString> keys(order.size());
    std::vector<double> numbers(numeric ? order.size() : 0);
    for (std::size_t r = 0; r < order.size(); ++r) {
        const QStandardItem* item = model_->item(static_cast<int>(r), col);
        keys[r] = item ? item->text() : QString();
        if (numeric)
            numbers[r] = keys[r].trimmed().toDouble();
    }
    auto less = [&](int a, int b) {
        const auto ia = static_cast<std::size_t>(a);
        const auto ib = static_cast<std::size_t>(b);
        int cmp = 0;
        if (numeric) {
            cmp = numbers[ia] < numbers[ib] ? -1 : (numbers[ia] > numbers[ib] ? 1 : 0);
        } else {
            cmp = keys[ia].compare(keys[ib], sortType_ == SortTextNoCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
        }
        return sortOrder_ == SortAscending ? cmp < 0 : cmp > 0;
    };
    std::stable_sort(order.begin(), order.end(), less);

    std::vector<QList<QStandardItem*>> taken;
    taken.reserve(order.size());
    const int count = rows();
    for (int r = 0; r < count; ++r)
        taken.push_back(model_->takeRow(0));
    int newSelected = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        QList<QStandardItem*>& items = taken[static_cast<std::size_t>(order[i])];
        for (QStandardItem*& item : items)
            if (!item)
                item = new QStandardItem();
        model_->appendRow(items);
        if (order[i] + 1 == selected)
            newSelected = static_cast<int>(i) + 1;
    }
    if (newSelected)
        setSelectedRow(newSelected);
}

} // namespace pel::controls

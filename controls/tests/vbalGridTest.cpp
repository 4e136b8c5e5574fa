#include "controls/vbalGrid.h"
#include "controls/tests/ControlTesting.h"
#include "controls/vbalImageList.h"

#include <QHeaderView>
#include <QTableView>

#include <gtest/gtest.h>

using namespace pel::controls;
using namespace pel::controls::testing;

namespace {

QImage square(QColor c)
{
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

struct GridFixture : ::testing::Test {
    QWidget window;
    vbalGrid* grid = new vbalGrid(&window);
    vbalImageList images{&window};
    EventLog log;
    GridFixture()
    {
        window.resize(600, 300);
        grid->setGeometry(0, 0, 600, 300);
        for (QColor c : {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta})
            images.addImage(square(c));
        grid->setImageList(&images);
        grid->addColumn(QStringLiteral("guid"), QString(), 0, -1, false);
        grid->addColumn(QStringLiteral("memo"), QString(), 2, 26);
        grid->addColumn(QStringLiteral("title"), QStringLiteral("Title"), 0, 200);
        grid->addColumn(QStringLiteral("count"), QStringLiteral("Count"), 0, 80, true, true, vbalGrid::SortNumeric);
        window.show();
        QObject::connect(grid, &vbalGrid::ColumnClick,
                         [this](int c) { log.names.push_back("ColumnClick " + std::to_string(c)); });
        QObject::connect(grid, &vbalGrid::SelectionChange, log.recorder("SelectionChange"));
        QObject::connect(grid, &vbalGrid::DblClick, log.recorder("DblClick"));
    }
    void fill(const std::vector<std::pair<const char*, const char*>>& rows)
    {
        grid->clear();
        int r = 1;
        for (const auto& [title, count] : rows) {
            grid->setCellText(r, 1, QStringLiteral("path%1").arg(r));
            grid->setCellText(r, 3, QString::fromUtf8(title));
            grid->setCellText(r, 4, QString::fromUtf8(count));
            ++r;
        }
    }
    std::string column(int c) const
    {
        std::string out;
        for (int r = 1; r <= grid->rows(); ++r)
            out += (r > 1 ? "," : "") + grid->cellText(r, c).toStdString();
        return out;
    }
};

} // namespace

TEST_F(GridFixture, Columns)
{
    EXPECT_EQ(grid->columns(), 4);
    EXPECT_EQ(grid->columnIndex(QStringLiteral("TITLE")), 3);
    EXPECT_EQ(grid->columnIndex(QStringLiteral("nope")), 0);
    EXPECT_EQ(grid->columnKey(2), QStringLiteral("memo"));
    EXPECT_FALSE(grid->columnVisible(1));
    EXPECT_TRUE(grid->columnVisible(2));
    EXPECT_EQ(grid->columnWidth(2), 26);
    EXPECT_EQ(grid->columnWidth(3), 200);
    EXPECT_EQ(grid->columnImage(2), 2);
    EXPECT_EQ(grid->columnSortType(4), int(vbalGrid::SortNumeric));
    grid->setColumnImage(3, 4);
    grid->setColumnImageOnRight(3, true);
    EXPECT_EQ(grid->columnImage(3), 4);
    EXPECT_TRUE(grid->columnImageOnRight(3));
    EXPECT_EQ(grid->columnHeader(3), QStringLiteral("Title"));
}

TEST_F(GridFixture, CellsAndRows)
{
    EXPECT_EQ(grid->rows(), 0);
    EXPECT_TRUE(grid->setCellText(1, 3, QStringLiteral("first")));
    EXPECT_TRUE(grid->setCellIcon(1, 2, 5));
    EXPECT_TRUE(grid->setCellText(2, 3, QStringLiteral("second"))); // the row after the last: added
    EXPECT_FALSE(grid->setCellText(4, 3, QStringLiteral("gap")));   // further on: refused
    EXPECT_FALSE(grid->setCellText(1, 9, QStringLiteral("x")));
    EXPECT_FALSE(grid->setCellText(0, 1, QStringLiteral("x")));
    EXPECT_EQ(grid->rows(), 2);
    EXPECT_EQ(grid->cellText(2, 3), QStringLiteral("second"));
    EXPECT_EQ(grid->cellText(3, 3), QString());
    EXPECT_EQ(grid->cellIcon(1, 2), 5);
    EXPECT_EQ(grid->cellIcon(2, 2), 0);
    const int added = grid->addColumn(QStringLiteral("late"));
    EXPECT_TRUE(grid->setCellText(1, added, QStringLiteral("ok")));
    EXPECT_EQ(grid->columnWidth(added), vbalGrid::kDefaultColumnWidth);
    grid->setSortKey(added, vbalGrid::SortAscending, vbalGrid::SortText); // row 2 has no cell there
    grid->sort();
    EXPECT_EQ(grid->cellText(1, 3), QStringLiteral("second"));
    EXPECT_EQ(grid->cellText(2, added), QStringLiteral("ok"));
    EXPECT_TRUE(grid->setCellText(1, added, QStringLiteral("now")));
    grid->clear();
    EXPECT_EQ(grid->rows(), 0);
}

TEST_F(GridFixture, SelectionAndEvents)
{
    fill({{"a", "1"}, {"b", "2"}, {"c", "3"}});
    EXPECT_EQ(grid->selectedRow(), 0);
    grid->setSelectedRow(2);
    EXPECT_EQ(grid->selectedRow(), 2);
    EXPECT_EQ(log.joined(), "SelectionChange");
    grid->setSelectedRow(0);
    EXPECT_EQ(grid->selectedRow(), 0);

    log.names.clear();
    emit grid->view()->horizontalHeader()->sectionClicked(2);
    const QRect cellRect = grid->view()->visualRect(grid->view()->model()->index(0, 2));
    click(grid->view()->viewport(), cellRect.center());
    doubleClick(grid->view()->viewport(), cellRect.center());
    release(grid->view()->viewport(), cellRect.center());
    EXPECT_EQ(log.joined(), "ColumnClick 3 SelectionChange DblClick");
    EXPECT_EQ(grid->selectedRow(), 1);
}

TEST_F(GridFixture, SortingByOneKey)
{
    fill({{"beta", "10"}, {"Alpha", "9"}, {"alpha", "100"}, {"beta", "2"}});
    grid->setSelectedRow(1); // beta 10
    struct Case {
        int column;
        int order;
        int type;
        const char* titles;
    };
    const Case cases[] = {
        {3, vbalGrid::SortAscending, vbalGrid::SortText, "Alpha,alpha,beta,beta"},
        {3, vbalGrid::SortDescending, vbalGrid::SortText, "beta,beta,alpha,Alpha"},
        {4, vbalGrid::SortAscending, vbalGrid::SortNumeric, "beta,Alpha,beta,alpha"},
        {4, vbalGrid::SortAscending, vbalGrid::SortText, "beta,alpha,beta,Alpha"},
        {3, vbalGrid::SortAscending, vbalGrid::SortTextNoCase, "alpha,Alpha,beta,beta"},
    };
    for (const auto& c : cases) {
        grid->setSortKey(c.column, c.order, c.type);
        grid->sort();
        EXPECT_EQ(column(3), c.titles) << c.column << "/" << c.order << "/" << c.type;
        EXPECT_EQ(grid->cellText(grid->selectedRow(), 4), QStringLiteral("10")); // the selection follows its row
    }
    // Every row keeps its cells together.
    for (int r = 1; r <= grid->rows(); ++r)
        EXPECT_TRUE(grid->cellText(r, 1).startsWith(QStringLiteral("path")));
}

TEST(ImageListTest, PicturesByIndexAndKey)
{
    vbalImageList list;
    EXPECT_EQ(list.addImage(square(Qt::red), QStringLiteral("up")), 1);
    QImage big(32, 32, QImage::Format_RGB32);
    big.fill(Qt::blue);
    EXPECT_EQ(list.addImage(big, QStringLiteral("Down")), 2);
    EXPECT_EQ(list.imageCount(), 2);
    EXPECT_TRUE(list.picture(0).isNull());
    EXPECT_TRUE(list.picture(3).isNull());
    EXPECT_EQ(list.picture(2).size(), QSize(16, 16));
    EXPECT_EQ(rgb(list.picture(1).toImage().pixelColor(5, 5)), "FF0000");
    EXPECT_EQ(list.indexOf(QStringLiteral("down")), 2);
    EXPECT_EQ(list.indexOf(QStringLiteral("left")), 0);
}

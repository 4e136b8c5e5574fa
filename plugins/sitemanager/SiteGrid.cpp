#include "plugins/sitemanager/SiteGrid.h"

#include "plugins/sitemanager/SiteManUi.h"

#include "controls/vbalGrid.h"
#include "controls/vbalImageList.h"
#include "platform/core/AsciiText.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace pel::siteman {

namespace {

using controls::vbalGrid;

QImage drawn(const std::function<void(QPainter&)>& draw)
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    draw(painter);
    return image;
}

QImage arrow(bool up)
{
    return drawn([up](QPainter& p) {
        p.setBrush(QColor(0x40, 0x40, 0x40));
        p.setPen(Qt::NoPen);
        p.drawPolygon(up ? QPolygonF({QPointF(3, 11), QPointF(13, 11), QPointF(8, 5)})
                         : QPolygonF({QPointF(3, 5), QPointF(13, 5), QPointF(8, 11)}));
    });
}

void addPictures(controls::vbalImageList& images)
{
    images.clear();
    images.addImage(drawn([](QPainter& p) { // a page
                        p.setBrush(Qt::white);
                        p.drawRect(QRectF(3.5, 1.5, 9, 13));
                        p.drawLine(QPointF(5, 5), QPointF(11, 5));
                        p.drawLine(QPointF(5, 8), QPointF(11, 8));
                    }),
                    QStringLiteral("site"));
    images.addImage(drawn([](QPainter& p) { // a note
                        p.setBrush(QColor(0xFF, 0xF0, 0x80));
                        p.drawRect(QRectF(2.5, 2.5, 11, 11));
                        p.drawLine(QPointF(4.5, 6), QPointF(11.5, 6));
                        p.drawLine(QPointF(4.5, 9), QPointF(9.5, 9));
                    }),
                    QStringLiteral("memo"));
    images.addImage(arrow(false), QStringLiteral("descending"));
    images.addImage(arrow(true), QStringLiteral("ascending"));
    images.addImage(drawn([](QPainter& p) { // a padlock
                        p.setBrush(Qt::NoBrush);
                        p.drawArc(QRectF(4.5, 1.5, 7, 9), 0, 180 * 16);
                        p.setBrush(QColor(0xE0, 0xA0, 0x20));
                        p.drawRect(QRectF(3.5, 6.5, 9, 8));
                    }),
                    QStringLiteral("password"));
    images.addImage(drawn([](QPainter&) {}), QStringLiteral("nosort"));
}

bool blank(const std::string& text)
{
    return platform::trimmed(text, " ").empty();
}

} // namespace

void SiteGrid::define(vbalGrid& grid, controls::vbalImageList& images, long shortcutHeader)
{
    addPictures(images);
    grid.setImageList(&images);
    const int text = vbalGrid::SortTextNoCase;
    grid.addColumn(QStringLiteral("guid"), QString(), 0, -1, false, true, text);
    grid.addColumn(QStringLiteral("memo"), QString(), Memo, 26, true, true, text);
    grid.addColumn(QStringLiteral("password"), QString(), Password, 26, true, true, text);
    grid.addColumn(QStringLiteral("title"), langQ(924), 0, 200, true, true, text);
    grid.addColumn(QStringLiteral("url"), langQ(925), 0, 256, true, true, text);
    grid.addColumn(QStringLiteral("shortcut"), langQ(shortcutHeader), 0, 100, true, true, text);
}

void SiteGrid::writeRow(vbalGrid& grid, int row, const SiteInfo& site, const std::string& path)
{
    grid.setCellText(row, Path, qs(path));
    if (!blank(site[InfoField::Memo]))
        grid.setCellIcon(row, MemoColumn, Memo);
    if (!blank(site[InfoField::Pass]))
        grid.setCellIcon(row, PasswordColumn, Password);
    grid.setCellText(row, Title, qs(site[InfoField::PageTitle]));
    grid.setCellText(row, Url, qs(site[InfoField::PageURL]));
    grid.setCellText(row, Shortcut, qs(site[InfoField::Alias]));
}

void SiteGrid::sortByHeader(vbalGrid& grid, int column, std::map<int, int>& orders)
{
    const int order = orders[column] == vbalGrid::SortAscending ? vbalGrid::SortDescending : vbalGrid::SortAscending;
    orders[column] = order;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    grid.setSortKey(column, order, grid.columnSortType(column));
    grid.sort();
    if (!grid.columnHeader(column).isEmpty()) {
        grid.setColumnImageOnRight(column, true);
        grid.setColumnImage(column, order == vbalGrid::SortAscending ? Ascending : Descending);
    }
    for (int other = Title; other <= grid.columns(); ++other) {
        if (other != column) {
            grid.setColumnImageOnRight(other, true);
            grid.setColumnImage(other, NoSort);
        }
    }
    QApplication::restoreOverrideCursor();
}

} // namespace pel::siteman

#pragma once

#include "plugins/sitemanager/SiteInfo.h"

#include <map>
#include <string>

namespace pel::controls {
class vbalGrid;
class vbalImageList;
} // namespace pel::controls

namespace pel::siteman {

// The grid of stored sites that the site list and the choice among matching
// sites show: six columns (the dump's path, hidden; a memo picture; a password
// picture; title; address; shortcut) and six pictures.
class SiteGrid {
public:
    // Pictures of the image list, by index.
    enum Picture { Site = 1, Memo = 2, Descending = 3, Ascending = 4, Password = 5, NoSort = 6 };
    enum Column { Path = 1, MemoColumn = 2, PasswordColumn = 3, Title = 4, Url = 5, Shortcut = 6 };

    // Gives the grid the image list (filled with the six pictures) and the six
    // columns; `shortcutHeader` is the text number of column 6's header.
    static void define(controls::vbalGrid& grid, controls::vbalImageList& images, long shortcutHeader);
    // Writes row `row` for a stored site.
    static void writeRow(controls::vbalGrid& grid, int row, const SiteInfo& site, const std::string& path);
    // A click on the header of `column`: the column's order turns ascending
    // (from none or descending) or descending (from ascending) and the rows are
    // sorted by it; its header shows the order's picture, the other headers from
    // the title on show the no-sort picture.
    static void sortByHeader(controls::vbalGrid& grid, int column, std::map<int, int>& orders);
};

} // namespace pel::siteman

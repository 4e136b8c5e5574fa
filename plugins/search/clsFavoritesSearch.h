#pragma once

#include "plugins/search/SearchRecord.h"

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace pel::search {

// Collects every Internet shortcut (".url" file) below the user's favourites
// folder into a list of favourite records, and filters that list by a text.
//
// The walk lists a folder's own shortcuts (in name order) before those of its
// subfolders. A symbolic link is followed only when it leads to a place inside
// the favourites folder, and a folder reached a second time (a loop of links)
// is not walked again. A shortcut's address is the value of "URL" in its section
// "InternetShortcut", read with the settings-file rules from a regular file of
// at most kMaxShortcutBytes.
class clsFavoritesSearch {
public:
    static constexpr std::size_t kMaxShortcutBytes = 64 * 1024;
    // The longest address that is read (one less than the reader's buffer).
    static constexpr std::size_t kMaxAddressBytes = 2047;

    // Collects the shortcuts below the user's favourites folder (the platform's
    // special folder 6); an unknown or missing folder gives no records.
    void StartSearch();
    // The same below `folder` (what StartSearch walks).
    void Collect(const std::filesystem::path& folder);

    // The favourites list (records closed by one empty element); one empty
    // element before the first collection.
    const ResultList& Favorites() const { return list_; }

    // The records whose title (when `byName`) or else address (when `byAddress`)
    // contains `text`, letter case ignored, in the list's order; each record at
    // most once.
    ResultList Search(const std::string& text, bool byName, bool byAddress) const;

private:
    void walk(const std::filesystem::path& folder);
    void readShortcuts(const std::string& folderText,
                       const std::vector<std::pair<std::string, std::filesystem::path>>& shortcuts);
    // Where a link at `path` leads when that place lies inside the walked
    // folder; empty otherwise.
    std::filesystem::path insideTarget(const std::filesystem::path& path) const;
    bool firstVisit(const std::filesystem::path& folder);

    ResultList list_{std::string()};
    std::filesystem::path root_;
    std::set<std::pair<unsigned long, unsigned long>> visited_;
};

// The address of the shortcut file `file` ("URL" of "InternetShortcut"); empty
// when the file has none or is no regular file of at most the size limit.
std::string readShortcutAddress(const std::filesystem::path& file);

} // namespace pel::search

#pragma once

#include "plugins/search/SearchRecord.h"

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <unordered_map>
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
// at most kMaxShortcutBytes. The files are read by several threads at once;
// the list keeps the walk's order. An object remembers what it read, so that
// the next walk reads only the shortcuts that changed.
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
    // A shortcut found by the walk, in list order, read after the walk.
    struct Found {
        std::string title;
        std::filesystem::path file;
        std::size_t folder; // index into folders_
    };
    void readFound();
    // Where a link at `path` leads when that place lies inside the walked
    // folder; empty otherwise.
    std::filesystem::path insideTarget(const std::filesystem::path& path) const;
    bool firstVisit(const std::filesystem::path& folder);

    // The address read from a shortcut file, with what identified the file then:
    // a later walk reads the file again only when it changed.
    struct Known {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::int64_t changed = 0; // nanoseconds
        std::string address;
    };

    // `settled`: files changed after this time (nanoseconds) are always read,
    // since a change within the file system's clock step leaves no trace.
    Known lookUp(const std::filesystem::path& file, std::int64_t settled) const;

    ResultList list_{std::string()};
    std::unordered_map<std::string, Known> known_;
    std::vector<Found> found_;
    std::vector<std::string> folders_;
    std::filesystem::path root_;
    std::set<std::pair<unsigned long, unsigned long>> visited_;
};

// The address of the shortcut file `file` ("URL" of "InternetShortcut"); empty
// when the file has none or is no regular file of at most the size limit.
std::string readShortcutAddress(const std::filesystem::path& file);

} // namespace pel::search

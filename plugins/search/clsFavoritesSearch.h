#pragma once

#include "platform/core/UniqueFd.h"
#include "plugins/search/OrderedWork.h"
#include "plugins/search/SearchRecord.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <semaphore>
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
// subfolders. A symbolic link is followed wherever it leads, after the real
// subfolders of its folder; a folder reached a second time (through another link,
// or a loop of links) is not walked again, so each folder is walked once. A shortcut's address is the value of "URL" in its section
// "InternetShortcut", read with the settings-file rules from a regular file of
// at most kMaxShortcutBytes. The walk reads each folder once and opens what lies
// in it relative to the open folder; the files are read whole, by several
// threads at once while the walk goes on, and the list keeps the walk's order. An object remembers what
// it read, so that the next walk reads only the shortcuts that changed.
//
// The walk runs without recursion and holds a bounded number of open files: one
// for each folder of the open path, which reaches at most kMaxDepth folders below
// the favourites folder, and at most kMaxReadHandles for the readers. What it
// leaves out it reports (Problems()): a folder that cannot be read, a folder
// deeper than kMaxDepth, and a shortcut whose name, address or folder holds the
// character 1, which would split its record.
class clsFavoritesSearch {
public:
    static constexpr std::size_t kMaxShortcutBytes = 64 * 1024;
    // The longest address that is read (one less than the reader's buffer).
    static constexpr std::size_t kMaxAddressBytes = 2047;
    // Folders deeper than this below the favourites folder are left out.
    static constexpr std::size_t kMaxDepth = 32;
    // Folders held open for the readers at once.
    static constexpr std::ptrdiff_t kMaxReadHandles = 16;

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

    // What the last collection left out, one message each.
    const std::vector<std::string>& Problems() const { return problems_; }

private:
    // The address read from a shortcut file, with what identified the file then:
    // a later walk reads the file again only when it changed.
    struct Known {
        std::string name; // the shortcut's name in its folder
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::int64_t changed = 0; // nanoseconds
        std::string address;
    };
    // The shortcuts of one folder as the last walk read them, by name.
    using KnownFolder = std::vector<Known>;
    // A shortcut found by the walk.
    struct Found {
        std::string name; // as in Known
        std::string link; // where it leads when it is a link; empty for a file
    };
    // Shortcuts of one folder, in the walk's order, read by one reader while the
    // walk goes on.
    struct Share {
        platform::UniqueFd folder;                                   // the listed folder, open until read
        std::counting_semaphore<kMaxReadHandles>* handles = nullptr; // released when read
        std::size_t folderIndex = 0;                                 // into folders_
        KnownFolder* before = nullptr; // what the last walk read there (its addresses are taken)
        std::int64_t settled = 0;      // see lookUp
        std::vector<Found> found;
        std::vector<Known> seen; // read from `found`, one for one
    };
    using Reading = OrderedWork<Share>;

    // Walks the folder open as `top`, shown as `shown`: each folder's shortcuts
    // go to the readers, then its subfolders are walked (each opened relative to
    // it, so names are looked up only once).
    void walk(platform::UniqueFd top, const std::filesystem::path& shown, Reading& reading, std::int64_t settled);
    struct Level;
    // Lists the folder open as `folder` onto the open path `path`, unless it was
    // walked already, and hands its shortcuts to the readers.
    void enter(platform::UniqueFd folder, const std::filesystem::path& shown, std::vector<Level>& path,
               Reading& reading, std::int64_t settled);
    // Hands the shortcuts of the folder open as `folder` to the readers.
    void share(int folder, std::vector<Found> shortcuts, Reading& reading, std::int64_t settled);
    // The favourites list and what is kept for the next walk, from the shares read.
    void takeRead(std::deque<Share>& shares);
    // Where a link at `path` leads; empty when it leads nowhere.
    static std::filesystem::path linkTarget(const std::filesystem::path& path);

    static void read(Share& share);
    // What `found` in the open folder `folder` holds; `before` is what the last
    // walk read in that folder, whose addresses may be taken. `settled`: files
    // changed after this time (nanoseconds) are always read, since a change
    // within the file system's clock step leaves no trace.
    static Known lookUp(int folder, Found& found, KnownFolder* before, std::int64_t settled);

    ResultList list_{std::string()};
    std::unordered_map<std::string, KnownFolder> known_; // by folder as in folders_
    std::vector<std::string> folders_;                   // of the walk under way
    std::set<std::pair<unsigned long, unsigned long>> visited_;
    std::counting_semaphore<kMaxReadHandles> readHandles_{kMaxReadHandles};
    std::vector<std::string> problems_;
};

// The address of the shortcut file `file` ("URL" of "InternetShortcut"); empty
// when the file has none or is no regular file of at most the size limit.
std::string readShortcutAddress(const std::filesystem::path& file);

} // namespace pel::search

#include "plugins/search/clsFavoritesSearch.h"

#include "common/settings/ProfileFile.h"
#include "common/strings/Windows1252.h"
#include "platform/core/AsciiText.h"
#include "platform/core/SmallFile.h"
#include "platform/core/UniqueFd.h"
#include "platform/folders/SpecialFolders.h"
#include "plugins/search/FolderEntryKind.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <system_error>
#include <thread>

namespace fs = std::filesystem;

namespace pel::search {

namespace {

constexpr std::string_view kShortcutEnding = ".url";
// Shortcut files are read by at most this many threads, each taking at most
// this many shortcuts of one folder at a time; the walking thread is one of them
// once the walk is done.
constexpr std::size_t kMaxReaders = 8;
constexpr std::size_t kShareSize = 256;
// Shortcuts changed this recently (nanoseconds) are read again at every walk.
constexpr std::int64_t kSettleNs = 2'000'000'000;
constexpr int kOpenFolder = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY;

bool isShortcutName(std::string_view name)
{
    return name.size() > kShortcutEnding.size()
           && platform::asciiEqualNoCase(name.substr(name.size() - kShortcutEnding.size()), kShortcutEnding);
}

// The name before its first ".url", letter case ignored.
std::string_view titleOf(std::string_view name)
{
    return name.substr(0, platform::asciiLower(name).find(kShortcutEnding));
}

// The address of a shortcut file's content, as text: shortcut files are written
// in UTF-8 or in the system's Western code page, so a value that is valid UTF-8
// stays as it is and any other is read as Windows-1252, as the hosts rows are.
std::string addressIn(std::string_view content)
{
    std::string value =
        common::profileValue(content, "InternetShortcut", "URL", {}, clsFavoritesSearch::kMaxAddressBytes);
    if (common::Windows1252::isUtf8(value))
        return value;
    return common::Windows1252::decode(value);
}

// A folder's entry: its name, and where it leads when it is a link (else empty).
struct Entry {
    std::string name;
    std::string link;
};

void sortByName(std::vector<Entry>& entries)
{
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
}

struct CloseListing {
    void operator()(DIR* listing) const { ::closedir(listing); }
};

std::int64_t nanoseconds(const timespec& t)
{
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

std::string unreadable(const fs::path& folder, int error)
{
    return "The folder \"" + folder.string() + "\" could not be read: " + std::generic_category().message(error) + ".";
}

std::size_t readerCount()
{
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, kMaxReaders);
}

} // namespace

std::string readShortcutAddress(const fs::path& file)
{
    const Result<std::string> read =
        platform::readWholeFile(file, clsFavoritesSearch::kMaxShortcutBytes, platform::Links::Refuse);
    return read ? addressIn(*read) : std::string();
}

void clsFavoritesSearch::StartSearch()
{
    const fs::path favorites = platform::specialFolders().path(platform::special_folder::Favorites);
    list_.assign(1, std::string());
    if (!favorites.empty())
        Collect(favorites);
}

void clsFavoritesSearch::Collect(const fs::path& folder)
{
    list_.assign(1, std::string());
    visited_.clear();
    folders_.clear();
    problems_.clear();
    std::error_code ec;
    if (fs::canonical(folder, ec); ec)
        return;
    const std::int64_t settled =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count()
        - kSettleNs;
    Reading reading(readerCount() - 1, &clsFavoritesSearch::read);
    platform::UniqueFd top(::open(folder.c_str(), kOpenFolder));
    if (top.valid())
        walk(std::move(top), folder, reading, settled);
    else
        problems_.push_back(unreadable(folder, errno));
    takeRead(reading.finish());
    folders_.clear();
}

fs::path clsFavoritesSearch::linkTarget(const fs::path& path)
{
    std::error_code ec;
    fs::path target = fs::canonical(path, ec);
    return ec ? fs::path() : target;
}

// A folder of the open path: the folder, open, and its subfolders that are
// still to be walked, the next one last.
struct clsFavoritesSearch::Level {
    platform::UniqueFd folder;
    fs::path shown;
    std::vector<Entry> pending;
};

void clsFavoritesSearch::walk(platform::UniqueFd top, const fs::path& shown, Reading& reading, std::int64_t settled)
{
    std::vector<Level> path;
    enter(std::move(top), shown, path, reading, settled);
    while (!path.empty()) {
        Level& level = path.back();
        if (level.pending.empty()) {
            path.pop_back();
            continue;
        }
        const Entry sub = std::move(level.pending.back());
        level.pending.pop_back();
        fs::path subShown = level.shown / sub.name;
        if (path.size() > kMaxDepth) {
            problems_.push_back("The folder \"" + subShown.string() + "\" lies more than " + std::to_string(kMaxDepth)
                                + " folders deep; it was left out.");
            continue;
        }
        // A real folder is opened without following a link; a link by the place it leads to.
        const int at = level.folder.get();
        platform::UniqueFd opened(sub.link.empty() ? ::openat(at, sub.name.c_str(), kOpenFolder | O_NOFOLLOW)
                                                   : ::openat(at, sub.link.c_str(), kOpenFolder));
        if (!opened.valid()) {
            problems_.push_back(unreadable(subShown, errno));
            continue;
        }
        enter(std::move(opened), subShown, path, reading, settled);
    }
}

void clsFavoritesSearch::enter(platform::UniqueFd folder, const fs::path& shown, std::vector<Level>& path,
                               Reading& reading, std::int64_t settled)
{
    struct stat info {};
    if (::fstat(folder.get(), &info) != 0) {
        problems_.push_back(unreadable(shown, errno));
        return;
    }
    if (!visited_.emplace(static_cast<unsigned long>(info.st_dev), static_cast<unsigned long>(info.st_ino)).second)
        return;
    // The listing reads through a copy of the handle, closed with it; the folder
    // stays open for its subfolders.
    platform::UniqueFd copy(::fcntl(folder.get(), F_DUPFD_CLOEXEC, 0));
    const std::unique_ptr<DIR, CloseListing> listing(copy.valid() ? ::fdopendir(copy.get()) : nullptr);
    if (!listing) {
        problems_.push_back(unreadable(shown, errno));
        return;
    }
    copy.release(); // closed with the listing
    const int at = folder.get();
    std::vector<Entry> shortcuts;
    std::vector<Entry> subfolders;
    std::vector<Entry> linkedFolders; // walked after the real ones, which they may lead to
    errno = 0;
    while (const dirent* entry = ::readdir(listing.get())) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        switch (folderEntryKind(at, entry->d_name, entry->d_type)) {
        case DT_DIR: subfolders.push_back({std::string(name), {}}); break;
        case DT_REG:
            if (isShortcutName(name))
                shortcuts.push_back({std::string(name), {}});
            break;
        case DT_LNK: {
            // A link is followed wherever it leads (a shared folder, say): the
            // folders walked are known by device and inode, so none is walked
            // twice and a loop of links ends.
            const fs::path place = linkTarget(shown / name);
            std::error_code ec;
            if (place.empty())
                break; // a link that leads nowhere
            if (fs::is_directory(place, ec))
                linkedFolders.push_back({std::string(name), place.string()});
            else if (fs::is_regular_file(place, ec) && isShortcutName(name))
                shortcuts.push_back({std::string(name), place.string()});
            break;
        }
        default: break;
        }
        errno = 0;
    }
    if (errno != 0)
        problems_.push_back(unreadable(shown, errno)); // what was listed before the failure is kept
    sortByName(shortcuts);
    sortByName(subfolders);
    sortByName(linkedFolders);
    std::string folderText = shown.string();
    if (folderText.empty() || folderText.back() != '/')
        folderText += '/';
    folders_.push_back(std::move(folderText));
    std::vector<Found> found;
    found.reserve(shortcuts.size());
    for (Entry& shortcut : shortcuts)
        found.push_back({std::move(shortcut.name), std::move(shortcut.link)});
    share(at, std::move(found), reading, settled);

    Level& level = path.emplace_back(Level{std::move(folder), shown, {}});
    level.pending.reserve(subfolders.size() + linkedFolders.size());
    level.pending.insert(level.pending.end(), std::make_move_iterator(linkedFolders.rbegin()),
                         std::make_move_iterator(linkedFolders.rend()));
    level.pending.insert(level.pending.end(), std::make_move_iterator(subfolders.rbegin()),
                         std::make_move_iterator(subfolders.rend()));
}

void clsFavoritesSearch::share(int folder, std::vector<Found> shortcuts, Reading& reading, std::int64_t settled)
{
    const auto before = known_.find(folders_.back());
    for (std::size_t begin = 0; begin < shortcuts.size(); begin += kShareSize) {
        // A handle for the readers, once one is free: the walk reads a share itself
        // while none is, or waits for a reader to finish one.
        while (!readHandles_.try_acquire()) {
            if (!reading.workOne()) {
                readHandles_.acquire();
                break;
            }
        }
        const std::size_t end = std::min(shortcuts.size(), begin + kShareSize);
        Share share{platform::UniqueFd(::fcntl(folder, F_DUPFD_CLOEXEC, 0)),
                    &readHandles_,
                    folders_.size() - 1,
                    before == known_.end() ? nullptr : &before->second,
                    settled,
                    {},
                    {}};
        share.found.assign(std::make_move_iterator(shortcuts.begin() + static_cast<std::ptrdiff_t>(begin)),
                           std::make_move_iterator(shortcuts.begin() + static_cast<std::ptrdiff_t>(end)));
        reading.add(std::move(share));
    }
}

void clsFavoritesSearch::read(Share& share)
{
    share.seen.resize(share.found.size());
    for (std::size_t i = 0; i < share.found.size(); ++i) {
        if (share.folder.valid())
            share.seen[i] = lookUp(share.folder.get(), share.found[i], share.before, share.settled);
        else
            share.seen[i].name = std::move(share.found[i].name);
    }
    share.folder.close();
    share.handles->release();
}

void clsFavoritesSearch::takeRead(std::deque<Share>& shares)
{
    std::size_t count = 0;
    for (const Share& share : shares)
        count += share.seen.size();
    list_.reserve(count + 1);
    for (const Share& share : shares) {
        const std::string& folder = folders_[share.folderIndex];
        for (const Known& seen : share.seen) {
            const std::string_view title = titleOf(seen.name);
            // The character 1 separates a record's fields: a record holding it would split elsewhere.
            if (title.find(kFieldSeparator) != std::string_view::npos
                || seen.address.find(kFieldSeparator) != std::string::npos
                || folder.find(kFieldSeparator) != std::string::npos) {
                problems_.push_back("The shortcut \"" + folder + seen.name
                                    + "\" was left out: its name, address or folder holds the character 1.");
                continue;
            }
            const std::string index = std::to_string(list_.size() - 1);
            std::string& record = list_.back();
            record.reserve(title.size() + seen.address.size() + folder.size() + index.size() + 3);
            record += title;
            record += kFieldSeparator;
            record += seen.address;
            record += kFieldSeparator;
            record += folder;
            record += kFieldSeparator;
            record += index;
            list_.emplace_back();
        }
    }
    // What was read is kept folder by folder, in the walk's order of names. The
    // shares point into the old map: it is replaced only once they are done with.
    std::unordered_map<std::string, KnownFolder> kept;
    for (Share& share : shares) {
        KnownFolder& folder = kept[folders_[share.folderIndex]];
        folder.insert(folder.end(), std::make_move_iterator(share.seen.begin()),
                      std::make_move_iterator(share.seen.end()));
    }
    shares.clear();
    known_ = std::move(kept);
}

clsFavoritesSearch::Known clsFavoritesSearch::lookUp(int folder, Found& found, KnownFolder* before,
                                                     std::int64_t settled)
{
    Known now;
    now.name = std::move(found.name);
    const std::string& file = found.link.empty() ? now.name : found.link;
    const auto identify = [&now](const struct stat& info) {
        now.device = static_cast<std::uint64_t>(info.st_dev);
        now.inode = static_cast<std::uint64_t>(info.st_ino);
        now.size = info.st_size;
        now.changed = nanoseconds(info.st_ctim);
    };
    // A shortcut read by the last walk is read again only when it changed.
    const auto last = before ? std::lower_bound(before->begin(), before->end(), now.name,
                                                [](const Known& k, const std::string& name) { return k.name < name; })
                             : KnownFolder::iterator();
    if (before && last != before->end() && last->name == now.name) {
        struct stat info {};
        if (::fstatat(folder, file.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            return now;
        identify(info);
        if (now.changed < settled && last->device == now.device && last->inode == now.inode && last->size == now.size
            && last->changed == now.changed) {
            now.address = std::move(last->address);
            return now;
        }
    }
    Result<platform::SmallFileRead> read =
        platform::readSmallFileAt(folder, file, kMaxShortcutBytes, platform::Links::Refuse);
    if (read) {
        identify(read->info);
        now.address = addressIn(read->bytes);
    }
    return now;
}

ResultList clsFavoritesSearch::Search(const std::string& text, bool byName, bool byAddress) const
{
    ResultList result(1);
    const std::string needle = foldCase(text);
    for (std::size_t i = 0; i + 1 < list_.size(); ++i) {
        const std::string& record = list_[i];
        const bool hit = (byName && containsFolded(recordField(record, 0), needle))
                         || (byAddress && containsFolded(recordField(record, 1), needle));
        if (hit) {
            result.back() = record;
            result.emplace_back();
        }
    }
    return result;
}

} // namespace pel::search

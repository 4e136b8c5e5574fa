#include "plugins/search/clsFavoritesSearch.h"

#include "common/settings/ProfileFile.h"
#include "platform/core/AsciiText.h"
#include "platform/core/SmallFile.h"
#include "platform/folders/SpecialFolders.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <system_error>
#include <thread>

namespace fs = std::filesystem;

namespace pel::search {

namespace {

constexpr std::string_view kShortcutEnding = ".url";
// Shortcut files are read by at most this many threads.
constexpr std::size_t kMaxReaders = 8;
// Shortcuts changed this recently (nanoseconds) are read again at every walk.
constexpr std::int64_t kSettleNs = 2'000'000'000;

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

bool isInside(const fs::path& path, const fs::path& root)
{
    auto [rootEnd, pathAt] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
    return rootEnd == root.end();
}

using NamedPaths = std::vector<std::pair<std::string, fs::path>>;

void sortByName(NamedPaths& entries)
{
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

} // namespace

std::string readShortcutAddress(const fs::path& file)
{
    const Result<std::string> read =
        platform::readWholeFile(file, clsFavoritesSearch::kMaxShortcutBytes, platform::Links::Refuse);
    const std::string content = read ? *read : std::string();
    return common::profileValue(content, "InternetShortcut", "URL", {}, clsFavoritesSearch::kMaxAddressBytes);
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
    found_.clear();
    folders_.clear();
    std::error_code ec;
    root_ = fs::canonical(folder, ec);
    if (ec)
        return;
    walk(folder);
    readFound();
}

bool clsFavoritesSearch::firstVisit(const fs::path& folder)
{
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0)
        return false;
    return visited_.emplace(static_cast<unsigned long>(info.st_dev), static_cast<unsigned long>(info.st_ino)).second;
}

fs::path clsFavoritesSearch::insideTarget(const fs::path& path) const
{
    std::error_code ec;
    fs::path target = fs::canonical(path, ec);
    if (ec || !isInside(target, root_))
        return {};
    return target;
}

void clsFavoritesSearch::walk(const fs::path& folder)
{
    if (!firstVisit(folder))
        return;
    std::error_code ec;
    fs::directory_iterator listing(folder, ec);
    if (ec)
        return;
    NamedPaths shortcuts;
    NamedPaths subfolders;
    NamedPaths linkedFolders; // walked after the real ones, which they may lead to
    for (const fs::directory_entry& entry : listing) {
        std::string name = entry.path().filename().string();
        fs::path place = entry.path();
        bool isFolder = false;
        bool isFile = false;
        const bool linked = entry.is_symlink(ec);
        if (linked) {
            place = insideTarget(entry.path());
            if (place.empty())
                continue;
            isFolder = fs::is_directory(place, ec);
            isFile = fs::is_regular_file(place, ec);
        } else {
            isFolder = entry.is_directory(ec);
            isFile = entry.is_regular_file(ec);
        }
        if (isFolder)
            (linked ? linkedFolders : subfolders).emplace_back(std::move(name), entry.path());
        else if (isFile && isShortcutName(name))
            shortcuts.emplace_back(std::move(name), std::move(place));
    }
    sortByName(shortcuts);
    sortByName(subfolders);
    sortByName(linkedFolders);
    subfolders.insert(subfolders.end(), linkedFolders.begin(), linkedFolders.end());
    std::string folderText = folder.string();
    if (folderText.empty() || folderText.back() != '/')
        folderText += '/';
    folders_.push_back(std::move(folderText));
    for (auto& [name, file] : shortcuts)
        found_.push_back({std::string(titleOf(name)), std::move(file), folders_.size() - 1});
    for (const auto& [name, path] : subfolders)
        walk(path);
}

void clsFavoritesSearch::readFound()
{
    std::vector<Known> seen(found_.size());
    const std::int64_t settled =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count()
        - kSettleNs;
    const std::size_t workers = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, kMaxReaders);
    const std::size_t share = (found_.size() + workers - 1) / workers;
    {
        std::vector<std::jthread> readers;
        for (std::size_t begin = 0; begin < found_.size(); begin += share)
            readers.emplace_back([this, &seen, settled, begin, end = std::min(found_.size(), begin + share)] {
                for (std::size_t i = begin; i < end; ++i)
                    seen[i] = lookUp(found_[i].file, settled);
            });
    }
    list_.reserve(found_.size() + 1);
    for (std::size_t i = 0; i < found_.size(); ++i) {
        std::string& record = list_.back();
        record = std::move(found_[i].title);
        record += kFieldSeparator;
        record += seen[i].address;
        record += kFieldSeparator;
        record += folders_[found_[i].folder];
        record += kFieldSeparator;
        record += std::to_string(i);
        list_.emplace_back();
    }
    known_.clear();
    for (std::size_t i = 0; i < found_.size(); ++i)
        known_.emplace(found_[i].file.string(), std::move(seen[i]));
    found_.clear();
    folders_.clear();
}

clsFavoritesSearch::Known clsFavoritesSearch::lookUp(const fs::path& file, std::int64_t settled) const
{
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0)
        return {};
    Known now{static_cast<std::uint64_t>(info.st_dev),
              static_cast<std::uint64_t>(info.st_ino),
              info.st_size,
              static_cast<std::int64_t>(info.st_ctim.tv_sec) * 1'000'000'000 + info.st_ctim.tv_nsec,
              {}};
    const auto before = known_.find(file.string());
    if (now.changed < settled && before != known_.end() && before->second.device == now.device
        && before->second.inode == now.inode && before->second.size == now.size
        && before->second.changed == now.changed) {
        now.address = before->second.address;
        return now;
    }
    now.address = readShortcutAddress(file);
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

#include "plugins/search/clsFavoritesSearch.h"

#include "common/settings/ProfileFile.h"
#include "platform/core/AsciiText.h"
#include "platform/core/SmallFile.h"
#include "platform/folders/SpecialFolders.h"

#include <sys/stat.h>

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace pel::search {

namespace {

constexpr std::string_view kShortcutEnding = ".url";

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
    std::error_code ec;
    root_ = fs::canonical(folder, ec);
    if (ec)
        return;
    walk(folder);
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
    readShortcuts(folderText, shortcuts);
    for (const auto& [name, path] : subfolders)
        walk(path);
}

void clsFavoritesSearch::readShortcuts(const std::string& folderText, const NamedPaths& shortcuts)
{
    for (const auto& [name, file] : shortcuts) {
        std::string& record = list_.back();
        record.append(titleOf(name));
        record += kFieldSeparator;
        record += readShortcutAddress(file);
        record += kFieldSeparator;
        record += folderText;
        record += kFieldSeparator;
        record += std::to_string(list_.size() - 1);
        list_.emplace_back();
    }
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

// The favourites' shortcut reader and folder walk (plugins/search): the input
// describes a tree of folders and files, which the harness makes under its
// workspace and has the walk collect, twice.
//
// The input is a list of entries separated by the byte 0xFF. An entry's first
// line is a path below the favourites folder, its components separated by "/"
// (empty, "." and ".." components are dropped); the rest of the entry is the
// file's content. A path that ends with "/" makes a folder only. Names may hold
// any other byte, the character 1 included.
//
// Oracle: a reference model of the walk over the tree the harness made: a
// folder's shortcuts (regular files whose name ends with ".url", letter case
// ignored, and has more than that) in byte order of their names, then its
// subfolders in the same order, to at most kMaxDepth folders below the top. A
// record is the title (the name before its first ".url"), the address that the
// one-file reader gives for it, the folder with "/" added, and its index; a
// record that would hold the character 1 is left out and reported. Every record
// must have exactly four fields; the walk's problems must be one for each
// shortcut left out and one for each folder below the depth limit. A second
// walk, which takes unchanged files from the first, must give the same.

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzWorkspace.h"
#include "plugins/search/SearchRecord.h"
#include "plugins/search/clsFavoritesSearch.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;
using pel::fuzz::FuzzWorkspace;
using pel::fuzz::printable;
using pel::search::clsFavoritesSearch;
using pel::search::kFieldSeparator;
using pel::search::ResultList;

constexpr std::size_t kMaxEntries = 64;

// The tree as the harness made it: folders by their path below the top.
struct Folder {
    std::map<std::string, std::string> files; // by name: content
    std::map<std::string, Folder> folders;    // by name (byte order, as the walk sorts)
};

std::vector<std::string> componentsOf(std::string_view path)
{
    std::vector<std::string> out;
    std::size_t begin = 0;
    while (begin <= path.size()) {
        const std::size_t end = std::min(path.find('/', begin), path.size());
        const std::string_view part = path.substr(begin, end - begin);
        if (!part.empty() && part != "." && part != ".." && part.find('\0') == std::string_view::npos)
            out.emplace_back(part);
        begin = end + 1;
    }
    return out;
}

// Makes one entry on disk and in the model; an entry that the tree cannot take
// (a name already used by the other kind, a path too long) is skipped.
void make(std::string_view entry, const fs::path& top, Folder& model)
{
    const std::size_t lineEnd = std::min(entry.find('\n'), entry.size());
    const std::string_view path = entry.substr(0, lineEnd);
    const std::string_view content = entry.substr(std::min(lineEnd + 1, entry.size()));
    std::vector<std::string> parts = componentsOf(path);
    const bool folderOnly = path.ends_with('/');
    if (parts.empty())
        return;
    std::string file;
    if (!folderOnly) {
        file = parts.back();
        parts.pop_back();
    }
    Folder* at = &model;
    fs::path place = top;
    for (const std::string& part : parts) {
        if (at->files.count(part))
            return;
        place /= part;
        std::error_code ec;
        fs::create_directory(place, ec);
        if (ec)
            return;
        at = &at->folders[part];
    }
    if (folderOnly || at->folders.count(file))
        return;
    std::ofstream out(place / file, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (out.good())
        at->files[file] = std::string(content);
}

bool isShortcutName(const std::string& name)
{
    if (name.size() <= 4)
        return false;
    std::string ending = name.substr(name.size() - 4);
    std::transform(ending.begin(), ending.end(), ending.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
    return ending == ".url";
}

std::string titleOf(const std::string& name)
{
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
    return name.substr(0, lower.find(".url"));
}

struct Expected {
    ResultList list{std::string()};
    std::size_t problems = 0;
};

void walkModel(const Folder& folder, const fs::path& place, std::size_t depth, Expected& out)
{
    const std::string shown = place.string() + "/";
    for (const auto& [name, content] : folder.files) {
        if (!isShortcutName(name))
            continue;
        const std::string title = titleOf(name);
        const std::string address = pel::search::readShortcutAddress(place / name);
        if ((title + address + shown).find(kFieldSeparator) != std::string::npos) {
            ++out.problems;
            continue;
        }
        out.list.back() = title + kFieldSeparator + address + kFieldSeparator + shown + kFieldSeparator
                          + std::to_string(out.list.size() - 1);
        out.list.emplace_back();
    }
    for (const auto& [name, sub] : folder.folders) {
        if (depth + 1 > clsFavoritesSearch::kMaxDepth)
            ++out.problems;
        else
            walkModel(sub, place / name, depth + 1, out);
    }
}

std::string listed(const ResultList& list)
{
    std::string out;
    for (const std::string& record : list)
        out += "  \"" + printable(record) + "\"\n";
    return out;
}

void check(const clsFavoritesSearch& search, const Expected& expected, const std::string& input)
{
    const ResultList& list = search.Favorites();
    for (std::size_t i = 0; i + 1 < list.size(); ++i)
        FUZZ_CHECK(std::count(list[i].begin(), list[i].end(), kFieldSeparator) == 3,
                   "record " + std::to_string(i) + " has not four fields: \"" + printable(list[i]) + "\"");
    FUZZ_CHECK(list == expected.list,
               "input: \"" + printable(input) + "\"\nlisted:\n" + listed(list) + "expected:\n" + listed(expected.list));
    FUZZ_CHECK(search.Problems().size() == expected.problems,
               std::to_string(search.Problems().size()) + " problems reported, " + std::to_string(expected.problems)
                   + " expected; input: \"" + printable(input) + "\"");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const fs::path top = FuzzWorkspace::instance().path() / "Favorites";
    std::error_code ec;
    fs::remove_all(top, ec);
    fs::create_directory(top);

    Folder model;
    std::size_t begin = 0;
    for (std::size_t n = 0; n < kMaxEntries && begin <= input.size(); ++n) {
        const std::size_t end = std::min(input.find('\xFF', begin), input.size());
        make(std::string_view(input).substr(begin, end - begin), top, model);
        begin = end + 1;
    }
    Expected expected;
    walkModel(model, top, 0, expected);

    clsFavoritesSearch search;
    search.Collect(top);
    check(search, expected, input);
    search.Collect(top);
    check(search, expected, input);
    return 0;
}

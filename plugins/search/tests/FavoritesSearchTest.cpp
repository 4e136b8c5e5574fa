#include "platform/folders/SpecialFolders.h"
#include "plugins/search/clsFavoritesSearch.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace pel::search;

std::string shortcut(const std::string& url)
{
    return "[DEFAULT]\r\nBASEURL=" + url + "\r\n[InternetShortcut]\r\nURL=" + url + "\r\n";
}

std::string record(const std::string& title, const std::string& url, const fs::path& folder, int index)
{
    return title + '\x01' + url + '\x01' + folder.string() + "/" + '\x01' + std::to_string(index);
}

std::vector<std::string> titles(const ResultList& list)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < resultCount(list); ++i)
        out.emplace_back(recordField(list[i], 0));
    return out;
}

// A favourites folder with shortcuts in folders, links inside and out of it,
// a loop of links and files that are no shortcuts.
class FavoritesTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        fav = dir / "Favorites";
        outside = dir / "Outside";
        fs::create_directories(fav / "sub");
        fs::create_directories(fav / "folder.url");
        fs::create_directories(outside);
        dir.write("Favorites/b.url", shortcut("http://b.example/"));
        dir.write("Favorites/A.URL", shortcut("http://a.example/"));
        dir.write("Favorites/x.url.url", shortcut("http://x.example/"));
        dir.write("Favorites/\xC3\xA4pfel.url", shortcut("http://obst.example/"));
        dir.write("Favorites/notes.txt", shortcut("http://notes.example/"));
        dir.write("Favorites/folder.url/inner.url", shortcut("http://inner.example/"));
        dir.write("Favorites/sub/c.url", shortcut("http://c.example/"));
        dir.write("Favorites/sub/noaddr.url", "[InternetShortcut]\r\nIconIndex=0\r\n");
        dir.write("Favorites/sub/big.url", shortcut("http://big.example/") + std::string(70000, ' '));
        dir.write("Outside/evil.url", shortcut("http://evil.example/"));
        fs::create_directory_symlink(fav / "sub", fav / "linkin");
        fs::create_directory_symlink(outside, fav / "out");
        fs::create_symlink(outside / "evil.url", fav / "outfile.url");
        fs::create_symlink(fav / "sub/c.url", fav / "infile.url");
        fs::create_symlink(fav / "gone.url", fav / "broken.url");
        fs::create_directory_symlink(fav, fav / "sub/loop");
        // A second link to the shared folder, and a loop back out of it.
        fs::create_directory_symlink(outside, fav / "team");
        fs::create_directory_symlink(fav, outside / "back");
    }

    pel::test::TempDir dir;
    fs::path fav;
    fs::path outside;
};

TEST_F(FavoritesTree, WalkListsEachShortcutOnceFolderByFolder)
{
    clsFavoritesSearch search;
    search.Collect(fav);
    const std::vector<std::string> expected = {
        // The folder's own shortcuts by name, links to shortcuts inside and out included.
        record("A", "http://a.example/", fav, 0),
        record("b", "http://b.example/", fav, 1),
        record("infile", "http://c.example/", fav, 2),
        record("outfile", "http://evil.example/", fav, 3),
        record("x", "http://x.example/", fav, 4),
        record("\xC3\xA4pfel", "http://obst.example/", fav, 5),
        // Then its subfolders; a folder named like a shortcut is walked, not read.
        record("inner", "http://inner.example/", fav / "folder.url", 6),
        // Too large to be a shortcut: no address. Without "URL": no address.
        record("big", "", fav / "sub", 7),
        record("c", "http://c.example/", fav / "sub", 8),
        record("noaddr", "", fav / "sub", 9),
        // Then the linked folders: "linkin" leads to "sub", walked already; "out"
        // leads to a shared folder out of the favourites, walked once although
        // "team" leads there too; "sub/loop" and "Outside/back" lead back to the top.
        record("evil", "http://evil.example/", fav / "out", 10),
        "",
    };
    EXPECT_EQ(search.Favorites(), expected);
}

TEST_F(FavoritesTree, SearchTable)
{
    clsFavoritesSearch search;
    search.Collect(fav);
    struct Case {
        const char* text;
        bool byName;
        bool byAddress;
        std::vector<std::string> titles;
    };
    const Case cases[] = {
        // The empty text matches every record.
        {"", true, false, {"A", "b", "infile", "outfile", "x", "\xC3\xA4pfel", "inner", "big", "c", "noaddr", "evil"}},
        {"", false, false, {}},
        // Letter case is ignored, beyond ASCII too; the first record is searched like the others.
        {"a", true, false, {"A", "noaddr"}},
        {"\xC3\x84PF", true, false, {"\xC3\xA4pfel"}},
        // A record whose title and address both match is listed once.
        {"C", true, true, {"infile", "c"}},
        {"C.EXAMPLE", false, true, {"infile", "c"}},
        {"C.EXAMPLE", true, false, {}},
        // A shortcut without an address is still found by its name.
        {"noaddr", true, false, {"noaddr"}},
        {"noaddr", false, true, {}},
        {"nowhere", true, true, {}},
    };
    for (const Case& c : cases) {
        const ResultList hits = search.Search(c.text, c.byName, c.byAddress);
        EXPECT_EQ(titles(hits), c.titles) << c.text << " " << c.byName << c.byAddress;
        ASSERT_FALSE(hits.empty());
        EXPECT_EQ(hits.back(), "") << c.text;
    }
}

TEST(FavoritesSearchTest, StartSearchWalksThePlatformsFavorites)
{
    clsFavoritesSearch search;
    // Nothing collected yet, then an empty folder: one empty element, no hits.
    EXPECT_EQ(search.Search("", true, true), ResultList{""});
    search.StartSearch();
    EXPECT_EQ(search.Favorites(), ResultList{""});

    const fs::path fav = pel::platform::specialFolders().path(pel::platform::special_folder::Favorites);
    std::ofstream(fav / "Home.url") << shortcut("https://home.example/");
    search.StartSearch();
    search.StartSearch(); // every start collects anew
    EXPECT_EQ(search.Favorites(), (ResultList{record("Home", "https://home.example/", fav, 0), ""}));
}

TEST(FavoritesSearchTest, AnotherWalkReadsWhatChanged)
{
    pel::test::TempDir dir;
    dir.write("Favorites/a.url", shortcut("http://a.example/"));
    dir.write("Favorites/b.url", shortcut("http://b.example/"));
    clsFavoritesSearch search;
    search.Collect(dir / "Favorites");
    // Same size, new content; then a file removed and one added.
    dir.write("Favorites/a.url", shortcut("http://z.example/"));
    fs::remove(dir / "Favorites/b.url");
    dir.write("Favorites/c.url", shortcut("http://c.example/"));
    search.Collect(dir / "Favorites");
    EXPECT_EQ(search.Favorites(), (ResultList{record("a", "http://z.example/", dir / "Favorites", 0),
                                              record("c", "http://c.example/", dir / "Favorites", 1), ""}));
}

TEST(FavoritesSearchTest, MissingFolderGivesNoRecords)
{
    pel::test::TempDir dir;
    clsFavoritesSearch search;
    search.Collect(dir / "none");
    EXPECT_EQ(search.Favorites(), ResultList{""});
    EXPECT_EQ(search.Search("", true, true), ResultList{""});
}

} // namespace

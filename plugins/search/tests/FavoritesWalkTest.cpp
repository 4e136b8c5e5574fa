// What the favourites walk does at its limits: records that the character 1
// would split, open files running short, folders that cannot be read and trees
// deeper than the walk goes. Every shortcut is either listed whole or reported.
#include "plugins/search/clsFavoritesSearch.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace pel::search;

std::string shortcut(const std::string& url)
{
    return "[InternetShortcut]\r\nURL=" + url + "\r\n";
}

// The count of separators plus one, so a whole favourites record, title, address, folder and index
// with three separators between them, gives 4. A character 1 inside one of the fields would give
// 5.
std::size_t fieldCount(const std::string& record)
{
    return static_cast<std::size_t>(std::count(record.begin(), record.end(), kFieldSeparator)) + 1;
}

// Leaves the process exactly `count` free file handles for the life of the
// object: the soft limit is lowered and the handles below it are taken but
// `count`, which the next opens get.
class FreeFiles {
public:
    // The handles are really used up: /dev/null is opened until an open fails, then `count` of
    // them are closed again. If fewer than `count` could be taken, all of them are given back and
    // the loop stops on the empty list.
    explicit FreeFiles(int count)
    {
        ::getrlimit(RLIMIT_NOFILE, &before_);
        rlimit lower = before_;
        // Only the soft limit goes down, and it is never raised. The hard limit stays as it was,
        // which is what lets the destructor set the old soft limit again. The cap of 1024 also
        // keeps the loop below short where the process may open far more files.
        lower.rlim_cur = std::min<rlim_t>(before_.rlim_cur, 1024);
        ::setrlimit(RLIMIT_NOFILE, &lower);
        for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
            taken_.push_back(fd);
        for (int i = 0; i < count && !taken_.empty(); ++i) {
            ::close(taken_.back());
            // A closed number must leave the list at once: the walk may get the same number for a
            // file of its own, and the destructor would then close a handle that is not in its
            // care.
            taken_.pop_back();
        }
    }
    ~FreeFiles()
    {
        for (const int fd : taken_)
            ::close(fd);
        ::setrlimit(RLIMIT_NOFILE, &before_);
    }
    // A copy would hold the same handle numbers and close them a second time.
    FreeFiles(const FreeFiles&) = delete;
    FreeFiles& operator=(const FreeFiles&) = delete;

private:
    rlimit before_{};
    std::vector<int> taken_;
};

// True if at least one message contains the text; neither its place in the list nor the rest of
// its wording matters.
bool mentions(const std::vector<std::string>& problems, const std::string& text)
{
    return std::any_of(problems.begin(), problems.end(),
                       [&text](const std::string& p) { return p.find(text) != std::string::npos; });
}

std::string joined(const std::vector<std::string>& problems)
{
    std::string out;
    for (const std::string& p : problems)
        out += p + "\n";
    return out;
}

TEST(FavoritesWalkTest, TheCharacter1NeverSplitsARecord)
{
    pel::test::TempDir dir;
    dir.write("Favorites/good.url", shortcut("http://good.example/"));
    dir.write("Favorites/cut.url", shortcut("http://good.example/\x01http://evil.example/"));
    dir.write("Favorites/named\x01http:evil.url", shortcut("http://named.example/"));
    // The literal is in two pieces because "f" is a hexadecimal digit: written in one piece, the
    // escape would run on into "folder". In "\x01http" the "h" ends the escape by itself.
    dir.write("Favorites/in\x01"
              "folder/inner.url",
              shortcut("http://inner.example/"));
    dir.write("Favorites/later.url", shortcut("http://later.example/"));
    clsFavoritesSearch search;
    search.Collect(dir / "Favorites");

    const ResultList& list = search.Favorites();
    std::string records;
    for (const std::string& r : list)
        records += r + "\n";
    // Five shortcuts are written and three of them carry the character 1, one in its address, one
    // in its name and one in its folder's name, so two remain.
    ASSERT_EQ(resultCount(list), 2u) << "the records that hold the character 1 are left out:\n" << records;
    EXPECT_EQ(recordField(list[0], 1), "http://good.example/");
    EXPECT_EQ(recordField(list[1], 1), "http://later.example/");
    for (std::size_t i = 0; i < resultCount(list); ++i) {
        EXPECT_EQ(fieldCount(list[i]), 4u) << list[i];
        // The index counts the listed records, not the files met: "good" has 0 and "later" has 1,
        // with no gaps for those left out.
        EXPECT_EQ(recordField(list[i], 3), std::to_string(i));
    }
    const std::vector<std::string>& problems = search.Problems();
    EXPECT_EQ(problems.size(), 3u) << joined(problems);
    // "inner.url" has a plain name and address, and is left out for its folder's name alone; the
    // message still has to name the shortcut.
    for (const char* left : {"cut.url", "named\x01http:evil.url", "inner.url"})
        EXPECT_TRUE(mentions(problems, left)) << left << " in\n" << joined(problems);
}

TEST(FavoritesWalkTest, ThousandsOfFoldersNeedFewOpenFiles)
{
    constexpr int kFolders = 500; // each held open until the end of the walk, once
    pel::test::TempDir dir;
    for (int i = 0; i < kFolders; ++i)
        dir.write("Favorites/f" + std::to_string(i) + "/s.url", shortcut("http://s" + std::to_string(i) + ".example/"));
    clsFavoritesSearch search;
    {
        // With 64 handles for 500 folders, a walk that kept one open for each folder would run
        // out. The block ends before the checks, so the test itself has its handles back by then.
        const FreeFiles free(64);
        search.Collect(dir / "Favorites");
    }
    const ResultList& list = search.Favorites();
    ASSERT_EQ(resultCount(list), static_cast<std::size_t>(kFolders));
    // A shortcut that could not be read may still be listed by its name, so the right count is not
    // enough: an empty address would give away a failed open.
    for (std::size_t i = 0; i < resultCount(list); ++i)
        EXPECT_FALSE(recordField(list[i], 1).empty()) << list[i];
    EXPECT_TRUE(search.Problems().empty()) << joined(search.Problems());
}

TEST(FavoritesWalkTest, ADeepTreeIsWalkedToTheCapAndTheRestReported)
{
    constexpr std::size_t kLevels = clsFavoritesSearch::kMaxDepth + 8;
    pel::test::TempDir dir;
    fs::path folder = "Favorites";
    // Levels 0 to kLevels each get one shortcut, level 0 being the favourites folder itself. Of
    // these kMaxDepth + 9 shortcuts, those of levels 0 to kMaxDepth are listed and the 8 below are
    // not.
    for (std::size_t level = 0; level <= kLevels; ++level, folder /= "d")
        dir.write((folder / "s.url").string(), shortcut("http://level" + std::to_string(level) + ".example/"));
    clsFavoritesSearch search;
    {
        const FreeFiles free(64);
        search.Collect(dir / "Favorites");
    }
    const ResultList& list = search.Favorites();
    ASSERT_EQ(resultCount(list), clsFavoritesSearch::kMaxDepth + 1);
    for (std::size_t level = 0; level < resultCount(list); ++level)
        EXPECT_EQ(recordField(list[level], 1), "http://level" + std::to_string(level) + ".example/");
    // One message stands for all 8 levels left out, since the walk does not go into the first
    // folder beyond the cap and so never meets the others.
    ASSERT_EQ(search.Problems().size(), 1u) << joined(search.Problems());
    const std::string firstLeftOut = "/d\" lies more than " + std::to_string(clsFavoritesSearch::kMaxDepth);
    EXPECT_TRUE(mentions(search.Problems(), firstLeftOut)) << search.Problems()[0];
}

TEST(FavoritesWalkTest, AFolderThatCannotBeReadIsReported)
{
    pel::test::TempDir dir;
    dir.write("Favorites/a/s.url", shortcut("http://a.example/"));
    dir.write("Favorites/b/s.url", shortcut("http://b.example/"));
    clsFavoritesSearch search;
    {
        // The top folder is opened and listed; its subfolders find no handle left.
        const FreeFiles free(2);
        search.Collect(dir / "Favorites");
    }
    EXPECT_EQ(resultCount(search.Favorites()), 0u);
    const std::vector<std::string>& problems = search.Problems();
    ASSERT_EQ(problems.size(), 2u) << joined(problems);
    // The quotation mark right after the path ties the message to this very folder, not to
    // something inside it. The order of the two messages is left open.
    EXPECT_TRUE(mentions(problems, "\"" + (dir / "Favorites/a").string() + "\" could not be read")) << problems[0];
    EXPECT_TRUE(mentions(problems, "\"" + (dir / "Favorites/b").string() + "\" could not be read")) << problems[1];
}

} // namespace

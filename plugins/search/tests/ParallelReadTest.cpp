#include "plugins/search/FolderEntryKind.h"
#include "plugins/search/OrderedWork.h"
#include "plugins/search/clsFavoritesSearch.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace pel::search;

TEST(OrderedWorkTest, EveryItemIsWorkedOnceAndComesBackInOrder)
{
    struct Item {
        int value = 0;
        int worked = 0; // times worked
        int result = 0;
    };
    for (const std::size_t helpers : {0u, 1u, 7u}) {
        OrderedWork<Item> work(helpers, [](Item& item) {
            ++item.worked;
            item.result = item.value * item.value;
        });
        for (int i = 0; i < 5000; ++i)
            work.add({i, 0, 0});
        const std::deque<Item>& items = work.finish();
        ASSERT_EQ(items.size(), 5000u) << helpers;
        for (int i = 0; i < 5000; ++i) {
            EXPECT_EQ(items[i].value, i) << helpers;
            EXPECT_EQ(items[i].worked, 1) << helpers << " item " << i;
            EXPECT_EQ(items[i].result, i * i) << helpers;
        }
    }
}

TEST(FolderEntryKindTest, ListedKindIsTakenAndUnknownIsAsked)
{
    pel::test::TempDir dir;
    dir.write("file", "x");
    fs::create_directory(dir / "folder");
    fs::create_symlink(dir / "folder", dir / "link");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    const int folder = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    struct Case {
        const char* name;
        unsigned char listed;
        unsigned char kind;
    };
    const Case cases[] = {
        // Where the listing does not know, the entry itself is asked; a link is not followed.
        {"file", DT_UNKNOWN, DT_REG},
        {"folder", DT_UNKNOWN, DT_DIR},
        {"link", DT_UNKNOWN, DT_LNK},
        {"fifo", DT_UNKNOWN, DT_UNKNOWN},
        {"gone", DT_UNKNOWN, DT_UNKNOWN},
        // Where it knows, nothing is asked: its answer stands even for a name that is gone.
        {"gone", DT_REG, DT_REG},
        {"file", DT_DIR, DT_DIR},
    };
    for (const Case& c : cases)
        EXPECT_EQ(folderEntryKind(folder, c.name, c.listed), c.kind) << c.name << " listed as " << int(c.listed);
    ::close(folder);
}

// Folders that hold more shortcuts than one reader takes at a time, so that
// several readers share one folder and the list is put together from their parts.
TEST(FavoritesParallelReadTest, ListKeepsTheWalksOrderAndEachShortcutsAddress)
{
    pel::test::TempDir dir;
    const fs::path fav = dir / "Favorites";
    const std::vector<std::string> folders = {"", "a", "a/deep", "b"};
    const int perFolder[] = {700, 3, 600, 1};
    std::vector<std::string> expected; // title, folder, in the walk's order
    for (std::size_t f = 0; f < folders.size(); ++f) {
        const fs::path folder = folders[f].empty() ? fav : fav / folders[f];
        fs::create_directories(folder);
        std::vector<std::string> names;
        for (int i = 0; i < perFolder[f]; ++i)
            names.push_back("s" + std::to_string(f) + "-" + std::to_string(i));
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            dir.write((fs::path("Favorites") / folders[f] / (name + ".url")).string(),
                      "[InternetShortcut]\r\nURL=http://" + name + ".example/\r\n");
            expected.push_back(name + '\x01' + "http://" + name + ".example/" + '\x01' + (folder.string() + "/"));
        }
    }
    clsFavoritesSearch search;
    for (int walkNumber = 0; walkNumber < 2; ++walkNumber) { // the second walk takes what the first read
        search.Collect(fav);
        const ResultList& list = search.Favorites();
        ASSERT_EQ(resultCount(list), expected.size()) << walkNumber;
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(list[i], expected[i] + '\x01' + std::to_string(i)) << "walk " << walkNumber;
        EXPECT_EQ(list.back(), "");
    }
}

} // namespace

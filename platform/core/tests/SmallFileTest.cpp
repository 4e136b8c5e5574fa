#include "platform/core/SmallFile.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace fs = std::filesystem;
using pel::platform::readWholeFile;

TEST(SmallFile, ReadsRegularFilesUpToTheLimit)
{
    pel::test::TempDir dir;
    const auto p = dir.write("a.ini", std::string("a\0b\r\n", 5));
    const auto read = readWholeFile(p);
    ASSERT_TRUE(read) << read.message();
    EXPECT_EQ(*read, std::string("a\0b\r\n", 5));

    const auto capped = readWholeFile(p, 4);
    EXPECT_FALSE(capped);
    EXPECT_NE(capped.message().find("larger than 4 bytes"), std::string::npos) << capped.message();
    EXPECT_TRUE(readWholeFile(p, 5));
}

// A FIFO with no writer would block an ordinary open forever; a device would
// give bytes without end.
TEST(SmallFile, SpecialFilesAreRefusedWithoutBlocking)
{
    pel::test::TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / "zero-link");
    const struct {
        fs::path path;
        const char* says;
    } cases[] = {
        {dir / "fifo", "not a regular file"},
        {dir / "zero-link", "not a regular file"},
        {"/dev/null", "not a regular file"},
        {dir.path(), "Is a directory"},
    };
    for (const auto& c : cases) {
        const auto read = readWholeFile(c.path);
        EXPECT_FALSE(read) << c.path;
        EXPECT_NE(read.message().find(c.says), std::string::npos) << read.message();
    }
}

// Files read whole in one or more reads: the size fstat() gives may end the read
// early only when it is met, so files that report no size (as in /proc) or grow
// beyond the first read come whole too.
TEST(SmallFile, ReadAtAnOpenFolderGivesTheWholeFileAndItsIdentity)
{
    pel::test::TempDir dir;
    const std::string big(200 * 1024 + 7, 'x');
    dir.write("folder/small.url", "[InternetShortcut]\r\nURL=http://a.example/\r\n");
    dir.write("folder/empty.url", "");
    dir.write("folder/big.url", big);
    fs::create_symlink(dir / "folder/small.url", dir / "folder/link.url");
    const pel::platform::UniqueFd folder(::open((dir / "folder").c_str(), O_RDONLY | O_DIRECTORY));
    ASSERT_TRUE(folder.valid());

    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"small.url", "[InternetShortcut]\r\nURL=http://a.example/\r\n"},
        {"empty.url", ""},
        {"big.url", big},
    };
    for (const auto& c : cases) {
        const auto read = pel::platform::readSmallFileAt(folder.get(), c.name);
        ASSERT_TRUE(read) << c.name << ": " << read.message();
        EXPECT_EQ(read->bytes, c.bytes) << c.name;
        struct stat info {};
        ASSERT_EQ(::stat((dir / "folder" / c.name).c_str(), &info), 0);
        EXPECT_EQ(read->info.st_ino, info.st_ino) << c.name;
        EXPECT_EQ(read->info.st_size, info.st_size) << c.name;
    }
    EXPECT_FALSE(pel::platform::readSmallFileAt(folder.get(), "link.url", 1024, pel::platform::Links::Refuse));
    EXPECT_TRUE(pel::platform::readSmallFileAt(folder.get(), "link.url", 1024, pel::platform::Links::Follow));
    EXPECT_FALSE(pel::platform::readSmallFileAt(folder.get(), "big.url", big.size() - 1));

    // A file that reports size 0 and yet has content.
    const auto status = readWholeFile("/proc/self/status");
    ASSERT_TRUE(status) << status.message();
    EXPECT_NE(status->find("Name:"), std::string::npos);
    EXPECT_NE(status->find("VmRSS:"), std::string::npos);
}

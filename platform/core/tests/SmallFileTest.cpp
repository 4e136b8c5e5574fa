#include "platform/core/SmallFile.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>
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

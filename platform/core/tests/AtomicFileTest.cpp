#include "platform/core/AtomicFile.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using pel::platform::readWholeFile;
using pel::platform::writeFileAtomically;

TEST(AtomicFile, ReplacesLongerFileWithoutStaleTail)
{
    pel::test::TempDir dir;
    auto p = dir.write("a.txt", "a much longer old content\r\n");
    ASSERT_TRUE(writeFileAtomically(p, "new"));
    EXPECT_EQ(dir.read("a.txt"), "new");
}

TEST(AtomicFile, KeepsPermissionsOfExistingFileAndUsesModeForNewOnes)
{
    pel::test::TempDir dir;
    auto p = dir.write("keep.txt", "x");
    ASSERT_EQ(chmod(p.c_str(), 0640), 0);
    ASSERT_TRUE(writeFileAtomically(p, "y"));
    struct stat st {};
    ASSERT_EQ(stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    auto secret = dir / "secret.bin";
    ASSERT_TRUE(writeFileAtomically(secret, "s", 0600));
    ASSERT_EQ(stat(secret.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Asked to, an existing readable file gets the new file's bits as well.
    ASSERT_TRUE(writeFileAtomically(p, "z", 0600, pel::platform::ExistingMode::Replace));
    ASSERT_EQ(stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(AtomicFile, FailedRenameLeavesTargetAndNoTemporaryBehind)
{
    // A folder in the way makes the final rename fail after the data was written.
    pel::test::TempDir dir;
    dir.write("target/inside.txt", "old");
    const auto written = writeFileAtomically(dir / "target", "new");
    EXPECT_FALSE(written);
    EXPECT_NE(written.message().find("cannot replace"), std::string::npos);
    EXPECT_EQ(dir.read("target/inside.txt"), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator{}), 1);
}

TEST(AtomicFile, MissingFolderIsAnErrorNotACrash)
{
    pel::test::TempDir dir;
    const auto written = writeFileAtomically(dir / "no" / "such" / "file", "x");
    EXPECT_FALSE(written);
    EXPECT_NE(written.message().find("temporary"), std::string::npos);
    const auto read = readWholeFile(dir / "missing");
    EXPECT_FALSE(read);
    EXPECT_NE(read.message().find("cannot open"), std::string::npos);
}

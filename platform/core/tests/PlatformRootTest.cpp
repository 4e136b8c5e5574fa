#include "platform/core/PlatformRoot.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

namespace {
void functionOfThisBinary()
{
}
} // namespace

TEST(PlatformRoot, FollowsEnvironmentAndCreatesSubfolders)
{
    pel::test::ScopedPlatformRoot root;
    EXPECT_EQ(pel::platform::platformRoot(), root.path());
    auto sys = pel::platform::platformPath("system/drivers");
    EXPECT_TRUE(std::filesystem::is_directory(sys));
    EXPECT_EQ(sys, root.path() / "system/drivers");
}

TEST(PlatformRoot, ModuleFolderOfTestBinaryIsProgramFolder)
{
    EXPECT_EQ(pel::platform::moduleFolder(reinterpret_cast<const void*>(&functionOfThisBinary)),
              pel::platform::programFolder());
}

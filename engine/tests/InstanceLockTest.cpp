#include "engine/InstanceLock.h"

#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

using pel::engine::InstanceLock;

TEST(InstanceLock, SecondHolderIsRefusedUntilFirstEnds)
{
    pel::test::TempDir dir;
    const auto path = dir / "pelmain.lock";
    {
        InstanceLock first(path);
        ASSERT_TRUE(first.tryAcquire()) << first.error();

        // flock locks belong to the open file: a second open in another process
        // is refused while the first holds it.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            InstanceLock second(path);
            const bool got = second.tryAcquire();
            ::_exit(!got && second.otherInstanceRuns() ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    InstanceLock again(path);
    EXPECT_TRUE(again.tryAcquire()) << again.error();
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(InstanceLock, RefusesALinkPlantedInPlaceOfTheFile)
{
    pel::test::TempDir dir;
    const auto target = dir.write("elsewhere", "x");
    const auto path = dir / "pelmain.lock";
    std::filesystem::create_symlink(target, path);
    InstanceLock lock(path);
    EXPECT_FALSE(lock.tryAcquire());
    EXPECT_FALSE(lock.otherInstanceRuns());
    EXPECT_FALSE(lock.error().empty());
}

TEST(InstanceLock, DefaultPathDependsOnThePlatformRoot)
{
    const auto first = InstanceLock::defaultPath();
    pel::test::ScopedPlatformRoot otherRoot;
    EXPECT_NE(InstanceLock::defaultPath(), first);
}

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

// In a folder of our own, a link or a file of another user at the lock path is
// a leftover: it is replaced, and the program runs guarded. Elsewhere the lock is
// refused with a reason, and the file is left alone.
TEST(InstanceLock, ALinkOrForeignFileIsReplacedOnlyInAFolderOfOurOwn)
{
    const bool superuser = ::geteuid() == 0;
    for (const bool own : {true, false}) {
        for (const bool link : {true, false}) {
            if (!link && !superuser)
                continue; // only the superuser can make a file of another user
            pel::test::TempDir dir;
            const auto target = dir.write("elsewhere", "x");
            const auto path = dir / "pelmain.lock";
            if (link) {
                std::filesystem::create_symlink(target, path);
            } else {
                dir.write("pelmain.lock", "theirs");
                ASSERT_EQ(::chown(path.c_str(), 4321, 4321), 0);
            }
            if (!own)
                ASSERT_EQ(::chmod(dir.path().c_str(), 01777), 0);
            InstanceLock lock(path);
            EXPECT_EQ(lock.tryAcquire(), own) << lock.error();
            EXPECT_FALSE(lock.otherInstanceRuns());
            EXPECT_EQ(lock.error().empty(), own) << lock.error();
            EXPECT_EQ(dir.read("elsewhere"), "x");
            EXPECT_EQ(std::filesystem::is_symlink(path), link && !own);
        }
    }
}

TEST(InstanceLock, DefaultPathDependsOnThePlatformRoot)
{
    const auto first = InstanceLock::defaultPath();
    pel::test::ScopedPlatformRoot otherRoot;
    EXPECT_NE(InstanceLock::defaultPath(), first);
}

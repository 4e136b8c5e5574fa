/*
 * Points PEL_PLATFORM_ROOT at temporary folders and checks which folders are taken as the root: a
 * new one is made with mode 0700, and one that is a link, open to others or owned by another user
 * is refused. The variable belongs to the whole process, so ScopedRootVariable puts the former
 * value back when a test ends.
 */
#include "platform/core/PlatformRoot.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

namespace fs = std::filesystem;

namespace {
// Only its address matters: it lies in this program's own binary.
void functionOfThisBinary()
{
}

// Sets PEL_PLATFORM_ROOT for the life of the object.
class ScopedRootVariable {
public:
    explicit ScopedRootVariable(const fs::path& root)
    {
        if (const char* old = std::getenv("PEL_PLATFORM_ROOT")) {
            // Copied, because setenv() may invalidate the text getenv() points to.
            previous_ = old;
            hadPrevious_ = true;
        }
        ::setenv("PEL_PLATFORM_ROOT", root.c_str(), 1);
    }
    ~ScopedRootVariable()
    {
        if (hadPrevious_)
            ::setenv("PEL_PLATFORM_ROOT", previous_.c_str(), 1);
        else
            ::unsetenv("PEL_PLATFORM_ROOT");
    }

private:
    std::string previous_;
    // Tells a variable set to an empty text from one not set; only the latter is unset again.
    bool hadPrevious_ = false;
};
} // namespace

TEST(PlatformRoot, FollowsEnvironmentAndCreatesSubfolders)
{
    pel::test::ScopedPlatformRoot root;
    EXPECT_EQ(pel::platform::platformRoot(), root.path());
    auto sys = pel::platform::platformPath("system/drivers");
    EXPECT_TRUE(std::filesystem::is_directory(sys));
    EXPECT_EQ(sys, root.path() / "system/drivers");
}

TEST(PlatformRoot, ANewRootIsForTheUserOnly)
{
    pel::test::TempDir dir;
    // Under umask 022 a folder made with default permissions would be 0755, so 0700 has to be
    // asked for. The old mask is restored before the first ASSERT, which may leave the test.
    const mode_t umask = ::umask(022);
    ScopedRootVariable variable(dir / "state" / "root");
    const auto root = pel::platform::checkedPlatformRoot();
    ::umask(umask);
    ASSERT_TRUE(root) << root.message();
    struct stat st {};
    ASSERT_EQ(::lstat(root->c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// Another user may have made the folder first, in a shared place, and put a
// registry of their own into it.
TEST(PlatformRoot, ARootThatOthersCanReachIsRefused)
{
    const bool superuser = ::geteuid() == 0;
    const struct {
        const char* name;
        std::function<void(const fs::path&)> prepare;
        const char* says;
    } cases[] = {
        {"open to the group", [](const fs::path& p) { ::chmod(p.c_str(), 0750); }, "open to other users"},
        {"writable by all", [](const fs::path& p) { ::chmod(p.c_str(), 01777); }, "open to other users"},
        {"of another user", [](const fs::path& p) { (void)::chown(p.c_str(), 4321, 4321); }, "belongs to another user"},
        {"a link to a private folder",
         [](const fs::path& p) {
             // The real folder keeps mode 0700 and its owner, so the link alone is the ground for
             // refusal.
             fs::rename(p, p.string() + "-real");
             fs::create_directory_symlink(p.string() + "-real", p);
         },
         "is not a folder"},
    };
    for (const auto& c : cases) {
        if (!superuser && std::string(c.name) == "of another user")
            continue; // only the superuser can give a folder away
        pel::test::TempDir dir;
        const fs::path rootPath = dir / "root";
        // A folder of one's own with 0700 is acceptable, so each case fails only for what its
        // prepare step changes.
        ASSERT_EQ(::mkdir(rootPath.c_str(), 0700), 0);
        c.prepare(rootPath);
        ScopedRootVariable variable(rootPath);
        const auto root = pel::platform::checkedPlatformRoot();
        EXPECT_FALSE(root) << c.name;
        EXPECT_NE(root.message().find(c.says), std::string::npos) << c.name << ": " << root.message();
        EXPECT_NE(root.message().find("chmod 700"), std::string::npos) << root.message();
    }
}

TEST(PlatformRoot, ModuleFolderOfTestBinaryIsProgramFolder)
{
    EXPECT_EQ(pel::platform::moduleFolder(reinterpret_cast<const void*>(&functionOfThisBinary)),
              pel::platform::programFolder());
}

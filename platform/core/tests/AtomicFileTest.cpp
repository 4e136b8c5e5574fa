/*
 * Saves real files in a temporary folder and then checks content, inode, mode, attributes and the
 * number of folder entries, which shows up forgotten temporaries. Failures a file system does not
 * give on demand come from replacement system calls that ScopedWriteCalls installs and takes out
 * again at the end of its scope. These are plain functions, so their settings are globals that a
 * test must set before it saves. File-size limits are tried in a forked child, because a lowered
 * limit would stay with the test process.
 */
#include "platform/core/AtomicFile.h"
#include "platform/core/AtomicWriteCalls.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using pel::platform::readWholeFile;
using pel::platform::writeFileAtomically;

namespace {

struct stat statOf(const fs::path& p)
{
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st;
}

// Counts direct entries, dot files included, so a temporary such as .a.txt.pel-a1b2c3 left behind
// raises the number.
std::size_t entriesIn(const fs::path& dir)
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}));
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Replaces the writer's system calls for the life of the object.
class ScopedWriteCalls {
public:
    explicit ScopedWriteCalls(pel::platform::AtomicWriteCalls calls)
        : previous_(pel::platform::exchangeAtomicWriteCalls(calls))
    {
    }
    ~ScopedWriteCalls() { pel::platform::exchangeAtomicWriteCalls(previous_); }

private:
    pel::platform::AtomicWriteCalls previous_;
};

// EBUSY is what Linux reports when the target is itself a mount point; nothing is moved, so the
// caller still has its temporary to deal with.
int renameBusy(const char*, const char*)
{
    errno = EBUSY;
    return -1;
}

int renameAcrossDevices(const char*, const char*)
{
    errno = EXDEV;
    return -1;
}

// A folder that takes no new file, whoever asks (root included): only the
// system's temporary folder outside the test folder does.
std::string g_refusingFolder;
int mkstempRefusingFolder(char* pattern)
{
    // rfind() from position 0 is a starts-with test. An empty folder name would match every
    // pattern, so the test sets it first.
    if (std::string(pattern).rfind(g_refusingFolder, 0) == 0) {
        errno = EACCES;
        return -1;
    }
    return ::mkstemp(pattern);
}

// Runs `body` in a child process under a file-size limit of `limit` bytes and
// returns how the child ended (its exit code, or 128 + its signal).
template <class Body>
int underFileSizeLimit(rlim_t limit, Body body)
{
    // The child works on a copy of the parent's memory, so what `body` stores is lost; only its
    // bool comes back, as the exit code. _exit() skips destructors, so the folder object the
    // parent still uses is not destroyed in the child as well.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of killing the
        // child.
        pel::platform::ignoreFileSizeSignal();
        struct rlimit rl {
            limit, limit
        };
        ::setrlimit(RLIMIT_FSIZE, &rl);
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

// The POSIX access list "user::rw-, user:4242:r--, group::r--, mask::r--,
// other::r--" as the kernel keeps it in its extended attribute.
std::string accessList()
{
    // 2 + 2 + 4 bytes leave no padding, so an entry can be copied as it lies in memory: the header
    // and five entries make 44 bytes.
    struct Entry {
        std::uint16_t tag, perm;
        std::uint32_t id;
    };
    const Entry entries[] = {{0x01, 6, ~0u}, {0x02, 4, 4242}, {0x04, 4, ~0u}, {0x10, 4, ~0u}, {0x20, 4, ~0u}};
    std::string blob(4, '\0');
    blob[0] = 2; // version
    for (const Entry& e : entries) {
        const char* p = reinterpret_cast<const char*>(&e);
        blob.append(p, sizeof e);
    }
    return blob;
}

constexpr const char* kAccessList = "system.posix_acl_access";

// The value of attribute `name` of `file`; nothing when it has none.
std::optional<std::string> attribute(const fs::path& file, const char* name)
{
    // A value over 4096 bytes makes getxattr() fail with ERANGE and so reads as absent too.
    std::vector<char> value(4096);
    const ssize_t n = ::getxattr(file.c_str(), name, value.data(), value.size());
    if (n < 0)
        return std::nullopt;
    return std::string(value.data(), static_cast<std::size_t>(n));
}

// Gives `file` an access list for user 4242 and a user attribute; false where the
// file system holds neither.
bool giveAttributes(const fs::path& file)
{
    const std::string list = accessList();
    return ::setxattr(file.c_str(), kAccessList, list.data(), list.size(), 0) == 0
           && ::setxattr(file.c_str(), "user.pel.label", "kept", 4, 0) == 0;
}

int refuseAttribute(int, const char*, const void*, std::size_t, int)
{
    errno = EPERM;
    return -1;
}

// A disk that takes `g_writesBeforeFailure` writes, then writes half of the
// bytes of each of the next `g_failingWrites` ones and reports an I/O error.
int g_writesBeforeFailure = 0;
int g_failingWrites = 0;
// Counts down in two stages and then works normally again. With 1 and 1, the first write succeeds,
// a second one of 32 bytes puts 16 on disk and reports EIO, and a third succeeds, which is what
// lets a restore be tested.
ssize_t writeFailingHalfWay(int fd, const void* bytes, std::size_t size, off_t offset)
{
    if (g_writesBeforeFailure > 0) {
        --g_writesBeforeFailure;
        return ::pwrite(fd, bytes, size, offset);
    }
    if (g_failingWrites > 0) {
        --g_failingWrites;
        if (::pwrite(fd, bytes, size / 2, offset) < 0)
            return -1;
        errno = EIO;
        return -1;
    }
    return ::pwrite(fd, bytes, size, offset);
}

} // namespace

// The old content is the longer one, so writing over it without cutting the file would leave its
// end behind the new text.
TEST(AtomicFile, ReplacesLongerFileWithoutStaleTail)
{
    pel::test::TempDir dir;
    auto p = dir.write("a.txt", "a much longer old content\r\n");
    ASSERT_TRUE(writeFileAtomically(p, "new"));
    EXPECT_EQ(dir.read("a.txt"), "new");
}

// Without an explicit request the existing 0640 wins; the mode argument counts for a file that is
// created, or with ExistingMode::Replace.
TEST(AtomicFile, KeepsPermissionsOfExistingFileAndUsesModeForNewOnes)
{
    pel::test::TempDir dir;
    auto p = dir.write("keep.txt", "x");
    ASSERT_EQ(chmod(p.c_str(), 0640), 0);
    ASSERT_TRUE(writeFileAtomically(p, "y"));
    EXPECT_EQ(statOf(p).st_mode & 0777, 0640u);

    auto secret = dir / "secret.bin";
    ASSERT_TRUE(writeFileAtomically(secret, "s", 0600));
    EXPECT_EQ(statOf(secret).st_mode & 0777, 0600u);

    // Asked to, an existing readable file gets the new file's bits as well.
    ASSERT_TRUE(writeFileAtomically(p, "z", 0600, pel::platform::ExistingMode::Replace));
    EXPECT_EQ(statOf(p).st_mode & 0777, 0600u);
}

TEST(AtomicFile, FailedRenameLeavesTargetAndNoTemporaryBehind)
{
    // A folder in the way is refused before anything is written.
    pel::test::TempDir dir;
    dir.write("target/inside.txt", "old");
    const auto written = writeFileAtomically(dir / "target", "new");
    EXPECT_FALSE(written);
    EXPECT_TRUE(contains(written.message(), "not a regular file")) << written.message();
    EXPECT_EQ(dir.read("target/inside.txt"), "old");
    EXPECT_EQ(entriesIn(dir.path()), 1u);

    // A rename that fails for another reason than a mount leaves the target as it was.
    auto p = dir.write("a.txt", "old");
    // A lambda without captures converts to the function pointer the table holds. EIO is neither
    // of the two errors that lead to a write in place, so this failure must be final.
    ScopedWriteCalls calls({[](const char*, const char*) {
                                errno = EIO;
                                return -1;
                            },
                            ::mkstemp});
    const auto failed = writeFileAtomically(p, "new");
    EXPECT_TRUE(contains(failed.message(), "cannot replace")) << failed.message();
    EXPECT_EQ(dir.read("a.txt"), "old");
    EXPECT_EQ(entriesIn(dir.path()), 2u);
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

TEST(AtomicFile, FileSizeLimitIsAReportedErrorThatLeavesNoTemporary)
{
    pel::test::TempDir dir;
    const auto p = dir.write("big.txt", "old");
    std::string message;
    // The new content is 65536 bytes against a limit of 4096, so the write into the temporary
    // fails. The message is checked inside the child because it cannot be seen from the parent.
    const int ended = underFileSizeLimit(4096, [&] {
        const auto written = writeFileAtomically(p, std::string(64 * 1024, 'x'));
        return !written && contains(written.message(), std::strerror(EFBIG));
    });
    EXPECT_EQ(ended, 0) << "128 + SIGXFSZ is " << 128 + SIGXFSZ;
    EXPECT_EQ(dir.read("big.txt"), "old");
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

// A temporary is recognised by a dot, the target's name, .pel- and a short suffix. The one that
// nobody has locked goes, the locked one stays, and the names of another file or of a backup do
// not match.
TEST(AtomicFile, RemovesOurStaleTemporariesButNotLiveOnesOrOthers)
{
    pel::test::TempDir dir;
    const auto p = dir.write("data.ini", "old");
    dir.write(".data.ini.pel-a1b2c3", std::string(1000, 'k')); // left by a killed save
    dir.write(".other.ini.pel-a1b2c3", "of another file");
    dir.write(".data.ini.pel-backup-a1b2c3", "a copy kept for the user");
    const auto live = dir.write(".data.ini.pel-zzzzzz", "a save in progress");
    const int liveFd = ::open(live.c_str(), O_RDONLY);
    // flock() locks belong to an open file description, so this one conflicts with a lock taken
    // through another open() even within the same process. It must be held until the save returns.
    ASSERT_EQ(::flock(liveFd, LOCK_EX), 0);

    ASSERT_TRUE(writeFileAtomically(p, "new"));
    ::close(liveFd);
    EXPECT_FALSE(fs::exists(dir / ".data.ini.pel-a1b2c3"));
    EXPECT_TRUE(fs::exists(live));
    EXPECT_TRUE(fs::exists(dir / ".other.ini.pel-a1b2c3"));
    EXPECT_TRUE(fs::exists(dir / ".data.ini.pel-backup-a1b2c3"));
    EXPECT_EQ(dir.read("data.ini"), "new");
}

TEST(AtomicFile, ReadOnlyFileIsRefused)
{
    pel::test::TempDir dir;
    const auto p = dir.write("ro.txt", "old");
    ASSERT_EQ(::chmod(p.c_str(), 0444), 0);
    // Root is not exempted here, and mode bits do not stop root from writing, so the refusal has
    // to rest on the mode itself and not on a failed open.
    const auto written = writeFileAtomically(p, "new");
    EXPECT_FALSE(written);
    EXPECT_TRUE(contains(written.message(), "read-only")) << written.message();
    EXPECT_EQ(dir.read("ro.txt"), "old");
}

TEST(AtomicFile, LinksAreWrittenThroughAndBrokenLinksRefused)
{
    pel::test::TempDir dir;
    const auto real = dir.write("real.txt", "old");
    fs::create_symlink(real, dir / "link.txt");
    ASSERT_TRUE(writeFileAtomically(dir / "link.txt", "new"));
    // Renaming onto the link's own path would turn it into a regular file and leave real.txt old;
    // the target must be resolved first.
    EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
    EXPECT_EQ(dir.read("real.txt"), "new");

    fs::create_symlink(dir / "nowhere.txt", dir / "dangling.txt");
    fs::create_symlink(dir / "loop-b", dir / "loop-a");
    fs::create_symlink(dir / "loop-a", dir / "loop-b");
    const struct {
        const char* name;
        const char* says;
    } refused[] = {{"dangling.txt", "does not exist"}, {"loop-a", "loop"}};
    for (const auto& c : refused) {
        const auto written = writeFileAtomically(dir / c.name, "new");
        EXPECT_FALSE(written) << c.name;
        EXPECT_TRUE(contains(written.message(), c.says)) << written.message();
        EXPECT_TRUE(fs::is_symlink(dir / c.name)) << c.name;
    }
    EXPECT_FALSE(fs::exists(dir / "nowhere.txt"));
}

TEST(AtomicFile, HardLinkedFileIsWrittenInPlace)
{
    pel::test::TempDir dir;
    const auto p = dir.write("a.txt", "old content");
    fs::create_hard_link(p, dir / "b.txt");
    const ino_t inode = statOf(p).st_ino;
    ASSERT_TRUE(writeFileAtomically(p, "new"));
    // A rename would give a.txt a new inode and leave b.txt with the old content; keeping the
    // inode changes both names.
    EXPECT_EQ(statOf(p).st_ino, inode);
    EXPECT_EQ(dir.read("b.txt"), "new");
    EXPECT_EQ(entriesIn(dir.path()), 2u); // no copy of the old content left
}

TEST(AtomicFile, RenameRefusedByAMountFallsBackToInPlaceWrite)
{
    for (auto rename : {renameBusy, renameAcrossDevices}) {
        pel::test::TempDir dir;
        const auto p = dir.write("hosts", "127.0.0.1 localhost\n");
        ASSERT_EQ(::chmod(p.c_str(), 0644), 0);
        const ino_t inode = statOf(p).st_ino;
        // mkstemp() stays real, so the temporary exists when the rename fails and has to be
        // removed again: hence one entry below.
        ScopedWriteCalls calls({rename, ::mkstemp});
        // The new text has 11 bytes and the old 20, so the write in place has to shorten the file
        // as well.
        ASSERT_TRUE(writeFileAtomically(p, "10.0.0.1 a\n"));
        EXPECT_EQ(dir.read("hosts"), "10.0.0.1 a\n");
        EXPECT_EQ(statOf(p).st_ino, inode);
        EXPECT_EQ(statOf(p).st_mode & 0777, 0644u);
        EXPECT_EQ(entriesIn(dir.path()), 1u);
    }
}

TEST(AtomicFile, FolderThatTakesNoNewFileGetsTheFileWrittenInPlace)
{
    pel::test::TempDir dir;
    const auto p = dir.write("a.txt", "old");
    g_refusingFolder = dir.path().string();
    ScopedWriteCalls calls({::rename, mkstempRefusingFolder});
    ASSERT_TRUE(writeFileAtomically(p, "new"));
    EXPECT_EQ(dir.read("a.txt"), "new");

    // A new file cannot be made there at all.
    const auto created = writeFileAtomically(dir / "b.txt", "new");
    EXPECT_FALSE(created);
    EXPECT_TRUE(contains(created.message(), "temporary")) << created.message();
}

TEST(AtomicFile, FailedInPlaceWritePutsTheOldContentBackAndSaysSo)
{
    pel::test::TempDir dir;
    const auto p = dir.write("a.txt", "old content");
    fs::create_hard_link(p, dir / "b.txt");
    g_writesBeforeFailure = 1; // the copy of the old content
    g_failingWrites = 1;       // the new content, half-way
    // Writes after these two go through, which is what lets the old content return.
    ScopedWriteCalls calls({::rename, ::mkstemp, ::fsetxattr, writeFailingHalfWay});
    const auto written = writeFileAtomically(p, "the new content, a little longer");
    EXPECT_FALSE(written);
    EXPECT_TRUE(contains(written.message(), "in place")) << written.message();
    EXPECT_TRUE(contains(written.message(), "put back")) << written.message();
    // Half of the 32 new bytes is more than the 11 old ones, so a match here takes a real restore,
    // including the cut back to 11 bytes.
    EXPECT_EQ(dir.read("a.txt"), "old content");
    EXPECT_EQ(dir.read("b.txt"), "old content");
    EXPECT_EQ(entriesIn(dir.path()), 2u);
}

TEST(AtomicFile, InPlaceWriteThatCannotPutTheOldContentBackNamesItsCopy)
{
    pel::test::TempDir dir;
    const auto p = dir.write("a.txt", "old content");
    fs::create_hard_link(p, dir / "b.txt");
    g_writesBeforeFailure = 1;
    g_failingWrites = 1000; // the new content and every try to put the old one back
    ScopedWriteCalls calls({::rename, ::mkstemp, ::fsetxattr, writeFailingHalfWay});
    const auto written = writeFileAtomically(p, "the new content, a little longer");
    EXPECT_FALSE(written);
    const std::string& message = written.message();
    // The path of the copy must end the message, since everything from here on is opened as a file
    // name. It is the user's only way back to the old content.
    const std::size_t at = message.find(dir.path().string() + "/.a.txt.pel-backup-");
    ASSERT_NE(at, std::string::npos) << message;
    EXPECT_EQ(pel::platform::readWholeFile(message.substr(at)).value(), "old content") << message;
}

TEST(AtomicFile, InPlaceWriteBeyondTheFileSizeLimitLeavesTheFileAsItWas)
{
    // Both the old and the new content are longer than the limit: once begun,
    // such a write could not be undone.
    pel::test::TempDir dir;
    const std::string old(600, 'o');
    const auto p = dir.write("hosts", old);
    fs::create_hard_link(p, dir / "linked");
    // A restore would need 600 bytes and stop at 430, so the refusal has to come before the first
    // byte is written to the file.
    const int ended = underFileSizeLimit(430, [&] {
        const auto written = writeFileAtomically(p, std::string(700, 'n'));
        return !written && contains(written.message(), "in place") && contains(written.message(), "file-size limit")
               && contains(written.message(), "left as it was");
    });
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(dir.read("hosts"), old);
    EXPECT_EQ(dir.read("linked"), old);
    EXPECT_EQ(entriesIn(dir.path()), 2u);
}

TEST(AtomicFile, OwnerAndGroupOfTheOldFileAreKept)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can save a file of another user";
    pel::test::TempDir dir;
    const auto p = dir.write("theirs.txt", "old");
    ASSERT_EQ(::chown(p.c_str(), 4321, 4322), 0);
    ASSERT_TRUE(writeFileAtomically(p, "new"));
    // A replacement file made by root would belong to root unless the owner is carried over; the
    // numeric ids need no account.
    EXPECT_EQ(statOf(p).st_uid, 4321u);
    EXPECT_EQ(statOf(p).st_gid, 4322u);
    EXPECT_EQ(dir.read("theirs.txt"), "new");
}

TEST(AtomicFile, AccessListAndExtendedAttributesAreKept)
{
    pel::test::TempDir dir;
    const auto p = dir.write("hosts", "old");
    ASSERT_EQ(::chmod(p.c_str(), 0644), 0);
    if (!giveAttributes(p))
        GTEST_SKIP() << "the file system holds no access lists or user attributes: " << std::strerror(errno);
    // The list is read back from the file, so later comparisons use the form in which the kernel
    // returns it.
    const std::optional<std::string> list = attribute(p, kAccessList);
    ASSERT_TRUE(list);
    const ino_t inode = statOf(p).st_ino;

    ASSERT_TRUE(writeFileAtomically(p, "new"));
    EXPECT_NE(statOf(p).st_ino, inode) << "the file was replaced, not written in place";
    EXPECT_EQ(dir.read("hosts"), "new");
    EXPECT_EQ(attribute(p, kAccessList), list);
    EXPECT_EQ(attribute(p, "user.pel.label"), "kept");
    // With an access list, the group bits of the mode show the mask, here r--, and so 0644 fits
    // both.
    EXPECT_EQ(statOf(p).st_mode & 0777, 0644u);

    // A file given a new mode (one that holds secrets) keeps its attributes and
    // its access list, which then grants no more than the mode: as after chmod,
    // the list's mask (the group bits) and its entry for others are "---".
    ASSERT_TRUE(writeFileAtomically(p, "secret", 0600, pel::platform::ExistingMode::Replace));
    std::string masked = *list;
    // Bytes 30 and 38 hold those two permissions: 4 + 3 * 8 + 2 and 4 + 4 * 8 + 2. The group entry
    // keeps its r--, since the mask already withholds it.
    for (const std::size_t entry : {3u, 4u}) // mask and others: each entry is 8 bytes after a 4-byte header
        masked[4 + entry * 8 + 2] = 0;
    EXPECT_EQ(attribute(p, kAccessList), masked);
    EXPECT_EQ(attribute(p, "user.pel.label"), "kept");
    EXPECT_EQ(statOf(p).st_mode & 0777, 0600u);
}

TEST(AtomicFile, AttributeThatCannotBeKeptFailsTheSaveAndLeavesTheFile)
{
    pel::test::TempDir dir;
    const auto p = dir.write("hosts", "old");
    if (!giveAttributes(p))
        GTEST_SKIP() << "the file system holds no access lists or user attributes: " << std::strerror(errno);
    ScopedWriteCalls calls({::rename, ::mkstemp, refuseAttribute});
    const auto written = writeFileAtomically(p, "new");
    EXPECT_FALSE(written);
    EXPECT_TRUE(contains(written.message(), "extended attributes")) << written.message();
    EXPECT_TRUE(contains(written.message(), "left as it was")) << written.message();
    EXPECT_EQ(dir.read("hosts"), "old");
    EXPECT_TRUE(attribute(p, kAccessList));
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

#include "engine/InstanceLock.h"

#include "platform/core/PlatformRoot.h"
#include "platform/core/PrivateFolder.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace pel::engine {

namespace {

// A runtime folder is private when it is a real folder of ours that nobody
// else may write into.
bool isPrivateFolder(const char* dir)
{
    if (!dir || !*dir)
        return false;
    struct stat st {};
    if (::lstat(dir, &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    return st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

// FNV-1a: a name that stays the same from one build of the program to the next.
std::uint64_t stableHash(const std::string& text)
{
    std::uint64_t h = 14695981039346656037ull;
    for (const unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

} // namespace

fs::path InstanceLock::defaultPath()
{
    const fs::path root = pel::platform::platformRoot();
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!isPrivateFolder(runtime))
        return root / "pelmain.lock";
    const std::uint64_t tag = stableHash(fs::weakly_canonical(root).string());
    char name[64];
    std::snprintf(name, sizeof name, "pelmain-%016llx.lock", static_cast<unsigned long long>(tag));
    return fs::path(runtime) / name;
}

fs::path InstanceLock::channelPath(const fs::path& lockPath)
{
    fs::path socket = lockPath;
    socket.replace_extension(".sock");
    return socket;
}

InstanceLock::InstanceLock(fs::path path)
    : path_(std::move(path))
{
}

InstanceLock::~InstanceLock()
{
    if (fd_ >= 0)
        ::close(fd_); // releases the lock; the file stays for the next start
}

bool InstanceLock::tryAcquire()
{
    if (fd_ >= 0)
        return true;
    busy_ = false;
    error_.clear();
    int fd = openOwnLockFile();
    if (fd == kForeignFile) {
        // In a folder of our own nobody else may have put it there: it is a
        // leftover (or a link) that we may remove and replace.
        fs::path folder = path_.parent_path();
        if (folder.empty())
            folder = ".";
        if (!platform::checkOwnFolder(folder, false))
            return false;
        ::unlink(path_.c_str());
        error_.clear();
        fd = openOwnLockFile();
    }
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        busy_ = (errno == EWOULDBLOCK);
        error_ = busy_ ? "another instance is running" : std::string("cannot lock: ") + std::strerror(errno);
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

int InstanceLock::openOwnLockFile()
{
    const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd < 0) {
        const int err = errno;
        error_ = "cannot open the lock file " + path_.string() + ": " + std::strerror(err);
        return err == ELOOP ? kForeignFile : -1; // a link in place of the file
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        error_ = "the lock file " + path_.string() + " does not belong to this user";
        ::close(fd);
        return kForeignFile;
    }
    return fd;
}

} // namespace pel::engine

#include "engine/InstanceLock.h"

#include "platform/core/PlatformRoot.h"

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
    const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        error_ = "cannot open the lock file " + path_.string() + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid()) {
        error_ = "the lock file " + path_.string() + " does not belong to this user";
        ::close(fd);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        busy_ = (errno == EWOULDBLOCK);
        error_ = busy_ ? "another instance is running" : std::string("cannot lock: ") + std::strerror(errno);
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

} // namespace pel::engine

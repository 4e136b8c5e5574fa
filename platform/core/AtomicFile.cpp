#include "platform/core/AtomicFile.h"

#include "platform/core/AtomicWriteCalls.h"
#include "platform/core/FileWriting.h"
#include "platform/core/UniqueFd.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>

namespace fs = std::filesystem;

namespace pel::platform {

namespace {

// Our temporary files are ".<name>.pel-XXXXXX" beside the file they replace.
constexpr std::string_view kTemporaryInfix = ".pel-";
constexpr std::size_t kRandomPart = 6;

std::mutex& callsMutex()
{
    static std::mutex m;
    return m;
}

AtomicWriteCalls& calls()
{
    static AtomicWriteCalls current{::rename, ::mkstemp, ::fsetxattr, ::pwrite};
    return current;
}

std::string temporaryPrefix(const fs::path& file)
{
    return "." + file.filename().string() + std::string(kTemporaryInfix);
}

fs::path folderOf(const fs::path& file)
{
    fs::path dir = file.parent_path();
    return dir.empty() ? fs::path(".") : dir;
}

// A temporary file of ours: locked while a save writes it (so that another save
// can tell a live one from one left by a killed save) and removed when the
// object goes unless it was renamed into place.
class TemporaryFile {
public:
    explicit TemporaryFile(const fs::path& file)
        : path_((folderOf(file) / (temporaryPrefix(file) + std::string(kRandomPart, 'X'))).string())
        , fd_(atomicWriteCalls().makeTemporary(path_.data()))
    {
        if (!fd_.valid())
            path_.clear();
        else
            ::flock(fd_.get(), LOCK_EX);
    }
    ~TemporaryFile()
    {
        if (!path_.empty())
            ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool created() const { return fd_.valid(); }
    int fd() const { return fd_.get(); }
    const std::string& path() const { return path_; }
    void renamed() { path_.clear(); }

private:
    std::string path_;
    UniqueFd fd_;
};

// Removes our temporary files for `file` that no live save holds: those a save
// killed half-way left behind.
void removeStaleTemporaries(const fs::path& file)
{
    const std::string prefix = temporaryPrefix(file);
    std::error_code ec;
    for (fs::directory_iterator it(folderOf(file), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != prefix.size() + kRandomPart || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        UniqueFd fd(::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat st {};
        if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0)
            ::unlink(it->path().c_str());
    }
}

void syncFolder(const fs::path& dir)
{
    UniqueFd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid())
        ::fsync(fd.get());
}

// Refuses what a save must not touch: anything but a regular file, and a file
// that may not be written.
Result<void> checkWritable(const fs::path& file, const struct stat& st)
{
    if (!S_ISREG(st.st_mode))
        return Error{"cannot write " + file.string() + ": it is not a regular file"};
    if ((st.st_mode & 0222) == 0 || ::access(file.c_str(), W_OK) != 0)
        return Error{"cannot write " + file.string() + ": the file is read-only"};
    return {};
}

// Gives the temporary file the old file's owner and group. False with errno set
// when they cannot be given.
bool keepOwner(int fd, const struct stat& old)
{
    struct stat now {};
    if (::fstat(fd, &now) != 0)
        return false;
    if (now.st_uid == old.st_uid && now.st_gid == old.st_gid)
        return true;
    return ::fchown(fd, old.st_uid, old.st_gid) == 0;
}

bool renameRefusedByMount(int err)
{
    return err == EBUSY || err == EXDEV;
}

} // namespace

AtomicWriteCalls atomicWriteCalls()
{
    std::lock_guard lock(callsMutex());
    return calls();
}

AtomicWriteCalls exchangeAtomicWriteCalls(AtomicWriteCalls replacement)
{
    std::lock_guard lock(callsMutex());
    AtomicWriteCalls previous = calls();
    calls() = replacement;
    return previous;
}

void ignoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

Result<fs::path> writeTarget(const fs::path& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT)
            return path;
        return detail::systemError("cannot write " + path.string(), errno);
    }
    if (!S_ISLNK(st.st_mode))
        return path;
    if (::stat(path.c_str(), &st) != 0) {
        const int err = errno;
        if (err == ELOOP)
            return Error{"cannot write " + path.string() + ": it is a symbolic link that leads round in a loop"};
        if (err == ENOENT)
            return Error{"cannot write " + path.string() + ": it is a symbolic link to a file that does not exist"};
        return detail::systemError("cannot write " + path.string(), err);
    }
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    if (!real)
        return detail::systemError("cannot write " + path.string(), errno);
    return fs::path(real.get());
}

Result<void> writeFileAtomically(const fs::path& path, std::string_view content, unsigned newFileMode,
                                 ExistingMode existing)
{
    const Result<fs::path> target = writeTarget(path);
    if (!target)
        return target.error();
    const fs::path& file = *target;

    struct stat old {};
    const bool exists = ::stat(file.c_str(), &old) == 0;
    if (!exists && errno != ENOENT)
        return detail::systemError("cannot write " + file.string(), errno);
    if (exists) {
        if (Result<void> writable = checkWritable(file, old); !writable)
            return writable;
    }
    const mode_t mode =
        exists && existing == ExistingMode::Keep ? (old.st_mode & 07777) : static_cast<mode_t>(newFileMode);
    if (exists && old.st_nlink > 1)
        return detail::writeInPlace(file, content, mode, "it has other hard links");

    removeStaleTemporaries(file);
    auto temporary = std::make_unique<TemporaryFile>(file);
    if (!temporary->created()) {
        const int err = errno;
        if (exists && (err == EACCES || err == EPERM))
            return detail::writeInPlace(file, content, mode, "its folder takes no new file");
        return detail::systemError("cannot create a temporary file in " + folderOf(file).string(), err);
    }
    const int fd = temporary->fd();
    if (!detail::writeAllAt(fd, content, 0))
        return detail::systemError("cannot write " + file.string(), errno);
    if (exists && !keepOwner(fd, old)) {
        const int err = errno;
        temporary.reset();
        if (err == EPERM)
            return detail::writeInPlace(file, content, mode, "its owner could not be kept");
        return detail::systemError("cannot keep the owner of " + file.string(), err);
    }
    if (exists) {
        // The mode is set afterwards: as with chmod, a new mode limits what the
        // access list grants (its mask follows the group bits).
        if (Result<void> kept = detail::copyExtendedAttributes(file, fd); !kept)
            return Error{kept.message() + "; the file was left as it was"};
    }
    if (::fchmod(fd, mode) != 0)
        return detail::systemError("cannot set the permissions of " + file.string(), errno);
    if (::fsync(fd) != 0)
        return detail::systemError("cannot flush " + file.string(), errno);
    if (atomicWriteCalls().rename(temporary->path().c_str(), file.c_str()) != 0) {
        const int err = errno;
        temporary.reset();
        if (exists && renameRefusedByMount(err))
            return detail::writeInPlace(file, content, mode,
                                        std::string("it cannot be replaced: ") + std::strerror(err));
        return detail::systemError("cannot replace " + file.string(), err);
    }
    temporary->renamed();
    syncFolder(folderOf(file));
    return {};
}

} // namespace pel::platform

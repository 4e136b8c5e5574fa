#include "platform/core/AtomicWriteCalls.h"
#include "platform/core/FileWriting.h"
#include "platform/core/SmallFile.h"
#include "platform/core/UniqueFd.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace pel::platform::detail {

namespace {

constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();

// The user's runtime folder when it is a private folder of ours, else the
// system's temporary folder (the copy is a 0600 file under a random name).
fs::path runtimeFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st {};
    if (runtime && *runtime && ::lstat(runtime, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()
        && (st.st_mode & 077) == 0)
        return runtime;
    std::error_code ec;
    return fs::temp_directory_path(ec);
}

// A copy of a file's old content, kept until the new content is safely on disk.
class OldContentCopy {
public:
    // Writes `bytes` into a new file beside `file` or, when its folder takes no
    // new file, in the user's runtime folder. An empty path() when neither works.
    OldContentCopy(const fs::path& file, std::string_view bytes)
    {
        const std::string name = "." + file.filename().string() + ".pel-backup-XXXXXX";
        fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
        for (const fs::path& dir : {folder, runtimeFolder()}) {
            std::string pattern = (dir / name).string();
            UniqueFd fd(atomicWriteCalls().makeTemporary(pattern.data()));
            if (!fd.valid())
                continue;
            if (writeAllAt(fd.get(), bytes, 0) && ::fsync(fd.get()) == 0 && fd.close() == 0) {
                path_ = pattern;
                return;
            }
            error_ = errno;
            ::unlink(pattern.c_str());
        }
    }
    ~OldContentCopy()
    {
        if (!kept_ && !path_.empty())
            ::unlink(path_.c_str());
    }
    OldContentCopy(const OldContentCopy&) = delete;
    OldContentCopy& operator=(const OldContentCopy&) = delete;

    bool made() const { return !path_.empty(); }
    int error() const { return error_; }
    const std::string& path() const { return path_; }
    // The copy stays on disk: the only place left that holds the old content.
    void keep() { kept_ = true; }

private:
    std::string path_;
    int error_ = 0;
    bool kept_ = false;
};

// Puts `bytes` into the open file as its whole content, flushes it and reads it
// back.
Result<void> overwrite(int fd, std::string_view bytes, const fs::path& file)
{
    if (!writeAllAt(fd, bytes, 0) || ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0)
        return systemError("cannot write", errno);
    if (::fsync(fd) != 0)
        return systemError("cannot flush", errno);
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return systemError("cannot read back", errno);
    const Result<std::string> back = readToEnd(fd, file, kNoLimit);
    if (!back)
        return back.error();
    if (*back != bytes)
        return Error{"the content read back differs from the content written"};
    return {};
}

// Why `size` bytes cannot be written over the file at all: more than the
// file-size limit lets this process write, or more room than the disk has left
// (the room is then reserved for the write). Nothing when the write may start.
std::optional<std::string> cannotHold(int fd, std::size_t size)
{
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && size > limit.rlim_cur)
        return "the new content (" + std::to_string(size) + " bytes) is larger than the file-size limit ("
               + std::to_string(limit.rlim_cur) + " bytes)";
    if (size > 0 && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) != 0
        && (errno == ENOSPC || errno == EDQUOT || errno == EFBIG))
        return std::strerror(errno);
    return std::nullopt;
}

// Puts the old content back from its copy on disk; false when the copy cannot
// be read whole or written back.
bool restoreFromCopy(int fd, const OldContentCopy& copy, const fs::path& file)
{
    const Result<std::string> old = readWholeFile(copy.path(), kNoLimit);
    return old && overwrite(fd, *old, file);
}

} // namespace

Error systemError(const std::string& what, int err)
{
    return Error{what + ": " + std::strerror(err)};
}

bool writeAllAt(int fd, std::string_view bytes, off_t offset)
{
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = atomicWriteCalls().writeAt(fd, p, left, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        p += n;
        offset += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

Result<void> writeInPlace(const fs::path& file, std::string_view content, mode_t mode, const std::string& why)
{
    const std::string how = "cannot write " + file.string() + " in place (" + why + ")";
    UniqueFd fd(::open(file.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat st {};
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0)
        return systemError(how, errno);
    if (!S_ISREG(st.st_mode))
        return Error{how + ": it is not a regular file"};
    const Result<std::string> old = readToEnd(fd.get(), file, kNoLimit);
    if (!old)
        return Error{how + ": " + old.message()};

    if (const std::optional<std::string> why = cannotHold(fd.get(), content.size()))
        return Error{how + ": " + *why + "; the file was left as it was"};

    OldContentCopy copy(file, *old);
    if (!copy.made())
        return Error{how + ": no copy of the old content could be kept: " + std::strerror(copy.error())};
    Result<void> written = overwrite(fd.get(), content, file);
    if (written && (st.st_mode & 07777) != mode && ::fchmod(fd.get(), mode) != 0)
        written = systemError("cannot set the permissions", errno);
    if (written)
        return {};
    if (restoreFromCopy(fd.get(), copy, file))
        return Error{how + ": " + written.message() + "; the old content was put back from its copy"};
    copy.keep();
    return Error{how + ": " + written.message() + "; the old content could not be put back and is kept in "
                 + copy.path()};
}

} // namespace pel::platform::detail

#include "platform/core/SmallFile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace fs = std::filesystem;

namespace pel::platform {

namespace {

Error systemError(const std::string& what, int err)
{
    return Error{what + ": " + std::strerror(err)};
}

Error tooLarge(const fs::path& path, std::size_t maxBytes)
{
    return Error{"cannot read " + path.string() + ": the file is larger than " + std::to_string(maxBytes) + " bytes"};
}

// Opens as openRegularFileAt does and leaves the open file's fstat() in `st`.
Result<UniqueFd> openRegularFileAt(int folder, const fs::path& path, Links links, struct stat& st)
{
    const int noFollow = links == Links::Refuse ? O_NOFOLLOW : 0;
    UniqueFd fd(::openat(folder, path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | noFollow));
    if (!fd.valid())
        return systemError("cannot open " + path.string(), errno);
    if (::fstat(fd.get(), &st) != 0)
        return systemError("cannot open " + path.string(), errno);
    if (S_ISDIR(st.st_mode))
        return systemError("cannot open " + path.string(), EISDIR);
    if (!S_ISREG(st.st_mode))
        return Error{"cannot open " + path.string() + ": not a regular file"};
    return fd;
}

// The bytes of `fd` from its offset to its end. `size` is the size fstat() gave
// (0 when it gave none, as for files of /proc): a read that is short of what was
// asked and completes that size has reached the end, so a small file takes one
// read; otherwise reading goes on until a read gives nothing.
Result<std::string> readRest(int fd, const fs::path& path, std::size_t maxBytes, off_t size)
{
    constexpr std::size_t kFirstRead = 64 * 1024;
    const std::size_t expected = size > 0 ? static_cast<std::size_t>(size) : 0;
    if (expected > maxBytes)
        return tooLarge(path, maxBytes);
    std::string content(expected > 0 ? expected + 1 : kFirstRead, '\0');
    std::size_t got = 0;
    for (;;) {
        if (got == content.size())
            content.resize(content.size() * 2);
        const std::size_t asked = content.size() - got;
        const ssize_t n = ::read(fd, content.data() + got, asked);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return systemError("cannot read " + path.string(), errno);
        if (n == 0)
            break;
        if (static_cast<std::size_t>(n) > maxBytes - got)
            return tooLarge(path, maxBytes); // the file grew meanwhile
        got += static_cast<std::size_t>(n);
        if (expected > 0 && got == expected && static_cast<std::size_t>(n) < asked)
            break;
    }
    content.resize(got);
    return content;
}

} // namespace

Result<UniqueFd> openRegularFile(const fs::path& path, Links links)
{
    return openRegularFileAt(AT_FDCWD, path, links);
}

Result<UniqueFd> openRegularFileAt(int folder, const fs::path& path, Links links)
{
    struct stat st {};
    return openRegularFileAt(folder, path, links, st);
}

Result<std::string> readToEnd(int fd, const fs::path& path, std::size_t maxBytes)
{
    struct stat st {};
    return readRest(fd, path, maxBytes, ::fstat(fd, &st) == 0 ? st.st_size : 0);
}

Result<std::string> readWholeFile(const fs::path& path, std::size_t maxBytes, Links links)
{
    return readWholeFileAt(AT_FDCWD, path, maxBytes, links);
}

Result<std::string> readWholeFileAt(int folder, const fs::path& path, std::size_t maxBytes, Links links)
{
    Result<SmallFileRead> read = readSmallFileAt(folder, path, maxBytes, links);
    if (!read)
        return read.error();
    return std::move(read->bytes);
}

Result<SmallFileRead> readSmallFileAt(int folder, const fs::path& path, std::size_t maxBytes, Links links)
{
    SmallFileRead read;
    Result<UniqueFd> fd = openRegularFileAt(folder, path, links, read.info);
    if (!fd)
        return fd.error();
    Result<std::string> bytes = readRest(fd->get(), path, maxBytes, read.info.st_size);
    if (!bytes)
        return bytes.error();
    read.bytes = std::move(*bytes);
    return read;
}

} // namespace pel::platform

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

} // namespace

Result<UniqueFd> openRegularFile(const fs::path& path, Links links)
{
    const int noFollow = links == Links::Refuse ? O_NOFOLLOW : 0;
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | noFollow));
    if (!fd.valid())
        return systemError("cannot open " + path.string(), errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return systemError("cannot open " + path.string(), errno);
    if (S_ISDIR(st.st_mode))
        return systemError("cannot open " + path.string(), EISDIR);
    if (!S_ISREG(st.st_mode))
        return Error{"cannot open " + path.string() + ": not a regular file"};
    return fd;
}

Result<std::string> readToEnd(int fd, const fs::path& path, std::size_t maxBytes)
{
    std::string content;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        if (static_cast<std::uintmax_t>(st.st_size) > maxBytes)
            return tooLarge(path, maxBytes);
        content.reserve(static_cast<std::size_t>(st.st_size));
    }
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return systemError("cannot read " + path.string(), errno);
        if (n == 0)
            return content;
        if (static_cast<std::size_t>(n) > maxBytes - content.size())
            return tooLarge(path, maxBytes); // the file grew meanwhile
        content.append(buffer, static_cast<std::size_t>(n));
    }
}

Result<std::string> readWholeFile(const fs::path& path, std::size_t maxBytes, Links links)
{
    Result<UniqueFd> fd = openRegularFile(path, links);
    if (!fd)
        return fd.error();
    return readToEnd(fd->get(), path, maxBytes);
}

} // namespace pel::platform

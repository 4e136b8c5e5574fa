#include "platform/core/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace pel::platform {

namespace {

Error systemError(const std::string& what, int err)
{
    return Error{what + ": " + std::strerror(err)};
}

} // namespace

Result<void> writeFileAtomically(const fs::path& path, std::string_view content, unsigned newFileMode,
                                 ExistingMode existing)
{
    fs::path dir = path.parent_path();
    if (dir.empty())
        dir = ".";

    mode_t mode = static_cast<mode_t>(newFileMode);
    struct stat st {};
    if (existing == ExistingMode::Keep && ::stat(path.c_str(), &st) == 0)
        mode = st.st_mode & 07777;

    std::string tmpl = (dir / ("." + path.filename().string() + ".XXXXXX")).string();
    int fd = ::mkstemp(tmpl.data());
    if (fd < 0)
        return systemError("cannot create a temporary file in " + dir.string(), errno);
    auto fail = [&](const std::string& what) {
        int err = errno;
        ::close(fd);
        ::unlink(tmpl.c_str());
        return systemError(what, err);
    };

    const char* p = content.data();
    size_t left = content.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail("cannot write " + path.string());
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (::fchmod(fd, mode) != 0)
        return fail("cannot set the permissions of " + path.string());
    if (::fsync(fd) != 0)
        return fail("cannot flush " + path.string());
    auto failClosed = [&](const std::string& what) {
        int err = errno;
        ::unlink(tmpl.c_str());
        return systemError(what, err);
    };
    if (::close(fd) != 0)
        return failClosed("cannot close " + path.string());
    if (::rename(tmpl.c_str(), path.c_str()) != 0)
        return failClosed("cannot replace " + path.string());
    return {};
}

Result<std::string> readWholeFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return systemError("cannot open " + path.string(), errno);
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad())
        return systemError("cannot read " + path.string(), errno);
    return std::move(ss).str();
}

} // namespace pel::platform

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

void setError(std::string* error, const std::string& what, int err)
{
    if (error)
        *error = what + ": " + std::strerror(err);
}

} // namespace

bool writeFileAtomically(const fs::path& path, std::string_view content, std::string* error, unsigned newFileMode,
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
    if (fd < 0) {
        setError(error, "cannot create a temporary file in " + dir.string(), errno);
        return false;
    }
    auto fail = [&](const std::string& what) {
        int err = errno;
        ::close(fd);
        ::unlink(tmpl.c_str());
        setError(error, what, err);
        return false;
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
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(tmpl.c_str());
        setError(error, "cannot close " + path.string(), err);
        return false;
    }
    if (::rename(tmpl.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(tmpl.c_str());
        setError(error, "cannot replace " + path.string(), err);
        return false;
    }
    return true;
}

bool readWholeFile(const fs::path& path, std::string& content, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        setError(error, "cannot open " + path.string(), errno);
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        setError(error, "cannot read " + path.string(), errno);
        return false;
    }
    content = std::move(ss).str();
    return true;
}

} // namespace pel::platform

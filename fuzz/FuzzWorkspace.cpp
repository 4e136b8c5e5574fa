/*
 * Creates one temporary folder on first use, points the environment at it, and writes input files
 * there. Code that reads those variables must run after instance(). A failed mkdtemp, open or
 * write aborts the process.
 */
#include "fuzz/FuzzWorkspace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace pel::fuzz {

FuzzWorkspace& FuzzWorkspace::instance()
{
    // Destroyed at normal exit; abort() skips the destructor, so the folder then stays on disk.
    static FuzzWorkspace workspace;
    return workspace;
}

FuzzWorkspace::FuzzWorkspace()
{
    // mkdtemp overwrites the XXXXXX in place, so the string must be mutable.
    std::string pattern = (fs::temp_directory_path() / "pel-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    path_ = pattern;
    const fs::path root = path_ / "platform-root";
    fs::create_directory(root);
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::replace);
    ::setenv("PEL_PLATFORM_ROOT", root.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

FuzzWorkspace::~FuzzWorkspace()
{
    // With an error code, remove_all reports a failed deletion without throwing out of the
    // destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

fs::path FuzzWorkspace::write(std::string_view name, std::string_view content) const
{
    const fs::path file = path_ / name;
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::perror(file.c_str());
        std::abort();
    }
    std::size_t done = 0;
    // write() may take fewer bytes than asked: after 4 of 10, the next pass sends the remaining 6.
    // Empty content skips the loop and leaves an empty file.
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0) {
            std::perror(file.c_str());
            std::abort();
        }
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return file;
}

} // namespace pel::fuzz

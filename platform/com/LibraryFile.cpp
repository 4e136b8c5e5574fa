#include "platform/com/LibraryFile.h"

#include "platform/core/PrivateFolder.h"
#include "platform/core/UniqueFd.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace fs = std::filesystem;

namespace pel::com {

namespace {

bool hasParentStep(const fs::path& path)
{
    for (const fs::path& part : path)
        if (part == "..")
            return true;
    return false;
}

Error refused(const fs::path& library, const std::string& why)
{
    return Error{"the library " + library.string() + " is not loaded: " + why};
}

} // namespace

Result<LibraryFile> checkLibraryFile(const fs::path& library)
{
    if (!library.is_absolute() || hasParentStep(library))
        return refused(library, "its path must be absolute and without \"..\"");
    struct stat st {};
    if (::lstat(library.c_str(), &st) != 0)
        return refused(library, std::strerror(errno));
    if (S_ISLNK(st.st_mode))
        return refused(library, "it is a symbolic link");
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(library.c_str(), nullptr), &std::free);
    if (!real)
        return refused(library, std::strerror(errno));
    const fs::path resolved(real.get());

    platform::UniqueFd fd(::open(resolved.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0)
        return refused(library, std::strerror(errno));
    if (!S_ISREG(st.st_mode))
        return refused(library, "it is not a regular file");
    if (st.st_uid != ::geteuid() && st.st_uid != 0)
        return refused(library, "it belongs to another user");
    if ((st.st_mode & 022) != 0)
        return refused(library, "other users may write it");
    if (Result<void> folder = platform::checkTrustedFolder(resolved.parent_path()); !folder)
        return refused(library, "its folder " + folder.message());
    return LibraryFile{resolved, st.st_dev, st.st_ino};
}

bool isSameFile(const LibraryFile& file)
{
    struct stat st {};
    return ::lstat(file.path.c_str(), &st) == 0 && st.st_dev == file.device && st.st_ino == file.inode;
}

} // namespace pel::com

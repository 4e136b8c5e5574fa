/*
 * Judges a folder from a single stat call, testing type, then owner, then permission bits, and
 * returns an Error for the first test that fails.
 */
#include "platform/core/PrivateFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fs = std::filesystem;

namespace pel::platform {

Result<void> checkOwnFolder(const fs::path& folder, bool ownerOnly)
{
    struct stat st {};
    // lstat() does not follow a link, so a link to a folder fails the S_ISDIR test below.
    if (::lstat(folder.c_str(), &st) != 0)
        return Error{folder.string() + ": " + std::strerror(errno)};
    if (!S_ISDIR(st.st_mode))
        return Error{folder.string() + " is not a folder"};
    if (st.st_uid != ::geteuid())
        return Error{folder.string() + " belongs to another user"};
    // Mode 0755 leaves 055 under mask 077 and is refused, but leaves 0 under 022 and passes.
    const mode_t others = ownerOnly ? 077 : 022;
    if ((st.st_mode & others) != 0)
        return Error{folder.string() + (ownerOnly ? " is open to other users" : " may be written by other users")};
    return {};
}

Result<void> checkTrustedFolder(const fs::path& folder)
{
    struct stat st {};
    // stat() follows links, so the target's owner and mode count.
    if (::stat(folder.c_str(), &st) != 0)
        return Error{folder.string() + ": " + std::strerror(errno)};
    if (!S_ISDIR(st.st_mode))
        return Error{folder.string() + " is not a folder"};
    if (st.st_uid != ::geteuid() && st.st_uid != 0)
        return Error{folder.string() + " belongs to another user"};
    if ((st.st_mode & 022) != 0)
        return Error{folder.string() + " may be written by other users"};
    return {};
}

} // namespace pel::platform

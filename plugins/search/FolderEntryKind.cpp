/*
 * Settles an entry's kind with at most one fstatat call, made relative to the open folder.
 */
#include "plugins/search/FolderEntryKind.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace pel::search {

unsigned char folderEntryKind(int folder, const char* name, unsigned char listed)
{
    if (listed != DT_UNKNOWN)
        return listed;
    struct stat info {};
    // Without the flag a link would report its target's kind, never DT_LNK.
    if (::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
        return DT_UNKNOWN;
    if (S_ISDIR(info.st_mode))
        return DT_DIR;
    if (S_ISREG(info.st_mode))
        return DT_REG;
    return S_ISLNK(info.st_mode) ? DT_LNK : DT_UNKNOWN;
}

} // namespace pel::search

#pragma once

#include "platform/core/Result.h"

#include <filesystem>
#include <sys/stat.h>

namespace pel::com {

// A library that may be loaded into the process, checked before the load:
// `path` is its resolved path, `identity` the file that was checked.
struct LibraryFile {
    std::filesystem::path path;
    dev_t device = 0;
    ino_t inode = 0;
};

// Checks `library` for loading: an absolute path without "..", not itself a
// symbolic link, that leads (through folders that may be links) to a regular
// file owned by this user or the superuser that nobody else may write, in a
// folder that nobody else may write. An Error says which rule it breaks.
Result<LibraryFile> checkLibraryFile(const std::filesystem::path& library);

// Whether the file at `file.path` is still the one that was checked.
bool isSameFile(const LibraryFile& file);

} // namespace pel::com

#pragma once

// Pieces of the atomic writer shared by its files; not part of the layer's interface.

#include "platform/core/Result.h"

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace pel::platform::detail {

Error systemError(const std::string& what, int err);

// Writes all of `bytes` to `fd` from offset `offset`; false with errno set on failure.
bool writeAllAt(int fd, std::string_view bytes, off_t offset);

// Gives the open file `toFd` every extended attribute of the file `from` (its
// security label, its user attributes, its POSIX access list). An Error naming
// the attribute that cannot be read or set; a file
// system without extended attributes has none to keep.
Result<void> copyExtendedAttributes(const std::filesystem::path& from, int toFd);

// Writes `content` over the regular file `file` without replacing it (its other
// hard links, its mount and its owner stay), keeping a copy of the old content
// until the new one is on disk and reads back the same. `why` says why the file
// is written in place and goes into any error message.
Result<void> writeInPlace(const std::filesystem::path& file, std::string_view content, mode_t mode,
                          const std::string& why);

} // namespace pel::platform::detail

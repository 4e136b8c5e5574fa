#pragma once

#include "platform/core/Result.h"
#include "platform/core/UniqueFd.h"

#include <cstddef>
#include <filesystem>
#include <string>

#include <sys/stat.h>

namespace pel::platform {

// The most that a reader of small files (settings, language packs, pages, text
// files) takes in: a bigger file is refused, not read.
inline constexpr std::size_t kSmallFileLimit = 256u * 1024 * 1024;

// Opens `path` for reading without ever blocking: the open does not wait on a
// FIFO or a device, and only a regular file is accepted (a FIFO, a device, a
// socket or a folder is refused with a readable reason). Links are followed
// unless `links` says not to: a link is then refused too.
enum class Links { Follow, Refuse };
Result<UniqueFd> openRegularFile(const std::filesystem::path& path, Links links = Links::Follow);
// The same for `name` in the open folder `folder` (a relative name is found in
// that folder, as openat() finds it; an absolute one anywhere).
Result<UniqueFd> openRegularFileAt(int folder, const std::filesystem::path& name, Links links = Links::Follow);

// The whole of a regular file as bytes, or an Error with a readable reason when
// it cannot be opened, is not a regular file, is larger than `maxBytes` or
// cannot be read.
Result<std::string> readWholeFile(const std::filesystem::path& path, std::size_t maxBytes = kSmallFileLimit,
                                  Links links = Links::Follow);
// The same for `name` in the open folder `folder` (see openRegularFileAt).
Result<std::string> readWholeFileAt(int folder, const std::filesystem::path& name,
                                    std::size_t maxBytes = kSmallFileLimit, Links links = Links::Follow);

// A whole file and what fstat() told of it once it was open (its identity, size
// and times), for callers that remember what they read.
struct SmallFileRead {
    std::string bytes;
    struct stat info {};
};
// readWholeFileAt with the file's fstat() beside its bytes. A file that fstat()
// gives a size takes a single read when that read brings the whole size.
Result<SmallFileRead> readSmallFileAt(int folder, const std::filesystem::path& name,
                                      std::size_t maxBytes = kSmallFileLimit, Links links = Links::Follow);

// The bytes of the open file `fd` from its current offset up to its end, or an
// Error naming `path` when there are more than `maxBytes` or a read fails.
Result<std::string> readToEnd(int fd, const std::filesystem::path& path, std::size_t maxBytes = kSmallFileLimit);

} // namespace pel::platform

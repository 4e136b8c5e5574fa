#pragma once

#include "platform/core/Result.h"
#include "platform/core/SmallFile.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace pel::platform {

// Replaces `path` with `content` so that a crash, a full disk or a file-size
// limit never leaves a half-written file. Contract:
//
// - Links: a symbolic link is written through, to the file it finally names; a
//   link to nothing, a loop of links or anything but a regular file is refused.
// - A file without any write permission ("read-only", as editors say) or one that
//   the user may not write is refused.
// - Normally the bytes go to a temporary file of ours in the same folder, are
//   flushed, get the old file's owner, group and extended attributes (its POSIX
//   access list, its security label, its user attributes), and the temporary
//   file is renamed over the old one. When an attribute cannot be kept, the save
//   fails and the old file stays as it was. Our own temporary files that a killed save left
//   behind for the same file are removed on the way.
// - Where a rename cannot keep the file what it is (a file with other hard links,
//   a folder that takes no new file, an owner that cannot be given back, a file
//   that cannot be renamed over such as a bind mount), the file is written in
//   place: a copy of the old bytes is kept beside it (or in the user's runtime
//   folder), the new bytes are written, flushed and read back, and on any failure
//   the old bytes are put back. The error then says that the file was written in
//   place and whether the old bytes were restored.
// - Any failure returns an Error with a readable reason and leaves no temporary
//   file behind.
//
// A new file gets `newFileMode` (use 0600 for files that hold secrets). An
// existing file keeps its permission bits, unless `existing` says to give it
// `newFileMode` too: the bits are then right from the moment the file appears,
// and, as with chmod, they limit what a kept access list grants.
enum class ExistingMode { Keep, Replace };
Result<void> writeFileAtomically(const std::filesystem::path& path, std::string_view content,
                                 unsigned newFileMode = 0644, ExistingMode existing = ExistingMode::Keep);

// The file that a write of `path` replaces: `path` itself, or for a symbolic link
// the file it finally names. An Error for a link to nothing or a loop of links.
Result<std::filesystem::path> writeTarget(const std::filesystem::path& path);

// Makes a write beyond the file-size limit fail with EFBIG, which the writer
// reports, instead of killing the program with SIGXFSZ. Every program calls it
// at start.
void ignoreFileSizeSignal();

} // namespace pel::platform

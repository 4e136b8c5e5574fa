#pragma once

#include "platform/core/Result.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace pel::platform {

// Replaces `path` with `content` atomically: the bytes go to a temporary file in
// the same folder, are flushed to disk, and the temporary file is renamed over the
// old one. A failure (no permission, full disk) leaves the old file untouched and
// returns an Error with a readable reason.
//
// A new file gets `newFileMode` (use 0600 for files that hold secrets). An
// existing file keeps its permission bits, unless `existing` says to give it
// `newFileMode` too: the bits are then right from the moment the file appears.
enum class ExistingMode { Keep, Replace };
Result<void> writeFileAtomically(const std::filesystem::path& path, std::string_view content,
                                 unsigned newFileMode = 0644, ExistingMode existing = ExistingMode::Keep);

// The whole file as bytes, or an Error with a readable reason when it cannot be read.
Result<std::string> readWholeFile(const std::filesystem::path& path);

} // namespace pel::platform

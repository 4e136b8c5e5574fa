#pragma once

// Helpers shared by the text-file and settings classes.

#include "platform/core/AtomicFile.h"
#include "platform/core/Result.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace pel::common {

// A small positive file number, unique among the numbers in use in this module
// (the next free one from 1 up); 0 when all 511 numbers are taken.
std::int16_t takeFreeFileNumber();
void releaseFileNumber(std::int16_t number);

// A readable description of a failed file operation: "File not found: <path>",
// "Path not found: <path>", "Permission denied: <path>", ...
std::string describeFileError(int errnoValue, const std::filesystem::path& path);

// The file that replacing `path` rewrites: the file a symbolic link at `path`
// finally names, else `path` itself (also for a broken link, which a write refuses).
std::filesystem::path replacementTarget(const std::filesystem::path& path);

// Replaces the file at `path` with `content` (see platform/core/AtomicFile.h, whose
// rules hold: a symbolic link is written through and stays). A new file gets
// `newFileMode`; an existing one keeps its bits unless `existing` is Replace. An
// Error with a readable reason when the file cannot be replaced; the old file is
// then left as it was.
Result<void> replaceFile(const std::filesystem::path& path, std::string_view content, unsigned newFileMode = 0644,
                         platform::ExistingMode existing = platform::ExistingMode::Keep);

} // namespace pel::common

#pragma once

// Line-based settings files of sections and entries:
//
//     [Section]
//     Entry=Value
//
// Section and entry names are matched without regard to case (ASCII letters);
// blanks around names and values are dropped, and a value enclosed in a pair of
// double or single quotes loses the quotes. Lines that are neither a section
// header nor an entry (comments, blank lines) are kept as they are when the file
// is rewritten.

#include "platform/core/AtomicFile.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace pel::common {

// The value of `entry` in `section` of `file`, or `defaultValue` when the file,
// the section or the entry is missing. At most `maxBytes` bytes are returned, cut
// at a character boundary where the value is UTF-8 and at the byte elsewhere.
std::string readProfileString(const std::string& section, const std::string& entry, const std::string& defaultValue,
                              const std::filesystem::path& file, std::size_t maxBytes);

// The same value read from `content`, the text of a settings file already in memory.
std::string profileValue(std::string_view content, const std::string& section, const std::string& entry,
                         const std::string& defaultValue, std::size_t maxBytes);

// Sets `entry` in `section` of `file` to `value`: an existing entry is replaced,
// otherwise the entry is added at the end of its section, and the section and the
// file are created when missing. The file is replaced atomically; writers in other
// processes are serialised on the folder. Returns false (and changes nothing) when
// the file cannot be read or written, or when a name or the value would break the
// file's layout: an empty or line-breaking name, an entry name holding "=" or
// starting with "[", a section name holding "]", a value holding a line break or NUL.
// A new file gets `newFileMode`; an existing one keeps its permission bits
// unless `existing` is Replace.
bool writeProfileString(const std::string& section, const std::string& entry, const std::string& value,
                        const std::filesystem::path& file, unsigned newFileMode = 0644,
                        platform::ExistingMode existing = platform::ExistingMode::Keep);
// The same write, with the reason when it fails (a read-only file, a full disk,
// a missing folder), for the user to read.
Result<void> writeProfileEntry(const std::string& section, const std::string& entry, const std::string& value,
                               const std::filesystem::path& file, unsigned newFileMode = 0644,
                               platform::ExistingMode existing = platform::ExistingMode::Keep);

} // namespace pel::common

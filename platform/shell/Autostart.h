#pragma once

#include "platform/core/Result.h"

#include <filesystem>
#include <string>

namespace pel::platform {

// Starting a program with the user's desktop session: an XDG autostart entry
// "<name>.desktop" in "$XDG_CONFIG_HOME/autostart" (or ~/.config/autostart).
// The entry starts the program by its full path, quoted, with no arguments.

std::filesystem::path autostartFolder();

// Creates or replaces the entry (atomically). An Error with the reason when it
// cannot be written.
Result<void> setAutostartEntry(const std::string& name, const std::filesystem::path& program);
// Removes the entry; no entry is no error.
Result<void> removeAutostartEntry(const std::string& name);
// Whether the entry exists.
bool hasAutostartEntry(const std::string& name);

// The Exec value of a desktop entry that starts `program` with no arguments:
// the path in double quotes, with the characters the format reserves escaped.
std::string desktopEntryExec(const std::filesystem::path& program);

} // namespace pel::platform

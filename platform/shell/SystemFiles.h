#pragma once

#include "platform/core/Result.h"

#include <filesystem>
#include <functional>
#include <string>

namespace pel::platform {

// The system directory's "drivers\etc\HOSTS" on this machine: the real
// /etc/hosts. PEL_HOSTS_FILE moves it for a whole process; setHostsFilePath()
// moves it from code (tests point it at a temporary file).
std::filesystem::path hostsFilePath();

// Points hostsFilePath() at `path`; an empty path restores the default.
void setHostsFilePath(const std::filesystem::path& path);

// Opens `file` in the desktop's text editor, without waiting. The editor is
// started with an argument vector (never through a shell). An Error with a
// reason when it cannot be started.
Result<void> openInTextEditor(const std::filesystem::path& file);

// Replaces how openInTextEditor() starts the editor (tests record the call
// instead); an empty function restores the desktop's editor.
using TextEditorLauncher = std::function<Result<void>(const std::filesystem::path&)>;
void setTextEditorLauncher(TextEditorLauncher launcher);

} // namespace pel::platform

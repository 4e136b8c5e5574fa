#pragma once

#include "platform/core/Result.h"

#include <filesystem>
#include <string>

namespace pel::platform {

// The folder that holds all machine state of the platform layer (registry
// database, simulated system folders), created with mode 0700 on first use.
// PEL_PLATFORM_ROOT moves it; without it the root is
// "$XDG_DATA_HOME/pel-platform", else "<home>/.local/share/pel-platform".
//
// A root is used only when it is a folder (not a link) of this user that nobody
// else may read or write (mode 0700): what it holds decides which libraries the
// programs load. Otherwise checkedPlatformRoot() returns an Error that says what
// is wrong and how to mend it; every program asks it at start and refuses to run.
Result<std::filesystem::path> checkedPlatformRoot();

// The checked root. A root that fails the check ends the program with the
// reason on stderr: code that reaches here runs after the program's own check.
std::filesystem::path platformRoot();

// A sub-folder of the root, created on first use ("system", "users/…").
std::filesystem::path platformPath(const std::string& relative);

// The folder of the module (program or shared library) that contains `address`:
// pass the address of a function of the module. Empty when it cannot be found.
std::filesystem::path moduleFolder(const void* address);

// The folder of the running program's binary.
std::filesystem::path programFolder();

} // namespace pel::platform

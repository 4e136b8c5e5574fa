#pragma once

#include <filesystem>
#include <string>

namespace pel::platform {

// The folder that holds all machine state of the platform layer (registry
// database, simulated system folders). PEL_PLATFORM_ROOT moves it; without it
// the root is "$XDG_DATA_HOME/pel-platform" (or ~/.local/share/pel-platform).
// The folder is created on first use.
std::filesystem::path platformRoot();

// A sub-folder of the root, created on first use ("system", "users/…").
std::filesystem::path platformPath(const std::string& relative);

// The folder of the module (program or shared library) that contains `address`:
// pass the address of a function of the module. Empty when it cannot be found.
std::filesystem::path moduleFolder(const void* address);

// The folder of the running program's binary.
std::filesystem::path programFolder();

} // namespace pel::platform

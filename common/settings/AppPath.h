#pragma once

#include <filesystem>
#include <string>

namespace pel::common {

// The program folder: the folder of the module that this library is linked into
// (the program, or the plug-in library for a plug-in). The settings file
// "pel.ini", the folder "LangPacks" and the other data files live there.
// Tests move it with SetAppPathOverride.
std::filesystem::path AppPath();

// Makes AppPath() return `folder` (for tests); an empty path ends the override.
void SetAppPathOverride(const std::filesystem::path& folder);

// The program's title: the file name of the running program without extension.
std::string AppTitle();

// The settings file of the suite: AppPath() / "pel.ini".
std::filesystem::path SettingsFilePath();

} // namespace pel::common

#pragma once

#include <string>

namespace pel::common {

// Values that one installation shares among all its deliverables: the pass phrase
// of the encrypted site files, the encryption class's fallback password and the
// access codes that the main program hands to its tools.
//
// The build gives each its default (the CMake cache variables of
// cmake/PelSettings.cmake, compiled into pel_settings.h). An installation may
// override them without rebuilding, in the file "pel-install.ini" of the program
// folder:
//
//     [Install]
//     FilePassPhrase=...
//     CryptDefaultPassword=...
//     PluginAccessCode=...      (6 characters)
//     HostsAccessCode=...       (20 characters, no "@" and no blanks)
//     Browser=...               ("simulation" or "chromium")
//     BrowserProgram=...        (the real browser's program)
//
// An entry that is missing, empty or of the wrong form leaves the build's value.
std::string FilePassPhrase();
std::string CryptDefaultPassword();
std::string PluginAccessCode();
std::string HostsAccessCode();

// Which browser the main program watches: "chromium" (the real browser, driven
// by the platform) or "simulation" (the platform's simulated one, the default).
// The environment variable PEL_BROWSER, when set to one of the two, decides
// before the entry; any other value is ignored.
std::string BrowserBackend();

// The program of the real browser: the environment variable
// PEL_BROWSER_PROGRAM when set and not empty, else the entry; empty (the
// browser is looked for on PATH) when neither names one.
std::string BrowserProgram();

// The file read above: AppPath() / "pel-install.ini".
std::string InstallSettingsFile();

} // namespace pel::common

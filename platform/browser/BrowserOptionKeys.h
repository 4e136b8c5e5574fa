#pragma once

// Where the browser keeps the options that users and other programs change:
// its start page and its multimedia and debugging switches, in the registry
// (platform/registry/Registry.h). The browser reads them from here; the
// program's option readers and writers use the same keys.

#include <cstdint>

namespace pel::platform::browser_options {

// HKEY_CURRENT_USER: the user's choices.
inline constexpr const char* kMainKey = "Software\\Microsoft\\Internet Explorer\\Main";
inline constexpr const char* kStartPage = "Start Page";
inline constexpr const char* kDisableScriptDebugger = "Disable Script Debugger";
inline constexpr const char* kPlayAnimations = "Play_Animations";
inline constexpr const char* kPlayBackgroundSounds = "Play_Background_Sounds";
inline constexpr const char* kPageTransitions = "Page_Transitions";

// HKEY_LOCAL_MACHINE: what each switch of the main key holds when it is on
// ("CheckedValue") and off ("UncheckedValue").
inline constexpr const char* kAnimationsOption =
    "SOFTWARE\\Microsoft\\Internet Explorer\\AdvancedOptions\\MULTIMEDIA\\ANIMAT";
inline constexpr const char* kSoundsOption =
    "SOFTWARE\\Microsoft\\Internet Explorer\\AdvancedOptions\\MULTIMEDIA\\SOUNDS";
inline constexpr const char* kScriptDebuggerOption =
    "SOFTWARE\\Microsoft\\Internet Explorer\\AdvancedOptions\\BROWSE\\SCRIPT_DEBUGGER";
inline constexpr const char* kCheckedValue = "CheckedValue";
inline constexpr const char* kUncheckedValue = "UncheckedValue";

// HKEY_LOCAL_MACHINE: per control class identifier, its compatibility flags;
// the flag 0x400 keeps the browser from running the control.
inline constexpr const char* kActiveXCompatibilityKey =
    "SOFTWARE\\Microsoft\\Internet Explorer\\ActiveX Compatibility\\";
inline constexpr const char* kCompatibilityFlags = "Compatibility Flags";
inline constexpr std::uint32_t kKillBit = 0x400;

} // namespace pel::platform::browser_options

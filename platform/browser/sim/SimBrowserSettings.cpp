#include "platform/browser/sim/SimBrowserSettings.h"

#include "platform/browser/BrowserOptionKeys.h"
#include "platform/registry/Registry.h"

namespace pel::platform::sim {

namespace {

namespace keys = browser_options;

// The value as text: a string up to its NUL, a number in decimal; empty when
// missing.
std::string text(std::uint32_t root, const char* key, const char* name)
{
    RegValue value;
    if (registry().queryValue(root, key, name, value) != RegResult::Ok)
        return {};
    if (value.type == RegType::DWord) {
        if (const auto n = value.number())
            return std::to_string(static_cast<std::int32_t>(*n));
        return {};
    }
    return value.type == RegType::String ? value.text() : std::string();
}

// A switch is on when it holds the option's "CheckedValue".
bool checked(const char* optionKey, const char* valueName)
{
    return text(HKEY_CURRENT_USER, keys::kMainKey, valueName)
           == text(HKEY_LOCAL_MACHINE, optionKey, keys::kCheckedValue);
}

} // namespace

SimBrowserSettings readSimBrowserSettings()
{
    SimBrowserSettings s;
    s.startPage = text(HKEY_CURRENT_USER, keys::kMainKey, keys::kStartPage);
    s.animations = checked(keys::kAnimationsOption, keys::kPlayAnimations);
    s.backgroundSounds = checked(keys::kSoundsOption, keys::kPlayBackgroundSounds);
    s.pageTransitions = text(HKEY_CURRENT_USER, keys::kMainKey, keys::kPageTransitions) == "1";
    // "Disable Script Debugger" holding its checked value switches debugging off.
    s.scriptDebugging = !checked(keys::kScriptDebuggerOption, keys::kDisableScriptDebugger);
    return s;
}

} // namespace pel::platform::sim

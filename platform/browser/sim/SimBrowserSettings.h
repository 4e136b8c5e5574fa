#pragma once

#include <string>

namespace pel::platform::sim {

// The options a simulated browser runs with, read from the registry keys of
// BrowserOptionKeys.h as a browser reads them: at each use, so that a change
// made by any program is seen at once.
struct SimBrowserSettings {
    std::string startPage; // empty: none set
    bool animations = false;
    bool backgroundSounds = false;
    bool pageTransitions = false;
    bool scriptDebugging = false;
};

SimBrowserSettings readSimBrowserSettings();

} // namespace pel::platform::sim

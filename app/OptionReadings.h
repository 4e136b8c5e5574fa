#pragma once

#include <filesystem>
#include <string>

namespace pel::app {

// Which browser options and services the options dialog can read on this
// machine. A value that does not exist gives no reading: its control is left
// as it is and disabled, and Apply writes nothing for it, so no guess ever
// replaces a value the user or the browser set.
struct OptionReadings {
    bool homePage = false;         // the browser's start page exists
    bool animations = false;       // the switch and both of its option values exist
    bool backgroundSounds = false; // likewise
    bool pageTransitions = false;  // the switch exists
    bool flash = false;            // FlashClsID holds a class identifier
    bool messenger = false;        // the Messenger service exists and answers

    // Reads what is there now; `flashClassId` is the FlashClsID setting.
    static OptionReadings probe(const std::string& flashClassId);
};

} // namespace pel::app

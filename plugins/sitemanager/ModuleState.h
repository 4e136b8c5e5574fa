#pragma once

#include "plugins/sitemanager/DumpInfoCache.h"

#include "platform/com/Dispatch.h"

#include <string>

namespace pel::siteman {

class SiteManWindows;

// What all site manager objects and windows of one thread share.
struct ModuleState {
    // The master password as kept in memory (UTF-8): always 40 characters,
    // blank-padded (use setMasterPassword); blank when none is known.
    std::string masterPassword = std::string(40, ' ');
    // Set while OpenAndFillIE waits for a page: the site list window stays open.
    bool busy = false;
    // The object given to Show, kept until the site list window unloads.
    com::Ref<com::Dispatch> hostObject;
    // What is known of the stored sites from earlier listings.
    DumpInfoCache dumpInfoCache;
    // The plug-in's windows, when the host has them (none: window calls do nothing).
    SiteManWindows* windows = nullptr;

    // Keeps `text` as the master password, padded with blanks or cut to 40
    // characters (not bytes).
    void setMasterPassword(const std::string& text);
    // The master password without its padding blanks.
    std::string trimmedMasterPassword() const;
};

// The calling thread's state.
ModuleState& moduleState();

// The calling thread's windows: those installed in its module state, else
// those of the provider (set once by a library that has windows), else none.
SiteManWindows* siteManWindows();
void setWindowsProvider(SiteManWindows& (*provider)());

// Language text `number` of the site manager's language pack.
std::string LangText(long number);

// The site manager's error box: language text 970, ": ", the procedure, ", " and
// the message, titled "Fillbee!", one OK button.
void ShowErrorBox(const std::string& procedure, const std::string& message);

// Has the host object given to Show reload its address aliases (its late-bound
// GetAliases, without arguments), after a change to the stored sites. Without a
// host object, or when the call fails, nothing happens.
void ReloadHostAliases();

// The title of the site manager's message boxes.
inline constexpr char kBoxTitle[] = "Fillbee!";

} // namespace pel::siteman

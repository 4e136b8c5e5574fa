#pragma once

#include "platform/com/ComClasses.h"

#include <cstdlib>
#include <string>
#include <vector>

// Registers the test build of the site manager plug-in under its class
// identifier in the current platform root.
inline void registerSiteManagerDouble()
{
    pel::com::registerServer(PEL_SITEMAN_DOUBLE_PATH);
}

// One stored site as the site manager hands it over: the ten fields of its
// SiteInfo and the dump's path, joined by NUL characters.
inline std::string storedSite(const std::string& address, const std::string& alias)
{
    const std::vector<std::string> fields{"Title", address, "2026-01-01", "",    "page",           "0",
                                          "user",  "",      "",           alias, "/dumps/site.dmp"};
    std::string entry;
    for (std::size_t i = 0; i < fields.size(); ++i)
        entry += (i ? std::string(1, '\0') : std::string()) + fields[i];
    return entry;
}

// The sites that site managers created from now on hold at their start (until
// the next call): the environment variable the test build reads.
inline void storeSitesForNextSiteManagers(const std::vector<std::string>& sites)
{
    std::string text;
    for (std::size_t i = 0; i < sites.size(); ++i) {
        if (i)
            text += '\x1e';
        for (char c : sites[i])
            text += c == '\0' ? '\x1f' : c;
    }
    ::setenv("PEL_SITEMAN_DOUBLE_SITES", text.c_str(), 1);
}

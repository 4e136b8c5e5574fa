/*
 * Finds out which options have a reading: most answers come from registry lookups through exists,
 * the remaining two from a check of the class identifier's form and a service status query.
 */
#include "app/OptionReadings.h"

#include "common/services/clsServices.h"
#include "engine/BrowserOptions.h"
#include "platform/browser/BrowserOptionKeys.h"
#include "platform/registry/Registry.h"

namespace pel::app {

namespace {

namespace keys = platform::browser_options;

bool exists(std::uint32_t root, const char* key, const char* name)
{
    platform::RegValue value;
    // Only the result code counts, and the value read is dropped. A lookup that fails for another
    // reason is treated like a missing value.
    return platform::registry().queryValue(root, key, name, value) == platform::RegResult::Ok;
}

bool switchExists(const char* optionKey, const char* valueName)
{
    return exists(platform::HKEY_CURRENT_USER, keys::kMainKey, valueName)
           && exists(platform::HKEY_LOCAL_MACHINE, optionKey, keys::kCheckedValue)
           && exists(platform::HKEY_LOCAL_MACHINE, optionKey, keys::kUncheckedValue);
}

} // namespace

OptionReadings OptionReadings::probe(const std::string& flashClassId)
{
    OptionReadings r;
    r.homePage = exists(platform::HKEY_CURRENT_USER, keys::kMainKey, keys::kStartPage);
    r.animations = switchExists(keys::kAnimationsOption, keys::kPlayAnimations);
    r.backgroundSounds = switchExists(keys::kSoundsOption, keys::kPlayBackgroundSounds);
    r.pageTransitions = exists(platform::HKEY_CURRENT_USER, keys::kMainKey, keys::kPageTransitions);
    r.flash = engine::BrowserOptions::IsClassIdentifier(flashClassId);
    const std::string state = common::clsServices().ServiceStatus("", engine::BrowserOptions::kMessengerService);
    // An empty status and the text "Error" both count as no reading; a stopped service with some
    // other status still counts as present.
    r.messenger = !state.empty() && state != "Error";
    return r;
}

} // namespace pel::app

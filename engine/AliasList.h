#pragma once

#include "platform/com/Ref.h"

#include <string>
#include <vector>

namespace pel::com {
class Dispatch;
}

namespace pel::engine {

// The address aliases of the stored sites (g_Aliases): element 2k an alias,
// element 2k + 1 its address; one empty element when there are none. An alias
// typed alone into a browser's address bar is redirected to its address.
class AliasList {
public:
    static constexpr const char* kNotRegisteredMessage =
        "pelfill - plugin not properly registered (use regsvr32 to register)";

    AliasList();

    // Rebuilds the list from the site manager's stored sites. When the site
    // manager is missing or fails, or a stored site has fewer than ten fields,
    // the message box above is shown and the pairs gathered so far stay.
    void GetAliases(const com::Ref<com::Dispatch>& siteManager);

    // The address of the alias that `address` names ("http://", the alias and
    // "/", compared exactly after `address` was turned into lower case in
    // place), or the empty text.
    std::string GetAliasName(std::string& address) const;

    const std::vector<std::string>& pairs() const { return aliases_; }

private:
    // Throws the component runtime's errors; GetAliases reports them.
    void gather(const com::Ref<com::Dispatch>& siteManager);

    std::vector<std::string> aliases_;
};

} // namespace pel::engine

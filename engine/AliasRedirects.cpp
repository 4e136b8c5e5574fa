#include "engine/AliasRedirects.h"

#include "engine/TextUtil.h"

#include <algorithm>

namespace pel::engine {

bool AliasRedirects::Allow(std::int32_t hwnd, const std::string& address, const std::string& target)
{
    Chain& chain = chains_[hwnd];
    // A navigation that no redirect of ours started begins a new chain.
    if (chain.pending != address)
        chain.passed.clear();
    chain.pending.clear();
    const std::string next = asciiLower(target);
    const bool circle =
        next == address || std::find(chain.passed.begin(), chain.passed.end(), next) != chain.passed.end();
    if (circle) {
        chain.passed.clear();
        return false;
    }
    chain.passed.push_back(address);
    chain.pending = next;
    return true;
}

} // namespace pel::engine

#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace pel::engine {

// The alias redirects of each browser (by frame window handle). A browser
// sent from an alias to its address may meet another alias there; the chain
// of redirects stops where it would lead back to an address it has already
// passed, the address it starts from included, so that aliases that name each
// other (or themselves) never send a browser round in circles.
class AliasRedirects {
public:
    // The browser of `hwnd` is about to go to `address` (lower case) and an
    // alias would send it on to `target`. True, and the redirect is recorded,
    // when it may be sent; false when that would go round in a circle.
    bool Allow(std::int32_t hwnd, const std::string& address, const std::string& target);
    // The browser went away.
    void Forget(std::int32_t hwnd) { chains_.erase(hwnd); }

private:
    struct Chain {
        std::vector<std::string> passed; // addresses redirected from, in order
        std::string pending;             // where the last redirect sent the browser
    };
    std::unordered_map<std::int32_t, Chain> chains_;
};

} // namespace pel::engine

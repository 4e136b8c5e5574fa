#pragma once

#include <string>

namespace pel::siteman {

// The site of a host name: its registrable domain by the public suffix list
// ("shop.example" for "login.shop.example", "shop.co.uk" for
// "www.shop.co.uk"). Hosts that belong to one site are run by one owner, as
// browsers take it for their cookies.
class SiteOfHost {
public:
    // The registrable domain of `host` (lower-cased); empty for an IP address,
    // a public suffix itself ("co.uk") or a name without one ("localhost").
    static std::string of(const std::string& host);
    // Whether two hosts are of one site: the same host, or the same non-empty
    // registrable domain.
    static bool sameSite(const std::string& host1, const std::string& host2);
};

} // namespace pel::siteman

#pragma once

#include "plugins/sitemanager/SiteInfo.h"

#include <string>
#include <vector>

namespace pel::siteman {

// Which stored sites belong to a page address.
class SiteMatcher {
public:
    // Whether a site's masks text (elements joined by ",") matches the
    // lower-cased address: an element, lower-cased but not trimmed, matches when
    // it is not empty and occurs in the address. An empty text matches nothing.
    static bool UrlMatchesMasks(const std::string& masks, const std::string& lowerUrl);
    // Whether a site matches the lower-cased address: its lower-cased address
    // equals it, or one of its masks matches.
    static bool siteMatches(const SiteInfo& site, const std::string& lowerUrl);

    // An address as a browser opens it: one typed without a scheme
    // ("shop.example/login.html", "localhost:8080/x") is its http address; any
    // other is left as it is.
    static std::string withScheme(const std::string& url);
    // The origin of an address (withScheme() first): its scheme, host and port
    // (the scheme's default port when none is written), lower-cased, as
    // "https://host:443"; the whole address, lower-cased, when it names no host.
    static std::string originOf(const std::string& url);
    // Whether a page at `shownUrl` may be filled with a site matched for the
    // origin `matchedOrigin` (an originOf()): the same origin, or the same host
    // on https at its default port where the site was matched on http at its
    // default port (a site that moved to https). Any other host, port or scheme,
    // and a move from https to http, may not.
    static bool mayFill(const std::string& matchedOrigin, const std::string& shownUrl);
    // Whether a frame showing `frameUrl` inside a page at `topUrl` may be
    // filled: its origin is the page's, or it is of the page's site (a host of
    // the same registrable domain, such as the site's sign-in host) on the
    // page's scheme or on https. A page without a host fills no frame.
    static bool mayFillFrame(const std::string& topUrl, const std::string& frameUrl);

    struct Candidate {
        std::size_t index; // in the site list
        SiteInfo site;
        std::string path;
    };
    // The entries of a site list (site-list entries from index 1) that match the
    // lower-cased address. Entries of fewer than 7 fields are passed over.
    static std::vector<Candidate> matches(const std::vector<std::string>& allDumps, const std::string& lowerUrl);
    // The candidates text of the choice window: title, NUL, address, NUL, path
    // and the character 1 per candidate.
    static std::string candidatesText(const std::vector<Candidate>& candidates);
};

} // namespace pel::siteman

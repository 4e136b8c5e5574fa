#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace pel::platform {

// Kinds of URL cache entries (bits of UrlCacheEntry::type).
namespace url_cache_entry {
inline constexpr std::uint32_t Normal = 0x00000001;  // a page or file the browser fetched
inline constexpr std::uint32_t Sticky = 0x00000004;  // kept when the cache is cleaned
inline constexpr std::uint32_t Cookie = 0x00100000;  // a cookie ("Cookie:user@host/")
inline constexpr std::uint32_t History = 0x00200000; // a visited address ("Visited: user@address")
} // namespace url_cache_entry

// One entry of the browser's URL cache.
struct UrlCacheEntry {
    // The address the entry was fetched from, as the browser names it.
    std::string sourceUrl;
    std::uint32_t type = url_cache_entry::Normal;
    // The entry's copy in the cache folder; empty when it has none.
    std::string localFile;
};

// The browser's URL cache: what the browser keeps of the pages it fetched, in
// the cache folder (special folder 32).
class UrlCache {
public:
    virtual ~UrlCache() = default;

    // Calls `visit` with each entry in the cache's own order, until it returns
    // false or the entries end. The entry passed is valid during the call only.
    virtual void forEachEntry(const std::function<bool(const UrlCacheEntry&)>& visit) const = 0;
};

// The browser's cache in use (the browser stand-in's unless another was
// installed); installing hands back the one it replaces.
UrlCache& urlCache();
std::unique_ptr<UrlCache> installUrlCache(std::unique_ptr<UrlCache> implementation);

} // namespace pel::platform

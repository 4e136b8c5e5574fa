#pragma once

#include "platform/browser/UrlCache.h"

#include <filesystem>
#include <string_view>
#include <vector>

namespace pel::platform::sim {

// The URL cache of the simulated browsers. A browser stores every web page it
// loads as a normal entry; tests add other entries through the driver. Entries
// are kept in memory in the order they were stored, each with its copy in the
// cache folder (special folder 32) where it has content. Storing an address
// again replaces its entry (and keeps its place).
class SimUrlCache final : public UrlCache {
public:
    void forEachEntry(const std::function<bool(const UrlCacheEntry&)>& visit) const override;

    // Stores an entry; `content` goes into a new file of the cache folder.
    void store(const std::string& url, std::uint32_t type, std::string_view content);
    std::size_t size() const { return entries_.size(); }
    // Forgets every entry and removes the files that it wrote.
    void reset();

private:
    std::filesystem::path writeCopy(std::string_view content);

    std::vector<UrlCacheEntry> entries_;
    std::uint64_t nextFile_ = 1;
};

// The simulation's cache (raises std::logic_error when another one is installed).
SimUrlCache& simUrlCache();

} // namespace pel::platform::sim

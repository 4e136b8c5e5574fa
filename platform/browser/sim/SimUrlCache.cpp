#include "platform/browser/sim/SimUrlCache.h"

#include "platform/folders/SpecialFolders.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace pel::platform::sim {

void SimUrlCache::forEachEntry(const std::function<bool(const UrlCacheEntry&)>& visit) const
{
    for (const UrlCacheEntry& entry : entries_)
        if (!visit(entry))
            return;
}

void SimUrlCache::store(const std::string& url, std::uint32_t type, std::string_view content)
{
    UrlCacheEntry entry{url, type, {}};
    if (!content.empty())
        entry.localFile = writeCopy(content).string();
    auto same =
        std::find_if(entries_.begin(), entries_.end(), [&](const UrlCacheEntry& e) { return e.sourceUrl == url; });
    if (same == entries_.end()) {
        entries_.push_back(std::move(entry));
        return;
    }
    std::error_code ec;
    if (!same->localFile.empty())
        fs::remove(same->localFile, ec);
    *same = std::move(entry);
}

fs::path SimUrlCache::writeCopy(std::string_view content)
{
    const fs::path folder = specialFolders().path(special_folder::InternetCache);
    if (folder.empty())
        return {};
    // A new file for every copy: nothing is ever rewritten in place.
    const fs::path file = folder / ("entry" + std::to_string(nextFile_++) + ".htm");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    return out ? file : fs::path();
}

void SimUrlCache::reset()
{
    std::error_code ec;
    for (const UrlCacheEntry& entry : entries_)
        if (!entry.localFile.empty())
            fs::remove(entry.localFile, ec);
    entries_.clear();
}

} // namespace pel::platform::sim

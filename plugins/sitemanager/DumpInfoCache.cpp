#include "plugins/sitemanager/DumpInfoCache.h"

#include "platform/crypto/Crypto.h"

#include <sys/stat.h>

#include <unordered_set>

namespace pel::siteman {

std::optional<DumpInfoCache::FileIdentity> DumpInfoCache::identify(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    FileIdentity id;
    id.device = static_cast<std::uint64_t>(st.st_dev);
    id.inode = static_cast<std::uint64_t>(st.st_ino);
    id.size = static_cast<std::int64_t>(st.st_size);
    id.modifiedSeconds = static_cast<std::int64_t>(st.st_mtim.tv_sec);
    id.modifiedNanoseconds = static_cast<std::int64_t>(st.st_mtim.tv_nsec);
    id.changedSeconds = static_cast<std::int64_t>(st.st_ctim.tv_sec);
    id.changedNanoseconds = static_cast<std::int64_t>(st.st_ctim.tv_nsec);
    return id;
}

std::optional<SiteInfo> DumpInfoCache::find(const std::string& path, const FileIdentity& identity) const
{
    const auto it = entries_.find(path);
    if (it == entries_.end() || !(it->second.identity == identity))
        return std::nullopt;
    return it->second.info;
}

void DumpInfoCache::remember(const std::string& path, const FileIdentity& identity, const SiteInfo& info)
{
    entries_[path] = Entry{identity, withoutSecrets(info)};
}

void DumpInfoCache::keepOnly(const std::vector<std::string>& paths)
{
    const std::unordered_set<std::string> kept(paths.begin(), paths.end());
    std::erase_if(entries_, [&](const auto& entry) { return !kept.contains(entry.first); });
}

SiteInfo DumpInfoCache::withoutSecrets(SiteInfo info)
{
    for (const InfoField secret : {InfoField::Pass, InfoField::Passwords}) {
        platform::wipeSecret(info[secret]);
        info[secret].clear();
    }
    return info;
}

} // namespace pel::siteman

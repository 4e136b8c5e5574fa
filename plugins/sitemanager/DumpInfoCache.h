#pragma once

#include "plugins/sitemanager/SiteInfo.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace pel::siteman {

// The info fields of the stored sites that are no secret, kept in memory by
// file, so that listing the stored sites decrypts again only the files that
// changed since. A file is known by its identity: device, inode, size,
// modification and change times. Writing a dump replaces its file by a new one,
// which has a new identity.
//
// The site's own password (Pass) and the values of its password fields
// (Passwords) are never kept: they read as empty.
class DumpInfoCache {
public:
    struct FileIdentity {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::int64_t modifiedSeconds = 0;
        std::int64_t modifiedNanoseconds = 0;
        std::int64_t changedSeconds = 0;
        std::int64_t changedNanoseconds = 0;
        friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
    };
    // The identity of the file at `path`; none when it cannot be examined.
    static std::optional<FileIdentity> identify(const std::string& path);

    // The info kept for `path`, when its file still has `identity`.
    std::optional<SiteInfo> find(const std::string& path, const FileIdentity& identity) const;
    // Keeps the info of `path` under `identity`, its secrets left out.
    void remember(const std::string& path, const FileIdentity& identity, const SiteInfo& info);
    // Forgets every file but those named in `paths`.
    void keepOnly(const std::vector<std::string>& paths);
    std::size_t size() const { return entries_.size(); }

    // `info` with Pass and Passwords emptied.
    static SiteInfo withoutSecrets(SiteInfo info);

private:
    struct Entry {
        FileIdentity identity;
        SiteInfo info;
    };
    std::unordered_map<std::string, Entry> entries_;
};

} // namespace pel::siteman

#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pel::siteman {

// The ten info fields of a stored site, in the order of the site-info text.
enum class InfoField : std::size_t { PageTitle, PageURL, Date, Memo, PageName, Style, User, Pass, Passwords, Alias };
inline constexpr std::size_t kInfoFieldCount = 10;

// One stored site's info fields. Its text form ("site info") is the ten fields
// joined by NUL characters; a site-list entry adds a NUL and the dump's full path.
struct SiteInfo {
    std::array<std::string, kInfoFieldCount> fields;

    std::string& operator[](InfoField f) { return fields[static_cast<std::size_t>(f)]; }
    const std::string& operator[](InfoField f) const { return fields[static_cast<std::size_t>(f)]; }

    // The ten fields joined by NUL.
    std::string text() const;
    // The fields of a site-info or site-list entry text; missing fields stay empty
    // and anything after the tenth field is left out.
    static SiteInfo fromText(std::string_view text);

    friend bool operator==(const SiteInfo&, const SiteInfo&) = default;
};

// Splits `text` at every `separator` (an empty text gives one empty part).
std::vector<std::string> splitAt(std::string_view text, char separator);

} // namespace pel::siteman

#include "plugins/sitemanager/SiteInfo.h"

namespace pel::siteman {

std::string SiteInfo::text() const
{
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i)
            out += '\0';
        out += fields[i];
    }
    return out;
}

SiteInfo SiteInfo::fromText(std::string_view text)
{
    SiteInfo info;
    const std::vector<std::string> parts = splitAt(text, '\0');
    for (std::size_t i = 0; i < parts.size() && i < kInfoFieldCount; ++i)
        info.fields[i] = parts[i];
    return info;
}

std::vector<std::string> splitAt(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
}

} // namespace pel::siteman

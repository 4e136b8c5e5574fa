#include "plugins/sitemanager/FieldRecord.h"

#include "plugins/sitemanager/SiteInfo.h"

namespace pel::siteman {

std::string FieldRecord::text() const
{
    return outerHtml + kFieldSeparator + name + kFieldSeparator + type + kFieldSeparator + value;
}

FieldRecord FieldRecord::fromText(std::string_view text)
{
    const std::vector<std::string> parts = splitAt(text, kFieldSeparator);
    FieldRecord r;
    std::string* slots[] = {&r.outerHtml, &r.name, &r.type, &r.value};
    for (std::size_t i = 0; i < parts.size() && i < 4; ++i)
        *slots[i] = parts[i];
    return r;
}

} // namespace pel::siteman

#include "plugins/sitemanager/FieldRecord.h"

#include "plugins/sitemanager/SiteInfo.h"

#include "platform/core/AsciiText.h"

#include <algorithm>
#include <iterator>

namespace pel::siteman {

std::string FieldRecord::text() const
{
    return outerHtml + kFieldSeparator + name + kFieldSeparator + type + kFieldSeparator + value;
}

std::string fieldType(std::string_view reported)
{
    static constexpr std::string_view kTextTypes[] = {
        "email", "tel", "search", "url", "number", "date", "time", "datetime-local", "month", "week", "color"};
    std::string type = platform::asciiLower(reported);
    if (std::find(std::begin(kTextTypes), std::end(kTextTypes), type) != std::end(kTextTypes))
        return "text";
    return type;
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

#include "engine/ClassList.h"

#include "platform/core/AsciiText.h"

namespace pel::engine {

bool isClassInCommaList(std::string_view className, std::string_view list)
{
    if (list.empty())
        return false;
    const std::string_view wanted = platform::trimmed(className, platform::kSpace);
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = list.find(',', start);
        const std::string_view element =
            list.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (platform::asciiEqualNoCase(element, wanted))
            return true;
        if (comma == std::string_view::npos)
            return false;
        start = comma + 1;
    }
}

} // namespace pel::engine

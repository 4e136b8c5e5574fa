#include "platform/desktop/FindWindow.h"

#include "platform/core/AsciiText.h"

#include <algorithm>

namespace pel::platform {

WindowHandle findWindowAmong(const Desktop& desktop, const std::vector<WindowHandle>& candidates, WindowHandle after,
                             const std::optional<std::string>& className, const std::optional<std::string>& title)
{
    auto it = candidates.begin();
    if (after) {
        it = std::find(candidates.begin(), candidates.end(), after);
        if (it == candidates.end())
            return 0;
        ++it;
    }
    for (; it != candidates.end(); ++it) {
        if (className && !asciiEqualNoCase(desktop.className(*it), *className))
            continue;
        if (title && desktop.title(*it) != *title)
            continue;
        return *it;
    }
    return 0;
}

} // namespace pel::platform

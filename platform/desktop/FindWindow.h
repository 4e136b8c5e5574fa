#pragma once

#include "platform/desktop/Desktop.h"

#include <optional>
#include <string>
#include <vector>

namespace pel::platform {

// Desktop::findWindow over a list of candidate windows: the first of them
// (after `after` when given; none when `after` is not among them) whose class
// matches without regard to case and whose title matches exactly. An empty
// optional matches anything.
WindowHandle findWindowAmong(const Desktop& desktop, const std::vector<WindowHandle>& candidates, WindowHandle after,
                             const std::optional<std::string>& className, const std::optional<std::string>& title);

} // namespace pel::platform

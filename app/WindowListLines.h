#pragma once

#include <string>
#include <vector>

namespace pel::app {

// The lines that "Get Wins" writes into the activity log for the watchdog's
// window list (class, title and handle of each window, all fields joined by the
// character 1): one line per window, its three fields trimmed of blanks and
// joined by " : ". An empty list gives no line; an incomplete last group none.
std::vector<std::string> windowListLines(const std::string& list);

} // namespace pel::app

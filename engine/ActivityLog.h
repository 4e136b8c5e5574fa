#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pel::engine {

class MainWindowPort;

// The engine's activity log in the main window's list: one line per event,
// "msg" or "msg, value". Pending messages are processed first, so other events
// can run inside any logging call. A line is written only when forced or while
// the window is in its tall diagnostic layout (6000 twips or more); a list of
// more than 1000 lines is emptied before the next line. Never fails outward.
void logEvent(MainWindowPort* window, std::string_view msg, const std::optional<std::string>& value = std::nullopt,
              bool force = false);

// The height from which the main window counts as in its diagnostic layout.
inline constexpr int kDiagnosticHeightTwips = 6000;
inline constexpr int kMaxLogLines = 1000;

} // namespace pel::engine

#pragma once

#include <ctime>
#include <string>

namespace pel::siteman {

// Stored values that start with the date marker "%pmc_" (any letter case) are
// replaced at fill time by the current local date and time, formatted with the
// pattern after the marker. Pattern codes: d, dd (day), ddd, dddd (name of the
// day), m, mm (month; minutes right after an hour code), mmm, mmmm (month
// name), yy, yyyy (year), h, hh (hour), n, nn (minute), s, ss (second), and
// AM/PM, am/pm, A/P, a/p (the half of the day, in the letter case written) and
// AMPM ("AM" or "PM"); with any of these the hours are on a 12-hour clock (12,
// 1 .. 11). Other characters stand for themselves.
class DateMarker {
public:
    // `value` with the marker expanded at `now`; `value` itself when it has none.
    static std::string expand(const std::string& value, std::time_t now);
    static std::string expand(const std::string& value) { return expand(value, std::time(nullptr)); }
    // The local time `now` formatted with `pattern`.
    static std::string format(const std::string& pattern, std::time_t now);
};

} // namespace pel::siteman

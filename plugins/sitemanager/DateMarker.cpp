#include "plugins/sitemanager/DateMarker.h"

#include "platform/core/AsciiText.h"

#include <array>
#include <cstdio>
#include <optional>

namespace pel::siteman {

namespace {

const char* const kMarker = "%pmc_";

std::string digits(int value, int width)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
    return buffer;
}

std::size_t runOf(const std::string& s, std::size_t at)
{
    std::size_t end = at;
    while (end < s.size() && platform::asciiLowerChar(s[end]) == platform::asciiLowerChar(s[at]))
        ++end;
    return end - at;
}

// The morning/afternoon codes: "AM/PM", "A/P" (each as written, so "am/pm"
// gives "am" or "pm") and "AMPM" ("AM" or "PM"); any of them puts the hours on
// a 12-hour clock.
struct HalfDayCode {
    std::size_t length = 0;
    std::string morning, afternoon;
};

std::optional<HalfDayCode> halfDayCodeAt(const std::string& pattern, std::size_t at)
{
    const std::string rest = platform::asciiLower(pattern.substr(at, 5));
    if (rest.starts_with("am/pm"))
        return HalfDayCode{5, pattern.substr(at, 2), pattern.substr(at + 3, 2)};
    if (rest.starts_with("ampm"))
        return HalfDayCode{4, "AM", "PM"};
    if (rest.starts_with("a/p"))
        return HalfDayCode{3, pattern.substr(at, 1), pattern.substr(at + 2, 1)};
    return std::nullopt;
}

bool hasHalfDayCode(const std::string& pattern)
{
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (halfDayCodeAt(pattern, i))
            return true;
    }
    return false;
}

} // namespace

std::string DateMarker::format(const std::string& pattern, std::time_t now)
{
    static const std::array<const char*, 12> kMonths = {"January",   "February", "March",    "April",
                                                        "May",       "June",     "July",     "August",
                                                        "September", "October",  "November", "December"};
    static const std::array<const char*, 7> kDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                     "Thursday", "Friday", "Saturday"};
    std::tm t{};
    localtime_r(&now, &t);
    std::string out;
    bool afterHour = false;
    const bool twelveHours = hasHalfDayCode(pattern);
    const int hour = twelveHours ? (t.tm_hour + 11) % 12 + 1 : t.tm_hour;
    for (std::size_t i = 0; i < pattern.size();) {
        if (const std::optional<HalfDayCode> code = halfDayCodeAt(pattern, i)) {
            out += t.tm_hour < 12 ? code->morning : code->afternoon;
            i += code->length;
            continue;
        }
        const char c = platform::asciiLowerChar(pattern[i]);
        const std::size_t run = runOf(pattern, i);
        std::size_t used = run;
        switch (c) {
        case 'd':
            if (run >= 3) {
                used = std::min<std::size_t>(run, 4);
                const std::string name = kDays[static_cast<std::size_t>(t.tm_wday)];
                out += used == 4 ? name : name.substr(0, 3);
            } else {
                out += digits(t.tm_mday, static_cast<int>(run));
            }
            break;
        case 'y':
            if (run >= 4) {
                used = 4;
                out += digits(t.tm_year + 1900, 4);
            } else {
                used = std::min<std::size_t>(run, 2);
                out += digits((t.tm_year + 1900) % 100, 2);
            }
            break;
        case 'm':
            if (afterHour && run <= 2) {
                out += digits(t.tm_min, static_cast<int>(run));
            } else if (run >= 3) {
                used = std::min<std::size_t>(run, 4);
                const std::string name = kMonths[static_cast<std::size_t>(t.tm_mon)];
                out += used == 4 ? name : name.substr(0, 3);
            } else {
                out += digits(t.tm_mon + 1, static_cast<int>(run));
            }
            break;
        case 'h':
            used = std::min<std::size_t>(run, 2);
            out += digits(hour, static_cast<int>(used));
            break;
        case 'n':
            used = std::min<std::size_t>(run, 2);
            out += digits(t.tm_min, static_cast<int>(used));
            break;
        case 's':
            used = std::min<std::size_t>(run, 2);
            out += digits(t.tm_sec, static_cast<int>(used));
            break;
        default: used = 1; out += pattern[i];
        }
        if (c != ' ' && c != ':')
            afterHour = c == 'h';
        i += used;
    }
    return out;
}

std::string DateMarker::expand(const std::string& value, std::time_t now)
{
    if (platform::asciiLower(value.substr(0, 5)) != kMarker)
        return value;
    return format(value.substr(5), now);
}

} // namespace pel::siteman

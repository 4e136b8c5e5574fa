#include "platform/process/linux/ProcStat.h"

namespace pel::platform {

std::optional<ProcStat> parseProcStat(std::string_view line)
{
    const std::size_t close = line.rfind(')');
    if (close == std::string_view::npos || line.find('(') > close || close + 2 >= line.size() || line[close + 1] != ' ')
        return std::nullopt;
    std::string_view rest = line.substr(close + 2);
    ProcStat stat;
    stat.state = rest.front();
    // The start time is the 20th field after the name (field 3 is the first).
    for (int field = 3; field < 22; ++field) {
        const std::size_t space = rest.find(' ');
        if (space == std::string_view::npos)
            return std::nullopt;
        rest.remove_prefix(space + 1);
    }
    std::uint64_t value = 0;
    std::size_t digits = 0;
    for (; digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9'; ++digits) {
        const auto digit = static_cast<std::uint64_t>(rest[digits] - '0');
        if (value > (UINT64_MAX - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    if (digits == 0 || (digits < rest.size() && rest[digits] != ' ' && rest[digits] != '\n'))
        return std::nullopt;
    stat.started = value;
    return stat;
}

} // namespace pel::platform

#include "platform/process/linux/ProcStat.h"

namespace pel::platform {

namespace {

// The fields after the name's closing bracket, from field 3 on; empty when
// there is no name.
std::string_view afterName(std::string_view line)
{
    const std::size_t close = line.rfind(')');
    if (close == std::string_view::npos || line.find('(') > close || close + 2 >= line.size() || line[close + 1] != ' ')
        return {};
    return line.substr(close + 2);
}

// Field `field` (3 or later) onwards of the fields after the name; empty when
// the line ends before it.
std::string_view fromField(std::string_view rest, int field)
{
    for (int at = 3; at < field; ++at) {
        const std::size_t space = rest.find(' ');
        if (space == std::string_view::npos)
            return {};
        rest.remove_prefix(space + 1);
    }
    return rest;
}

// The unsigned decimal number that a field holds; none when it holds anything
// else or does not fit 64 bits.
std::optional<std::uint64_t> numberField(std::string_view rest)
{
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
    return value;
}

} // namespace

std::optional<std::uint32_t> parseProcParent(std::string_view line)
{
    const std::string_view rest = afterName(line);
    if (rest.empty())
        return std::nullopt;
    const std::optional<std::uint64_t> parent = numberField(fromField(rest, 4));
    if (!parent || *parent > UINT32_MAX)
        return std::nullopt;
    return static_cast<std::uint32_t>(*parent);
}

std::optional<ProcStat> parseProcStat(std::string_view line)
{
    const std::string_view rest = afterName(line);
    if (rest.empty())
        return std::nullopt;
    ProcStat stat;
    stat.state = rest.front();
    // The start time is the 20th field after the name (field 3 is the first).
    const std::optional<std::uint64_t> started = numberField(fromField(rest, 22));
    if (!started)
        return std::nullopt;
    stat.started = *started;
    return stat;
}

} // namespace pel::platform

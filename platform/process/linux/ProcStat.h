#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace pel::platform {

// The fields of a process's /proc/<id>/stat line that the process control
// reads: its state letter (field 3) and its start time in clock ticks after
// boot (field 22).
struct ProcStat {
    char state = '?';
    std::uint64_t started = 0;
    friend bool operator==(const ProcStat&, const ProcStat&) = default;
};

// Reads a stat line "id (name) state field4 ... field22 ...". The name lies
// between the first "(" and the last ")" and may hold any byte, brackets,
// spaces and line ends included (a process chooses it). None when the line is
// cut short or field 22 is not a number that fits 64 bits.
std::optional<ProcStat> parseProcStat(std::string_view line);
// The parent's id (field 4) of such a line; none when the field is not a
// process id.
std::optional<std::uint32_t> parseProcParent(std::string_view line);

} // namespace pel::platform

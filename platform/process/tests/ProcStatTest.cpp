// Reading a process's stat line, whose name the process chooses itself.
#include "platform/process/linux/ProcStat.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using pel::platform::parseProcStat;
using pel::platform::ProcStat;

// A stat line with `name`, `state` and `start` in their places and the other
// fields as a running process has them.
std::string statLine(const std::string& name, char state, const std::string& start)
{
    std::string line = "4711 (" + name + ") " + state + " 1 4711 4711 0 -1 4194560 104 0 0 0 0 0 0 0 20 0 1 0 ";
    return line + start + " 5668864 230 18446744073709551615 1 1 0 0 0 0 0 0 0 0 0 0 17 3 0 0 0 0 0\n";
}

struct StatCase {
    std::string name;
    std::string line;
    std::optional<ProcStat> expected;
};

class ProcStatLines : public ::testing::TestWithParam<StatCase> {};

TEST_P(ProcStatLines, GiveStateAndStartOrNothing)
{
    EXPECT_EQ(parseProcStat(GetParam().line), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProcStatLines,
    ::testing::Values(StatCase{"plain", statLine("sleep", 'S', "123456"), ProcStat{'S', 123456}},
                      // A name made to look like the end of the name and other fields.
                      StatCase{"name_with_brackets_and_fields", statLine("x) R 1 2 3 (y", 'S', "99"),
                               ProcStat{'S', 99}},
                      StatCase{"name_with_a_line_end", statLine("a\nb)", 'Z', "7"), ProcStat{'Z', 7}},
                      StatCase{"largest_start", statLine("n", 'R', "18446744073709551615"), ProcStat{'R', UINT64_MAX}},
                      StatCase{"start_too_large", statLine("n", 'R', "18446744073709551616"), std::nullopt},
                      StatCase{"start_not_a_number", statLine("n", 'R', "12x"), std::nullopt},
                      StatCase{"cut_before_the_start", "4711 (n) S 1 4711 4711 0 -1", std::nullopt},
                      StatCase{"cut_after_the_name", "4711 (n)", std::nullopt},
                      StatCase{"no_name", "4711 n S 1", std::nullopt}, StatCase{"empty", "", std::nullopt}),
    [](const ::testing::TestParamInfo<StatCase>& info) { return info.param.name; });

struct ParentCase {
    std::string name;
    std::string line;
    std::optional<std::uint32_t> expected;
};

class ProcParentLines : public ::testing::TestWithParam<ParentCase> {};

TEST_P(ProcParentLines, GiveTheParentOrNothing)
{
    EXPECT_EQ(pel::platform::parseProcParent(GetParam().line), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ProcParentLines,
                         ::testing::Values(ParentCase{"plain", "4711 (sleep) S 815 4711 4711 0", 815u},
                                           // A name made to look like the fields that follow it.
                                           ParentCase{"name_with_fields", "4711 (x) S 1 (y) R 2 3", 2u},
                                           ParentCase{"largest", "4711 (n) S 4294967295 1", 4294967295u},
                                           ParentCase{"too_large", "4711 (n) S 4294967296 1", std::nullopt},
                                           ParentCase{"negative", "4711 (n) S -1 1", std::nullopt},
                                           ParentCase{"cut_after_the_state", "4711 (n) S", std::nullopt},
                                           ParentCase{"parent_not_a_number", "4711 (n) S 81x5 1", std::nullopt},
                                           ParentCase{"no_name", "4711 n S 1 2", std::nullopt}),
                         [](const ::testing::TestParamInfo<ParentCase>& info) { return info.param.name; });

} // namespace

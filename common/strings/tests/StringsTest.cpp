#include "common/strings/clsStrings.h"

#include <gtest/gtest.h>

#include <string>

using pel::common::clsStrings;
using namespace std::string_literals;

namespace {

struct CutCase {
    std::string s, find, leftOf, rightOf, lcut;
};

class CutTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutTest, SplitsAtTheFirstOccurrence)
{
    const CutCase& c = GetParam();
    clsStrings str;
    EXPECT_EQ(str.LeftOf(c.s, c.find), c.leftOf);
    EXPECT_EQ(str.RightOf(c.s, c.find), c.rightOf);
    EXPECT_EQ(str.LCutI(c.s, c.find), c.lcut);
}

INSTANTIATE_TEST_SUITE_P(Table, CutTest,
                         ::testing::Values(CutCase{"value\0tail\0more"s, "\0"s, "value", "tail\0more"s, "tail\0more"s},
                                           CutCase{"no nul here", "\0"s, "no nul here", "no nul here", ""},
                                           CutCase{"\0starts"s, "\0"s, "", "starts", "starts"},
                                           CutCase{"a=b=c", "=", "a", "b=c", "b=c"},
                                           CutCase{"Key=Value", "key", "Key=Value", "Key=Value", ""}, // case-sensitive
                                           CutCase{"abc", "", "abc", "abc", ""}, CutCase{"", "x", "", "", ""},
                                           CutCase{"abcabc", "bc", "a", "abc", "abc"}));

struct ValOfCase {
    std::string id, s, def, expected;
};

class ValOfTest : public ::testing::TestWithParam<ValOfCase> {};

TEST_P(ValOfTest, ReadsKeyedValues)
{
    const ValOfCase& c = GetParam();
    EXPECT_EQ(clsStrings().ValOf(c.id, c.s, c.def), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ValOfTest,
    ::testing::Values(ValOfCase{"user=;", "id=4;User= bob ;pass=x", "-", "bob"}, // any case, trimmed
                      ValOfCase{"pass=;", "id=4;User=bob;pass=x", "-", "x"},     // last field, no delimiter
                      ValOfCase{"user=;", "user=;x=1", "-", "-"},                // empty value: default
                      ValOfCase{"user=;", "x=1", "-", "-"},                      // missing key: default
                      ValOfCase{"id=;", "myid=1;id=2", "-", "-"},                // first occurrence not at a boundary
                      ValOfCase{"", "a=1", "-", "-"}));

struct RepAllCase {
    std::string s, oldText, newText, expected;
};

class RepAllTest : public ::testing::TestWithParam<RepAllCase> {};

TEST_P(RepAllTest, ReplacesEveryOccurrence)
{
    const RepAllCase& c = GetParam();
    EXPECT_EQ(clsStrings().RepAll(c.s, c.oldText, c.newText), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RepAllTest,
    ::testing::Values(RepAllCase{"a-b-c", "-", "+", "a+b+c"},
                      RepAllCase{"aaa", "aa", "a", "a"},    // shorter replacement: searched again from the start
                      RepAllCase{"a.b", ".", "..", "a..b"}, // replacement holds the old text: ends
                      RepAllCase{"abc", "", "x", "abc"},    // empty search text: unchanged, no endless loop
                      RepAllCase{"xyz", "q", "r", "xyz"}));

} // namespace

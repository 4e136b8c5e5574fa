#include "engine/RuleList.h"
#include "engine/RuleFile.h"
#include "platform/core/AtomicFile.h"
#include "testing/CaseName.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

using namespace pel::engine;

namespace {

struct MatchCase {
    const char* name;
    int ruleType;
    const char* text;
    const char* address;
    int askedType;
    bool matches;
};

const MatchCase kMatchCases[] = {
    {"lower text in capitalised address", rule_type::Allow, "news.example", "http://NEWS.Example/a", rule_type::Allow,
     true},
    {"capital letters in the text never match", rule_type::Allow, "News.example", "http://news.example/",
     rule_type::Allow, false},
    {"empty text matches any address", rule_type::Block, "", "http://a.example/", rule_type::Block, true},
    {"empty text does not match the empty address", rule_type::Block, "", "", rule_type::Block, false},
    {"text EOF is a text like any other", rule_type::Disallow, "eof", "http://eof.example/", rule_type::Disallow, true},
    {"other type does not count", rule_type::Disallow, "news", "http://news.example/", rule_type::Allow, false},
    {"window rule is no address rule", rule_type::Window, "news", "http://news.example/", rule_type::Allow, false},
};

class RuleMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(RuleMatch, AgainstTheLowerCasedAddress)
{
    const MatchCase& c = GetParam();
    RuleList rules;
    ASSERT_TRUE(rules.Add(c.ruleType, c.text).ok());
    EXPECT_EQ(rules.Matches(c.askedType, c.address), c.matches);
}

INSTANTIATE_TEST_SUITE_P(Cases, RuleMatch, ::testing::ValuesIn(kMatchCases), pel::test::NamedCase());

TEST(RuleList, ATextWithALineBreakIsRefusedAndNothingChanges)
{
    RuleList rules;
    ASSERT_TRUE(rules.Add(rule_type::Block, "ads.example").ok());
    for (const char* text : {"a\nb", "a\r\nb", "a\r", "\n"}) {
        const auto added = rules.Add(rule_type::Block, text);
        EXPECT_FALSE(added.ok()) << text;
        EXPECT_NE(added.message().find("line break"), std::string::npos);
        EXPECT_FALSE(rules.Set(0, rule_type::Block, text).ok());
        EXPECT_FALSE(rules.Assign({{rule_type::Allow, "x"}, {rule_type::Block, text}}).ok());
    }
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules[0], (Rule{rule_type::Block, "ads.example"}));
}

// --- the rule file ---------------------------------------------------------------------

struct FileCase {
    const char* name;
    const char* content;
    std::vector<Rule> rules;
    std::size_t problems;
};

const FileCase kFileCases[] = {
    {"two rules", "0\r\nnews.example\r\n3\r\nads.example\r\n", {{0, "news.example"}, {3, "ads.example"}}, 0},
    {"capitals kept as written", "4\r\nAds.Example\r\n", {{4, "Ads.Example"}}, 0},
    {"empty text", "4\r\n\r\n0\r\nx\r\n", {{4, ""}, {0, "x"}}, 0},
    {"text EOF", "0\r\nEOF\r\n3\r\nb\r\n", {{0, "EOF"}, {3, "b"}}, 0},
    {"missing final line end keeps the last text", "0\r\na\r\n3\r\nb", {{0, "a"}, {3, "b"}}, 0},
    {"lines ended by LF alone", "0\na\n5\nTitle\1Class\n", {{0, "a"}, {5, "Title\1Class"}}, 0},
    {"empty file", "", {}, 0},
    {"a rule without its text is left out", "0\r\na\r\n3\r\n", {{0, "a"}}, 1},
    {"a stray line costs no later rule", "0\r\na\r\n\r\n3\r\nb\r\n", {{0, "a"}, {3, "b"}}, 1},
    {"a type that is no number", "x\r\n0\r\na\r\n", {{0, "a"}}, 1},
};

class RuleFileReading : public ::testing::TestWithParam<FileCase> {};

TEST_P(RuleFileReading, GivesTheRulesThatCanBeRead)
{
    const FileCase& c = GetParam();
    pel::test::TempDir dir;
    const auto read = readRuleFile(dir.write(kRuleFileName, c.content));
    EXPECT_EQ(read.rules, c.rules);
    EXPECT_EQ(read.problems.size(), c.problems);
}

INSTANTIATE_TEST_SUITE_P(Cases, RuleFileReading, ::testing::ValuesIn(kFileCases), pel::test::NamedCase());

TEST(RuleFile, WrittenRulesComeBackTheSame)
{
    pel::test::TempDir dir;
    const std::vector<Rule> rules = {{0, "news.example"},  {4, ""},      {3, "EOF"},
                                     {5, "Title \1Class"}, {1, "Label"}, {0, "Capital"}};
    const auto path = dir / kRuleFileName;
    ASSERT_TRUE(writeRuleFile(path, rules).ok());
    EXPECT_EQ(*pel::platform::readWholeFile(path),
              "0\r\nnews.example\r\n4\r\n\r\n3\r\nEOF\r\n5\r\nTitle \1Class\r\n1\r\nLabel\r\n0\r\nCapital\r\n");
    const auto read = readRuleFile(path);
    EXPECT_EQ(read.rules, rules);
    EXPECT_TRUE(read.problems.empty());
}

TEST(RuleFile, AnEmptyListWritesAnEmptyFile)
{
    pel::test::TempDir dir;
    const auto path = dir.write(kRuleFileName, "0\r\na\r\n");
    ASSERT_TRUE(writeRuleFile(path, {}).ok());
    EXPECT_EQ(*pel::platform::readWholeFile(path), "");
}

TEST(RuleFile, ATextWithALineBreakLeavesTheOldFile)
{
    pel::test::TempDir dir;
    const auto path = dir.write(kRuleFileName, "0\r\na\r\n");
    const auto written = writeRuleFile(path, {{0, "b"}, {4, "one\r\n5\r\ntwo"}});
    EXPECT_FALSE(written.ok());
    EXPECT_NE(written.message().find("line break"), std::string::npos);
    EXPECT_EQ(*pel::platform::readWholeFile(path), "0\r\na\r\n");
}

TEST(RuleFile, MissingOrNotARegularFileGivesNoRulesAndAProblem)
{
    pel::test::TempDir dir;
    const auto missing = readRuleFile(dir / kRuleFileName);
    EXPECT_TRUE(missing.rules.empty());
    EXPECT_EQ(missing.problems.size(), 1u);
    std::filesystem::create_directory(dir / "folder.pel");
    const auto folder = readRuleFile(dir / "folder.pel");
    EXPECT_TRUE(folder.rules.empty());
    ASSERT_EQ(folder.problems.size(), 1u);
    EXPECT_NE(folder.problems[0].find("not a regular file"), std::string::npos);
}

} // namespace

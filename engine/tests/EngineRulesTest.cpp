#include "EngineFixture.h"
#include "engine/RuleFile.h"
#include "platform/core/AtomicFile.h"
#include "testing/CaseName.h"

using namespace pel::engine;
using namespace pel::engine::test;

namespace {

class EngineRules : public EngineFixture {
protected:
    void SetUp() override { frm.height = 6840; } // every line is written
    void writeRules(const std::string& content) { folder.write(kRuleFileName, content); }
};

TEST_F(EngineRules, StartLoadsTheRuleFile)
{
    writeRules("0\r\nnews.example\r\n4\r\nads.example\r\n");
    start();
    ASSERT_EQ(engine.Rules().size(), 2u);
    EXPECT_TRUE(engine.IsAllowedSite("http://NEWS.example/"));
    EXPECT_FALSE(engine.IsAllowedSite("http://ads.example/"));
    EXPECT_TRUE(engine.IsDisallowedSite("http://ads.example/x"));
    EXPECT_FALSE(engine.IsDisallowedSite("http://news.example/"));
}

TEST_F(EngineRules, ADamagedFileGivesThePartThatCanBeReadAndAForcedLine)
{
    writeRules("0\r\na.example\r\nnot a type\r\n4\r\nb.example\r\n3\r\n");
    frm.height = 4035; // only forced lines
    start();
    EXPECT_EQ(engine.Rules().items(), (std::vector<Rule>{{0, "a.example"}, {4, "b.example"}}));
    EXPECT_TRUE(logged("Rule file line 3: \"not a type\" is not a rule type; the line is skipped."));
    EXPECT_TRUE(logged("Rule file line 6: the last rule has no text; it is left out."));
}

TEST_F(EngineRules, NoRuleFileLeavesTheListEmpty)
{
    start();
    EXPECT_TRUE(engine.Rules().empty());
    EXPECT_TRUE(logged("No rule file " + ruleFilePath(folder.path()).string()));
}

TEST_F(EngineRules, WriteEnabledListReplacesTheFileOrRefusesWithTheReason)
{
    writeRules("0\r\nold.example\r\n");
    start();
    ASSERT_TRUE(engine.Rules().Add(rule_type::Window, "Ad\1AdClass").ok());
    ASSERT_TRUE(engine.WriteEnabledList().ok());
    const auto path = ruleFilePath(folder.path());
    EXPECT_EQ(*pel::platform::readWholeFile(path), "0\r\nold.example\r\n5\r\nAd\1AdClass\r\n");

    // A folder in the file's place cannot be replaced: the error is logged.
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    std::filesystem::create_directory(path / "keep");
    const auto refused = engine.WriteEnabledList();
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(logged("WriteEnabledList: " + refused.message()));
}

struct AllowedCase {
    const char* name;
    std::vector<Rule> rules;
    const char* address; // "" takes ActiveURL
    const char* activeUrl;
    bool allowed;
    bool disallowed;
    std::vector<std::string> lines;
    std::uint32_t colour;
};

const AllowedCase kAllowedCases[] = {
    {"allow rule", {{0, "news.example"}}, "http://news.example/", "", true, false, {"Allowed site"}, 0xFFFFFF},
    {"disallow rule", {{3, "news.example"}}, "http://News.Example/", "", false, true, {"Disallowed site"}, 0},
    {"both and the scan goes on",
     {{0, "news"}, {3, "example"}},
     "http://news.example/",
     "",
     true,
     true,
     {"Allowed site", "Disallowed site"},
     0xFFFFFF},
    {"capitals in a rule never match", {{0, "NEWS"}}, "http://news.example/", "", false, false, {}, 0},
    {"empty text matches", {{3, ""}}, "http://x.example/", "", false, true, {"Disallowed site"}, 0},
    {"block and window rules do not count",
     {{4, "news"}, {5, "news\1x"}},
     "http://news.example/",
     "",
     false,
     false,
     {},
     0},
    {"empty address takes the foreground browser's",
     {{0, "front.example"}},
     "",
     "http://front.example/",
     true,
     false,
     {"Allowed site"},
     0xFFFFFF},
};

class SetAllowedCases : public EngineRules, public ::testing::WithParamInterface<AllowedCase> {};

TEST_P(SetAllowedCases, SetsBothResultsTheIndicatorAndTheLines)
{
    const AllowedCase& c = GetParam();
    ASSERT_TRUE(engine.Rules().Assign(c.rules).ok());
    engine.ReadINI(frm);
    engine.ActiveURL(c.activeUrl);
    frm.queue.clear();
    engine.SetAllowed(c.address);
    EXPECT_EQ(engine.AllowedSite(), c.allowed);
    EXPECT_EQ(engine.DisAllowedSite(), c.disallowed);
    EXPECT_EQ(frm.queue, c.lines);
    EXPECT_EQ(frm.allowedColour, c.colour);
}

INSTANTIATE_TEST_SUITE_P(Cases, SetAllowedCases, ::testing::ValuesIn(kAllowedCases), pel::test::NamedCase());

TEST_F(EngineRules, SetAllowedWithNoAddressAtAllKeepsTheLastResults)
{
    ASSERT_TRUE(engine.Rules().Assign({{0, "a"}, {3, "a"}}).ok());
    engine.ReadINI(frm);
    engine.SetAllowed("http://a.example/");
    frm.queue.clear();
    engine.SetAllowed("");
    EXPECT_TRUE(engine.AllowedSite());
    EXPECT_TRUE(engine.DisAllowedSite());
    EXPECT_TRUE(frm.queue.empty());
}

} // namespace

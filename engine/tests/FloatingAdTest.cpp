// The floating-ad remover: which elements of a page and its frames go, in what
// order they are examined, and what a removal signals.
#include "EngineFixture.h"

#include "engine/RuleList.h"
#include "engine/clsElementCollector.h"
#include "platform/browser/Document.h"
#include "testing/CaseName.h"
#include "testing/FixturePages.h"

#include <QTimer>

#include <string>
#include <vector>

using pel::engine::clsElementCollector;
using pel::engine::EngineSettings;
using pel::platform::BrowserPtr;

namespace {

// --- the bounds -------------------------------------------------------------------

struct BoundsCase {
    const char* name;
    int left, top, height, width;
    const char* verdict; // the line of the bound it broke; "" when it is no ad
};

const BoundsCase kBoundsCases[] = {
    {"inside every bound", 10, 10, 50, 50, ""},
    {"ends of the allowed box", 5, 800, 50, 50, ""},
    {"other ends of the allowed box", 800, 5, 50, 50, ""},
    {"range ends are excluded", 10, 10, 100, 600, ""},
    {"other range ends are excluded", 10, 10, 600, 100, ""},
    {"above the box", 10, 4, 50, 50, "FloatingAd disabled : MinTop 4"},
    {"below the box", 10, 801, 50, 50, "FloatingAd disabled : MaxTop 801"},
    {"left of the box", -20, 10, 50, 50, "FloatingAd disabled : MinLeft -20"},
    {"right of the box", 801, 10, 50, 50, "FloatingAd disabled : MaxLeft 801"},
    {"height inside its range", 10, 10, 300, 100, "FloatingAd disabled : Height 300"},
    {"width inside its range", 10, 10, 100, 101, "FloatingAd disabled : Width 101"},
    {"the first bound broken is named", 900, 3, 300, 300, "FloatingAd disabled : MinTop 3"},
    {"far values", 2147483647, -2147483647 - 1, 0, 0, "FloatingAd disabled : MinTop -2147483648"},
};

class FloatingAdBounds : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(FloatingAdBounds, DefaultSettings)
{
    const BoundsCase& c = GetParam();
    const EngineSettings settings;
    std::vector<std::string> lines;
    const clsElementCollector collector(settings, nullptr, [&](const std::string& line) { lines.push_back(line); });
    const bool ad = collector.IsFloatingAd(c.left, c.top, c.height, c.width);
    EXPECT_EQ(ad, *c.verdict != '\0');
    std::vector<std::string> expected{"FLOATING AD DET: " + std::to_string(c.left) + ":" + std::to_string(c.top) + ":"
                                      + std::to_string(c.height) + ":" + std::to_string(c.width)};
    if (ad)
        expected.emplace_back(c.verdict);
    EXPECT_EQ(lines, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FloatingAdBounds, ::testing::ValuesIn(kBoundsCases), pel::test::NamedCase());

TEST(FloatingAdBoundsFromSettings, TheSettingsMoveEveryBound)
{
    EngineSettings s;
    s.FloatingAds_MinTop = 0;
    s.FloatingAds_MaxTop = 100;
    s.FloatingAds_MinLeft = 0;
    s.FloatingAds_MaxLeft = 100;
    s.FloatingAds_MaxHeightLow = 50;
    s.FloatingAds_MaxHeightHigh = 700;
    s.FloatingAds_MaxWidthLow = 600;
    s.FloatingAds_MaxWidthHigh = 100; // an empty range matches no width
    const clsElementCollector collector(s, nullptr, [](const std::string&) {});
    EXPECT_FALSE(collector.IsFloatingAd(0, 0, 50, 300));
    EXPECT_TRUE(collector.IsFloatingAd(0, 101, 10, 10));
    EXPECT_TRUE(collector.IsFloatingAd(101, 0, 10, 10));
    EXPECT_TRUE(collector.IsFloatingAd(0, 0, 650, 10));
    EXPECT_FALSE(collector.IsFloatingAd(0, 0, 10, 300));
}

// --- passes over watched pages ------------------------------------------------------

class FloatingAdPassTest : public pel::engine::test::EngineFixture {
protected:
    void SetUp() override
    {
        pel::test::addFixturePages(driver, "ads", "http://portal.example/");
        registerWasherDouble();
        frm.height = 6840; // every line is logged
        start();
        ASSERT_TRUE(engine.EngineState());
    }
    // A page opened while ads are left alone, so that only the passes the test
    // runs remove anything.
    BrowserPtr open(const std::string& url)
    {
        engine.Settings().FloatingAds = true;
        BrowserPtr browser = driver.openBrowser(url);
        engine.Settings().FloatingAds = false;
        frm.queue.clear();
        frm.terminated.clear();
        driver.clearSounds();
        return browser;
    }
    // Whether the element is on the page of the browser or of one of its frames
    // (nested ones too).
    static bool onPage(const BrowserPtr& browser, const std::string& id)
    {
        const auto document = browser->document();
        if (!document)
            return false;
        if (document->getElementById(id))
            return true;
        for (const auto& object : document->embeddedObjects()) {
            if (object.browser && onPage(object.browser, id))
                return true;
        }
        return false;
    }
    std::vector<std::string> adLines() const
    {
        std::vector<std::string> lines;
        for (const std::string& line : frm.queue) {
            if (line.rfind("FLOATING AD DET: ", 0) == 0 || line.rfind("FloatingAd disabled : ", 0) == 0)
                lines.push_back(line);
        }
        return lines;
    }
};

TEST_F(FloatingAdPassTest, FramesAreScannedBeforeTheirPageAndDivBeforeSpan)
{
    auto browser = open("http://portal.example/portal.html");
    engine.DisableFloatingAds();

    const std::vector<std::string> expected{
        // the side frame: its DIV, then its SPAN
        "FLOATING AD DET: 10:620:600:100",
        "FLOATING AD DET: 10:10:600:120",
        "FloatingAd disabled : Width 120",
        // the frame inside the nested frame, past the plug-in before it
        "FLOATING AD DET: 900:10:10:10",
        "FloatingAd disabled : MaxLeft 900",
        // the page itself
        "FLOATING AD DET: 3:100:50:50",
        "FloatingAd disabled : MinLeft 3",
        "FLOATING AD DET: 10:10:900:700",
        "FLOATING AD DET: 20:20:20:80",
        "FLOATING AD DET: 6:6:0:0",
    };
    EXPECT_EQ(adLines(), expected);
    for (const char* gone : {"skyscraper", "corner", "banner"})
        EXPECT_FALSE(onPage(browser, gone)) << gone;
    // Not positioned by its own style (story, wrapper), no id, no offsets, or
    // inside the bounds: these stay.
    for (const char* kept : {"links", "content", "note", "story", "empty", "wrapper", "tag", "player"})
        EXPECT_TRUE(onPage(browser, kept)) << kept;
    EXPECT_EQ(browser->document()->getElementsByTagName("div").size(), 5u);
}

TEST_F(FloatingAdPassTest, ARemovalIsListedSignalledAndFlashed)
{
    auto browser = open("http://portal.example/portal.html");
    engine.DisableFloatingAds();
    EXPECT_EQ(frm.terminated, std::vector<std::string>{"T172http://portal.example/portal.html"});
    EXPECT_EQ(driver.sounds().size(), 1u);
    EXPECT_EQ(frm.icon, 102);
    EXPECT_EQ(frm.iconTimerStarts, 1);

    // The next pass finds nothing more to remove and signals nothing.
    frm.terminated.clear();
    driver.clearSounds();
    engine.DisableFloatingAds();
    EXPECT_TRUE(frm.terminated.empty());
    EXPECT_TRUE(driver.sounds().empty());
}

TEST_F(FloatingAdPassTest, OnlyTheBrowserThatLostAnElementIsListed)
{
    auto plain = open("http://portal.example/inner.html");
    auto side = open("http://portal.example/side.html");
    // The first page loses its ad to an earlier pass.
    engine.Settings().FloatingAds = false;
    plain->document()->getElementById("corner")->setOuterHTML("");
    engine.DisableFloatingAds();
    EXPECT_EQ(frm.terminated, std::vector<std::string>{"T172http://portal.example/side.html"});
}

TEST_F(FloatingAdPassTest, APageThatAnAllowRuleNamesIsNotScanned)
{
    ASSERT_TRUE(engine.Rules().Add(pel::engine::rule_type::Allow, "portal.example").ok());
    auto browser = open("http://portal.example/portal.html");
    engine.DisableFloatingAds();
    EXPECT_TRUE(adLines().empty());
    EXPECT_TRUE(onPage(browser, "banner"));
    EXPECT_TRUE(frm.terminated.empty());
}

TEST_F(FloatingAdPassTest, EachPassExaminesAtMost101ElementsPerTagAndDocument)
{
    std::string page = "<html><body>";
    for (int i = 0; i < 150; ++i)
        page += "<div id=\"ad" + std::to_string(i) + "\" style=\"position:absolute; left:1px; top:1px\"></div>";
    driver.addPage("http://many.example/", page + "</body></html>");
    auto browser = open("http://many.example/");

    engine.DisableFloatingAds();
    EXPECT_EQ(adLines().size(), 2u * 101);
    EXPECT_EQ(browser->document()->getElementsByTagName("div").size(), 49u);
    EXPECT_FALSE(onPage(browser, "ad100"));
    EXPECT_TRUE(onPage(browser, "ad101"));

    engine.DisableFloatingAds(); // a later pass sees the page again
    EXPECT_TRUE(browser->document()->getElementsByTagName("div").empty());
}

TEST_F(FloatingAdPassTest, FramesNestedDeeperThanTheLimitAreNotScanned)
{
    const int levels = clsElementCollector::kMaxFrameDepth + 2;
    for (int level = 0; level <= levels; ++level) {
        std::string page = "<div id=\"ad" + std::to_string(level) + "\" style=\"position:absolute; top:1px\"></div>";
        if (level < levels)
            page += "<iframe src=\"http://deep.example/" + std::to_string(level + 1) + "\"></iframe>";
        driver.addPage("http://deep.example/" + std::to_string(level), page);
    }
    auto browser = open("http://deep.example/0");
    engine.DisableFloatingAds();
    for (int level = 0; level <= levels; ++level) {
        const bool scanned = level <= clsElementCollector::kMaxFrameDepth;
        EXPECT_NE(onPage(browser, "ad" + std::to_string(level)), scanned) << level;
    }
}

TEST_F(FloatingAdPassTest, APassAskedForInsideAPassReturnsAndABrowserClosedMeanwhileIsPassedOver)
{
    auto first = open("http://portal.example/portal.html");
    auto second = open("http://portal.example/side.html");
    // Logging lets other work run: at the first line, another pass is asked
    // for and the user closes the second browser.
    bool ran = false;
    std::size_t linesOfInnerPass = 0;
    QTimer::singleShot(0, [&] {
        const std::size_t before = adLines().size();
        engine.DisableFloatingAds();
        linesOfInnerPass = adLines().size() - before;
        second->quit();
        ran = true;
    });
    engine.DisableFloatingAds();
    ASSERT_TRUE(ran);
    EXPECT_EQ(linesOfInnerPass, 0u);
    EXPECT_FALSE(onPage(first, "banner"));
    EXPECT_EQ(frm.terminated, std::vector<std::string>{"T172http://portal.example/portal.html"});

    // The pass is free again afterwards.
    auto third = open("http://portal.example/inner.html");
    engine.DisableFloatingAds();
    EXPECT_FALSE(onPage(third, "corner"));
}

} // namespace

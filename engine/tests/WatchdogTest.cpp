#include "EngineFixture.h"
#include "engine/ModMain.h"
#include "engine/modEnum.h"
#include "platform/desktop/Desktop.h"

#include <QWidget>

using namespace pel::engine;
using namespace pel::engine::test;
using pel::platform::WindowHandle;
using pel::platform::sim::WindowSpec;

namespace {

class Watchdog : public EngineFixture {
protected:
    void SetUp() override
    {
        writeSetting("WatchDogIntervalRepeater", "3");
        start();
    }
    WindowHandle window(const std::string& cls, const std::string& title, bool ignoresClose = false)
    {
        WindowSpec spec;
        spec.className = cls;
        spec.title = title;
        spec.ignoresClose = ignoresClose;
        return driver.createWindow(spec);
    }
    void rules(std::vector<Rule> list) { ASSERT_TRUE(engine.Rules().Assign(std::move(list)).ok()); }
    bool exists(WindowHandle w) const { return pel::platform::desktop().isWindow(w); }
    std::string tick() { return engine.WatchDog().WatchDogTick(); }
    modEnum& dog() { return engine.WatchDog(); }
};

TEST_F(Watchdog, TheWindowListHoldsVisibleTitledWindowsOfOtherPrograms)
{
    const WindowHandle a = window("Notepad", "  notes.txt  ");
    WindowSpec hidden;
    hidden.className = "Hidden";
    hidden.title = "invisible";
    hidden.visible = false;
    driver.createWindow(hidden);
    window("Blank", "   ");
    window("Pretender", kLongTitle);
    const WindowHandle b = window("Calc", "Calculator");
    const std::string list = dog().GetWindowList();
    EXPECT_NE(list.find("Notepad\1notes.txt\1" + std::to_string(a)), std::string::npos);
    EXPECT_NE(list.find("Calc\1Calculator\1" + std::to_string(b)), std::string::npos);
    EXPECT_EQ(list.find("invisible"), std::string::npos);
    EXPECT_EQ(list.find("Blank"), std::string::npos);
    EXPECT_EQ(list.find("Pretender"), std::string::npos);
    EXPECT_NE(list.back(), '\1');
    EXPECT_EQ(std::count(list.begin(), list.end(), '\1'), 2 * 3 - 1);
}

TEST_F(Watchdog, AnEmptyDesktopGivesTheEmptyList)
{
    EXPECT_EQ(dog().GetWindowList(), "");
}

TEST_F(Watchdog, AfterAChangeItScansForTheRepeatCountPlusOneStepsThenIdles)
{
    // The countdown moves 0 (idle) -> -1 (scan, reload) -> 3, 2, 1, 0 (scans).
    window("Calc", "Calculator");
    const std::vector<int> expected = {-1, 2, 1, 0, 0};
    std::vector<int> seen;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        tick();
        seen.push_back(dog().RepeatCountdown());
    }
    EXPECT_EQ(seen, expected);
}

// With no repeats (0, or a number below 0 in the settings file) the step of
// the change is the only scan; the watchdog idles after it.
class WatchdogWithoutRepeats : public EngineFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(WatchdogWithoutRepeats, ScansOnceAfterAChangeThenIdles)
{
    writeSetting("WatchDogIntervalRepeater", GetParam());
    start();
    ASSERT_TRUE(engine.Rules().Assign({{rule_type::Window, "Ad\1AdClass"}}).ok());
    WindowSpec spec;
    spec.className = "AdClass";
    spec.title = "Ad";
    driver.createWindow(spec);
    std::vector<std::string> closed;
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        closed.push_back(engine.WatchDog().WatchDogTick());
        seen.push_back(engine.WatchDog().RepeatCountdown());
    }
    EXPECT_EQ(closed, (std::vector<std::string>{"Ad", "", ""})) << "the step of the change scans";
    EXPECT_EQ(seen, (std::vector<int>{0, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Settings, WatchdogWithoutRepeats, ::testing::Values("0", "-5"));

TEST_F(Watchdog, AScanningStepShowsTheBarsWhileTheWindowIsVisibleAndTheCountdownInTheDiagnosticLayout)
{
    struct Row {
        const char* name;
        bool visible;
        int height;
        int frames;
        std::vector<std::string> countdowns;
    };
    // One change, then idle steps: the four scans show the countdown as each
    // finds it (0, -1, 2, 1); the idle steps show nothing.
    const Row rows[] = {
        {"diagnostic", true, 6840, 4, {"0", "-1", "2", "1"}},
        {"tall", true, 4035, 4, {}},
        {"hidden diagnostic", false, 6840, 0, {"0", "-1", "2", "1"}},
        {"exactly 6000", true, 6000, 4, {}},
    };
    for (const Row& row : rows) {
        frm.visible = row.visible;
        frm.height = row.height;
        frm.spectrumFrames = 0;
        frm.repeaterTexts.clear();
        window("Calc", std::string("Calculator ") + row.name);
        for (int i = 0; i < 8; ++i)
            tick();
        EXPECT_EQ(frm.spectrumFrames, row.frames) << row.name;
        EXPECT_EQ(frm.repeaterTexts, row.countdowns) << row.name;
    }
}

TEST_F(Watchdog, ARuleWindowIsClosedInOneStepAndReportedOnce)
{
    rules({{rule_type::Window, "Ad\1AdWindow"}, {rule_type::Window, "Promo\1PromoClass"}});
    const WindowHandle ad = window("AdWindow", "Ad");
    const WindowHandle promo = window("PromoClass", "Big Promo today");
    const WindowHandle other = window("Calc", "Calculator");
    // Both rules close their window in one step; the step names the last rule.
    EXPECT_EQ(tick(), "Promo");
    EXPECT_FALSE(exists(ad));
    EXPECT_FALSE(exists(promo));
    EXPECT_TRUE(exists(other));
    EXPECT_EQ(tick(), "");
}

TEST_F(Watchdog, AWindowThatIgnoresTheCloseIsClosedAgainButNotReportedAgain)
{
    rules({{rule_type::Window, "Sticky\1StickyClass"}});
    const WindowHandle sticky = window("StickyClass", "Sticky", true);
    EXPECT_EQ(tick(), "Sticky");
    EXPECT_TRUE(exists(sticky));
    EXPECT_EQ(tick(), "");
    EXPECT_EQ(tick(), "");
    EXPECT_TRUE(exists(sticky));
}

TEST_F(Watchdog, TheTitleTestIgnoresTheClassOnceTheClassOccursInTheList)
{
    // "AdClass" occurs only inside a title; the first listed window whose
    // title holds "offer" is closed, whatever its class.
    rules({{rule_type::Window, "offer\1AdClass"}});
    window("Browser", "The AdClass page");
    const WindowHandle offer = window("Editor", "special offer");
    EXPECT_EQ(tick(), "offer");
    EXPECT_FALSE(exists(offer));
}

TEST_F(Watchdog, AClassThatOccursNowhereClosesNothing)
{
    rules({{rule_type::Window, "offer\1AdClass"}});
    const WindowHandle offer = window("Editor", "special offer");
    EXPECT_EQ(tick(), "");
    EXPECT_TRUE(exists(offer));
}

TEST_F(Watchdog, RulesWithAnEmptyTitleOrClassOrNoSeparatorCloseNothing)
{
    rules({{rule_type::Window, "\1Editor"},
           {rule_type::Window, "note\1"},
           {rule_type::Window, "\1"},
           {rule_type::Window, "Editor"},
           {rule_type::Allow, "note\1Editor"}});
    const WindowHandle a = window("Editor", "note");
    const WindowHandle b = window("Calc", "Calculator");
    EXPECT_EQ(tick(), "");
    EXPECT_TRUE(exists(a));
    EXPECT_TRUE(exists(b));
}

TEST_F(Watchdog, TheProgramsOwnWindowsAreNeverListedOrClosed)
{
    QWidget own;
    own.setWindowTitle("Special offer");
    own.show();
    const WindowHandle ownHandle = pel::platform::desktop().handleOf(&own);
    const WindowHandle pretender = window("Editor", kLongTitle);
    rules({{rule_type::Window, "offer\1Editor"}, {rule_type::Window, std::string(kLongTitle) + "\1Editor"}});
    window("Editor", "notes");
    EXPECT_EQ(dog().GetWindowList().find("Special offer"), std::string::npos);
    EXPECT_EQ(tick(), "");
    EXPECT_TRUE(own.isVisible());
    EXPECT_TRUE(exists(ownHandle));
    EXPECT_TRUE(exists(pretender));
}

TEST_F(Watchdog, ARetitledWindowIsCaughtOnlyWhileTheCountdownRuns)
{
    rules({{rule_type::Window, "Ad\1AdWindow"}});
    const WindowHandle w = window("AdWindow", "harmless");
    for (int i = 0; i < 10; ++i)
        tick(); // the change is over: idle
    pel::platform::desktop().setTitle(w, "Ad");
    EXPECT_EQ(tick(), "");
    EXPECT_TRUE(exists(w));
    dog().ResetWindowCount(); // what the rule dialog does after storing a rule
    EXPECT_EQ(tick(), "Ad");
    EXPECT_FALSE(exists(w));
}

TEST_F(Watchdog, NothingHappensOnceTheProgramQuits)
{
    rules({{rule_type::Window, "Ad\1AdWindow"}});
    const WindowHandle w = window("AdWindow", "Ad");
    engine.QuitEngine();
    EXPECT_EQ(tick(), "");
    EXPECT_TRUE(exists(w));
}

} // namespace

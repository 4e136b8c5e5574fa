// The engine's other guards on the simulated desktop, with the real main window
// and engine: a block rule from the rule file cancelling a navigation, a window
// rule closing another program's window at the next watchdog step, and a
// floating ad taken off a page after it loads.
#include "app/frmMain.h"
#include "engine/Rule.h"
#include "engine/RuleFile.h"
#include "engine/clsMain.h"
#include "engine/clsWndUtils.h"
#include "engine/tests/SettingsFile.h"
#include "engine/tests/WasherDouble.h"
#include "platform/browser/Document.h"
#include "platform/desktop/Desktop.h"
#include "platform/testdriver/SimDriver.h"
#include "testing/FixturePages.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace pel;
using platform::BrowserPtr;
using platform::sim::Driver;

namespace {

std::string text(int n)
{
    return "T" + std::to_string(n);
}

class DesktopRoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::addFixturePages(driver, "ads", "http://portal.example/");
        registerWasherDouble();
    }
    void setting(const std::string& key, const std::string& value) { ASSERT_TRUE(settings.write(key, value)); }
    void start()
    {
        frm.Form_Load();
        driver.pump();
        ASSERT_TRUE(engine.EngineState());
    }
    std::size_t sounds() const { return driver.sounds().size(); }

    test::ScopedPlatformRoot machine; // a registry of its own for each test
    test::TempDir folder;
    engine::test::SettingsFile settings{folder.path()};
    Driver driver;
    engine::clsMain engine{folder.path(), text};
    app::frmMain frm{engine};
};

} // namespace

TEST_F(DesktopRoadTest, ABlockRuleCancelsANavigationAndListsTheAddress)
{
    std::ofstream(folder.path() / engine::kRuleFileName, std::ios::binary) << "4\r\ntracker.example\r\n";
    driver.addPage("http://tracker.example/count", "<title>Counted</title><p>you were counted</p>");
    driver.addPage("http://news.example/", "<title>News</title>");
    start();
    const BrowserPtr browser = driver.openBrowser("http://portal.example/portal.html");
    driver.pump();
    driver.clearSounds();

    driver.navigate(browser, "http://Tracker.example/count");
    driver.pump();
    EXPECT_EQ(browser->locationUrl(), "http://portal.example/portal.html");
    EXPECT_NE(browser->document()->title(), "Counted") << "the blocked page never loads";
    EXPECT_EQ(frm.msTerminated, text(115) + " http://tracker.example/count" + '\0');
    EXPECT_EQ(sounds(), 1u);

    driver.navigate(browser, "http://news.example/"); // other addresses go through
    driver.pump();
    EXPECT_EQ(browser->document()->title(), "News");
    EXPECT_EQ(frm.msTerminated, text(115) + " http://tracker.example/count" + '\0');
}

TEST_F(DesktopRoadTest, AWindowRuleClosesTheWindowAtTheNextWatchdogStep)
{
    setting("WatchDogInterval", "50");
    start();
    ASSERT_TRUE(engine.Rules().Add(engine::rule_type::Window, "You won a Prize\1PrizeWindow").ok());
    // The watchdog's timer runs in real time: on a busy machine its step may
    // come while the windows are being made, so the sounds count from here.
    driver.clearSounds();
    platform::sim::WindowSpec prize;
    prize.className = "PrizeWindow";
    prize.title = "You won a Prize";
    const platform::WindowHandle window = driver.createWindow(prize);
    platform::sim::WindowSpec other;
    other.className = "Notepad";
    other.title = "Notes.txt";
    const platform::WindowHandle notes = driver.createWindow(other);

    driver.advance(60); // one step
    EXPECT_FALSE(platform::desktop().isWindow(window));
    EXPECT_TRUE(platform::desktop().isWindow(notes));
    EXPECT_EQ(frm.msTerminated, text(150) + " You won a Prize" + '\0');
    EXPECT_EQ(sounds(), 1u);

    driver.advance(200); // later steps close nothing more
    EXPECT_TRUE(platform::desktop().isWindow(notes));
    EXPECT_EQ(sounds(), 1u);
}

TEST_F(DesktopRoadTest, AFloatingAdIsRemovedFromAPageAfterItLoads)
{
    setting("FloatingAds", "False"); // floating ads are removed
    start();
    BrowserPtr browser = driver.openBrowser("http://portal.example/portal.html");
    driver.advance(600); // the page's load and one tick of the floating-ad timer

    const platform::DocumentPtr page = browser->document();
    EXPECT_EQ(page->getElementById("banner"), nullptr);
    EXPECT_NE(page->getElementById("content"), nullptr);
    EXPECT_NE(frm.msTerminated.find(text(172) + "http://portal.example/portal.html" + '\0'), std::string::npos);
    EXPECT_EQ(frm.iconResource(), 102);
}

TEST_F(DesktopRoadTest, FloatingAdsStayWhileTheSettingLeavesThemAlone)
{
    start(); // FloatingAds is True by default
    BrowserPtr browser = driver.openBrowser("http://portal.example/portal.html");
    driver.advance(600);
    EXPECT_NE(browser->document()->getElementById("banner"), nullptr);
    EXPECT_EQ(frm.msTerminated, "");
}

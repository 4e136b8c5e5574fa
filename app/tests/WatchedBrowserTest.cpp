// A real browser that is missing or does not start: pelmain says why, once on
// its log and in its main window, and goes on watching the simulation's browser.
#include "app/WatchedBrowser.h"
#include "engine/tests/EngineFixture.h"
#include "platform/browser/sim/SimBrowserEngine.h"
#include "platform/shell/ShellWindows.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using pel::app::WatchedBrowser;

class WatchedBrowserTest : public pel::engine::test::EngineFixture {
protected:
    void SetUp() override { setenv("PEL_BROWSER", "chromium", 1); }
    void TearDown() override
    {
        unsetenv("PEL_BROWSER");
        unsetenv("PEL_BROWSER_PROGRAM");
    }
};

TEST_F(WatchedBrowserTest, ABrowserThatCannotStartIsToldAndTheProgramGoesOn)
{
    struct Case {
        const char* name;
        std::string program;
        const char* reason; // a part of the reason given
    };
    const Case cases[] = {
        {"a missing program", (folder.path() / "no-such-browser").string(), "cannot be run"},
        {"a program that ends at once", "/bin/true", "did not answer"},
    };
    registerWasherDouble();
    frm.height = 4035; // the short layout: only forced lines are written
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setenv("PEL_BROWSER_PROGRAM", c.program.c_str(), 1);
        std::ostringstream log;
        WatchedBrowser browser;
        EXPECT_FALSE(browser.start(true, log));
        EXPECT_NE(browser.failure().find(c.reason), std::string::npos) << browser.failure();
        EXPECT_EQ(log.str(), "pelmain: no browser is watched: " + browser.failure() + "\n");
        EXPECT_TRUE(dynamic_cast<pel::platform::sim::SimBrowserEngine*>(&pel::platform::browserEngine()))
            << "the simulation's browser stays";
        frm.queue.clear();
        browser.report(engine);
        EXPECT_EQ(frm.queue, std::vector<std::string>{"WARNING: no browser is watched: " + browser.failure()});
    }
}

TEST_F(WatchedBrowserTest, NothingIsStartedOrToldWhenTheSimulationIsChosen)
{
    setenv("PEL_BROWSER", "simulation", 1);
    setenv("PEL_BROWSER_PROGRAM", "/bin/true", 1);
    std::ostringstream log;
    WatchedBrowser browser;
    EXPECT_TRUE(browser.start(true, log));
    EXPECT_EQ(log.str(), "");
    EXPECT_EQ(browser.failure(), "");
    registerWasherDouble();
    start();
    frm.queue.clear();
    browser.report(engine);
    EXPECT_TRUE(frm.queue.empty());
}

} // namespace

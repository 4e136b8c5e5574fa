// The browser window registry: which windows get a wrapper, the limit, the
// sweep of dead wrappers and the wrappers' life during their own events.
#include "engine/clsMain.h"
#include "engine/clsWndUtils.h"

#include "EngineFixture.h"
#include "platform/desktop/Desktop.h"
#include "platform/testdriver/SimDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace pel::engine;
using pel::engine::test::FakeMainWindow;
using pel::engine::test::testText;
using pel::platform::BrowserPtr;

namespace {

// Listens to the relay after the engine does.
class RelayProbe : public rIEEvents {
public:
    std::function<void(int32_t)> onQuit;
    std::function<void(int32_t)> onRemoved;
    std::function<void(int32_t)> onError;
    std::function<void(int32_t)> onRegistered;
    void OnQuit(int32_t& hwnd) override
    {
        if (onQuit)
            onQuit(hwnd);
    }
    void WindowRemoved(int32_t& hwnd, std::string&) override
    {
        if (onRemoved)
            onRemoved(hwnd);
    }
    void WindowRegistered(int32_t& hwnd) override
    {
        if (onRegistered)
            onRegistered(hwnd);
    }
    void Error(std::string&, int32_t& hwnd) override
    {
        if (onError)
            onError(hwnd);
    }
};

class RegistryTest : public pel::engine::test::EngineFixture {
protected:
    void SetUp() override
    {
        registerWasherDouble();
        frm.height = 6840; // every event logged
        start();
        ASSERT_TRUE(engine.EngineState());
        frm.queue.clear();
    }

    std::size_t wrapped() { return utils().IECollection().size(); }
    static std::string h(const BrowserPtr& b) { return std::to_string(b->hwnd()); }
};

} // namespace

TEST_F(RegistryTest, ANewBrowserWindowIsWrappedAndReported)
{
    auto browser = driver.openBrowser("about:home");
    ASSERT_EQ(wrapped(), 1u);
    const IEItemPtr& item = utils().IECollection()[0];
    EXPECT_EQ(item->mlHwnd, browser->hwnd());
    EXPECT_TRUE(item->mbIsAlive);
    EXPECT_EQ(item->mlProcessID, pel::platform::desktop().owner(browser->hwnd()).process);
    EXPECT_EQ(item->moIE(), browser);
    EXPECT_TRUE(logged("WIN_REGISTERED, " + h(browser)));
    EXPECT_EQ(frm.wrappedCount, "1");
    ASSERT_EQ(frm.active.size(), 1u);
    EXPECT_EQ(frm.active[0].second, browser->hwnd());
}

TEST_F(RegistryTest, WindowsOpenedWhileOffWaitForTheNextSweepAndFolderWindowsNeverQualify)
{
    engine.EngineState(false);
    auto folderWindow = driver.openFolderWindow("Documents");
    auto browser = driver.openBrowser("about:home");
    EXPECT_EQ(wrapped(), 0u);
    engine.EngineState(true); // the full sweep takes the browser only
    ASSERT_EQ(wrapped(), 1u);
    EXPECT_EQ(utils().IECollection()[0]->mlHwnd, browser->hwnd());
}

TEST_F(RegistryTest, ABrowserThatClosesDuringTheSweepDoesNotStopItForTheOthers)
{
    engine.EngineState(false);
    auto first = driver.openBrowser("about:home");
    auto closing = driver.openBrowser("about:home");
    auto last = driver.openBrowser("about:home");
    closing->quit(); // it closes while the sweep reports the first wrapper
    engine.EngineState(true);
    EXPECT_FALSE(closing->isAlive());
    ASSERT_EQ(wrapped(), 2u);
    EXPECT_EQ(utils().IECollection()[0]->mlHwnd, first->hwnd());
    EXPECT_EQ(utils().IECollection()[1]->mlHwnd, last->hwnd());
}

TEST_F(RegistryTest, TheCollectionStopsAtFortyOneWrappers)
{
    for (int i = 0; i < 41; ++i)
        driver.openBrowser("about:home");
    EXPECT_EQ(wrapped(), 41u);
    EXPECT_NE(frm.status, clsWndUtils::kLimitMessage);
    auto extra = driver.openBrowser("about:home");
    EXPECT_EQ(wrapped(), 41u);
    EXPECT_EQ(frm.status, clsWndUtils::kLimitMessage);
    EXPECT_FALSE(logged("WIN_REGISTERED, " + h(extra)));
}

TEST_F(RegistryTest, AClosedBrowserIsMarkedDeadAndSweptAway)
{
    auto browser = driver.openBrowser("about:home");
    const std::string hwnd = h(browser);
    driver.close(browser);
    EXPECT_EQ(wrapped(), 0u);
    EXPECT_TRUE(logged("QUIT, " + hwnd));
    EXPECT_TRUE(logged("WIN_DEAD, " + hwnd));
    EXPECT_TRUE(logged("WIN_REMOVED, " + hwnd));
    EXPECT_TRUE(engine.PreventWin());
}

TEST_F(RegistryTest, OneSweepRemovesOneDeadWrapperAndOneUnloadedOne)
{
    auto first = driver.openBrowser("about:home");
    auto second = driver.openBrowser("about:home");
    auto blank = driver.openBlankBrowser(); // wrapped at registration, never loaded
    ASSERT_EQ(wrapped(), 3u);
    utils().MarkIEasDead(first->hwnd());
    utils().MarkIEasDead(second->hwnd());

    engine.RemoveDeadIEs();
    ASSERT_EQ(wrapped(), 1u);
    EXPECT_EQ(utils().IECollection()[0]->mlHwnd, second->hwnd());
    EXPECT_TRUE(logged("WIN_REMOVED, " + h(first)));
    EXPECT_TRUE(logged("WIN_REMOVED: Readystate 0 win, " + h(blank)));
    EXPECT_TRUE(frm.deleteIEsEnabled);

    engine.RemoveDeadIEs();
    EXPECT_EQ(wrapped(), 0u);
}

TEST_F(RegistryTest, ASweepDoesNotRunInsideAnother)
{
    auto first = driver.openBrowser("about:home");
    auto second = driver.openBrowser("about:home");
    utils().MarkIEasDead(first->hwnd());
    utils().MarkIEasDead(second->hwnd());
    RelayProbe probe;
    int nested = 0;
    probe.onRemoved = [&](int32_t) {
        ++nested;
        utils().RemoveDeadIEs(); // as a revoked window would, while the first sweep runs
    };
    auto connection = utils().IERelay()->advise(probe);
    utils().RemoveDeadIEs();
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(wrapped(), 1u);
}

TEST_F(RegistryTest, MarkingAnUnknownHandleStillReportsIt)
{
    utils().MarkIEasDead(999);
    EXPECT_TRUE(logged("WIN_DEAD, 999"));
}

TEST_F(RegistryTest, GetIEByHwndFindsOnlyBrowserFrames)
{
    auto browser = driver.openBrowser("about:home");
    EXPECT_EQ(utils().GetIEByHwnd(browser->hwnd()), browser);
    pel::platform::sim::WindowSpec notes;
    notes.className = "Notepad";
    const auto other = driver.createWindow(notes);
    EXPECT_EQ(utils().GetIEByHwnd(other), nullptr);
    auto folderWindow = driver.openFolderWindow("Documents");
    EXPECT_EQ(utils().GetIEByHwnd(folderWindow->hwnd()), nullptr);
}

TEST_F(RegistryTest, AWrapperRemovedDuringItsOwnEventLivesUntilTheEventReturns)
{
    auto browser = driver.openBrowser("about:home");
    ASSERT_EQ(wrapped(), 1u);
    std::weak_ptr<clsIEItem> wrapper = utils().IECollection()[0];
    bool aliveInsideEvent = false;
    RelayProbe probe;
    probe.onQuit = [&](int32_t) {
        // The engine has marked it dead; a sweep (the timer's, or one a revoked
        // window starts while the log lets messages run) removes it now.
        engine.RemoveDeadIEs();
        aliveInsideEvent = wrapped() == 0 && !wrapper.expired();
    };
    auto connection = utils().IERelay()->advise(probe);
    driver.close(browser);
    EXPECT_TRUE(aliveInsideEvent);
    EXPECT_TRUE(wrapper.expired());
    EXPECT_FALSE(browser->isAlive());
}

TEST_F(RegistryTest, ABrowserThatNoLongerAnswersIsDroppedAndOnlyIt)
{
    auto gone = driver.openBrowser("about:home");
    auto first = driver.openBrowser("about:home");
    auto second = driver.openBrowser("about:home");
    ASSERT_EQ(wrapped(), 3u);
    const int32_t goneHwnd = gone->hwnd();
    // While the sweep reports the failure, the log lets the user switch the
    // engine off and on: the collection is built anew under the sweep.
    RelayProbe probe;
    int errors = 0;
    probe.onError = [&](int32_t hwnd) {
        ++errors;
        EXPECT_EQ(hwnd, goneHwnd);
        engine.EngineState(false);
        engine.EngineState(true);
    };
    auto connection = utils().IERelay()->advise(probe);
    // Its process ends without the browser saying goodbye: the wrapper still
    // counts as alive, and the revoked window starts a sweep.
    ASSERT_TRUE(pel::platform::desktop().terminateProcess(pel::platform::desktop().owner(goneHwnd).process, 0));
    driver.pump();
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(logged("WARNING: RemoveDeadIDs: The browser is no longer available., " + std::to_string(goneHwnd)));
    std::vector<int32_t> handles;
    for (const IEItemPtr& item : utils().IECollection())
        handles.push_back(item->mlHwnd);
    EXPECT_EQ(handles, (std::vector<int32_t>{first->hwnd(), second->hwnd()}));
}

TEST_F(RegistryTest, SwitchingTheEngineOffDuringTheFullSweepEndsTheSweep)
{
    engine.EngineState(false);
    for (int i = 0; i < 3; ++i)
        driver.openBrowser("about:home");
    ASSERT_EQ(wrapped(), 0u);
    // The first wrapper's report lets the user's click on the start button run.
    RelayProbe probe;
    int reports = 0;
    probe.onRegistered = [&](int32_t) {
        if (++reports == 1)
            engine.EngineState(false);
    };
    auto connection = utils().IERelay()->advise(probe);
    engine.EngineState(true);
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(engine.EngineState());
    EXPECT_EQ(wrapped(), 0u);
    EXPECT_EQ(frm.wrappedCount, "0");
    EXPECT_TRUE(frm.deleteIEsEnabled);
}

TEST_F(RegistryTest, ABrowserThatNoLongerAnswersIsLeftOutOfTheActiveListAndTheLookups)
{
    auto gone = driver.openBrowser("about:home");
    auto kept = driver.openBrowser("about:home");
    ASSERT_EQ(wrapped(), 2u);
    const int32_t goneHwnd = gone->hwnd();
    // Its process ends; before any sweep, the wrapper still counts as alive.
    ASSERT_TRUE(pel::platform::desktop().terminateProcess(pel::platform::desktop().owner(goneHwnd).process, 0));
    ASSERT_EQ(wrapped(), 2u);
    ASSERT_TRUE(utils().IECollection()[0]->mbIsAlive);

    engine.ListActiveIEs();
    EXPECT_EQ(frm.active, (std::vector<std::pair<std::string, std::intptr_t>>{{"about:home", kept->hwnd()}}));
    EXPECT_EQ(frm.wrappedCount, "2");
    EXPECT_EQ(utils().GetIEByHwnd(goneHwnd), nullptr);
    EXPECT_EQ(utils().GetIEByHwnd(kept->hwnd()), kept);
}

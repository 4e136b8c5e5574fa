// The engine's reactions to what real pages do: a navigation that a block rule
// cancels, and floating ads taken off a page when it loads.
#include "RealBrowserFixture.h"

#include "engine/Rule.h"
#include "engine/RuleList.h"
#include "engine/Snapshots.h"
#include "platform/browser/Document.h"
#include "platform/desktop/Desktop.h"

#include <QTest>

#include <functional>

#include <csignal>

namespace {

using namespace pel::platform;
using pel::engine::test::RealBrowserWaitMs;

const char* StartPage = "<html><head><title>Start</title></head><body>start</body></html>";

// Two positioned elements with ids: one inside the bounds of the default
// settings, one beyond their right edge. The third one is beyond it too but
// has no id, and the fourth is not positioned by its own style.
const char* AdPage = R"html(<html><head><title>Ads</title></head><body style="margin:0">
<div id="stays" style="position:absolute; left:20px; top:20px; width:50px; height:50px">news</div>
<div id="floater" style="position:absolute; left:900px; top:30px; width:60px; height:40px">buy</div>
<div style="position:absolute; left:920px; top:90px; width:60px; height:40px">no id</div>
<div style="position:relative; left:0; top:0"><span id="inner" style="margin-left:950px">text</span></div>
</body></html>)html";

class RealBrowserPages : public pel::engine::test::RealBrowserFixture {
protected:
    void SetUp() override
    {
        web.page("/start.html", StartPage);
        web.page("/ads.html", AdPage);
        web.page("/blocked/page.html", "<html><body>blocked</body></html>");
        RealBrowserFixture::SetUp();
    }
    bool onPage(const std::string& id) const
    {
        const DocumentPtr doc = page->document();
        return doc && doc->getElementById(id) != nullptr;
    }
};

TEST_F(RealBrowserPages, ABlockRuleCancelsTheNavigation)
{
    load("/start.html");
    ASSERT_TRUE(engine.Rules().Add(pel::engine::rule_type::Block, "/blocked/").ok());
    const std::string blocked = web.url("/blocked/page.html");
    page->navigate2(blocked, 0, {}, {}, {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !frm.terminated.empty(); }, RealBrowserWaitMs)) << logText();
    EXPECT_EQ(frm.terminated, std::vector<std::string>{"T115 " + blocked});
    EXPECT_TRUE(loggedStart("BEF_NAV_DISABLED:" + blocked));
    // The page that follows shows that the blocked one has been dealt with.
    load("/ads.html");
    EXPECT_EQ(asked("/blocked/page.html"), 0) << "the blocked address was never fetched";
    EXPECT_EQ(frm.terminated.size(), 1u);
}

// A page that the program itself opens is watched like every other: a block
// rule holds in it.
TEST_F(RealBrowserPages, APageThatTheProgramOpensIsWatched)
{
    utils().Surf(web.url("/start.html"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shellWindows().count() == 2; }, RealBrowserWaitMs));
    const BrowserPtr surfed = shellWindows().item(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return utils().IsIEInCollection(surfed->hwnd()); }, RealBrowserWaitMs))
        << "the engine never wrapped the page it opened";
    ASSERT_TRUE(engine.Rules().Add(pel::engine::rule_type::Block, "/blocked/").ok());
    surfed->navigate2(web.url("/blocked/page.html"), 0, {}, {}, {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !frm.terminated.empty(); }, RealBrowserWaitMs)) << logText();
    EXPECT_EQ(asked("/blocked/page.html"), 0);
}

// Once the browser has gone, ended by a panic or by the user closing its last
// window, the next page the program opens starts a new browser, watched as
// the first one was.
TEST_F(RealBrowserPages, SurfOpensAWatchedPageAfterTheBrowserHasGone)
{
    struct Case {
        const char* name;
        std::function<void()> end;
    };
    const Case cases[] = {
        {"killed, as a panic does", [&] { ::kill(static_cast<pid_t>(hub->processId()), SIGKILL); }},
        {"its last window closed", [&] { shellWindows().item(0)->quit(); }},
    };
    ASSERT_TRUE(engine.Rules().Add(pel::engine::rule_type::Block, "/blocked/").ok());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.end();
        ASSERT_TRUE(QTest::qWaitFor([&] { return shellWindows().count() == 0; }, RealBrowserWaitMs));
        const std::size_t terminated = frm.terminated.size();
        utils().Surf(web.url("/start.html"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return shellWindows().count() == 1; }, RealBrowserWaitMs)) << logText();
        const BrowserPtr surfed = shellWindows().item(0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return utils().IsIEInCollection(surfed->hwnd()); }, RealBrowserWaitMs))
            << "the engine never wrapped the page it opened";
        surfed->navigate2(web.url("/blocked/page.html"), 0, {}, {}, {});
        ASSERT_TRUE(QTest::qWaitFor([&] { return frm.terminated.size() > terminated; }, RealBrowserWaitMs))
            << logText();
        EXPECT_EQ(asked("/blocked/page.html"), 0);
    }
}

// A snapshot reopens each browser where it was saved, not where the browser
// would have put a new window.
TEST_F(RealBrowserPages, ASnapshotReopensItsBrowserAtTheSavedPlace)
{
    const Rect saved{100, 120, 700, 620};
    ASSERT_TRUE(settings.writeSection("Snapshot", "1M", "100|120|700|620|0|1|" + web.url("/start.html") + "|"));
    engine.Snapshot().ShowSnapshot(1);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return shellWindows().count() == 2 && shellWindows().item(1)->locationUrl() == web.url("/start.html")
                   && shellWindows().item(1)->readyState() == ReadyState::Complete;
        },
        RealBrowserWaitMs))
        << logText();
    const BrowserPtr reopened = shellWindows().item(1);
    // With windows on a display, the desktop hears of the real window's place.
    const auto placed = [&] {
        const auto place = desktop().placement(reopened->hwnd());
        return place && place->normalPosition == saved;
    };
    EXPECT_TRUE(QTest::qWaitFor(placed, RealBrowserWaitMs));
}

// Leaving a page asks it whether it may go and unloads it: either ends the
// grace period of the last click.
TEST_F(RealBrowserPages, LeavingAPageEndsTheGracePeriod)
{
    load("/start.html");
    engine.PreventWin(false);
    frm.queue.clear();
    load("/ads.html");
    const std::string hwnd = std::to_string(page->hwnd());
    EXPECT_TRUE(logged("ONBEFOREUNLOAD, " + hwnd)) << logText();
    EXPECT_TRUE(logged("ONUNLOAD, " + hwnd)) << logText();
    EXPECT_TRUE(engine.PreventWin());
}

TEST_F(RealBrowserPages, AFloatingAdIsRemovedWhenThePageLoads)
{
    engine.Settings().FloatingAds = false; // floating ads are removed
    load("/ads.html");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !frm.terminated.empty(); }, RealBrowserWaitMs)) << logText();
    EXPECT_EQ(frm.terminated, std::vector<std::string>{"T172" + web.url("/ads.html")});
    EXPECT_TRUE(loggedStart("FloatingAd disabled : MaxLeft 900")) << logText();
    EXPECT_FALSE(onPage("floater"));
    EXPECT_TRUE(onPage("stays"));
    EXPECT_TRUE(onPage("inner")) << "an element that its own style does not position stays";
    EXPECT_EQ(page->document()->getElementsByTagName("DIV").size(), 3u) << "the ad without an id stays";
    EXPECT_TRUE(frm.floatingAdsRunning) << "the pass repeats on the main window's timer";
}

TEST_F(RealBrowserPages, FloatingAdsStayWhileTheSettingLeavesThemAlone)
{
    load("/ads.html"); // FloatingAds is True by default
    ASSERT_TRUE(loggedStart("ONLOAD")) << logText();
    EXPECT_TRUE(onPage("floater"));
    EXPECT_TRUE(frm.terminated.empty());
}

} // namespace

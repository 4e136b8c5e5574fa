// The engine's handlers of the browsers' navigation and page events: their log
// lines, alias redirects, blocked addresses, the visited-address history, the
// guarded browser list and their safety when objects go while they run.
#include "EngineFixture.h"
#include "SiteManagerDouble.h"
#include "WasherDouble.h"
#include "engine/AliasRedirects.h"
#include "engine/VisitedHistory.h"
#include "platform/com/Dispatch.h"
#include "testing/CaseName.h"

#include <gtest/gtest.h>

using namespace pel::engine;
using namespace pel::engine::test;
using pel::com::Variant;
using pel::platform::BrowserPtr;
using pel::platform::Key;

namespace {

class PageEvents : public EngineFixture {
protected:
    void SetUp() override
    {
        registerWasherDouble();
        registerSiteManagerDouble();
        frm.height = 6840; // every event logged
        start("-nomouse");
        ASSERT_TRUE(engine.EngineState());
    }
    void aliases(const std::vector<std::string>& sites)
    {
        engine.SiteManager()->call("SetStoredSites", Variant(sites));
        engine.GetAliases();
    }
    void rules(std::vector<Rule> list) { ASSERT_TRUE(engine.Rules().Assign(std::move(list)).ok()); }
    static std::string h(const BrowserPtr& b) { return std::to_string(b->hwnd()); }
    std::size_t count(const std::string& line) const { return std::count(frm.queue.begin(), frm.queue.end(), line); }
};

// --- log lines ------------------------------------------------------------------------

TEST_F(PageEvents, ANavigationLogsItsEventsWithTheFrameHandle)
{
    driver.addPage("http://news.example/", "<p>news</p>");
    const BrowserPtr b = driver.openBrowser("about:blank");
    frm.queue.clear();
    driver.navigate(b, "http://NEWS.example/");
    for (const std::string& line :
         {"BEF_NAV:http://news.example/", "DW_BEGIN", "NAV_COMPLETED", "DW_COMPLETE", "ONUNLOAD", "ONBEFOREUNLOAD"})
        EXPECT_EQ(count(line + ", " + h(b)), 1u) << line;
    EXPECT_EQ(b->locationUrl(), "http://NEWS.example/") << "the browser goes where it was told";
}

struct LineCase {
    std::string name;
    std::function<void(rIE&, int32_t&)> raise;
    std::string line;
};

class RelayLines : public PageEvents, public ::testing::WithParamInterface<LineCase> {};

TEST_P(RelayLines, EachEventWritesItsLine)
{
    int32_t hwnd = 4711;
    frm.queue.clear();
    GetParam().raise(*utils().IERelay(), hwnd);
    ASSERT_FALSE(frm.queue.empty());
    // Marking a browser dead reports that first.
    EXPECT_EQ(frm.queue.back(), GetParam().line + ", 4711");
    EXPECT_EQ(count(GetParam().line + ", 4711"), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RelayLines,
    ::testing::Values(LineCase{"registered", [](rIE& r, int32_t& h) { r.IEWindowREgistered(h); }, "WIN_REGISTERED"},
                      LineCase{"removed",
                               [](rIE& r, int32_t& h) {
                                   std::string why;
                                   r.IEWindowRemoved(h, why);
                               },
                               "WIN_REMOVED"},
                      LineCase{"removed why",
                               [](rIE& r, int32_t& h) {
                                   std::string why = "Readystate 0 win";
                                   r.IEWindowRemoved(h, why);
                               },
                               "WIN_REMOVED: Readystate 0 win"},
                      LineCase{"dead", [](rIE& r, int32_t& h) { r.IEWindowDead(h); }, "WIN_DEAD"},
                      LineCase{"title", [](rIE& r, int32_t& h) { r.IETitleChange(h); }, "TITLE_CHANGE"},
                      LineCase{"error",
                               [](rIE& r, int32_t& h) {
                                   std::string text = "it broke";
                                   r.IEError(text, h);
                               },
                               "WARNING: it broke"},
                      LineCase{"load", [](rIE& r, int32_t& h) { r.OnLoad(h); }, "ONLOAD"},
                      LineCase{"unload", [](rIE& r, int32_t& h) { r.onUnload(h); }, "ONUNLOAD"},
                      LineCase{"quit", [](rIE& r, int32_t& h) { r.IEOnQuit(h); }, "QUIT"},
                      LineCase{"download",
                               [](rIE& r, int32_t& h) {
                                   std::string url = "http://a.example/";
                                   std::string name = "a";
                                   r.IEDownloadComplete(url, name, h);
                               },
                               "DW_COMPLETE"}),
    pel::test::NamedCase{});

// Every page's load reaches the engine, not only a browser's first one; after
// a page with frames (whose frame window is the one hooked) as well.
TEST_F(PageEvents, EveryLoadedPageIsReported)
{
    driver.addPage("http://one.example/", "<p>1</p>");
    driver.addPage("http://two.example/", "<p>2</p>");
    driver.addPage("http://three.example/", "<frameset><frame src='http://one.example/'></frameset>");
    const BrowserPtr b = driver.openBrowser("http://one.example/");
    EXPECT_EQ(count("ONLOAD, " + h(b)), 1u);
    driver.navigate(b, "http://two.example/");
    EXPECT_EQ(count("ONLOAD, " + h(b)), 2u);
    driver.navigate(b, "http://one.example/");
    EXPECT_EQ(count("ONLOAD, " + h(b)), 3u);
    driver.navigate(b, "http://three.example/");
    driver.navigate(b, "http://two.example/");
    EXPECT_EQ(count("ONLOAD, " + h(b)), 4u);
}

TEST_F(PageEvents, ABeforeUnloadOutsideAScriptLinkEndsTheGracePeriod)
{
    const BrowserPtr b = driver.openBrowser("about:blank");
    engine.PreventWin(false);
    int32_t hwnd = b->hwnd();
    BrowserPtr browser = b;
    utils().IERelay()->onBeforeUnload(hwnd, browser);
    EXPECT_TRUE(engine.PreventWin());
    EXPECT_EQ(count("ONBEFOREUNLOAD, " + h(b)), 1u);
}

// --- aliases and blocked addresses ------------------------------------------------------

TEST_F(PageEvents, AnAliasSendsTheBrowserToItsAddress)
{
    driver.addPage("http://mail.example/in", "<p>mail</p>");
    aliases({storedSite("http://mail.example/in", "mail")});
    const BrowserPtr b = driver.openBrowser("about:blank");
    driver.navigate(b, "http://Mail/");
    EXPECT_EQ(b->locationUrl(), "http://mail.example/in");
    EXPECT_EQ(count("BEF_NAV:http://mail/, " + h(b)), 1u);
}

TEST_F(PageEvents, AliasesThatLeadBackStopWhereTheyStarted)
{
    // "loop" names itself; "ping" and "pong" name each other.
    for (const char* url : {"http://loop/", "http://ping/", "http://pong/"})
        driver.addPage(url, "<p>page</p>");
    aliases(
        {storedSite("http://loop/", "loop"), storedSite("http://pong/", "ping"), storedSite("http://ping/", "pong")});
    const BrowserPtr b = driver.openBrowser("about:blank");
    driver.navigate(b, "http://loop/");
    EXPECT_EQ(b->locationUrl(), "http://loop/");
    EXPECT_EQ(count("BEF_NAV:http://loop/, " + h(b)), 1u);
    driver.navigate(b, "http://ping/");
    EXPECT_EQ(b->locationUrl(), "http://pong/");
    EXPECT_EQ(count("BEF_NAV:http://ping/, " + h(b)), 1u);
    EXPECT_EQ(count("BEF_NAV:http://pong/, " + h(b)), 1u);
    // Typed again later, the alias is followed again.
    driver.navigate(b, "http://ping/");
    EXPECT_EQ(count("BEF_NAV:http://ping/, " + h(b)), 2u);
}

TEST_F(PageEvents, ABlockedAddressIsCancelledListedAndSignalledWithoutTheIcon)
{
    driver.addPage("http://ads.example/x", "<p>ad</p>");
    rules({{rule_type::Block, "ads.example"}});
    const BrowserPtr b = driver.openBrowser("about:blank");
    frm.icon = 0;
    driver.clearSounds();
    driver.navigate(b, "http://ADS.example/x");
    EXPECT_EQ(b->locationUrl(), "about:blank");
    EXPECT_EQ(frm.terminated, std::vector<std::string>{"T115 http://ads.example/x"});
    EXPECT_EQ(count("BEF_NAV_DISABLED:http://ads.example/x, " + h(b)), 1u);
    EXPECT_EQ(driver.sounds().size(), 1u);
    EXPECT_EQ(frm.icon, 0);
}

// --- floating-ad timer and history ------------------------------------------------------

TEST_F(PageEvents, ALoadStartsTheFloatingAdCountdownUnlessAKeyWasHeldAtItsDownload)
{
    engine.Settings().FloatingAds = false; // ads are removed
    driver.addPage("http://one.example/", "<p>1</p>");
    const BrowserPtr b = driver.openBrowser("about:blank");
    frm.floatingAdsRunning = false;
    driver.navigate(b, "http://one.example/");
    EXPECT_TRUE(frm.floatingAdsRunning);
    EXPECT_EQ(frm.adsCounter, 20);

    frm.floatingAdsRunning = false;
    driver.holdKey(Key::Shift, true);
    driver.navigate(b, "http://one.example/");
    driver.holdKey(Key::Shift, false);
    EXPECT_TRUE(engine.mbKeyPressed);
    EXPECT_FALSE(frm.floatingAdsRunning);

    // The next page without a key held has its ads removed again.
    driver.navigate(b, "http://one.example/");
    EXPECT_FALSE(engine.mbKeyPressed);
    EXPECT_TRUE(frm.floatingAdsRunning);
    EXPECT_EQ(frm.adsCounter, 20);
}

TEST_F(PageEvents, TheHistoryKeepsVisitedAddressesOnlyWhileTheAssistantIsOn)
{
    driver.addPage("http://one.example/", "<p>1</p>");
    driver.addPage("http://two.example/", "<p>2</p>");
    const BrowserPtr b = driver.openBrowser("http://one.example/");
    EXPECT_TRUE(engine.History().Items().empty());
    engine.Settings().NavigateAssistant = true;
    for (const char* url : {"http://two.example/", "http://two.example/", "about:blank", "http://one.example/"})
        driver.navigate(b, url);
    EXPECT_EQ(engine.History().Items(), (std::deque<std::string>{"http://two.example/", "http://one.example/"}));
}

TEST(VisitedHistoryTest, HoldsFiftyAddressesWithoutRepeatsInARow)
{
    VisitedHistory history;
    for (int i = 0; i < 51; ++i)
        history.Add("http://site" + std::to_string(i) + "/");
    ASSERT_EQ(history.Items().size(), 50u);
    EXPECT_EQ(history.Items().front(), "http://site1/");
    history.Add("http://site50/");
    EXPECT_EQ(history.Items().size(), 50u) << "a repeat neither adds nor drops";
    EXPECT_EQ(history.Items().front(), "http://site1/");
    history.Add("http://A/");
    history.Add("http://a/");
    history.Add("http://A/");
    EXPECT_EQ(history.Items().back(), "http://A/");
    EXPECT_EQ(history.Items()[47], "http://A/") << "case counts: three entries";
}

TEST(AliasRedirectsTest, AChainStopsAtAnAddressItPassedAndANewNavigationStartsAfresh)
{
    AliasRedirects r;
    EXPECT_FALSE(r.Allow(1, "http://a/", "http://A/"));
    EXPECT_TRUE(r.Allow(1, "http://a/", "http://b/"));
    EXPECT_TRUE(r.Allow(1, "http://b/", "http://c/"));
    EXPECT_TRUE(r.Allow(2, "http://x/", "http://a/")) << "each browser has its own chain";
    EXPECT_FALSE(r.Allow(1, "http://c/", "http://a/"));
    EXPECT_TRUE(r.Allow(1, "http://a/", "http://b/")) << "typed again: a new chain";
    EXPECT_TRUE(r.Allow(1, "http://z/", "http://a/")) << "not where the last redirect went: a new chain";
}

// --- navigation errors ----------------------------------------------------------------

struct NavigationErrorCase {
    std::string name;
    bool assistantOn;
    int32_t status;
    bool opens;
};

class NavigationErrors : public PageEvents, public ::testing::WithParamInterface<NavigationErrorCase> {};

// Only an address that was not found opens the assistant, only while it is on,
// and the handler writes no line of its own.
TEST_P(NavigationErrors, OpenTheAssistantOnlyForAnAddressNotFoundWhileItIsOn)
{
    engine.Settings().NavigateAssistant = GetParam().assistantOn;
    const BrowserPtr b = driver.openBrowser("about:blank");
    int32_t hwnd = b->hwnd();
    BrowserPtr browser = b;
    std::string url = "http://Gone.example/page";
    int32_t status = GetParam().status;
    const std::vector<std::string> before = frm.queue;
    utils().IERelay()->IEDNSError(hwnd, browser, url, status);
    EXPECT_EQ(frm.queue, before);
    if (!GetParam().opens) {
        EXPECT_TRUE(frm.navigationErrors.empty());
        return;
    }
    ASSERT_EQ(frm.navigationErrors.size(), 1u);
    EXPECT_EQ(frm.navigationErrors[0].hwnd, b->hwnd());
    EXPECT_EQ(frm.navigationErrors[0].url, "http://Gone.example/page");
    EXPECT_EQ(frm.navigationErrors[0].statusCode, "-2146697211");
}

INSTANTIATE_TEST_SUITE_P(
    Table, NavigationErrors,
    ::testing::Values(NavigationErrorCase{"not_found", true, static_cast<int32_t>(0x800C0005), true},
                      NavigationErrorCase{"assistant_off", false, static_cast<int32_t>(0x800C0005), false},
                      NavigationErrorCase{"http_404", true, 404, false},
                      NavigationErrorCase{"other_code", true, static_cast<int32_t>(0x800C0006), false}),
    pel::test::NamedCase{});

// A browser that cannot reach a host asks for the assistant once per failure,
// with the address it failed on; a page that the server answers with 404 does not.
TEST_F(PageEvents, ABrowserThatCannotReachAnAddressAsksForTheAssistant)
{
    engine.Settings().NavigateAssistant = true;
    pel::platform::sim::WebPage missing;
    missing.html = "<p>not here</p>";
    missing.status = 404;
    driver.addPage("http://site.example/missing", missing);
    const BrowserPtr b = driver.openBrowser("about:blank");
    driver.navigate(b, "http://nowhere.example/");
    driver.navigate(b, "http://site.example/missing");
    driver.navigate(b, "http://nowhere.example/again");
    ASSERT_EQ(frm.navigationErrors.size(), 2u);
    EXPECT_EQ(frm.navigationErrors[0].hwnd, b->hwnd());
    EXPECT_EQ(frm.navigationErrors[0].url, "http://nowhere.example/");
    EXPECT_EQ(frm.navigationErrors[1].url, "http://nowhere.example/again");
    EXPECT_EQ(frm.navigationErrors[1].statusCode, std::to_string(pel::platform::navigate_status::ResourceNotFound));
}

// --- the browser list -----------------------------------------------------------------

TEST_F(PageEvents, TheBrowserListAskedForWhileItIsBuiltIsBuiltOnceMoreAfterwards)
{
    const BrowserPtr a = driver.openBrowser("about:blank");
    const BrowserPtr b = driver.openBrowser("about:blank");
    int clears = 0;
    bool asked = false;
    frm.onClearActive = [&] { ++clears; };
    frm.onAddActive = [&](std::intptr_t hwnd) {
        if (asked || hwnd != a->hwnd())
            return;
        asked = true;
        utils().MarkIEasDead(a->hwnd()); // a, already listed, quits meanwhile
        engine.ListActiveIEs();
    };
    engine.ListActiveIEs();
    frm.onAddActive = nullptr;
    frm.onClearActive = nullptr;
    EXPECT_EQ(clears, 2);
    ASSERT_EQ(frm.active.size(), 1u);
    EXPECT_EQ(frm.active[0].second, b->hwnd());
    EXPECT_EQ(frm.wrappedCount, "2") << "a dead wrapper still counts";
}

// --- re-entrancy ------------------------------------------------------------------------

// A blocked navigation's handler logs before it signals; the browser closes
// and its wrapper goes meanwhile.
TEST_F(PageEvents, ABrowserThatGoesWhileItsNavigationIsBlockedLeavesEverythingSound)
{
    rules({{rule_type::Block, "ads.example"}});
    const BrowserPtr b = driver.openBrowser("about:blank");
    const int32_t hwnd = b->hwnd();
    driver.clearSounds();
    // Asked to close as its address is listed, it closes while the handler
    // logs (logging runs the event loop).
    frm.onTerminated = [&] { b->quit(); };
    driver.navigate(b, "http://ads.example/");
    frm.onTerminated = nullptr;
    EXPECT_FALSE(b->isAlive());
    EXPECT_TRUE(utils().IECollection().empty());
    EXPECT_EQ(count("BEF_NAV_DISABLED:http://ads.example/, " + std::to_string(hwnd)), 1u);
    EXPECT_EQ(count("QUIT, " + std::to_string(hwnd)), 1u);
    EXPECT_EQ(driver.sounds().size(), 1u);
}

// An alias redirect asks the registry for the browser after the events of
// other browsers had a chance to run; a browser that went meanwhile is not
// followed.
TEST_F(PageEvents, AnAliasOfABrowserThatWentIsNotFollowed)
{
    aliases({storedSite("http://mail.example/in", "mail")});
    const BrowserPtr b = driver.openBrowser("about:blank");
    int32_t hwnd = b->hwnd();
    driver.close(b);
    std::string url = "http://mail/";
    int32_t flags = 0;
    std::string frame, post, headers;
    bool cancel = false;
    utils().IERelay()->BeforeNavigate2(b, url, flags, frame, post, headers, cancel, hwnd);
    EXPECT_FALSE(cancel);
    EXPECT_TRUE(driver.browserWindows().empty());
    EXPECT_EQ(count("BEF_NAV:http://mail/, " + std::to_string(hwnd)), 1u);
}

} // namespace

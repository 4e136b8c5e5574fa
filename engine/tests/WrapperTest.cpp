// The browser wrapper: what reaches the engine from a browser and its page.
#include "EngineFixture.h"

#include "platform/browser/Browser.h"

using pel::engine::rIEEvents;
using pel::platform::BrowserPtr;

namespace {

const char* FramesPage = R"html(<html><head><title>Frames</title></head><body>
<iframe name="left" src="http://site.example/left"></iframe>
<iframe name="right" src="http://site.example/right"></iframe>
</body></html>)html";

class WrapperTest : public pel::engine::test::EngineFixture {
protected:
    void SetUp() override
    {
        driver.addPage("http://site.example/", FramesPage);
        driver.addPage("http://site.example/left", "<title>Left</title>");
        driver.addPage("http://site.example/right", "<title>Right</title>");
        driver.addPage("http://site.example/next", "<title>Next</title>");
        registerWasherDouble();
        frm.height = 6840;
        start();
        frm.queue.clear();
    }
    static std::string h(const BrowserPtr& b) { return std::to_string(b->hwnd()); }
};

struct ErrorProbe : rIEEvents {
    int32_t status = 0;
    std::string url;
    int32_t hwnd = 0;
    void DNSError(int32_t& h, BrowserPtr&, std::string& u, int32_t& statusCode) override
    {
        hwnd = h;
        url = u;
        status = statusCode;
    }
};

} // namespace

TEST_F(WrapperTest, ThePageWindowIsHookedByTheFirstCompletedDocument)
{
    // A plain page: its window is hooked as its download completes, so its
    // load and, later, its unload reach the engine.
    auto plain = driver.openBrowser("http://site.example/next");
    EXPECT_TRUE(logged("ONLOAD, " + h(plain)));
    engine.PreventWin(false);
    driver.navigate(plain, "http://site.example/left");
    EXPECT_TRUE(engine.PreventWin());
    EXPECT_TRUE(logged("ONUNLOAD, " + h(plain)));
    EXPECT_TRUE(logged("BEF_NAV:http://site.example/left, " + h(plain)));
    EXPECT_TRUE(logged("NAV_COMPLETED, " + h(plain)));

    // A page with frames: a frame's document completes first and its window is
    // the one hooked, so the top page's load does not reach the engine.
    auto framed = driver.openBrowser("http://site.example/");
    ASSERT_EQ(utils().IECollection().size(), 2u);
    const auto& wrapper = utils().IECollection()[1];
    EXPECT_TRUE(wrapper->hasPageWindow());
    EXPECT_EQ(wrapper->loadState(), 2);
    EXPECT_TRUE(logged("DW_COMPLETE, " + h(framed)));
    EXPECT_FALSE(logged("ONLOAD, " + h(framed)));
}

TEST_F(WrapperTest, ANavigationErrorPassesItsStatusOnAndLeavesTheErrorPageAlone)
{
    auto browser = driver.openBrowser("http://site.example/next");
    ErrorProbe probe;
    auto connection = utils().IERelay()->advise(probe);
    driver.navigate(browser, "http://nowhere.example/");
    EXPECT_EQ(probe.status, pel::platform::navigate_status::ResourceNotFound);
    EXPECT_EQ(probe.url, "http://nowhere.example/");
    EXPECT_EQ(probe.hwnd, browser->hwnd());
    EXPECT_EQ(browser->locationUrl().rfind("res:", 0), 0u); // the browser shows its error page
}

TEST_F(WrapperTest, EachBrowserReportsWithItsOwnHandle)
{
    auto first = driver.openBrowser("http://site.example/next");
    auto second = driver.openBrowser("http://site.example/next");
    frm.queue.clear();
    driver.navigate(second, "http://site.example/left");
    driver.navigate(first, "http://site.example/right");
    EXPECT_TRUE(logged("DW_BEGIN, " + h(second)));
    EXPECT_TRUE(logged("DW_BEGIN, " + h(first)));
    EXPECT_TRUE(logged("BEF_NAV:http://site.example/left, " + h(second)));
    EXPECT_FALSE(logged("BEF_NAV:http://site.example/left, " + h(first)));
}

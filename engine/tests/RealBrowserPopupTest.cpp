// The engine watching the real browser: pages from a loopback server, real
// clicks, real pop-ups, and the engine's own verdicts.
#include "RealBrowserFixture.h"

#include <QTest>

#include <algorithm>

namespace {

using namespace pel::platform;

constexpr int WaitMs = pel::engine::test::RealBrowserWaitMs;

const char* ScriptPopupPage = R"html(<html><head><title>Script</title></head><body>
<script>window.addEventListener('load', () => {
  setTimeout(() => window.open('/popup.html'), 50);
  setTimeout(() => window.open('/popup2.html'), 400);
});</script>
</body></html>)html";

const char* LinkPage = R"html(<html><head><title>Link</title></head><body style="margin:0">
<a id="go" href="/target.html" target="_blank"
   style="position:absolute; left:50px; top:50px; width:300px; height:40px; display:block">open</a>
</body></html>)html";

const char* ButtonPage = R"html(<html><head><title>Button</title></head><body style="margin:0">
<button id="late" onclick="setTimeout(() => window.open('/late.html'), 200)"
   style="position:absolute; left:50px; top:150px; width:300px; height:40px">later</button>
</body></html>)html";

class RealBrowserPopups : public pel::engine::test::RealBrowserFixture {
protected:
    void SetUp() override
    {
        web.page("/script.html", ScriptPopupPage);
        web.page("/link.html", LinkPage);
        web.page("/button.html", ButtonPage);
        for (const char* path : {"/popup.html", "/popup2.html", "/target.html", "/late.html"})
            web.page(path, "<html><head><title>Opened</title></head><body>opened</body></html>");
        RealBrowserFixture::SetUp();
    }
    // Waits until a second window is listed and has loaded `path`.
    bool opened(const std::string& path)
    {
        return QTest::qWaitFor(
            [&] {
                if (shellWindows().count() != 2)
                    return false;
                BrowserPtr second = shellWindows().item(1);
                return second->locationUrl() == web.url(path) && second->readyState() == ReadyState::Complete;
            },
            WaitMs);
    }
};

TEST_F(RealBrowserPopups, ScriptWindowWithoutAClickIsRefusedAndListed)
{
    load("/script.html");
    // The page goes on after a refusal: its second window is refused as well.
    ASSERT_TRUE(QTest::qWaitFor([&] { return frm.terminated.size() == 2; }, WaitMs)) << logText();
    EXPECT_EQ(frm.terminated, (std::vector<std::string>{web.url("/popup.html"), web.url("/popup2.html")}));
    EXPECT_TRUE(loggedStart("NEW_WIN_DIS:"));
    EXPECT_FALSE(loggedStart("NEW_WIN_ENA"));
    EXPECT_EQ(shellWindows().count(), 1);
    EXPECT_EQ(asked("/popup.html"), 0) << "the refused window loaded nothing";
    EXPECT_EQ(asked("/popup2.html"), 0);
}

// A click in the page opens a window, straight away or from a script inside
// the grace period.
TEST_F(RealBrowserPopups, ClickedWindowsOpen)
{
    struct Case {
        const char* name;
        const char* page;
        int x, y;
        const char* opens;
    };
    const Case cases[] = {
        {"a link with a target", "/link.html", 100, 60, "/target.html"},
        {"a script's window 200 ms after the click", "/button.html", 100, 160, "/late.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.page);
        const int before = std::count_if(frm.queue.begin(), frm.queue.end(),
                                         [](const std::string& l) { return l.starts_with("NEW_WIN_ENA"); });
        click(c.x, c.y);
        ASSERT_TRUE(opened(c.opens)) << logText();
        EXPECT_EQ(std::count_if(frm.queue.begin(), frm.queue.end(),
                                [](const std::string& l) { return l.starts_with("NEW_WIN_ENA"); }),
                  before + 1);
        EXPECT_TRUE(frm.terminated.empty());
        shellWindows().item(1)->quit();
        ASSERT_TRUE(QTest::qWaitFor([] { return shellWindows().count() == 1; }, WaitMs));
    }
}

} // namespace

// Ctrl or Shift held during the click in the page overrides the verdict: even
// in strict mode, which refuses every other window.
TEST_F(RealBrowserPopups, KeysHeldDuringTheClickOverrideStrictMode)
{
    engine.EngineMode(false); // strict
    load("/button.html");
    struct Case {
        const char* name;
        int modifiers;
        bool opens;
    };
    const Case cases[] = {
        {"Ctrl", 2, true},
        {"Shift", 8, true},
        {"no key", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int admitted = countStart("NEW_WIN_ENA");
        const std::size_t refused = frm.terminated.size();
        click(100, 160, c.modifiers);
        if (c.opens) {
            ASSERT_TRUE(opened("/late.html")) << logText();
            EXPECT_EQ(countStart("NEW_WIN_ENA"), admitted + 1);
            shellWindows().item(1)->quit();
            ASSERT_TRUE(QTest::qWaitFor([] { return shellWindows().count() == 1; }, WaitMs));
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return frm.terminated.size() == refused + 1; }, WaitMs)) << logText();
            EXPECT_EQ(frm.terminated.back(), web.url("/late.html"));
            EXPECT_EQ(countStart("NEW_WIN_ENA"), admitted);
        }
        EXPECT_EQ(frm.terminated.size(), refused + (c.opens ? 0 : 1));
    }
}

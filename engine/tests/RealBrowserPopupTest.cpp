// The engine watching the real browser: pages from a loopback server, real
// clicks, real pop-ups, and the engine's own verdicts.
#include "EngineFixture.h"

#include "platform/browser/chromium/ChromiumBrowser.h"
#include "platform/browser/chromium/ChromiumBrowserEngine.h"
#include "platform/browser/chromium/ChromiumHub.h"
#include "platform/browser/chromium/tests/RealBrowser.h"
#include "platform/shell/ShellWindows.h"
#include "testing/LoopbackWebServer.h"

#include <QTest>

#include <algorithm>

namespace {

using namespace pel::platform;

// Generous: a loaded machine may be slow to start the browser and load pages.
constexpr int WaitMs = 30000;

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

class RealBrowserPopups : public pel::engine::test::EngineFixture {
protected:
    void SetUp() override
    {
        if (chromium::test::requireChromium().empty())
            GTEST_SKIP() << chromium::test::noChromiumReason();
        web.page("/script.html", ScriptPopupPage);
        web.page("/link.html", LinkPage);
        web.page("/button.html", ButtonPage);
        for (const char* path : {"/popup.html", "/popup2.html", "/target.html", "/late.html"})
            web.page(path, "<html><head><title>Opened</title></head><body>opened</body></html>");
        auto installed = chromium::installChromiumBrowser(chromium::LaunchOptions{});
        ASSERT_TRUE(installed.ok()) << installed.message();
        hub = installed.value();
        ASSERT_TRUE(QTest::qWaitFor([] { return shellWindows().count() == 1; }, WaitMs));
        page = std::dynamic_pointer_cast<chromium::ChromiumBrowser>(shellWindows().item(0));
        ASSERT_TRUE(page);
        registerWasherDouble();
        frm.height = 6840; // the tall layout: every line is logged
        start();
    }
    void TearDown() override
    {
        installShellWindows(nullptr);
        installBrowserEngine(nullptr);
    }
    // Loads a page other than the one shown.
    void load(const std::string& path)
    {
        page->navigate2(web.url(path), 0, {}, {}, {});
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return page->locationUrl() == web.url(path) && page->readyState() == ReadyState::Complete; },
            WaitMs));
    }
    // A real left click of the page at a point of its view.
    void click(int x, int y)
    {
        for (const char* type : {"mousePressed", "mouseReleased"}) {
            const auto done = hub->pipe().call(QStringLiteral("Input.dispatchMouseEvent"),
                                               {{QStringLiteral("type"), QString::fromLatin1(type)},
                                                {QStringLiteral("x"), x},
                                                {QStringLiteral("y"), y},
                                                {QStringLiteral("button"), QStringLiteral("left")},
                                                {QStringLiteral("clickCount"), 1}},
                                               page->sessionId());
            ASSERT_TRUE(done.ok()) << done.message();
        }
    }
    bool loggedStart(const std::string& prefix) const
    {
        return std::any_of(frm.queue.begin(), frm.queue.end(),
                           [&](const std::string& l) { return l.starts_with(prefix); });
    }
    std::string logText() const
    {
        std::string out;
        for (const std::string& l : frm.queue)
            out += l + "\n";
        return out;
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

    pel::test::LoopbackWebServer web;
    std::shared_ptr<chromium::ChromiumHub> hub;
    std::shared_ptr<chromium::ChromiumBrowser> page;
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
    const auto& asked = web.requested();
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "/popup.html"), 0) << "the refused window loaded nothing";
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "/popup2.html"), 0);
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

// New windows of the real browser: each is decided at once, an admitted one is
// watched like any page, and a refused one never reaches the web, whatever
// process it runs in and however its page asked for it.
#include "platform/browser/chromium/tests/PageFixture.h"
#include "platform/input/MouseHook.h"

#include <QWidget>

namespace pel::platform::chromium {
namespace {

using test::WaitMs;

const char* BlankLinkPage = R"html(<html><head><title>Links</title></head><body style="margin:0">
<a id="go" href="/target.html" target="_blank"
   style="position:absolute; left:50px; top:50px; width:300px; height:40px; display:block">open</a>
</body></html>)html";

// The window that the link opens: a link inside it, to a page that the test
// blocks.
const char* TargetPage = R"html(<html><head><title>Target</title></head><body style="margin:0">
<a id="on" href="/blocked.html"
   style="position:absolute; left:20px; top:20px; width:300px; height:40px; display:block">on</a>
</body></html>)html";

// Forms that scripts submit into new windows.
const char* OpenerPage = R"html(<html><head><title>Opener</title></head><body>
<form id="get" action="/by-get.html" method="get" target="fresh1"><input name="q" value="1"></form>
<form id="post" action="/by-post.html" method="post" target="fresh2"><input name="q" value="2"></form>
<a id="synthetic" href="/by-event.html" target="_blank">x</a>
</body></html>)html";

// A button whose window asks for its size.
const char* SizedPage = R"html(<html><head><title>Sized</title></head><body style="margin:0">
<button onclick="window.open('/target.html', 'sized', 'width=400,height=300')"
   style="position:absolute; left:50px; top:50px; width:300px; height:40px">open</button>
</body></html>)html";

class NewWindowTest : public test::ChromiumBrowserTest {
protected:
    void SetUp() override
    {
        web.page("/blank-link.html", BlankLinkPage);
        web.page("/target.html", TargetPage);
        web.page("/opener.html", OpenerPage);
        web.page("/sized.html", SizedPage);
        for (const char* path : {"/blocked.html", "/by-open.html", "/by-noopener.html", "/by-get.html", "/by-post.html",
                                 "/by-event.html", "/later.html"})
            web.page(path, "<html><head><title>Opened</title></head><body>opened</body></html>");
        test::ChromiumBrowserTest::SetUp();
    }
    // Whether a second window is listed and has loaded `path`, waiting for it.
    bool secondWindowLoads(const std::string& path)
    {
        return QTest::qWaitFor(
            [&] {
                return shellWindows().count() == 2 && shellWindows().item(1)->locationUrl() == web.url(path)
                       && shellWindows().item(1)->readyState() == ReadyState::Complete;
            },
            WaitMs);
    }
};

// The window that a click on a link with a target opens is admitted at once
// and watched like any page: a click in it reaches the mouse hook, and its
// navigations are asked for first (a blocked one loads nothing).
TEST_F(NewWindowTest, ClickedLinkWithATargetOpensAWatchedWindow)
{
    load("/blank-link.html");
    click(100, 60);
    ASSERT_TRUE(secondWindowLoads("/target.html")) << recorder.all();
    EXPECT_EQ(std::count(recorder.lines.begin(), recorder.lines.end(), "new window"), 1);
    const BrowserPtr window = shellWindows().item(1);

    std::vector<MouseHookEvent> presses;
    Subscription hook = mouseHook().install([&](const MouseHookEvent& e) { presses.push_back(e); });
    test::Recorder inside;
    inside.cancelIf = [&](const std::string& url) { return url == web.url("/blocked.html"); };
    Subscription watched = window->advise(inside);
    ASSERT_TRUE(test::waitForFrames(*hub, dynamic_cast<ChromiumBrowser&>(*window).sessionId()));
    click(100, 40, window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return inside.has("before " + web.url("/blocked.html")); }, WaitMs))
        << "the navigation in the new window was not asked for\n"
        << inside.all();
    ASSERT_FALSE(presses.empty()) << "the click in the new window did not reach the mouse hook";
    EXPECT_EQ(presses[0].window, desktop().childWindows(window->hwnd()).at(0));
    // A later navigation shows that the blocked one has been dealt with.
    window->navigate2(web.url("/by-open.html"), 0, {}, {}, {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return inside.has("complete " + web.url("/by-open.html")); }, WaitMs))
        << inside.all();
    EXPECT_EQ(asked("/blocked.html"), 0);
}

// An admitted window has the size that its page asked for; only the
// program's own windows take the default size.
TEST_F(NewWindowTest, AnAdmittedWindowHasTheSizeItsPageAskedFor)
{
    load("/sized.html");
    click(100, 60);
    ASSERT_TRUE(secondWindowLoads("/target.html")) << recorder.all();
    const auto& window = dynamic_cast<ChromiumBrowser&>(*shellWindows().item(1));
    const auto size = hub->pipe().call(QStringLiteral("Runtime.evaluate"),
                                       {{QStringLiteral("expression"), QStringLiteral("[innerWidth, innerHeight]")},
                                        {QStringLiteral("returnByValue"), true}},
                                       window.sessionId(), std::chrono::milliseconds(WaitMs));
    ASSERT_TRUE(size.ok()) << size.message();
    const QJsonArray wh = size->value(QStringLiteral("result")).toObject().value(QStringLiteral("value")).toArray();
    // Headless, the browser's own rounding may take a pixel off.
    EXPECT_NEAR(wh.at(0).toInt(), 400, 1);
    EXPECT_NEAR(wh.at(1).toInt(), 300, 1);
}

// Each way a page asks for a window, refused (cancelled, or handed to a
// browser object that is not the real browser): the server never hears of
// the window's page, and the browser is left with the opener alone.
TEST_F(NewWindowTest, RefusedWindowsNeverReachTheWeb)
{
    struct Case {
        const char* name;
        const char* script;
        const char* path;
    };
    const Case cases[] = {
        {"a script's window", "window.open('/by-open.html')", "/by-open.html"},
        {"a window without its opener", "window.open('/by-noopener.html', '_blank', 'noopener')", "/by-noopener.html"},
        {"a form sent by GET", "document.getElementById('get').submit()", "/by-get.html"},
        {"a form sent by POST", "document.getElementById('post').submit()", "/by-post.html"},
        {"a made-up click on a link",
         "document.getElementById('synthetic').dispatchEvent(new MouseEvent('click', {bubbles: true}))",
         "/by-event.html"},
        {"an empty window sent on at once", "{ const w = window.open(''); w.location = '/later.html'; }",
         "/later.html"},
        {"nine empty windows, each sent on at once",
         "for (let i = 0; i < 9; ++i) { const w = window.open(''); w.location = '/later.html'; }", "/later.html"},
        {"an empty window sent on later",
         "{ const w = window.open(''); setTimeout(() => { w.location = '/later.html'; }, 30); }", "/later.html"},
    };
    QWidget host;
    for (const bool handOver : {false, true}) {
        SCOPED_TRACE(handOver ? "handed over" : "cancelled");
        std::vector<BrowserPtr> receivers;
        recorder.verdict = [&](BrowserPtr& newWindow, bool& cancel) {
            if (!handOver) {
                cancel = true;
                return;
            }
            receivers.push_back(browserEngine().createControl(&host));
            newWindow = receivers.back();
        };
        load("/opener.html");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const auto windows = std::count(recorder.lines.begin(), recorder.lines.end(), "new window");
            run(c.script);
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return std::count(recorder.lines.begin(), recorder.lines.end(), "new window") > windows; },
                WaitMs))
                << recorder.all();
            ASSERT_TRUE(QTest::qWaitFor([&] { return test::pageTargets(*hub) == 1; }, WaitMs))
                << "the window was not closed";
            EXPECT_EQ(asked(c.path), 0) << "the refused window reached the web";
            EXPECT_EQ(shellWindows().count(), 1);
        }
    }
}

// A window that a page opens straight at an address is watched from its
// first document on: the window has its page's title as soon as the page has
// one, and a click in it reaches the mouse hook.
TEST_F(NewWindowTest, AWindowOpenedStraightAtAnAddressIsWatchedFromItsFirstDocument)
{
    for (const char* path : {"/popup-target.html?a=1", "/popup-target.html?a=2"})
        web.page(path, R"html(<html><head><title>POPUP TARGET</title></head><body style="margin:0">
<div style="position:absolute; left:0; top:0; width:400px; height:200px">here</div></body></html>)html");
    const char* openers[] = {
        "window.open('/popup-target.html?a=1')",
        "window.open('/popup-target.html?a=2', 'pop', 'width=500,height=400')",
    };
    load("/opener.html");
    for (const char* opener : openers) {
        SCOPED_TRACE(opener);
        run(opener);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shellWindows().count() == 2; }, WaitMs)) << recorder.all();
        const BrowserPtr window = shellWindows().item(1);
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return desktop().title(window->hwnd()) == "POPUP TARGET - Web Browser"; }, WaitMs))
            << desktop().title(window->hwnd());
        std::vector<MouseHookEvent> presses;
        Subscription hook = mouseHook().install([&](const MouseHookEvent& e) { presses.push_back(e); });
        ASSERT_TRUE(test::waitForFrames(*hub, dynamic_cast<ChromiumBrowser&>(*window).sessionId()));
        click(100, 40, window);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !presses.empty(); }, WaitMs))
            << "the click in the new window did not reach the mouse hook";
        window->quit();
        ASSERT_TRUE(QTest::qWaitFor([&] { return shellWindows().count() == 1; }, WaitMs));
    }
}

} // namespace
} // namespace pel::platform::chromium

// The engine watching the real browser: pages from a loopback server, real
// clicks, real pop-ups, and the engine's own verdicts.
#include "RealBrowserFixture.h"

#include "platform/input/MouseHook.h"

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

// A page that rewrites its document (document.open()) at every key: the
// document it writes has a button whose click opens a window 200 ms later.
const char* RewritingPage = R"html(<html><head><title>Rewriting</title></head><body style="margin:0">
<p>This page writes itself anew.</p>
<script>
var rewrites = 0;
function rewrite() {
  ++rewrites;
  document.open();
  document.write('<html><head><title>Rewritten ' + rewrites + '</title></head><body style="margin:0">'
    + '<button onclick="setTimeout(() => window.open(\'/late.html\'), 200)"'
    + ' style="position:absolute; left:50px; top:150px; width:300px; height:40px">later</button>'
    + '<script>addEventListener("keydown", rewrite)<\/script></body></html>');
  document.close();
}
addEventListener('keydown', rewrite);
</script></body></html>)html";

// Buttons that open their window as the pointer goes down, as many pages do;
// the second also cancels the pointer's event (no mousedown follows).
const char* PointerPage = R"html(<html><head><title>Pointer</title></head><body style="margin:0">
<button onpointerdown="window.open('/target.html')"
   style="position:absolute; left:50px; top:50px; width:300px; height:40px">open</button>
<button onpointerdown="event.preventDefault(); window.open('/target.html')"
   style="position:absolute; left:50px; top:150px; width:300px; height:40px">open</button>
</body></html>)html";

class RealBrowserPopups : public pel::engine::test::RealBrowserFixture {
protected:
    void SetUp() override
    {
        web.page("/script.html", ScriptPopupPage);
        web.page("/link.html", LinkPage);
        web.page("/button.html", ButtonPage);
        web.page("/rewriting.html", RewritingPage);
        web.page("/pointer.html", PointerPage);
        for (const char* path : {"/popup.html", "/popup2.html", "/target.html", "/late.html"})
            web.page(path, "<html><head><title>Opened</title></head><body>opened</body></html>");
        RealBrowserFixture::SetUp();
    }
    // A key of the page, as the user's hand would press it: `key` "Shift" or
    // a letter; `modifiers` as for click().
    void key(const char* type, const char* key, int modifiers)
    {
        const bool shift = std::string(key) == "Shift";
        hub->pipe().post(QStringLiteral("Input.dispatchKeyEvent"),
                         {{QStringLiteral("type"), QString::fromLatin1(type)},
                          {QStringLiteral("key"), QString::fromLatin1(key)},
                          {QStringLiteral("code"), shift ? QStringLiteral("ShiftLeft") : QStringLiteral("KeyA")},
                          {QStringLiteral("windowsVirtualKeyCode"), shift ? 16 : 65},
                          {QStringLiteral("modifiers"), modifiers}},
                         page->sessionId());
    }
    // A click where the page has nothing, which gives it the keyboard's
    // focus; the grace period that it starts is ended once it has come.
    void focusPage()
    {
        bool released = false;
        Subscription hook = mouseHook().install(
            [&](const MouseHookEvent& e) { released = released || e.message == mouse_message::LeftButtonUp; });
        click(200, 200);
        ASSERT_TRUE(QTest::qWaitFor([&] { return released; }, WaitMs)) << "the click did not reach the hook";
        QTest::qWait(100);
        engine.PreventWin(true);
    }
    void closeSecond()
    {
        shellWindows().item(1)->quit();
        ASSERT_TRUE(QTest::qWaitFor([] { return shellWindows().count() == 1; }, WaitMs));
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

// A page that rewrites itself while the user holds Shift does not keep the
// key held once it is let go: in strict mode its later window is refused.
TEST_F(RealBrowserPopups, APageThatRewritesItselfKeepsNoKeyHeld)
{
    engine.EngineMode(false); // strict
    load("/rewriting.html");
    focusPage();
    key("rawKeyDown", "Shift", 8);
    key("keyUp", "Shift", 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->document()->title() == "Rewritten 1"; }, WaitMs));
    QTest::qWait(1500);
    hub->pipe().post(QStringLiteral("Runtime.evaluate"),
                     {{QStringLiteral("expression"), QStringLiteral("window.open('/late.html')")}}, page->sessionId());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !frm.terminated.empty(); }, WaitMs)) << logText();
    EXPECT_FALSE(loggedStart("NEW_WIN_ENA")) << logText();
    EXPECT_EQ(asked("/late.html"), 0);
}

// The user's clicks in a page that rewrote itself still count: in natural
// mode the window that a click opens is admitted.
TEST_F(RealBrowserPopups, ClicksInARewrittenPageStillOpenTheirWindows)
{
    load("/rewriting.html");
    focusPage();
    key("rawKeyDown", "a", 0);
    key("keyUp", "a", 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->document()->title() == "Rewritten 1"; }, WaitMs));
    ASSERT_TRUE(pel::platform::chromium::test::waitForFrames(*hub, page->sessionId()));
    click(100, 160);
    ASSERT_TRUE(opened("/late.html")) << logText();
    EXPECT_EQ(countStart("NEW_WIN_ENA"), 1);
    EXPECT_TRUE(frm.terminated.empty());
}

// A real click on a button that opens its window as the pointer goes down is
// a click like any other.
TEST_F(RealBrowserPopups, AWindowOpenedAsThePointerGoesDownIsAdmitted)
{
    load("/pointer.html");
    for (const int y : {60, 160}) {
        SCOPED_TRACE(y);
        const int admitted = countStart("NEW_WIN_ENA");
        click(100, y);
        ASSERT_TRUE(opened("/target.html")) << logText();
        EXPECT_EQ(countStart("NEW_WIN_ENA"), admitted + 1);
        EXPECT_TRUE(frm.terminated.empty()) << logText();
        closeSecond();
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

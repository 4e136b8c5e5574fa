// The user's hand in the real browser's pages on the display: presses and
// keys are the desktop's, whatever a page does with its own events; a page
// only tells that a press fell in it. Qt runs on the display itself here (see
// main() below), as in the program: the pointer and the keys are real.
#include "RealBrowserOnDisplay.h"

#include "engine/modEnum.h"
#include "platform/input/KeyState.h"
#include "platform/input/x11/X11KeyState.h"
#include "platform/input/x11/X11MouseButtons.h"
#include "testing/TestRun.h"

#include <cstdlib>
#include <cstring>

namespace pel::platform::x11::test {
namespace {

using browser_on_display::RealBrowserWindows;
namespace browser = pel::platform::chromium::test;

const char* WordsPage = R"html(<html><head><title>Words</title></head><body style="margin:0">
<a href="/opened.html" target="_blank"
   style="position:absolute; left:0; top:0; width:400px; height:24px; display:block">at the very top</a>
<p style="position:absolute; left:40px; top:100px; margin:0; font:24px monospace">alpha bravo</p>
<button onclick="window.open('/popup-target.html', 'pop', 'width=500,height=400')"
   style="position:absolute; left:40px; top:200px; width:300px; height:40px">pop-up</button>
</body></html>)html";

// A page that rewrites itself once loaded; what it writes stops the key
// releases, the loss of the focus and the pointer's events before anything
// else on the window sees them, and opens a window 1.5 s after a key.
const char* KeyKeepingPage = R"html(<html><head><title>Keeper</title></head><body>
<script>addEventListener('load', () => setTimeout(() => {
  document.open();
  document.write('<html><head><title>Kept</title></head><body style="margin:0"><p>type here</p><script>'
    + 'for (const t of ["keyup", "blur", "focusout", "pointerdown", "pointerup", "mousedown", "mouseup",'
    + ' "mousemove", "mouseover", "wheel"])'
    + ' addEventListener(t, e => e.stopImmediatePropagation(), true);'
    + 'addEventListener("keydown", () => { document.title = "Typed";'
    + ' setTimeout(() => window.open("/late.html"), 1500); }, {once: true});'
    + '<\/script></body></html>');
  document.close();
}, 50));</script></body></html>)html";

// The browser alone on the display, without the engine and its test driver:
// as in the program, nothing keeps the simulation off the real display.
class PointerOnDisplay : public X11Fixture {
protected:
    void SetUp() override
    {
        X11Fixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (browser::requireChromium().empty())
            GTEST_SKIP() << browser::noChromiumReason();
        web.page("/words.html", WordsPage);
        chromium::LaunchOptions options;
        options.headless = false;
        options.display = displayName();
        auto installed = chromium::installChromiumBrowser(options);
        ASSERT_TRUE(installed.ok()) << installed.message();
        hub = installed.value();
        ASSERT_TRUE(QTest::qWaitFor([] { return shellWindows().count() == 1; }, browser::WaitMs));
        page = std::dynamic_pointer_cast<chromium::ChromiumBrowser>(shellWindows().item(0));
        ASSERT_TRUE(page && browser::loadAndWait(page, web.url("/words.html")));
        ASSERT_TRUE(browser::waitForFrames(*hub, page->sessionId()));
        const WindowHandle view = x11().childWindows(page->hwnd()).front();
        ASSERT_TRUE(QTest::qWaitFor([&] { return x11().windowRect(view).top > x11().windowRect(page->hwnd()).top; },
                                    browser::WaitMs))
            << "the page's view was not located in the browser's window";
        viewRect = x11().windowRect(view);
    }
    void TearDown() override
    {
        chromium::uninstallChromiumBrowser();
        X11Fixture::TearDown();
    }
    pel::test::LoopbackWebServer web;
    std::shared_ptr<chromium::ChromiumHub> hub;
    std::shared_ptr<chromium::ChromiumBrowser> page;
    Rect viewRect;
};

TEST_F(PointerOnDisplay, APressInAPageLeavesThePointerWhereTheUserPutIt)
{
    std::vector<MouseHookEvent> presses;
    const Subscription hook = mouseHook().install([&](const MouseHookEvent& event) {
        if (event.message == mouse_message::LeftButtonDown)
            presses.push_back(event);
    });
    const Point inPage{(viewRect.left + viewRect.right) / 2, (viewRect.top + viewRect.bottom) / 2};
    click(inPage);
    ASSERT_TRUE(waitFor([&] { return !presses.empty(); })) << "the press reached the hook";
    QTest::qWait(2 * X11MouseButtons::PageReportDelay.count()); // a move of the pointer would have come
    EXPECT_EQ(x11().cursorPosition(), inPage) << "the pointer was moved";
    EXPECT_EQ(presses.front().point, inPage);
}

class PagesOnDisplay : public RealBrowserWindows {
protected:
    // The keys are the display's, as the program chooses them on a display.
    void SetUp() override
    {
        RealBrowserWindows::SetUp();
        installX11KeyState();
    }
    void TearDown() override
    {
        uninstallX11KeyState();
        RealBrowserWindows::TearDown();
    }
    void prepareBrowser(chromium::LaunchOptions&) override
    {
        web.page("/words.html", WordsPage);
        web.page("/keeper.html", KeyKeepingPage);
        web.page("/popup-target.html", "<html><head><title>POPUP TARGET</title></head><body>pop-up</body></html>");
        for (const char* path : {"/opened.html", "/late.html"})
            web.page(path, "<html><head><title>Opened</title></head><body>opened</body></html>");
    }
    // Loads `path` in the page, and gives the place of its view on the screen
    // once the browser shows it (empty when it does not).
    Rect show(const std::string& path)
    {
        if (!browser::loadAndWait(page, web.url(path)))
            return {};
        const WindowHandle frame = page->hwnd();
        const WindowHandle real = realWindowOf(frame);
        auto* shown = dynamic_cast<chromium::ChromiumBrowser*>(page.get());
        if (!real || !shown || !browser::waitForFrames(*hub, shown->sessionId()))
            return {};
        const WindowHandle view = x11().childWindows(frame).front();
        if (!QTest::qWaitFor([&] { return x11().windowRect(view).top > x11().windowRect(real).top; }, browser::WaitMs))
            return {};
        return x11().windowRect(view);
    }
    // Waits until a second page is listed and has loaded `path`.
    bool opened(const std::string& path)
    {
        return QTest::qWaitFor(
            [&] {
                return shellWindows().count() == 2 && shellWindows().item(1)->locationUrl() == web.url(path)
                       && shellWindows().item(1)->readyState() == ReadyState::Complete;
            },
            browser::WaitMs);
    }
    long asked(const std::string& path) const
    {
        return std::count(web.requested().begin(), web.requested().end(), path);
    }
};

// However high in the page, a press in it is one in the browser's view: the
// window that a link at the very top opens is admitted in natural mode.
TEST_F(PagesOnDisplay, AWindowThatALinkAtTheTopOfThePageOpensIsAdmitted)
{
    const Rect view = show("/words.html");
    ASSERT_GT(view.width(), 0);
    click(Point{view.left + 100, view.top + 4});
    EXPECT_TRUE(opened("/opened.html")) << shellWindows().count() << " pages";
    EXPECT_TRUE(e->frm.terminated.empty()) << e->frm.terminated.front();
}

// A page that keeps a key's release to itself does not keep the key held:
// the key is the keyboard's, and the window that the page opens later is
// refused in strict mode.
TEST_F(PagesOnDisplay, AKeyLetGoIsNotHeldWhateverThePageKeepsToItself)
{
    constexpr std::uint32_t ShiftKey = 0xffe1;
    e->engine.EngineMode(false); // strict
    const Rect view = show("/keeper.html");
    ASSERT_GT(view.width(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->document()->title() == "Kept"; }, browser::WaitMs));
    click(Point{view.left + 200, view.top + 200}); // the keyboard's focus to the page
    ASSERT_TRUE(waitFor([&] { return e->engine.WindowClicked(); }));
    QTest::qWait(2 * X11MouseButtons::PageReportDelay.count());
    e->engine.PreventWin(true); // the click's grace period ends

    pressKeys({ShiftKey, 'a'});
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->document()->title() == "Typed"; }, browser::WaitMs));
    EXPECT_FALSE(keyState().isDown(Key::Shift));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !e->frm.terminated.empty(); }, browser::WaitMs))
        << "the page's later window was not refused";
    EXPECT_EQ(e->frm.terminated.front(), web.url("/late.html"));
    EXPECT_EQ(asked("/late.html"), 0);
}

// A pop-up that a page opens straight at an address has its page's title as
// its window's, and a window rule by that title closes it.
TEST_F(PagesOnDisplay, ARuleByThePagesTitleClosesAPopUpOpenedStraightAtItsAddress)
{
    const Rect view = show("/words.html");
    ASSERT_GT(view.width(), 0);
    click(Point{view.left + 100, view.top + 220});
    ASSERT_TRUE(opened("/popup-target.html")) << shellWindows().count() << " pages";
    const WindowHandle popUp = shellWindows().item(1)->hwnd();
    ASSERT_TRUE(QTest::qWaitFor([&] { return x11().title(popUp) == "POPUP TARGET - Web Browser"; }, browser::WaitMs))
        << x11().title(popUp);
    ASSERT_TRUE(
        e->engine.Rules().Assign({{pel::engine::rule_type::Window, "POPUP TARGET - Web Browser\1IEFrame"}}).ok());
    EXPECT_EQ(e->engine.WatchDog().WatchDogTick(), "POPUP TARGET - Web Browser");
    EXPECT_TRUE(QTest::qWaitFor([&] { return shellWindows().count() == 1; }, browser::WaitMs));
}

} // namespace
} // namespace pel::platform::x11::test

// Qt on the test's own display: the display starts before the application.
// Listing the tests needs no display.
int main(int argc, char** argv)
{
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        listing |= std::strncmp(argv[i], "--gtest_list_tests", 18) == 0;
    std::unique_ptr<pel::test::XvfbDisplay> display;
    if (!listing) {
        display = std::make_unique<pel::test::XvfbDisplay>();
        pel::platform::x11::test::X11Fixture::runQtOn(display.get());
    }
    if (display && display->started()) {
        setenv("DISPLAY", display->name().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    } else {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    return pel::test::runTestsOnFreshRoot(argc, argv);
}

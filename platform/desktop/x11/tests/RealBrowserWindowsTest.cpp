// The real browser with its windows on the display: each of its pages is a
// browser window of the desktop that stands for the browser's own window that
// shows it, so that where it is, its activation and its closing are real.
#include "EngineOnDisplay.h"
#include "X11Fixture.h"

#include "engine/modEnum.h"
#include "engine/tests/SiteManagerDouble.h"
#include "platform/browser/chromium/ChromiumBrowser.h"
#include "platform/browser/chromium/ProfileSearch.h"
#include "platform/browser/chromium/tests/RealBrowser.h"
#include "platform/com/Dispatch.h"
#include "platform/input/KeyState.h"
#include "platform/input/MouseHook.h"
#include "platform/input/x11/X11MouseButtons.h"
#include "platform/shell/ShellWindows.h"
#include "testing/LoopbackWebServer.h"
#include "testing/TempDir.h"

#include <QTest>

#include <algorithm>

namespace pel::platform::x11::test {
namespace {

namespace browser = pel::platform::chromium::test;

bool lists(const std::vector<WindowHandle>& windows, WindowHandle window)
{
    return std::find(windows.begin(), windows.end(), window) != windows.end();
}

Point centre(const Rect& r)
{
    return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

class RealBrowserWindows : public X11Fixture {
protected:
    void SetUp() override
    {
        X11Fixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (browser::requireChromium().empty())
            GTEST_SKIP() << browser::noChromiumReason();
        web.page("/one.html", "<title>First page</title><p>One</p>");
        web.page("/two.html", "<title>Second page</title><p>Two</p>");
        e = std::make_unique<EngineOnDisplay>(); // its desktop set up before the browser comes
        chromium::LaunchOptions options;
        options.headless = false;
        options.display = displayName();
        prepareBrowser(options);
        ASSERT_FALSE(HasFatalFailure());
        auto installed = chromium::installChromiumBrowser(options);
        ASSERT_TRUE(installed.ok()) << installed.message();
        hub = installed.value();
        ASSERT_TRUE(QTest::qWaitFor([] { return shellWindows().count() == 1; }, browser::WaitMs));
        page = shellWindows().item(0);
        ASSERT_TRUE(browser::loadAndWait(page, web.url("/one.html")));
        registerWasherDouble(); // the engine watches the browser only with its washer
        e->start();
        ASSERT_TRUE(e->engine.EngineState());
    }
    // Before the browser starts: what a fixture of its own adds.
    virtual void prepareBrowser(chromium::LaunchOptions&) {}
    void TearDown() override
    {
        chromium::uninstallChromiumBrowser(); // before the engine's simulation is reset
        e.reset();
        X11Fixture::TearDown();
    }

    // The browser's own windows on the display, as its process made them.
    std::vector<WindowHandle> browserWindows()
    {
        x11().windows().refresh(true);
        std::vector<WindowHandle> out;
        for (xcb_window_t w : x11().windows().stacking()) {
            const ClientWindow* c = x11().windows().find(w);
            if (c && c->process == static_cast<std::uint32_t>(hub->processId()))
                out.push_back(static_cast<WindowHandle>(w));
        }
        return out;
    }
    // The one window of the browser, once the page's window stands where it does.
    WindowHandle realWindowOf(WindowHandle frame)
    {
        WindowHandle real = 0;
        const bool found = QTest::qWaitFor(
            [&] {
                const std::vector<WindowHandle> all = browserWindows();
                real = all.size() == 1 ? all.front() : 0;
                return real && x11().windowRect(real).width() > 0 && x11().windowRect(frame) == x11().windowRect(real);
            },
            browser::WaitMs);
        EXPECT_TRUE(found) << "the page's window never stood where the browser's window does";
        return found ? real : 0;
    }

    pel::engine::clsWndUtils& utils() { return *e->engine.moWndUtils(); }

    pel::test::LoopbackWebServer web;
    std::shared_ptr<chromium::ChromiumHub> hub;
    BrowserPtr page;
    std::unique_ptr<EngineOnDisplay> e;
};

TEST_F(RealBrowserWindows, APageWindowIsListedAndFoundWhereTheBrowserWindowThatShowsItIs)
{
    const WindowHandle frame = page->hwnd();
    const WindowHandle real = realWindowOf(frame);
    ASSERT_NE(real, 0);
    EXPECT_EQ(x11().className(frame), "IEFrame");
    EXPECT_TRUE(x11().isVisible(frame));
    const std::vector<WindowHandle> tops = x11().topLevelWindows();
    EXPECT_TRUE(lists(tops, frame));
    EXPECT_FALSE(lists(tops, real)) << "the browser's window is listed as the page it shows, not twice";
    EXPECT_EQ(x11().topLevelOf(x11().windowFromPoint(centre(x11().windowRect(real)))), frame);
    EXPECT_EQ(x11().owner(frame).process, hub->processId());
}

// What the engine asks of a press decides whether a window that follows it
// was asked for: with the pointer in the page, the press is one in the
// browser's view; on the browser's bars above it, it is not.
TEST_F(RealBrowserWindows, ThePointerInThePageIsInItsViewAndOnTheBarsAboveItIsNot)
{
    const WindowHandle frame = page->hwnd();
    const WindowHandle real = realWindowOf(frame);
    ASSERT_NE(real, 0);
    const std::vector<WindowHandle> children = x11().childWindows(frame);
    ASSERT_EQ(children.size(), 1u);
    const WindowHandle view = children.front();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const Rect v = x11().windowRect(view);
            const Rect w = x11().windowRect(real);
            return v.top > w.top && v.bottom == w.bottom && v.left == w.left;
        },
        browser::WaitMs))
        << "the view is the part of the window below the browser's bars";
    const Rect v = x11().windowRect(view);
    const Point inPage = centre(v);
    const Point onBars{inPage.x, (x11().windowRect(real).top + v.top) / 2};
    EXPECT_EQ(x11().windowFromPoint(inPage), view);
    EXPECT_EQ(x11().windowFromPoint(onBars), frame);

    x11().setCursorPosition(inPage);
    EXPECT_EQ(utils().InspectClickedWindow(), "Internet Explorer_Server");
    EXPECT_TRUE(utils().MouseInValidRange());
    x11().setCursorPosition(onBars);
    EXPECT_EQ(utils().InspectClickedWindow(), "IEFrame");
    EXPECT_FALSE(utils().MouseInValidRange());
}

TEST_F(RealBrowserWindows, ARealClickInThePageReachesTheHookOnceAsAPressInTheView)
{
    const WindowHandle frame = page->hwnd();
    const WindowHandle real = realWindowOf(frame);
    ASSERT_NE(real, 0);
    const WindowHandle view = x11().childWindows(frame).front();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return x11().windowRect(view).top > x11().windowRect(real).top; }, browser::WaitMs));
    auto* shown = dynamic_cast<chromium::ChromiumBrowser*>(page.get());
    ASSERT_TRUE(shown && browser::waitForFrames(*hub, shown->sessionId()));
    std::vector<MouseHookEvent> presses;
    const Subscription watching = mouseHook().install([&](const MouseHookEvent& event) {
        if (event.message == mouse_message::LeftButtonDown)
            presses.push_back(event);
    });
    e->engine.WindowClicked(false);
    click(centre(x11().windowRect(view)));
    ASSERT_TRUE(waitFor([&] { return e->engine.WindowClicked(); })) << "the press reached the hook";
    QTest::qWait(2 * X11MouseButtons::PageReportDelay.count()); // a second report of the press would have come
    ASSERT_EQ(presses.size(), 1u) << "the page's report and the raw press are one press";
    EXPECT_EQ(presses.front().window, view);
    EXPECT_EQ(utils().LastClickedClass(), "Internet Explorer_Server");
    EXPECT_TRUE(utils().MouseInValidRange());
}

TEST_F(RealBrowserWindows, MovingActivatingAndTopmostActOnTheBrowserWindow)
{
    const WindowHandle frame = page->hwnd();
    const WindowHandle real = realWindowOf(frame);
    ASSERT_NE(real, 0);

    const Rect wanted{50, 60, 850, 660};
    ASSERT_TRUE(x11().setWindowRect(frame, wanted));
    EXPECT_TRUE(waitFor([&] { return x11().windowRect(real) == wanted; }))
        << "the browser's window moved to " << x11().windowRect(real).left << "," << x11().windowRect(real).top;

    const auto notes = client({.title = "Notes", .className = "PelNotes", .x = 500, .y = 400});
    const auto other = static_cast<WindowHandle>(notes->window());
    ASSERT_TRUE(x11().setForegroundWindow(other));
    ASSERT_TRUE(waitFor([&] { return x11().foregroundWindow() == other; }));
    ASSERT_TRUE(x11().setForegroundWindow(frame));
    EXPECT_TRUE(waitFor([&] { return x11().windows().activeWindow() == static_cast<xcb_window_t>(real); }))
        << "the browser's window became the active one";
    EXPECT_EQ(x11().foregroundWindow(), frame);

    ASSERT_TRUE(x11().setTopmost(frame, true));
    EXPECT_TRUE(waitFor([&] { return x11().isTopmost(real); }));
    EXPECT_TRUE(x11().isTopmost(frame));
}

TEST_F(RealBrowserWindows, TabsShareTheirWindowAndActivatingOneBringsItsTabForward)
{
    const WindowHandle first = page->hwnd();
    const WindowHandle real = realWindowOf(first);
    ASSERT_NE(real, 0);
    // A tab of the same window, as a page's link or the user opens one.
    ASSERT_TRUE(hub->pipe()
                    .call(QStringLiteral("Target.createTarget"),
                          {{QStringLiteral("url"), QString::fromStdString(web.url("/two.html"))}}, {},
                          std::chrono::milliseconds(browser::WaitMs))
                    .ok());
    ASSERT_TRUE(QTest::qWaitFor([] { return shellWindows().count() == 2; }, browser::WaitMs));
    const WindowHandle second = shellWindows().item(1)->hwnd();
    ASSERT_TRUE(QTest::qWaitFor([&] { return x11().title(real).starts_with("Second page"); }, browser::WaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return x11().windowRect(second) == x11().windowRect(real); }, browser::WaitMs));
    EXPECT_EQ(browserWindows().size(), 1u) << "the tab opened no window of its own";
    const Point inside = centre(x11().windowRect(real));
    EXPECT_EQ(x11().topLevelOf(x11().windowFromPoint(inside)), second) << "the window shows the tab in front";

    ASSERT_TRUE(x11().setForegroundWindow(first));
    EXPECT_TRUE(QTest::qWaitFor([&] { return x11().title(real).starts_with("First page"); }, browser::WaitMs))
        << "the first page's tab came to the front: " << x11().title(real);
    EXPECT_EQ(x11().topLevelOf(x11().windowFromPoint(inside)), first);
    const std::vector<WindowHandle> tops = x11().topLevelWindows();
    EXPECT_TRUE(lists(tops, first) && lists(tops, second));
    EXPECT_FALSE(lists(tops, real));
}

TEST_F(RealBrowserWindows, CloseBrowserClosesTheBrowserWindow)
{
    const WindowHandle frame = page->hwnd();
    const WindowHandle real = realWindowOf(frame);
    ASSERT_NE(real, 0);
    utils().TerminateWindowByHwnd(frame);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !x11().isWindow(real); }, browser::WaitMs))
        << "the browser's window is still on the display";
    EXPECT_FALSE(page->isAlive());
}

TEST_F(RealBrowserWindows, PanicClosesEveryWindowOfTheBrowser)
{
    ASSERT_NE(realWindowOf(page->hwnd()), 0);
    utils().Surf(web.url("/two.html"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return shellWindows().count() == 2 && browserWindows().size() == 2
                   && utils().IsIEInCollection(shellWindows().item(1)->hwnd());
        },
        browser::WaitMs))
        << "the second page has a window of its own, and the engine watches it: " << shellWindows().count()
        << " pages, " << browserWindows().size() << " windows of the browser";
    utils().TerminateAllWins();
    EXPECT_TRUE(QTest::qWaitFor([&] { return browserWindows().empty(); }, browser::WaitMs))
        << browserWindows().size() << " of the browser's windows are still on the display";
}

// The browser's profile searches with the loopback server, and the engine
// knows the stored site "mailbox".
class AddressBarOnDisplay : public RealBrowserWindows {
protected:
    void prepareBrowser(chromium::LaunchOptions& options) override
    {
        web.page("/mailbox.html", "<title>Mailbox</title>");
        web.page("/search?q=weather", "<title>Results</title>");
        options.profileDir = profile.path();
        const chromium::SearchProvider loopback{"Loopback", "loopback.test", web.url("/search") + "?q={searchTerms}"};
        ASSERT_TRUE(chromium::ProfileSearch(options.profileDir).prepare(loopback).ok());
        registerSiteManagerDouble();
    }
    // The user's hand, at a hand's pace: the address bar (Ctrl+L), the word,
    // Return. The browser gives the address bar the focus a moment after the
    // keys ask for it; keys before that go to the page.
    void typeIntoAddressBar(const std::string& word)
    {
        constexpr std::uint32_t ControlKey = 0xffe3;
        constexpr std::uint32_t ReturnKey = 0xff0d;
        pressKeys({ControlKey, 'l'});
        QTest::qWait(300);
        for (const char key : word) {
            pressKeys({static_cast<std::uint32_t>(key)});
            QTest::qWait(30);
        }
        QTest::qWait(100);
        pressKeys({ReturnKey});
    }
    // The page shows `path`, loaded and drawn (as the user sees it before
    // typing on).
    bool waitForAddress(const std::string& path)
    {
        auto* shown = dynamic_cast<chromium::ChromiumBrowser*>(page.get());
        return QTest::qWaitFor(
                   [&] { return page->locationUrl() == web.url(path) && page->readyState() == ReadyState::Complete; },
                   browser::WaitMs)
               && shown && browser::waitForFrames(*hub, shown->sessionId());
    }
    long asked(const std::string& path) const
    {
        return std::count(web.requested().begin(), web.requested().end(), path);
    }

    pel::test::TempDir profile;
};

TEST_F(AddressBarOnDisplay, AnAliasTypedIntoTheAddressBarOpensItsSiteAndAnotherWordIsSearchedFor)
{
    e->engine.SiteManager()->call(
        "SetStoredSites", com::Variant(std::vector<std::string>{storedSite(web.url("/mailbox.html"), "mailbox")}));
    e->engine.GetAliases();
    const WindowHandle frame = page->hwnd();
    const WindowHandle real = realWindowOf(frame);
    ASSERT_NE(real, 0);
    ASSERT_TRUE(x11().setForegroundWindow(frame));
    ASSERT_TRUE(waitFor([&] { return x11().windows().activeWindow() == static_cast<xcb_window_t>(real); }));

    typeIntoAddressBar("mailbox");
    EXPECT_TRUE(waitForAddress("/mailbox.html")) << page->locationUrl();
    EXPECT_EQ(asked("/search?q=mailbox"), 0) << "the alias never went to the search provider";

    typeIntoAddressBar("weather");
    EXPECT_TRUE(waitForAddress("/search?q=weather")) << page->locationUrl();
    EXPECT_EQ(asked("/search?q=weather"), 1);
}

// The user's hand in a page on the display: presses and keys are the
// desktop's, whatever the page does with its own events; the page only tells
// that a press fell in it.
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

class PagesOnDisplay : public RealBrowserWindows {
protected:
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
    std::string evaluate(const char* expression)
    {
        auto* shown = dynamic_cast<chromium::ChromiumBrowser*>(page.get());
        const auto answer = hub->pipe().call(
            QStringLiteral("Runtime.evaluate"),
            {{QStringLiteral("expression"), QString::fromLatin1(expression)}, {QStringLiteral("returnByValue"), true}},
            shown->sessionId(), std::chrono::milliseconds(browser::WaitMs));
        return answer ? answer->value(QStringLiteral("result"))
                            .toObject()
                            .value(QStringLiteral("value"))
                            .toString()
                            .toStdString()
                      : std::string();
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

TEST_F(PagesOnDisplay, APressInAPageLeavesThePointerWhereTheUserPutItAndADoubleClickSelectsAWord)
{
    const Rect view = show("/words.html");
    ASSERT_GT(view.width(), 0);
    const Point onWord{view.left + 70, view.top + 112};
    e->engine.WindowClicked(false);
    click(onWord);
    ASSERT_TRUE(waitFor([&] { return e->engine.WindowClicked(); })) << "the press reached the hook";
    QTest::qWait(2 * X11MouseButtons::PageReportDelay.count());
    EXPECT_EQ(x11().cursorPosition(), onWord) << "the pointer was moved";
    EXPECT_EQ(utils().LastClickedClass(), "Internet Explorer_Server");

    click(onWord, 2);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return evaluate("getSelection().toString().trim()") == "alpha"; }, browser::WaitMs))
        << "selected: \"" << evaluate("getSelection().toString()") << '"';
    EXPECT_EQ(x11().cursorPosition(), onWord);
}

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

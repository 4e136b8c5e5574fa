// The real browser with its windows on the display: each of its pages is a
// browser window of the desktop that stands for the browser's own window that
// shows it, so that where it is, its activation and its closing are real.
#include "RealBrowserOnDisplay.h"

#include "platform/browser/chromium/ProfileSearch.h"
#include "platform/com/Dispatch.h"
#include "platform/input/x11/X11MouseButtons.h"
#include "testing/TempDir.h"

namespace pel::platform::x11::test {
namespace {

using browser_on_display::centre;
using browser_on_display::lists;
using browser_on_display::RealBrowserWindows;
namespace browser = pel::platform::chromium::test;

// The page's handle and the handle of the browser's X window are compared throughout: both name
// the same place, but only the page's may turn up in lists and hit tests.
TEST_F(RealBrowserWindows, APageWindowIsListedAndFoundWhereTheBrowserWindowThatShowsItIs)
{
    const WindowHandle frame = page->hwnd();
    // Polls until the browser has exactly one window, not empty, with the same rectangle as the
    // page's. It gives 0 on a timeout, so the check below must come before any use of `real`.
    const WindowHandle real = realWindowOf(frame);
    ASSERT_NE(real, 0);
    EXPECT_EQ(x11().className(frame), "IEFrame");
    EXPECT_TRUE(x11().isVisible(frame));
    const std::vector<WindowHandle> tops = x11().topLevelWindows();
    EXPECT_TRUE(lists(tops, frame));
    EXPECT_FALSE(lists(tops, real)) << "the browser's window is listed as the page it shows, not twice";
    // The window under that point is the page's view, a child, so topLevelOf() is needed to climb
    // to the page's own window.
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
    // The view's place inside the window becomes known only some time after the page is listed, so
    // the rectangles are read afresh on each poll until they fit.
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
    // Halfway down the bars: with the window's top at 60 and the view's at 140, the point is at y
    // = 100. The wait above guarantees that the view starts lower than the window, so there are
    // bars to point at.
    const Point onBars{inPage.x, (x11().windowRect(real).top + v.top) / 2};
    EXPECT_EQ(x11().windowFromPoint(inPage), view);
    EXPECT_EQ(x11().windowFromPoint(onBars), frame);

    // No button is pressed here: the engine's answers follow from where the pointer stands, so it
    // has to be moved before each pair of questions.
    x11().setCursorPosition(inPage);
    EXPECT_EQ(utils().InspectClickedWindow(), "Internet Explorer_Server");
    EXPECT_TRUE(utils().MouseInValidRange());
    x11().setCursorPosition(onBars);
    EXPECT_EQ(utils().InspectClickedWindow(), "IEFrame");
    EXPECT_FALSE(utils().MouseInValidRange());
}

// One click can be told twice, by the raw press and by the page itself. The test counts what the
// hook passes on and checks which window the press is said to have hit.
TEST_F(RealBrowserWindows, ARealClickInThePageReachesTheHookOnceAsAPressInTheView)
{
    const WindowHandle frame = page->hwnd();
    const WindowHandle real = realWindowOf(frame);
    ASSERT_NE(real, 0);
    const WindowHandle view = x11().childWindows(frame).front();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return x11().windowRect(view).top > x11().windowRect(real).top; }, browser::WaitMs));
    // The view having a place is not enough for a click: the page must also be drawing before it
    // can take one.
    auto* shown = dynamic_cast<chromium::ChromiumBrowser*>(page.get());
    ASSERT_TRUE(shown && browser::waitForFrames(*hub, shown->sessionId()));
    std::vector<MouseHookEvent> presses;
    // Declared after `presses`, so it is destroyed first: the listener holds a reference to the
    // vector and must not outlive it.
    const Subscription watching = mouseHook().install([&](const MouseHookEvent& event) {
        if (event.message == mouse_message::LeftButtonDown)
            presses.push_back(event);
    });
    // Clears the engine's mark, so that the wait below can end only through the click made next.
    e->engine.WindowClicked(false);
    click(centre(x11().windowRect(view)));
    ASSERT_TRUE(waitFor([&] { return e->engine.WindowClicked(); })) << "the press reached the hook";
    QTest::qWait(2 * X11MouseButtons::PageReportDelay.count()); // a second report of the press would have come
    ASSERT_EQ(presses.size(), 1u) << "the page's report and the raw press are one press";
    EXPECT_EQ(presses.front().window, view);
    EXPECT_EQ(utils().LastClickedClass(), "Internet Explorer_Server");
    EXPECT_TRUE(utils().MouseInValidRange());
}

// Each request names the page's window, and its effect is then looked for on the browser's own
// window. The window manager carries the requests out in its own time, hence the waits.
TEST_F(RealBrowserWindows, MovingActivatingAndTopmostActOnTheBrowserWindow)
{
    const WindowHandle frame = page->hwnd();
    const WindowHandle real = realWindowOf(frame);
    ASSERT_NE(real, 0);

    const Rect wanted{50, 60, 850, 660};
    ASSERT_TRUE(x11().setWindowRect(frame, wanted));
    EXPECT_TRUE(waitFor([&] { return x11().windowRect(real) == wanted; }))
        << "the browser's window moved to " << x11().windowRect(real).left << "," << x11().windowRect(real).top;

    // Another program's window takes the foreground first. Without it the browser could be active
    // already, and activating the page would prove nothing.
    const auto notes = client({.title = "Notes", .className = "PelNotes", .x = 500, .y = 400});
    const auto other = static_cast<WindowHandle>(notes->window());
    ASSERT_TRUE(x11().setForegroundWindow(other));
    ASSERT_TRUE(waitFor([&] { return x11().foregroundWindow() == other; }));
    ASSERT_TRUE(x11().setForegroundWindow(frame));
    EXPECT_TRUE(waitFor([&] { return x11().windows().activeWindow() == static_cast<xcb_window_t>(real); }))
        << "the browser's window became the active one";
    // activeWindow() above names the browser's window as the display knows it, while
    // foregroundWindow() answers with the page that this window shows.
    EXPECT_EQ(x11().foregroundWindow(), frame);

    ASSERT_TRUE(x11().setTopmost(frame, true));
    EXPECT_TRUE(waitFor([&] { return x11().isTopmost(real); }));
    EXPECT_TRUE(x11().isTopmost(frame));
}

// Two pages share one X window here, so both have the same rectangle, and only a hit test tells
// which of them is in front.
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
    // Only the start is compared, since the browser may put text of its own after the page's
    // title.
    ASSERT_TRUE(QTest::qWaitFor([&] { return x11().title(real).starts_with("Second page"); }, browser::WaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return x11().windowRect(second) == x11().windowRect(real); }, browser::WaitMs));
    EXPECT_EQ(browserWindows().size(), 1u) << "the tab opened no window of its own";
    // Taken once and used for both hit tests: the same point gives the second page now and the
    // first after its tab is activated.
    const Point inside = centre(x11().windowRect(real));
    EXPECT_EQ(x11().topLevelOf(x11().windowFromPoint(inside)), second) << "the window shows the tab in front";

    ASSERT_TRUE(x11().setForegroundWindow(first));
    EXPECT_TRUE(QTest::qWaitFor([&] { return x11().title(real).starts_with("First page"); }, browser::WaitMs))
        << "the first page's tab came to the front: " << x11().title(real);
    EXPECT_EQ(x11().topLevelOf(x11().windowFromPoint(inside)), first);
    // The tab behind stays listed as a top-level window too, so a page does not vanish from the
    // desktop when another tab covers it.
    const std::vector<WindowHandle> tops = x11().topLevelWindows();
    EXPECT_TRUE(lists(tops, first) && lists(tops, second));
    EXPECT_FALSE(lists(tops, real));
}

// The engine is given the page's handle only. `real` is found beforehand, because it can no longer
// be looked up by the page once that is closed.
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
            // The count is tested first, so item(1) is asked for only once there is a second page.
            // The engine must have that page in its collection before it is told to close all
            // windows.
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
    // Runs before the browser starts and before the engine does, so the profile is ready when the
    // browser reads it and the site manager is registered when the engine starts.
    void prepareBrowser(chromium::LaunchOptions& options) override
    {
        web.page("/mailbox.html", "<title>Mailbox</title>");
        web.page("/search?q=weather", "<title>Results</title>");
        options.profileDir = profile.path();
        // The browser puts the typed words in place of {searchTerms}: "weather" becomes a request
        // for /search?q=weather, the page served above.
        const chromium::SearchProvider loopback{"Loopback", "loopback.test", web.url("/search") + "?q={searchTerms}"};
        ASSERT_TRUE(chromium::ProfileSearch(options.profileDir).prepare(loopback).ok());
        registerSiteManagerDouble();
    }
    // Whether the page's document has the keyboard's focus; true when it
    // does not answer.
    bool pageHasFocus()
    {
        auto* shown = dynamic_cast<chromium::ChromiumBrowser*>(page.get());
        const auto answer = hub->pipe().call(QStringLiteral("Runtime.evaluate"),
                                             {{QStringLiteral("expression"), QStringLiteral("document.hasFocus()")},
                                              {QStringLiteral("returnByValue"), true}},
                                             shown ? shown->sessionId() : QString(), std::chrono::seconds(10));
        // With returnByValue the answer nests the boolean as result.value. Counting silence as
        // focus keeps typeIntoAddressBar() waiting rather than typing into the page.
        return !answer || answer->value(QStringLiteral("result")).toObject().value(QStringLiteral("value")).toBool();
    }
    // The user's hand, at a hand's pace: the address bar (Ctrl+L), the word,
    // Return. The browser gives the address bar the focus a moment after the
    // keys ask for it, which the page's document tells; keys before that go
    // to the page.
    void typeIntoAddressBar(const std::string& word)
    {
        constexpr std::uint32_t ControlKey = 0xffe3;
        constexpr std::uint32_t ReturnKey = 0xff0d;
        pressKeys({ControlKey, 'l'});
        EXPECT_TRUE(QTest::qWaitFor([&] { return !pageHasFocus(); }, browser::WaitMs))
            << "the address bar did not take the keyboard's focus";
        for (const char key : word) {
            // For plain ASCII characters the X key symbol equals the character code, 'm' being
            // 0x6d, so the cast is enough. Words with other characters would need a real
            // conversion.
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
        // The address can change before the document has loaded, so both are required, and drawing
        // is waited for only after that.
        return QTest::qWaitFor(
                   [&] { return page->locationUrl() == web.url(path) && page->readyState() == ReadyState::Complete; },
                   browser::WaitMs)
               && shown && browser::waitForFrames(*hub, shown->sessionId());
    }
    long asked(const std::string& path) const
    {
        // Compares the whole path with its query, so searches for different words are counted
        // apart.
        return std::count(web.requested().begin(), web.requested().end(), path);
    }

    // Outlives the browser that uses it: TearDown() stops the browser before the fixture's members
    // are destroyed.
    pel::test::TempDir profile;
};

TEST_F(AddressBarOnDisplay, AnAliasTypedIntoTheAddressBarOpensItsSiteAndAnotherWordIsSearchedFor)
{
    // The stored site must be in place before GetAliases(), which makes the engine take in the
    // alias.
    e->engine.SiteManager()->call(
        "SetStoredSites", com::Variant(std::vector<std::string>{storedSite(web.url("/mailbox.html"), "mailbox")}));
    e->engine.GetAliases();
    const WindowHandle frame = page->hwnd();
    const WindowHandle real = realWindowOf(frame);
    ASSERT_NE(real, 0);
    ASSERT_TRUE(x11().setForegroundWindow(frame));
    // Simulated keys go to whichever window has the keyboard, so typing waits until the browser's
    // window is the active one.
    ASSERT_TRUE(waitFor([&] { return x11().windows().activeWindow() == static_cast<xcb_window_t>(real); }));

    typeIntoAddressBar("mailbox");
    EXPECT_TRUE(waitForAddress("/mailbox.html")) << page->locationUrl();
    EXPECT_EQ(asked("/search?q=mailbox"), 0) << "the alias never went to the search provider";

    typeIntoAddressBar("weather");
    EXPECT_TRUE(waitForAddress("/search?q=weather")) << page->locationUrl();
    // The second word is the counterproof: it shows that searches do reach the loopback server, so
    // the zero for "mailbox" means that none was made.
    EXPECT_EQ(asked("/search?q=weather"), 1);
}

} // namespace
} // namespace pel::platform::x11::test

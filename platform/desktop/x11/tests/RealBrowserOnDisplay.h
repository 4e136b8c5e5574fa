#pragma once

// The real browser with its windows on the display, watched by a started
// engine: each of its pages is a browser window of the desktop that stands
// for the browser's own window that shows it.
#include "EngineOnDisplay.h"
#include "X11Fixture.h"

#include "engine/tests/SiteManagerDouble.h"
#include "platform/browser/chromium/ChromiumBrowser.h"
#include "platform/browser/chromium/tests/RealBrowser.h"
#include "platform/input/MouseHook.h"
#include "platform/shell/ShellWindows.h"
#include "testing/LoopbackWebServer.h"

#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

namespace pel::platform::x11::test::browser_on_display {

namespace browser = pel::platform::chromium::test;

inline bool lists(const std::vector<WindowHandle>& windows, WindowHandle window)
{
    return std::find(windows.begin(), windows.end(), window) != windows.end();
}

inline Point centre(const Rect& r)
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

} // namespace pel::platform::x11::test::browser_on_display

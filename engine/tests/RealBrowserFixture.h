#pragma once

// The engine watching the real browser: pages from a loopback server, real
// clicks in them, and the engine's own reactions.
#include "EngineFixture.h"

#include "platform/browser/chromium/ChromiumBrowser.h"
#include "platform/browser/chromium/ChromiumBrowserEngine.h"
#include "platform/browser/chromium/ChromiumHub.h"
#include "platform/browser/chromium/tests/RealBrowser.h"
#include "platform/shell/ShellWindows.h"
#include "testing/LoopbackWebServer.h"

#include <QTest>

#include <algorithm>
#include <string>

namespace pel::engine::test {

inline constexpr int RealBrowserWaitMs = platform::chromium::test::WaitMs;

// The real browser with one page listed, watched by a started engine whose
// main window logs every line. Pages are served by `web`; SetUp() of a derived
// fixture adds its pages before calling this one's.
class RealBrowserFixture : public EngineFixture {
protected:
    void SetUp() override
    {
        using namespace pel::platform;
        if (chromium::test::requireChromium().empty())
            GTEST_SKIP() << chromium::test::noChromiumReason();
        if (chromium::test::displayMissing())
            GTEST_SKIP() << chromium::test::testDisplay().error();
        BrowserPtr first;
        const std::string failed = chromium::test::startRealBrowser(hub, first);
        ASSERT_EQ(failed, "");
        page = std::dynamic_pointer_cast<chromium::ChromiumBrowser>(first);
        ASSERT_TRUE(page);
        registerWasherDouble();
        frm.height = 6840; // the tall layout: every line is logged
        start();
    }
    void TearDown() override { platform::chromium::uninstallChromiumBrowser(); }
    // Loads a page other than the one shown (a page of many frames may take
    // longer than usual on a loaded machine).
    void load(const std::string& path, int waitMs = RealBrowserWaitMs)
    {
        page->navigate2(web.url(path), 0, {}, {}, {});
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return page->locationUrl() == web.url(path) && page->readyState() == platform::ReadyState::Complete;
            },
            waitMs))
            << logText();
        ASSERT_TRUE(platform::chromium::test::waitForFrames(*hub, page->sessionId()));
    }
    // A real left click of the page at a point of its view, with the keys
    // given as the protocol's modifier bits (1 Alt, 2 Ctrl, 4 Meta, 8 Shift).
    void click(int x, int y, int modifiers = 0)
    {
        for (const char* type : {"mousePressed", "mouseReleased"})
            platform::chromium::test::postMouse(*hub, page->sessionId(), type, x, y, modifiers);
    }
    bool loggedStart(const std::string& prefix) const
    {
        return std::any_of(frm.queue.begin(), frm.queue.end(),
                           [&](const std::string& l) { return l.starts_with(prefix); });
    }
    int countStart(const std::string& prefix) const
    {
        return static_cast<int>(std::count_if(frm.queue.begin(), frm.queue.end(),
                                              [&](const std::string& l) { return l.starts_with(prefix); }));
    }
    std::string logText() const
    {
        std::string out;
        for (const std::string& l : frm.queue)
            out += l + "\n";
        return out;
    }
    // How many times the server was asked for `path`.
    long asked(const std::string& path) const
    {
        const auto& all = web.requested();
        return std::count(all.begin(), all.end(), path);
    }

    pel::test::LoopbackWebServer web;
    std::shared_ptr<platform::chromium::ChromiumHub> hub;
    std::shared_ptr<platform::chromium::ChromiumBrowser> page;
};

} // namespace pel::engine::test

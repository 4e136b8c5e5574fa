// A browser's windows from their start: the page that a new window is sent to
// is the one it is complete with, whether or not the browser had to be started
// for it.
#include "platform/browser/chromium/ChromiumBrowserEngine.h"
#include "platform/browser/chromium/tests/PageFixture.h"
#include "platform/shell/ShellWindows.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pel::platform::chromium {
namespace {

using test::ChromiumBrowserTest;
using test::WaitMs;

// A case of a table: what it is named (or the page it uses), and whether the
// browser has ended before it.
struct BrowserRun {
    const char* name;
    bool ended;
};

// Ends the browser as its user does, and waits until it has gone.
void endBrowser(ChromiumHub& hub)
{
    hub.pipe().post(QStringLiteral("Browser.close"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !hub.pipe().isConnected(); }, WaitMs));
}

// A new window navigated at once, as "Surf and fill" does: it is not complete
// before the page asked for has loaded, also when the browser had ended and
// its first window is the new one (shown, with about:blank, before the
// navigation could be sent).
TEST_F(ChromiumBrowserTest, AWindowWithANavigationPendingIsNotComplete)
{
    const BrowserRun cases[] = {{"a running browser", false}, {"a browser that had ended", true}};
    for (const BrowserRun& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.ended)
            endBrowser(*hub);
        const std::string url = web.url("/other.html");
        BrowserPtr next = createBrowserApplication();
        next->setRegisterAsBrowser(true);
        next->setVisible(true);
        next->navigate2(url, 0, {}, {}, {});
        std::string completeWith = "(never complete)";
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                if (next->readyState() != ReadyState::Complete)
                    return false;
                completeWith = next->locationUrl();
                return true;
            },
            WaitMs));
        EXPECT_EQ(completeWith, url) << "the window was complete before its page had loaded";
        next->quit();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !next->isAlive(); }, WaitMs));
    }
}

// Whoever hears of a registration takes the list's last entry for the window
// registered, as the engine does: windows listed one right after the other
// are each told while they are the last entry, so that none goes unwatched
// (and the windows it opens without a verdict).
TEST_F(ChromiumBrowserTest, EachWindowIsTheLastEntryWhileItsRegistrationIsTold)
{
    BrowserPtr second = createBrowserApplication();
    BrowserPtr third = createBrowserApplication();
    ASSERT_TRUE(test::loadAndWait(second, web.url("/other.html")));
    ASSERT_TRUE(test::loadAndWait(third, web.url("/other.html")));
    std::vector<BrowserPtr> taken;
    Subscription told = shellWindows().onWindowRegistered(
        [&](std::int32_t) { taken.push_back(shellWindows().item(shellWindows().count() - 1)); });
    second->setRegisterAsBrowser(true);
    third->setRegisterAsBrowser(true);
    EXPECT_EQ(shellWindows().count(), 3) << "each is listed at once";
    ASSERT_TRUE(QTest::qWaitFor([&] { return taken.size() == 2; }, WaitMs));
    EXPECT_EQ(taken[0], second);
    EXPECT_EQ(taken[1], third);
}

// The browser on a profile of the test's own, and the program started again
// on it.
class StartPageTest : public test::ChromiumBrowserTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(profile.isValid());
        profileDir = profile.path().toStdString();
        web.page("/home.html", "<html><head><title>Home</title></head><body>home</body></html>");
        web.page("/start.html", "<html><head><title>Start</title></head><body>start</body></html>");
        test::ChromiumBrowserTest::SetUp();
    }
    void restart()
    {
        subscription.reset();
        page.reset();
        uninstallChromiumBrowser();
        hub.reset(); // the browser ends
        ASSERT_EQ(test::startRealBrowser(hub, page, profileDir), "");
    }
    QTemporaryDir profile;
};

// The start page set (as the options do) while the browser runs, or once it
// has ended, is the page of its first window at its next start.
TEST_F(StartPageTest, TheStartPageIsThePageOfTheBrowsersFirstWindow)
{
    const BrowserRun cases[] = {{"/home.html", false}, {"/start.html", true}};
    for (const BrowserRun& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.ended)
            endBrowser(*hub);
        const std::string url = web.url(c.name);
        ASSERT_TRUE(browserEngine().setStartPage(url).ok());
        EXPECT_EQ(browserEngine().startPage(), url);
        auto& engine = dynamic_cast<ChromiumBrowserEngine&>(browserEngine());
        ASSERT_TRUE(QTest::qWaitFor([&] { return engine.startPageOfProfile().settled(); }, WaitMs));
        restart();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return page->locationUrl() == url && page->readyState() == ReadyState::Complete; }, WaitMs))
            << "the first window shows " << page->locationUrl();
        EXPECT_EQ(browserEngine().startPage(), url);
    }
}

} // namespace
} // namespace pel::platform::chromium

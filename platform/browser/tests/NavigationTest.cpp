#include "platform/browser/Browser.h"
#include "platform/browser/sim/SimBrowser.h"
#include "platform/shell/ShellWindows.h"
#include "platform/testdriver/SimDriver.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace pel::platform::sim {
namespace {

using Log = std::vector<std::string>;

// Records a page window's events.
class PageSink : public PageWindowEventSink {
public:
    explicit PageSink(Log& log)
        : log_(log)
    {
    }
    void onLoad() override { log_.push_back("load"); }
    void onUnload() override { log_.push_back("unload"); }
    void onBeforeUnload() override { log_.push_back("beforeunload"); }

private:
    Log& log_;
};

// Records a browser's events; hooks the page window at DownloadComplete as a
// watcher of the browser would. Each event can run a test's action.
class Recorder : public BrowserEventSink {
public:
    explicit Recorder(Log& log)
        : log_(log)
        , pageSink_(log)
    {
    }

    std::function<void(std::string& url, bool& cancel)> onBeforeNavigate;
    std::function<void()> onDownloadBegin;
    std::function<void(std::int32_t& status, bool& cancel)> onError;

    void hookPage(const BrowserPtr& browser)
    {
        if (auto doc = browser->document())
            page_ = doc->parentWindow()->advise(pageSink_);
    }

    void beforeNavigate2(const BrowserPtr& b, std::string& url, std::int32_t&, std::string& frame, std::string&,
                         std::string&, bool& cancel) override
    {
        log_.push_back("BeforeNavigate2 " + url + (frame.empty() ? "" : " in " + frame));
        (void)b;
        if (onBeforeNavigate)
            onBeforeNavigate(url, cancel);
    }
    void navigateComplete2(const BrowserPtr&, const std::string& url) override
    {
        log_.push_back("NavigateComplete2 " + url);
    }
    void documentComplete(const BrowserPtr&, const std::string& url) override
    {
        log_.push_back("DocumentComplete " + url);
    }
    void downloadBegin() override
    {
        log_.push_back("DownloadBegin");
        if (onDownloadBegin)
            onDownloadBegin();
    }
    void downloadComplete() override
    {
        log_.push_back("DownloadComplete");
        if (browser)
            hookPage(browser);
    }
    void navigateError(const BrowserPtr&, const std::string& url, const std::string&, std::int32_t& status,
                       bool& cancel) override
    {
        log_.push_back("NavigateError " + url + " " + std::to_string(status));
        if (onError)
            onError(status, cancel);
    }
    void titleChange(const std::string& title) override { log_.push_back("TitleChange " + title); }
    void commandStateChange(std::int32_t command, bool enable) override
    {
        log_.push_back("CommandStateChange " + std::to_string(command) + (enable ? " on" : " off"));
    }
    void onQuit() override { log_.push_back("OnQuit"); }

    BrowserPtr browser;

private:
    Log& log_;
    PageSink pageSink_;
    Subscription page_;
};

class NavigationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        driver.addPage("http://a.example/", "<title>A</title><p>first</p>");
        driver.addPage("http://b.example/",
                       R"(<title>B</title><iframe name="side" src="/side" width="100" height="100"></iframe>)");
        driver.addPage("http://b.example/side", "<title>Side</title>");
        driver.addPage("http://c.example/", "<title>C</title>");
    }

    // A browser on page A with a recorder whose page window is hooked.
    BrowserPtr browserOnA()
    {
        auto b = driver.openBrowser("http://a.example/");
        recorder.browser = b;
        connection = b->advise(recorder);
        recorder.hookPage(b);
        return b;
    }

    Driver driver;
    Log log;
    Recorder recorder{log};
    Subscription connection;
};

TEST_F(NavigationTest, EventsOfANavigationToAPageWithAFrame)
{
    auto b = browserOnA();
    driver.navigate(b, "http://b.example/");

    const Log expected{
        "beforeunload",
        "BeforeNavigate2 http://b.example/",
        "DownloadBegin",
        "unload",
        "NavigateComplete2 http://b.example/",
        "CommandStateChange 1 off",
        "CommandStateChange 2 on",
        "BeforeNavigate2 http://b.example/side in side",
        "NavigateComplete2 http://b.example/side",
        "DocumentComplete http://b.example/side",
        "DownloadComplete",
        "load",
        "DocumentComplete http://b.example/",
        "TitleChange B",
    };
    EXPECT_EQ(log, expected);
    EXPECT_EQ(b->readyState(), ReadyState::Complete);
    EXPECT_EQ(b->locationName(), "B");

    // The frame is an embedded browser of the page.
    const auto objects = b->document()->embeddedObjects();
    ASSERT_EQ(objects.size(), 1u);
    ASSERT_TRUE(objects[0].browser);
    EXPECT_EQ(objects[0].browser->locationUrl(), "http://b.example/side");
    EXPECT_EQ(objects[0].browser->document()->title(), "Side");
    EXPECT_EQ(objects[0].browser->parentBrowser(), b);

    // Leaving the page ends the frame.
    driver.navigate(b, "http://c.example/");
    EXPECT_FALSE(objects[0].browser->isAlive());
}

// How many levels of frames below `b` show a page: the first frame of each
// page, followed down while it shows one.
int loadedFrameLevels(const BrowserPtr& b)
{
    int levels = 0;
    for (DocumentPtr doc = b->document(); doc;) {
        const auto objects = doc->embeddedObjects();
        if (objects.empty() || !objects[0].browser || objects[0].browser->locationUrl() == "about:blank")
            break;
        ++levels;
        doc = objects[0].browser->document();
    }
    return levels;
}

struct FrameLoopCase {
    std::string name;
    std::vector<std::pair<std::string, std::string>> pages; // address, markup
    int levels;                                             // frame levels that load
};

class FrameLoops : public ::testing::TestWithParam<FrameLoopCase> {
protected:
    Driver driver;
};

// A page that frames itself, directly or through others, would load forever;
// frames load only down to a bounded depth and never a page around them.
TEST_P(FrameLoops, EndWithAnEmptyFrame)
{
    for (const auto& [address, markup] : GetParam().pages)
        driver.addPage(address, markup);
    const BrowserPtr b = driver.openBrowser(GetParam().pages.front().first);
    EXPECT_EQ(b->readyState(), ReadyState::Complete);
    EXPECT_EQ(loadedFrameLevels(b), GetParam().levels);
}

std::vector<std::pair<std::string, std::string>> frameChain(int length)
{
    std::vector<std::pair<std::string, std::string>> pages;
    for (int i = 0; i < length; ++i)
        pages.emplace_back("http://deep.example/" + std::to_string(i),
                           "<iframe src=\"/" + std::to_string(i + 1) + "\"></iframe>");
    return pages;
}

INSTANTIATE_TEST_SUITE_P(
    Table, FrameLoops,
    ::testing::Values(FrameLoopCase{"itself", {{"http://loop.example/", "<iframe src=\"/\"></iframe>"}}, 0},
                      FrameLoopCase{"itself_with_a_fragment",
                                    {{"http://loop.example/a", "<iframe src=\"HTTP://LOOP.example/a#top\"></iframe>"}},
                                    0},
                      FrameLoopCase{"each_other",
                                    {{"http://x.example/", "<iframe src=\"http://y.example/\"></iframe>"},
                                     {"http://y.example/", "<iframe src=\"http://x.example/\"></iframe>"}},
                                    1},
                      FrameLoopCase{"a_long_chain", frameChain(SimBrowser::kMaxFrameDepth + 20),
                                    SimBrowser::kMaxFrameDepth},
                      FrameLoopCase{"a_short_chain", frameChain(5), 5}),
    [](const ::testing::TestParamInfo<FrameLoopCase>& info) { return info.param.name; });

TEST_F(NavigationTest, ACancelledNavigationLeavesThePage)
{
    auto b = browserOnA();
    recorder.onBeforeNavigate = [](std::string&, bool& cancel) { cancel = true; };
    driver.navigate(b, "http://c.example/");
    EXPECT_EQ(log, (Log{"beforeunload", "BeforeNavigate2 http://c.example/"}));
    EXPECT_EQ(b->locationUrl(), "http://a.example/");
    EXPECT_EQ(b->readyState(), ReadyState::Complete);
}

TEST_F(NavigationTest, ANavigationStartedInsideBeforeNavigateReplacesTheOneUnderWay)
{
    auto b = browserOnA();
    recorder.onBeforeNavigate = [&](std::string& url, bool&) {
        if (url == "http://alias.example/")
            b->navigate2("http://c.example/");
    };
    driver.navigate(b, "http://alias.example/");
    EXPECT_EQ(b->locationUrl(), "http://c.example/");
    for (const auto& line : log)
        EXPECT_NE(line, "NavigateError http://alias.example/ " + std::to_string(navigate_status::ResourceNotFound));
}

TEST_F(NavigationTest, AnAddressThatCannotBeReachedRaisesNavigateErrorThenShowsTheErrorPage)
{
    auto b = browserOnA();
    std::int32_t reported = 0;
    recorder.onError = [&](std::int32_t& status, bool&) { reported = status; };

    driver.navigate(b, "http://nowhere.example/");
    EXPECT_EQ(reported, navigate_status::ResourceNotFound);
    EXPECT_EQ(b->locationUrl().rfind("res://", 0), 0u);
    EXPECT_EQ(b->readyState(), ReadyState::Complete);

    driver.addPage("http://gone.example/", WebPage{"<title>Missing</title>", 404, 0});
    driver.navigate(b, "http://gone.example/");
    EXPECT_EQ(reported, 404);

    // Offline, no page of the web loads; a cancelled error keeps the page shown.
    driver.navigate(b, "http://a.example/");
    driver.setOnline(false);
    recorder.onError = [&](std::int32_t& status, bool& cancel) {
        reported = status;
        cancel = true;
    };
    reported = 0;
    driver.navigate(b, "http://c.example/");
    EXPECT_EQ(reported, navigate_status::ResourceNotFound);
    EXPECT_EQ(b->locationUrl(), "http://a.example/");
}

TEST_F(NavigationTest, HandlersMayReenterTheBrowser)
{
    auto b = browserOnA();

    // A second sink that removes itself during its first event hears nothing more.
    Log other;
    Recorder second(other);
    Subscription secondConnection = b->advise(second);
    second.onDownloadBegin = [&] { secondConnection.reset(); };
    // The first sink lets pending work run inside the event.
    recorder.onDownloadBegin = [&] { driver.pump(); };
    driver.navigate(b, "http://c.example/");
    EXPECT_EQ(other.back(), "DownloadBegin");
    EXPECT_EQ(b->locationUrl(), "http://c.example/");

    // Quitting from inside an event ends the navigation and the browser.
    recorder.onDownloadBegin = [&] { b->quit(); };
    log.clear();
    driver.navigate(b, "http://a.example/");
    EXPECT_FALSE(b->isAlive());
    EXPECT_EQ(log.back(), "OnQuit");
    for (const auto& line : log)
        EXPECT_NE(line, "NavigateComplete2 http://a.example/");
}

TEST_F(NavigationTest, AScriptLinkAsksBeforeUnloadWithItsAddressInTheStatusText)
{
    driver.addPage(
        "http://s.example/",
        R"html(<a id="go" href="javascript:window.open('http://c.example/')" style="left:0;top:0;width:50px;height:20px">go</a>)html");
    auto b = driver.openBrowser("http://s.example/");
    connection = b->advise(recorder);
    recorder.hookPage(b);
    std::string statusAtUnload;
    struct StatusSink : PageWindowEventSink {
        std::function<void()> f;
        void onBeforeUnload() override { f(); }
    } statusSink;
    statusSink.f = [&] { statusAtUnload = b->statusText(); };
    auto statusConnection = b->document()->parentWindow()->advise(statusSink);

    driver.clickElement(b, "go");

    EXPECT_EQ(statusAtUnload, "javascript:window.open('http://c.example/')");
    EXPECT_EQ(b->locationUrl(), "http://s.example/"); // a script link does not navigate
    ASSERT_EQ(driver.browserWindows().size(), 2u);
    EXPECT_EQ(driver.browserWindows()[1]->locationUrl(), "http://c.example/");
}

TEST_F(NavigationTest, PageScriptsAskForWindowsWhenThePageLoadsAndUnloads)
{
    driver.addPage("http://pop.example/",
                   R"html(<body onload="window.open('/in')" onunload="window.open('/out')">)html");
    driver.addPage("http://pop.example/in", "<title>In</title>");
    driver.addPage("http://pop.example/out", "<title>Out</title>");
    auto b = driver.openBrowser("http://pop.example/");
    ASSERT_EQ(driver.browserWindows().size(), 2u);
    EXPECT_EQ(driver.browserWindows()[1]->locationUrl(), "http://pop.example/in");

    driver.close(b);
    ASSERT_EQ(driver.browserWindows().size(), 2u);
    EXPECT_EQ(driver.browserWindows()[1]->locationUrl(), "http://pop.example/out");
}

TEST_F(NavigationTest, HistoryGoesBackAndForwardAndReportsWhatIsPossible)
{
    auto b = browserOnA();
    driver.navigate(b, "http://c.example/");
    auto commands = [&] {
        Log out;
        for (const auto& line : log)
            if (line.rfind("CommandStateChange", 0) == 0)
                out.push_back(line);
        log.clear();
        return out;
    };
    EXPECT_EQ(commands(), (Log{"CommandStateChange 1 off", "CommandStateChange 2 on"}));
    b->goBack();
    driver.pump();
    EXPECT_EQ(b->locationUrl(), "http://a.example/");
    EXPECT_EQ(commands(), (Log{"CommandStateChange 1 on", "CommandStateChange 2 off"}));
    b->goForward();
    driver.pump();
    EXPECT_EQ(b->locationUrl(), "http://c.example/");
    EXPECT_EQ(commands(), (Log{"CommandStateChange 1 off", "CommandStateChange 2 on"}));

    // A page loaded without a history entry of its own takes the place of the
    // page on show: going back passes it over, going forward comes to it.
    b->navigate2("http://b.example/", navigate_flag::NoHistory);
    driver.pump();
    b->goBack();
    driver.pump();
    EXPECT_EQ(b->locationUrl(), "http://a.example/");
    b->goForward();
    driver.pump();
    EXPECT_EQ(b->locationUrl(), "http://b.example/");
}

TEST_F(NavigationTest, LocalFilesAndFoldersLoadEvenOffline)
{
    pel::test::TempDir dir;
    dir.write("dump.html", "<title>Dump</title><input name=\"user\" value=\"ann\">");
    dir.write("sub/other.txt", "x");
    driver.setOnline(false);
    auto b = driver.openBrowser(dir.path().string() + "/dump.html");
    EXPECT_EQ(b->locationUrl(), "file://" + dir.path().string() + "/dump.html");
    EXPECT_EQ(b->locationName(), "Dump");
    EXPECT_EQ(b->document()->getElementsByTagName("input").at(0)->value(), "ann");

    driver.navigate(b, "file://" + dir.path().string());
    const auto links = b->document()->getElementsByTagName("a");
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0]->text(), "dump.html");
    EXPECT_EQ(links[1]->attribute("href"), "file://" + dir.path().string() + "/sub");

    std::int32_t status = 0;
    recorder.onError = [&](std::int32_t& s, bool&) { status = s; };
    connection = b->advise(recorder);
    driver.navigate(b, dir.path().string() + "/missing.html");
    EXPECT_EQ(status, navigate_status::ResourceNotFound);
}

class ShellListTest : public NavigationTest {};

TEST_F(ShellListTest, BrowserWindowsAreListedWhileOpenAndRegistered)
{
    std::vector<std::string> events;
    auto registered =
        shellWindows().onWindowRegistered([&](std::int32_t c) { events.push_back("+" + std::to_string(c)); });
    auto revoked = shellWindows().onWindowRevoked([&](std::int32_t c) { events.push_back("-" + std::to_string(c)); });

    auto a = driver.openBrowser("http://a.example/");
    auto folder = driver.openFolderWindow("Documents");
    ASSERT_EQ(shellWindows().count(), 2);
    EXPECT_EQ(shellWindows().item(0), a);
    EXPECT_EQ(shellWindows().item(1), folder);
    EXPECT_EQ(shellWindows().item(2), nullptr);
    EXPECT_EQ(desktop().className(folder->hwnd()), "CabinetWClass");
    EXPECT_EQ(folder->typeName(), "IWebBrowser2");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0][0], '+');

    // A new application object is listed only once registered.
    auto app = createBrowserApplication();
    driver.pump();
    EXPECT_EQ(shellWindows().count(), 2);
    EXPECT_EQ(app->readyState(), ReadyState::Uninitialized);
    EXPECT_FALSE(desktop().isVisible(app->hwnd()));
    app->setRegisterAsBrowser(true);
    app->setVisible(true);
    driver.pump();
    EXPECT_EQ(shellWindows().count(), 3);
    EXPECT_EQ(desktop().foregroundWindow(), app->hwnd());

    // An ended process takes its windows off the list without OnQuit.
    Log quitLog;
    Recorder r(quitLog);
    auto rc = a->advise(r);
    EXPECT_TRUE(desktop().terminateProcess(desktop().owner(a->hwnd()).process, 1));
    driver.pump();
    EXPECT_TRUE(quitLog.empty());
    EXPECT_FALSE(a->isAlive());
    EXPECT_EQ(shellWindows().count(), 2);
    EXPECT_EQ(events.back()[0], '-');
}

} // namespace
} // namespace pel::platform::sim

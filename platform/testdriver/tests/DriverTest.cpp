/*
 * Runs the simulated desktop end to end: the driver clicks, closes windows or lets time pass, and
 * the tests read back what the mouse hook, the browser's event sinks, the shell's window list and
 * the desktop report. The hook callback and a test's browser sink can write into the same log, so
 * comparing it with a list of strings checks the order across sources. A sink has to be attached
 * with advise() before the action under test, and it is declared before its connection so that the
 * connection is destroyed first.
 */
#include "platform/browser/BrowserWidget.h"
#include "platform/input/KeyState.h"
#include "platform/input/MouseHook.h"
#include "platform/shell/ShellWindows.h"
#include "platform/testdriver/SimDriver.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QWidget>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace pel::platform::sim {
namespace {

// The html delimiter is needed: the onclick attribute ends in a parenthesis followed by a quote,
// which would close a raw string without a delimiter. The three elements sit at fixed places that
// do not overlap (y from 10 to 30, 40 to 60 and 70 to 90), so a click on one cannot land on
// another.
const char* PopupPage = R"html(<html><head><title>News</title></head><body>
<a id="story" href="/story" style="position:absolute;left:10px;top:10px;width:100px;height:20px">Story</a>
<a id="blank" href="http://news.example/extra" target="_blank" style="position:absolute;left:10px;top:40px;width:100px;height:20px">Extra</a>
<div id="two" onclick="window.open('http://ads.example/a'); window.open('http://ads.example/b')"
     style="position:absolute;left:10px;top:70px;width:100px;height:20px">Two</div>
</body></html>)html";

// Writes what a browser reports into a shared log.
class LogSink : public BrowserEventSink {
public:
    explicit LogSink(std::vector<std::string>& log)
        : log_(log)
    {
    }
    // Left empty, the event is just logged and both arguments stay as they came. A test sets it to
    // cancel the window or to supply another browser for it.
    std::function<void(BrowserPtr&, bool&)> onNewWindow;

    void beforeNavigate2(const BrowserPtr&, std::string& url, std::int32_t&, std::string&, std::string&, std::string&,
                         bool&) override
    {
        log_.push_back("BeforeNavigate2 " + url);
    }
    void newWindow2(BrowserPtr& newWindow, bool& cancel) override
    {
        log_.push_back("NewWindow2");
        if (onNewWindow)
            onNewWindow(newWindow, cancel);
    }
    void onQuit() override { log_.push_back("OnQuit"); }

private:
    // Held by reference, so the vector must outlive the sink.
    std::vector<std::string>& log_;
};

class DriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        driver.addPage("http://news.example/", PopupPage);
        driver.addPage("http://news.example/story", "<title>Story</title>");
        driver.addPage("http://news.example/extra", "<title>Extra</title>");
        driver.addPage("http://ads.example/a", "<title>Ad A</title>");
        driver.addPage("http://ads.example/b", "<title>Ad B</title>");
        hook = mouseHook().install([this](const MouseHookEvent& e) {
            char text[32];
            // %#x writes the 0x prefix itself: a message of 513 is logged as "hook 0x201".
            std::snprintf(text, sizeof text, "hook %#x", e.message);
            log.push_back(text);
            hookEvents.push_back(e);
        });
    }

    // The order of these members matters. They are destroyed in reverse, so the hook's
    // subscription goes first, while the vectors its callback writes to still exist.
    Driver driver;
    std::vector<std::string> log;
    std::vector<MouseHookEvent> hookEvents;
    Subscription hook;
};

TEST_F(DriverTest, TheHookSeesTheClickBeforeThePageOpensItsWindow)
{
    auto browser = driver.openBrowser("http://news.example/");
    LogSink sink(log);
    auto connection = browser->advise(sink);
    // The later check compares with this count plus one, so it holds however many windows were
    // listed before the click.
    const auto before = shellWindows().count();

    driver.clickElement(browser, "blank");

    // Fixes the first three entries and leaves room for later ones. The assertion ends the test
    // here when there are fewer, before the log is indexed.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0], "hook 0x201");
    EXPECT_EQ(log[1], "hook 0x202");
    EXPECT_EQ(log[2], "NewWindow2");
    ASSERT_EQ(hookEvents.size(), 2u);
    EXPECT_EQ(desktop().className(hookEvents[0].window), "Internet Explorer_Server");
    EXPECT_EQ(hookEvents[0].point, desktop().cursorPosition());

    // The new window opened, is listed and in front, and shows the page.
    ASSERT_EQ(driver.browserWindows().size(), 2u);
    auto popup = driver.browserWindows().back();
    EXPECT_EQ(popup->locationUrl(), "http://news.example/extra");
    EXPECT_EQ(popup->readyState(), ReadyState::Complete);
    EXPECT_EQ(shellWindows().count(), before + 1);
    EXPECT_EQ(desktop().foregroundWindow(), popup->hwnd());
    EXPECT_EQ(desktop().owner(popup->hwnd()).process, desktop().owner(browser->hwnd()).process);
}

// One driver.click() makes a press and a release on a page, but on the caption the hook gets a
// single event, and it names the browser's own hwnd() as its window.
TEST_F(DriverTest, APressOnTheCaptionIsANonClientPressWithoutRelease)
{
    auto browser = driver.openBrowser("http://news.example/");
    driver.click(driver.captionPoint(browser));
    ASSERT_EQ(hookEvents.size(), 1u);
    EXPECT_EQ(hookEvents[0].message, mouse_message::NonClientLeftButtonDown);
    EXPECT_EQ(hookEvents[0].window, browser->hwnd());
}

// Follows the two arguments of newWindow2 through their outcomes: cancel yields a null browser,
// while a replaced pointer receives the navigation and is itself returned. In both cases the
// window count stays at 1, the opener alone.
TEST_F(DriverTest, CancellingOrReplacingTheNewWindowDecidesWhatTheBrowserDoes)
{
    auto browser = driver.openBrowser("http://news.example/");
    LogSink sink(log);
    auto connection = browser->advise(sink);

    // Cancelled: no window at all.
    sink.onNewWindow = [](BrowserPtr&, bool& cancel) { cancel = true; };
    EXPECT_EQ(driver.pageOpensWindow(browser, "http://ads.example/a"), nullptr);
    EXPECT_EQ(driver.browserWindows().size(), 1u);
    EXPECT_EQ(shellWindows().count(), 1);

    // Replaced by a hidden host's control: the page goes there, no window opens.
    QWidget host;
    auto* control = new BrowserWidget(&host);
    std::vector<std::string> controlLog;
    LogSink controlSink(controlLog);
    auto controlConnection = control->object()->advise(controlSink);
    control->object()->setRegisterAsBrowser(true);
    // The flag still reads false after being set to true, and the shell's count below does not
    // include the control.
    EXPECT_FALSE(control->object()->registerAsBrowser());
    sink.onNewWindow = [&](BrowserPtr& newWindow, bool&) { newWindow = control->object(); };

    auto target = driver.pageOpensWindow(browser, "http://ads.example/a");
    EXPECT_EQ(target, control->object());
    EXPECT_EQ(driver.browserWindows().size(), 1u);
    EXPECT_EQ(shellWindows().count(), 1);
    // The control's sink was attached before the handover, so the navigation into the control is
    // the first thing it logs.
    ASSERT_FALSE(controlLog.empty());
    EXPECT_EQ(controlLog[0], "BeforeNavigate2 http://ads.example/a");
    EXPECT_EQ(control->object()->locationUrl(), "http://ads.example/a");
    EXPECT_EQ(desktop().className(control->handle()), "Internet Explorer_Server");
    EXPECT_EQ(desktop().parent(control->handle()), desktop().handleOf(&host));

    // The control's own page asking for a window raises the control's event.
    controlSink.onNewWindow = [](BrowserPtr&, bool& cancel) { cancel = true; };
    EXPECT_EQ(driver.pageOpensWindow(control->object(), "http://ads.example/b"), nullptr);
    EXPECT_EQ(controlLog.back(), "NewWindow2");

    // The control ends with its window.
    auto object = control->object();
    // Qt takes a deleted child out of its parent's list, so host does not delete the control again
    // when it goes out of scope. The pointer copied above stays usable for asking isAlive(), while
    // locationUrl() throws.
    delete control;
    EXPECT_FALSE(object->isAlive());
    EXPECT_THROW(object->locationUrl(), BrowserDisconnected);
}

// Deletes the control from within its own event: the control is a child of the host, so deleting
// the host takes it along while navigate2() is still being reported. The unrelated browser must
// stay alive.
TEST_F(DriverTest, AHostThatGoesDuringItsControlsEventEndsTheControlSafely)
{
    auto browser = driver.openBrowser("http://news.example/");
    auto* host = new QWidget;
    auto* control = new BrowserWidget(host);
    BrowserPtr object = control->object();
    std::vector<std::string> controlLog;
    LogSink controlSink(controlLog);
    auto controlConnection = object->advise(controlSink);
    // The host unloads itself while its control reports the navigation.
    struct Unloader : BrowserEventSink {
        QWidget* host;
        void beforeNavigate2(const BrowserPtr&, std::string&, std::int32_t&, std::string&, std::string&, std::string&,
                             bool&) override
        {
            // The member is set to null before the deletion starts, so a second event would delete
            // a null pointer, which does nothing.
            delete std::exchange(host, nullptr);
        }
    } unloader;
    unloader.host = host;
    auto unloaderConnection = object->advise(unloader);

    object->navigate2("http://ads.example/a");
    driver.pump();

    EXPECT_EQ(unloader.host, nullptr);
    EXPECT_FALSE(object->isAlive());
    EXPECT_EQ(controlLog, (std::vector<std::string>{"BeforeNavigate2 http://ads.example/a"}));
    EXPECT_TRUE(browser->isAlive());
}

// The onclick of "two" calls window.open() twice, so newWindow2 comes twice during one click. The
// callback samples the Control key each time, giving {true, true}; after the click the key must be
// up again.
TEST_F(DriverTest, OneClickCanOpenTwoWindowsAndKeysAreHeldForTheClick)
{
    auto browser = driver.openBrowser("http://news.example/");
    LogSink sink(log);
    auto connection = browser->advise(sink);
    std::vector<bool> controlHeld;
    sink.onNewWindow = [&](BrowserPtr&, bool&) { controlHeld.push_back(keyState().isDown(Key::Control)); };

    driver.clickElement(browser, "two", Keys{.control = true});

    EXPECT_EQ(controlHeld, (std::vector<bool>{true, true}));
    EXPECT_FALSE(keyState().isDown(Key::Control));
    // The opener and its two popups, listed in the order they were opened, which the indexes 1 and
    // 2 rely on.
    ASSERT_EQ(driver.browserWindows().size(), 3u);
    EXPECT_EQ(driver.browserWindows()[1]->locationUrl(), "http://ads.example/a");
    EXPECT_EQ(driver.browserWindows()[2]->locationUrl(), "http://ads.example/b");
}

TEST_F(DriverTest, ALinkClickNavigatesTheBrowser)
{
    auto browser = driver.openBrowser("http://news.example/");
    driver.clickElement(browser, "story");
    EXPECT_EQ(browser->locationUrl(), "http://news.example/story");
    EXPECT_EQ(browser->locationName(), "Story");
    EXPECT_EQ(desktop().title(browser->hwnd()), "Story - Web Browser");
    EXPECT_EQ(browser->statusText(), "");
}

TEST_F(DriverTest, ClosingABrowserRaisesOnQuitThenTheShellRevokesIt)
{
    auto browser = driver.openBrowser("http://news.example/");
    // Read while the browser is alive: after the close the test needs the handle to ask the
    // desktop about the window, and calls such as readyState() throw by then.
    const WindowHandle frame = browser->hwnd();
    LogSink sink(log);
    auto connection = browser->advise(sink);
    auto revoked = shellWindows().onWindowRevoked([this](std::int32_t) { log.push_back("Revoked"); });

    driver.close(browser);

    // The whole log is compared, so a mouse event from the hook would fail the test too: close()
    // works without a click.
    EXPECT_EQ(log, (std::vector<std::string>{"OnQuit", "Revoked"}));
    EXPECT_FALSE(desktop().isWindow(frame));
    EXPECT_EQ(shellWindows().count(), 0);
    EXPECT_FALSE(browser->isAlive());
    EXPECT_THROW(browser->readyState(), BrowserDisconnected);
}

TEST_F(DriverTest, TheSystemCloseCommandClosesABrowserLikeItsCloseButton)
{
    auto browser = driver.openBrowser("http://news.example/");
    LogSink sink(log);
    auto connection = browser->advise(sink);
    EXPECT_TRUE(desktop().sendCloseCommand(browser->hwnd()));
    EXPECT_TRUE(browser->isAlive()); // closes on the next turn of the event loop
    // The command was accepted above but the browser still lived; running the event loop is what
    // carries out the close.
    driver.pump();
    EXPECT_EQ(log, (std::vector<std::string>{"OnQuit"}));
    EXPECT_FALSE(browser->isAlive());
}

TEST_F(DriverTest, AClickOnTheProgramsOwnWindowReachesTheHookBeforeTheWidget)
{
    QWidget window;
    window.setGeometry(1200, 700, 200, 100);
    auto* button = new QPushButton("Go", &window);
    button->setGeometry(10, 10, 80, 30);
    QObject::connect(button, &QPushButton::clicked, [this] { log.push_back("clicked"); });
    window.show();
    const WindowHandle h = desktop().handleOf(&window);

    // The window starts at (1200, 700) and the button at (10, 10) within it, 80 by 30, so the
    // point (1220, 720) lies 10 pixels inside the button in both directions.
    driver.click(Point{1200 + 20, 700 + 20});

    EXPECT_EQ(log, (std::vector<std::string>{"hook 0x201", "hook 0x202", "clicked"}));
    ASSERT_EQ(hookEvents.size(), 2u);
    EXPECT_EQ(hookEvents[0].window, h);
    EXPECT_EQ(desktop().foregroundWindow(), h);
}

TEST_F(DriverTest, AdvanceLetsTimersAndSlowPagesFinish)
{
    // The page needs 200 to load, so it is still loading after openBrowser() and complete once
    // advance(300) has passed that time.
    driver.addPage("http://slow.example/", "<title>Slow</title>", 200);
    auto browser = driver.openBrowser("http://slow.example/");
    EXPECT_EQ(browser->readyState(), ReadyState::Loading);
    EXPECT_TRUE(browser->isAlive());
    driver.advance(300);
    EXPECT_EQ(browser->readyState(), ReadyState::Complete);
}

TEST_F(DriverTest, SoundRequestsAreRecorded)
{
    Sound& s = sound();
    s.tone(2000, 25);
    EXPECT_FALSE(s.hasWaveDevice());
    EXPECT_FALSE(s.playWave("/nonexistent/ding.wav"));
    // Both requests are recorded, the wave too, although playWave() returned false with no wave
    // device present.
    ASSERT_EQ(driver.sounds().size(), 2u);
    EXPECT_EQ(driver.sounds()[0], (SoundRecord{SoundRecord::Kind::Tone, 2000, 25, {}}));
    EXPECT_EQ(driver.sounds()[1].file, "/nonexistent/ding.wav");
    driver.setWaveDevice(true);
    EXPECT_TRUE(s.hasWaveDevice());
}

} // namespace
} // namespace pel::platform::sim

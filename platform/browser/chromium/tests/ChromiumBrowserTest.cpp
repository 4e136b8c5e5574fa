// Pages of the real browser behind the platform's browser interfaces: events,
// cancelled navigations, the document model and a browser that goes away.
#include "platform/browser/chromium/ChromiumBrowser.h"
#include "platform/browser/chromium/ChromiumBrowserEngine.h"
#include "platform/browser/chromium/ChromiumHub.h"
#include "platform/browser/chromium/tests/PageFixture.h"
#include "platform/browser/chromium/tests/RealBrowser.h"
#include "platform/input/KeyState.h"
#include "platform/input/MouseHook.h"
#include "platform/process/linux/LinuxProcessControl.h"
#include "platform/shell/ShellWindows.h"
#include "platform/testdriver/SimDriver.h"
#include "testing/LoopbackWebServer.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

namespace pel::platform::chromium {
namespace {

using test::ChromiumBrowserTest;
using test::CrossSitePage;
using test::readAs;
using test::readUntil;
using test::Recorder;
using test::WaitMs;
using test::WindowRecorder;

TEST_F(ChromiumBrowserTest, PageIsABrowserWindowOfTheDesktop)
{
    EXPECT_EQ(page->typeName(), "IWebBrowser2");
    EXPECT_EQ(desktop().className(page->hwnd()), "IEFrame");
    const auto children = desktop().childWindows(page->hwnd());
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(desktop().className(children[0]), "Internet Explorer_Server");
    EXPECT_GE(browserVersion().major, 100);
}

TEST_F(ChromiumBrowserTest, NewApplicationIsListedOnlyOnceRegistered)
{
    BrowserPtr application = createBrowserApplication();
    application->navigate2(web.url("/other.html"), 0, {}, {}, {});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return application->locationUrl() == web.url("/other.html")
                   && application->readyState() == ReadyState::Complete;
        },
        WaitMs));
    EXPECT_FALSE(application->registerAsBrowser());
    EXPECT_EQ(shellWindows().count(), 1);
    application->setRegisterAsBrowser(true);
    EXPECT_TRUE(application->registerAsBrowser());
    ASSERT_EQ(shellWindows().count(), 2);
    EXPECT_EQ(shellWindows().item(1), application);
}

TEST_F(ChromiumBrowserTest, NavigationRaisesItsEventsFramesFirst)
{
    load("/form.html");
    const std::string top = web.url("/form.html");
    const std::string inner = web.url("/inner.html");
    ASSERT_TRUE(recorder.has("before " + top));
    EXPECT_LT(recorder.at("before " + top), recorder.at("navigated " + top));
    EXPECT_LT(recorder.at("navigated " + top), recorder.at("before " + inner));
    EXPECT_LT(recorder.at("complete " + inner), recorder.at("complete " + top));
    EXPECT_EQ(page->locationUrl(), top);
    EXPECT_EQ(page->readyState(), ReadyState::Complete);
    EXPECT_EQ(page->locationName(), "Form");
}

TEST_F(ChromiumBrowserTest, CancelledNavigationLoadsNothingAndIsNoError)
{
    load("/form.html");
    recorder.cancelIf = [&](const std::string& url) { return url == web.url("/other.html"); };
    page->navigate2(web.url("/other.html"), 0, {}, {}, {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.has("before " + web.url("/other.html")); }, WaitMs));
    // A later navigation shows that the cancelled one has been dealt with.
    recorder.cancelIf = [](const std::string&) { return false; };
    load("/inner.html");
    const auto& asked = web.requested();
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "/other.html"), 0);
    EXPECT_FALSE(recorder.has("navigated " + web.url("/other.html")));
    EXPECT_FALSE(recorder.has("error " + web.url("/other.html")));
}

TEST_F(ChromiumBrowserTest, UnreachableAddressIsANavigateError)
{
    // A port of the loopback address where nothing listens.
    const std::string nowhere = "http://127.0.0.1:9/";
    page->navigate2(nowhere, 0, {}, {}, {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.has("error " + nowhere); }, WaitMs)) << recorder.all();
}

TEST_F(ChromiumBrowserTest, DocumentModelReadsAndWritesThePage)
{
    load("/form.html");
    DocumentPtr doc = page->document();
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->url(), web.url("/form.html"));
    EXPECT_EQ(doc->title(), "Form");

    ElementPtr ad = readUntil([&] { return doc->getElementById("ad"); }, [](const ElementPtr& e) { return e; });
    ASSERT_TRUE(ad);
    EXPECT_EQ(readAs([&] { return ad->tagName(); }, std::string("DIV")), "DIV");
    const std::vector<int> box{40, 30, 200, 100, 7};
    EXPECT_EQ(readAs(
                  [&] {
                      return std::vector<int>{ad->offsetLeft(), ad->offsetTop(), ad->offsetWidth(), ad->offsetHeight(),
                                              ad->zIndex()};
                  },
                  box),
              box);
    EXPECT_EQ(readAs([&] { return ad->styleProperty("position"); }, std::string("absolute")), "absolute");

    const auto inputs = readUntil([&] { return doc->getElementsByTagName("input"); },
                                  [](const auto& found) { return found.size() == 2; });
    ASSERT_EQ(inputs.size(), 2u);
    EXPECT_EQ(readAs([&] { return inputs[0]->name(); }, std::string("user")), "user");
    EXPECT_EQ(readAs([&] { return inputs[0]->type(); }, std::string("text")), "text");
    EXPECT_EQ(readAs([&] { return inputs[1]->type(); }, std::string("password")), "password");
    inputs[0]->setValue("new user");
    EXPECT_EQ(readAs([&] { return inputs[0]->value(); }, std::string("new user")), "new user");
    EXPECT_NE(readUntil([&] { return inputs[0]->outerHTML(); }, [](const std::string& html) { return !html.empty(); })
                  .find("value=\"new user\""),
              std::string::npos)
        << "the markup shows the field's value";
    const auto selects = readUntil([&] { return doc->getElementsByTagName("SELECT"); },
                                   [](const auto& found) { return found.size() == 1; });
    ASSERT_EQ(selects.size(), 1u);
    EXPECT_EQ(readAs([&] { return selects[0]->value(); }, std::string("b")), "b");
    EXPECT_EQ(readAs([&] { return selects[0]->options().size(); }, std::size_t{2}), 2u);

    ad->setOuterHTML("");
    EXPECT_FALSE(ad->isConnected());
    EXPECT_FALSE(doc->getElementById("ad"));
}

TEST_F(ChromiumBrowserTest, FramesAreFrameBrowsersWithDocumentsOfTheirOwn)
{
    load("/form.html");
    const auto embedded = readUntil([&] { return page->document()->embeddedObjects(); },
                                    [](const auto& found) { return found.size() == 1; });
    ASSERT_EQ(embedded.size(), 1u);
    EXPECT_EQ(embedded[0].tagName, "IFRAME");
    BrowserPtr frame = embedded[0].browser;
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->hwnd(), 0);
    EXPECT_EQ(frame->parentBrowser(), page);
    EXPECT_EQ(frame->locationUrl(), web.url("/inner.html"));
    const auto inputs = readUntil([&] { return frame->document()->getElementsByTagName("input"); },
                                  [](const auto& found) { return found.size() == 1; });
    ASSERT_EQ(inputs.size(), 1u);
    EXPECT_EQ(readAs([&] { return inputs[0]->value(); }, std::string("in the frame")), "in the frame");

    // A page without frames lists its other embedded objects, none a browser.
    load("/other.html");
    run("document.body.innerHTML = '<object></object><embed>'");
    const auto objects = readUntil([&] { return page->document()->embeddedObjects(); },
                                   [](const auto& found) { return found.size() == 2; });
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].tagName, "OBJECT");
    EXPECT_EQ(objects[1].tagName, "EMBED");
    EXPECT_FALSE(objects[0].browser || objects[1].browser);
}

// A target frame name picks the page's frame of that name; another name, or
// "_blank", is a new window that the page asks for.
TEST_F(ChromiumBrowserTest, TargetFrameNamePicksTheFrameOrANewWindow)
{
    load("/form.html");
    const std::string top = web.url("/form.html");
    const std::string other = web.url("/other.html");
    page->navigate2(other, 0, "INNER", {}, {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.has("complete " + other); }, WaitMs)) << recorder.all();
    const auto embedded = readUntil([&] { return page->document()->embeddedObjects(); },
                                    [](const auto& found) { return found.size() == 1; });
    ASSERT_EQ(embedded.size(), 1u);
    EXPECT_EQ(embedded[0].browser->locationUrl(), other);
    EXPECT_EQ(page->locationUrl(), top);

    for (const char* name : {"fresh", "_blank"}) {
        SCOPED_TRACE(name);
        const int windows = shellWindows().count();
        page->navigate2(web.url("/inner.html"), 0, name, {}, {});
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return shellWindows().count() == windows + 1
                       && shellWindows().item(windows)->locationUrl() == web.url("/inner.html");
            },
            WaitMs))
            << recorder.all();
        EXPECT_EQ(std::count(recorder.lines.begin(), recorder.lines.end(), "new window"), windows);
        EXPECT_EQ(page->locationUrl(), top);
    }
}

TEST_F(ChromiumBrowserTest, TitleChangesAreRaisedAsTheBrowserShowsThem)
{
    load("/link.html");
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.has("title Second"); }, WaitMs)) << recorder.all();
    EXPECT_LT(recorder.at("title First"), recorder.at("title Second"));
    EXPECT_EQ(desktop().title(page->hwnd()), "Second - Web Browser");
}

// The page window of the document shown asks whether it may be left, then
// unloads, before the next document arrives or the window closes.
TEST_F(ChromiumBrowserTest, LeavingADocumentRaisesItsBeforeUnloadThenUnload)
{
    const std::string first = web.url("/form.html");
    const std::string next = web.url("/other.html");
    load("/form.html");
    WindowRecorder windowEvents(recorder.lines, first);
    Subscription s = page->document()->parentWindow()->advise(windowEvents);
    load("/other.html");
    ASSERT_TRUE(recorder.has("beforeunload " + first)) << recorder.all();
    ASSERT_TRUE(recorder.has("unload " + first)) << recorder.all();
    EXPECT_LT(recorder.at("beforeunload " + first), recorder.at("unload " + first));
    EXPECT_LT(recorder.at("unload " + first), recorder.at("navigated " + next));

    WindowRecorder nextEvents(recorder.lines, next);
    Subscription t = page->document()->parentWindow()->advise(nextEvents);
    page->quit();
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.has("quit"); }, WaitMs)) << recorder.all();
    ASSERT_TRUE(recorder.has("unload " + next)) << recorder.all();
    EXPECT_LT(recorder.at("unload " + next), recorder.at("quit"));
    EXPECT_EQ(std::count(recorder.lines.begin(), recorder.lines.end(), "unload " + first), 1)
        << "a document left raises nothing more";
}

TEST_F(ChromiumBrowserTest, StatusTextIsTheLinkUnderThePointer)
{
    load("/link.html");
    EXPECT_EQ(page->statusText(), "");
    mouse("mouseMoved", 100, 60);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->statusText() == web.url("/other.html"); }, WaitMs));
    mouse("mouseMoved", 600, 400);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->statusText().empty(); }, WaitMs));
}

// Ctrl and Shift held in the page are held for the key state, as the press,
// the release or the key itself reports them.
TEST_F(ChromiumBrowserTest, KeysHeldInThePageAreHeldForTheKeyState)
{
    load("/form.html");
    struct Case {
        const char* name;
        int modifiers;
        bool control, shift;
    };
    const Case cases[] = {
        {"Ctrl", 2, true, false},
        {"Shift", 8, false, true},
        {"both", 10, true, true},
        {"none", 0, false, false},
    };
    const auto held = [](bool control, bool shift) {
        return keyState().isDown(Key::Control) == control && keyState().isDown(Key::Shift) == shift;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mouse("mousePressed", 600, 400, c.modifiers);
        EXPECT_TRUE(QTest::qWaitFor([&] { return held(c.control, c.shift); }, WaitMs));
        mouse("mouseReleased", 600, 400, c.modifiers);
    }
    shiftKey("rawKeyDown", 8);
    EXPECT_TRUE(QTest::qWaitFor([&] { return held(false, true); }, WaitMs)) << "Shift pressed alone";
    shiftKey("keyUp", 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return held(false, false); }, WaitMs)) << "Shift let go";
}

// A page that rewrites its document (document.open()) on every key and every
// click: the watch comes back each time, so a key let go meanwhile is not
// held for good and the user's presses still reach the mouse hook.
const char* RewritingPage = R"html(<html><head><title>Rewriting</title></head><body style="margin:0">
<p>This page writes itself anew.</p>
<script>
var rewrites = 0;
function rewrite() {
  ++rewrites;
  document.open();
  document.write('<html><head><title>Rewritten ' + rewrites + '</title></head><body style="margin:0">'
    + '<p>rewritten</p><script>watchAgain()<\/script></body></html>');
  document.close();
}
function watchAgain() {
  addEventListener('keydown', rewrite);
  addEventListener('click', rewrite);
}
watchAgain();
</script></body></html>)html";

TEST_F(ChromiumBrowserTest, APageThatRewritesItselfStaysWatched)
{
    web.page("/rewriting.html", RewritingPage);
    load("/rewriting.html");
    std::vector<MouseHookEvent> presses;
    Subscription hook = mouseHook().install([&](const MouseHookEvent& e) { presses.push_back(e); });
    // Each click rewrites the page, and the next one must still be reported.
    const auto clickAndRewrite = [&](int n) {
        SCOPED_TRACE(n);
        const std::size_t before = presses.size();
        click(200, 200);
        ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.has("title Rewritten " + std::to_string(n)); }, WaitMs))
            << recorder.all();
        ASSERT_TRUE(QTest::qWaitFor([&] { return presses.size() == before + 2; }, WaitMs))
            << "the click after a rewrite did not reach the mouse hook";
        EXPECT_EQ(presses[before].message, mouse_message::LeftButtonDown);
    };
    clickAndRewrite(1); // also gives the page the keyboard's focus
    clickAndRewrite(2);

    // Shift goes down, the page rewrites itself at once, Shift comes up.
    shiftKey("rawKeyDown", 8);
    shiftKey("keyUp", 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.has("title Rewritten 3"); }, WaitMs)) << recorder.all();
    QTest::qWait(1500);
    EXPECT_FALSE(keyState().isDown(Key::Shift)) << "Shift, let go, is held after the page rewrote itself";
    clickAndRewrite(4);
}

// A press is reported once, from the first of pointerdown and mousedown,
// whether or not the page cancels the pointer's own event.
TEST_F(ChromiumBrowserTest, APressIsReportedOnceFromItsFirstEvent)
{
    web.page("/pointer.html", R"html(<html><head><title>Pointer</title></head><body style="margin:0">
<div id="plain" style="position:absolute; left:0; top:0; width:200px; height:100px">plain</div>
<div id="cancels" style="position:absolute; left:0; top:200px; width:200px; height:100px"
     onpointerdown="event.preventDefault()">cancels</div></body></html>)html");
    load("/pointer.html");
    std::vector<MouseHookEvent> presses;
    Subscription hook = mouseHook().install([&](const MouseHookEvent& e) { presses.push_back(e); });
    for (const int y : {50, 250, 50}) {
        SCOPED_TRACE(y);
        const std::size_t before = presses.size();
        click(100, y);
        ASSERT_TRUE(QTest::qWaitFor([&] { return presses.size() >= before + 2; }, WaitMs));
        QTest::qWait(200); // a second report of the same press would have come by now
        ASSERT_EQ(presses.size(), before + 2);
        EXPECT_EQ(presses[before].message, mouse_message::LeftButtonDown);
        EXPECT_EQ(presses[before + 1].message, mouse_message::LeftButtonUp);
    }
}

// A frame of another site runs in a process of its own: it is a frame browser
// all the same, with its events, its document and the clicks made in it.
TEST_F(ChromiumBrowserTest, FramesOfOtherSitesAreWatchedAsOthers)
{
    const std::string inner = otherSite("/inner.html");
    load("/cross.html");
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.has("complete " + inner); }, WaitMs)) << recorder.all();
    EXPECT_TRUE(recorder.has("before " + inner));
    EXPECT_TRUE(recorder.has("navigated " + inner));
    const auto embedded = readUntil([&] { return page->document()->embeddedObjects(); },
                                    [](const auto& found) { return found.size() == 1; });
    ASSERT_EQ(embedded.size(), 1u);
    BrowserPtr frame = embedded[0].browser;
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->parentBrowser(), page);
    EXPECT_EQ(frame->locationUrl(), inner);
    const auto inputs = readUntil([&] { return frame->document()->getElementsByTagName("input"); },
                                  [](const auto& found) { return found.size() == 1; });
    ASSERT_EQ(inputs.size(), 1u);
    EXPECT_EQ(readAs([&] { return inputs[0]->value(); }, std::string("in the frame")), "in the frame");
    inputs[0]->setValue("typed");
    EXPECT_EQ(readAs([&] { return inputs[0]->value(); }, std::string("typed")), "typed");

    std::vector<MouseHookEvent> presses;
    Subscription hook = mouseHook().install([&](const MouseHookEvent& e) { presses.push_back(e); });
    mouse("mousePressed", 150, 100);
    mouse("mouseReleased", 150, 100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return presses.size() == 2; }, WaitMs));
    const WindowHandle view = desktop().childWindows(page->hwnd()).at(0);
    const Rect box = desktop().windowRect(view);
    EXPECT_EQ(presses[0].message, mouse_message::LeftButtonDown);
    EXPECT_EQ(presses[0].point, (Point{box.left + 150, box.top + 100})) << "the point in the page's view";
    EXPECT_EQ(presses[0].window, view);

    // A navigation inside the frame is asked for first, and can be cancelled.
    const std::string away = otherSite("/other.html");
    recorder.cancelIf = [&](const std::string& url) { return url == away; };
    frame->navigate2(away, 0, {}, {}, {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.has("before " + away); }, WaitMs)) << recorder.all();
    EXPECT_EQ(frame->locationUrl(), inner);
}

// A page whose script never ends: what the platform holds of it (address,
// state, title) is read at once; a read from the page gives up at once and
// empty; and once the page has not answered for a while it is reported and
// dropped.
TEST_F(ChromiumBrowserTest, PageThatStopsAnsweringIsNotWaitedForAndIsDropped)
{
    load("/form.html");
    std::vector<std::string> problems;
    Subscription told = hub->onProblem([&](const std::string& p) { problems.push_back(p); });
    auto* browser = dynamic_cast<ChromiumBrowser*>(page.get());
    hub->pipe().post(QStringLiteral("Runtime.evaluate"),
                     {{QStringLiteral("expression"), QStringLiteral("for (;;) {}")}}, browser->sessionId());
    DocumentPtr doc = page->document();
    EXPECT_EQ(doc->title(), "Form");
    EXPECT_EQ(doc->url(), web.url("/form.html"));
    EXPECT_FALSE(hub->pipe().isSilent(browser->sessionId())) << "the title was asked of the page";
    // Once the endless script has begun, a read gives up, empty.
    EXPECT_TRUE(QTest::qWaitFor([&] { return doc->getElementsByTagName("input").empty(); }, WaitMs));
    EXPECT_TRUE(doc->getElementsByTagName("select").empty()) << "read from a silent page";
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.has("quit"); }, WaitMs)) << recorder.all();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(web.url("/form.html")), std::string::npos) << problems[0];
    EXPECT_EQ(shellWindows().count(), 0);
}

// A browser that stops answering altogether is reported, disconnected and
// ended: its pages are gone, and the program waited for none of it.
TEST_F(ChromiumBrowserTest, BrowserThatStopsAnsweringIsReportedAndEnded)
{
    load("/form.html");
    std::vector<std::string> problems;
    Subscription told = hub->onProblem([&](const std::string& p) { problems.push_back(p); });
    const pid_t browser = static_cast<pid_t>(hub->processId());
    ASSERT_EQ(::kill(browser, SIGSTOP), 0);
    BrowserPtr application = createBrowserApplication(); // asked of the browser without waiting
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.has("quit"); }, WaitMs)) << recorder.all();
    EXPECT_FALSE(application->isAlive());
    EXPECT_FALSE(hub->pipe().isConnected());
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems[0].find("the browser is no longer watched"), std::string::npos) << problems[0];
    EXPECT_TRUE(QTest::qWaitFor([&] { return ::kill(browser, 0) != 0; }, WaitMs)) << "the browser was not ended";
}

TEST_F(ChromiumBrowserTest, BrowserThatEndsLeavesDisconnectedWrappers)
{
    load("/form.html");
    std::vector<int> revoked;
    Subscription s = shellWindows().onWindowRevoked([&](std::int32_t cookie) { revoked.push_back(cookie); });
    const WindowHandle frame = page->hwnd();
    ASSERT_TRUE(hub->pipe().call(QStringLiteral("Browser.close"), {}, {}, std::chrono::seconds(10)).ok());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !revoked.empty(); }, WaitMs));
    EXPECT_TRUE(recorder.has("quit"));
    EXPECT_FALSE(page->isAlive());
    EXPECT_THROW(page->hwnd(), BrowserDisconnected);
    EXPECT_THROW(page->readyState(), BrowserDisconnected);
    EXPECT_EQ(shellWindows().count(), 0);
    EXPECT_FALSE(desktop().isWindow(frame));
}

// A browser that has ended, closed by its user or killed, is started again
// when a page is next asked of it: the page is watched like the first ones,
// and the problems' listeners hear of the new start.
TEST_F(ChromiumBrowserTest, ABrowserThatHasEndedIsStartedAgainForTheNextPage)
{
    struct Case {
        const char* name;
        std::function<void(ChromiumHub&)> end;
    };
    const Case cases[] = {
        {"closed", [](ChromiumHub& h) { h.pipe().post(QStringLiteral("Browser.close")); }},
        {"killed", [](ChromiumHub& h) { ::kill(static_cast<pid_t>(h.processId()), SIGKILL); }},
    };
    std::vector<std::string> problems;
    Subscription told = hub->onProblem([&](const std::string& p) { problems.push_back(p); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessId before = hub->processId();
        c.end(*hub);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !hub->pipe().isConnected(); }, WaitMs));
        ASSERT_EQ(shellWindows().count(), 0);
        const std::size_t told = problems.size();

        BrowserPtr next = createBrowserApplication();
        next->setRegisterAsBrowser(true);
        test::Recorder events;
        events.cancelIf = [&](const std::string& url) { return url == web.url("/inner.html"); };
        Subscription watched = next->advise(events);
        ASSERT_TRUE(test::loadAndWait(next, web.url("/other.html"))) << events.all();
        EXPECT_NE(hub->processId(), before);
        EXPECT_EQ(shellWindows().count(), 1) << "the new browser's first window is the page asked for";
        EXPECT_EQ(test::pageTargets(*hub), 1);
        next->navigate2(web.url("/inner.html"), 0, {}, {}, {});
        ASSERT_TRUE(QTest::qWaitFor([&] { return events.has("before " + web.url("/inner.html")); }, WaitMs))
            << events.all();
        EXPECT_EQ(asked("/inner.html"), 0) << "the new browser's page is not watched";
        ASSERT_GT(problems.size(), told);
        EXPECT_NE(problems.back().find("a new one is started"), std::string::npos) << problems.back();
    }
}

TEST_F(ChromiumBrowserTest, TheCloseCommandOfAPageWindowClosesThePage)
{
    BrowserPtr other = createBrowserApplication();
    other->setRegisterAsBrowser(true);
    ASSERT_TRUE(test::loadAndWait(other, web.url("/other.html")));
    ASSERT_EQ(shellWindows().count(), 2) << "a page listed before it was shown is listed once it is";
    ASSERT_EQ(test::pageTargets(*hub), 2);
    const WindowHandle frame = other->hwnd();
    EXPECT_TRUE(desktop().sendCloseCommand(frame));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !other->isAlive(); }, WaitMs)) << "the page is still open";
    EXPECT_EQ(test::pageTargets(*hub), 1);
    EXPECT_FALSE(desktop().isWindow(frame));
    EXPECT_TRUE(page->isAlive()) << "the other page stays";
}

TEST_F(ChromiumBrowserTest, EndingThePageWindowsProcessEndsTheBrowser)
{
    load("/form.html");
    const WindowHandle frame = page->hwnd();
    const ProcessId owner = desktop().owner(frame).process;
    EXPECT_EQ(owner, hub->processId()) << "the page window belongs to the browser's own process";
    std::vector<int> revoked;
    Subscription s = shellWindows().onWindowRevoked([&](std::int32_t cookie) { revoked.push_back(cookie); });
    LinuxProcessControl machine;
    const std::optional<ProcessIdentity> identity = machine.identify(owner);
    ASSERT_TRUE(identity.has_value());
    ASSERT_TRUE(machine.terminate(*identity, 0).ok());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !revoked.empty(); }, WaitMs));
    EXPECT_TRUE(recorder.has("quit"));
    EXPECT_THROW(page->hwnd(), BrowserDisconnected);
    EXPECT_FALSE(desktop().isWindow(frame));
}

} // namespace
} // namespace pel::platform::chromium

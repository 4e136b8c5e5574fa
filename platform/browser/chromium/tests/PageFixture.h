#pragma once

// The real browser with its first page listed and a loopback web server: the
// fixture of the tests of pages and new windows (headless, or headed on a
// display of the test's own: see RealBrowser.h).
#include "platform/browser/chromium/ChromiumBrowser.h"
#include "platform/browser/chromium/ChromiumBrowserEngine.h"
#include "platform/browser/chromium/ChromiumHub.h"
#include "platform/browser/chromium/tests/RealBrowser.h"
#include "platform/shell/ShellWindows.h"
#include "platform/testdriver/SimDriver.h"
#include "testing/LoopbackWebServer.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace pel::platform::chromium::test {

inline constexpr const char* FormPage = R"html(<html><head><title>Form</title></head><body style="margin:0">
<div id="ad" style="position:absolute; left:40px; top:30px; width:200px; height:100px; z-index:7">ad</div>
<form><input name="user" value="old"><input type="password" name="pass">
<select name="pick"><option value="a">A</option><option value="b" selected>B</option></select></form>
<iframe name="inner" src="/inner.html" width="300" height="120"></iframe>
</body></html>)html";

// A link, and a title that the page's script changes after the load.
inline constexpr const char* LinkPage = R"html(<html><head><title>First</title></head><body style="margin:0">
<a id="go" href="/other.html" style="position:absolute; left:50px; top:50px; width:300px; height:40px;
   display:block">go</a>
<script>window.addEventListener('load', () => setTimeout(() => { document.title = 'Second'; }, 50));</script>
</body></html>)html";

// A frame of another site (the loopback address under another name), placed
// at 100, 80 of the page.
inline constexpr const char* CrossSitePage = R"html(<html><head><title>Cross</title></head><body style="margin:0">
<iframe name="other" src="%1" style="position:absolute; left:100px; top:80px; width:400px; height:200px;
   border:0"></iframe></body></html>)html";

inline constexpr const char* InnerPage = R"html(<html><head><title>Inner</title></head><body>
<input name="login" value="in the frame"></body></html>)html";

// A read of a page, made again until `done` holds of what it gave: a read
// gives up, empty, after a short wait that a loaded machine may pass, and is
// made again later, as the program does on its timers.
template <class Read, class Done>
auto readUntil(Read read, Done done)
{
    auto value = read();
    QTest::qWaitFor([&] { return done(value) || done(value = read()); }, WaitMs);
    return value;
}

// The same, until the read gives `expected`; what it last gave.
template <class Read, class T>
auto readAs(Read read, const T& expected)
{
    return readUntil(read, [&](const auto& value) { return value == expected; });
}

// Records the page's events as lines "<event> <address>".
class Recorder : public BrowserEventSink {
public:
    std::vector<std::string> lines;
    std::function<bool(const std::string&)> cancelIf = [](const std::string&) { return false; };

    void beforeNavigate2(const BrowserPtr&, std::string& url, std::int32_t&, std::string&, std::string&, std::string&,
                         bool& cancel) override
    {
        lines.push_back("before " + url);
        cancel = cancelIf(url);
    }
    void navigateComplete2(const BrowserPtr&, const std::string& url) override { lines.push_back("navigated " + url); }
    void documentComplete(const BrowserPtr&, const std::string& url) override { lines.push_back("complete " + url); }
    void navigateError(const BrowserPtr&, const std::string& url, const std::string&, std::int32_t&, bool&) override
    {
        lines.push_back("error " + url);
    }
    // The verdict on each new window; none: admitted.
    std::function<void(BrowserPtr& newWindow, bool& cancel)> verdict;
    void newWindow2(BrowserPtr& newWindow, bool& cancel) override
    {
        lines.push_back("new window");
        if (verdict)
            verdict(newWindow, cancel);
    }
    void titleChange(const std::string& title) override { lines.push_back("title " + title); }
    void onQuit() override { lines.push_back("quit"); }
    std::string all() const
    {
        std::string out;
        for (const std::string& l : lines)
            out += l + "\n";
        return out;
    }
    bool has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    std::size_t at(const std::string& line) const
    {
        return std::find(lines.begin(), lines.end(), line) - lines.begin();
    }
};

// Records a page window's events in the same lines as "<event> <address of
// its document>".
class WindowRecorder : public PageWindowEventSink {
public:
    WindowRecorder(std::vector<std::string>& lines, std::string url)
        : lines_(lines)
        , url_(std::move(url))
    {
    }
    void onLoad() override { lines_.push_back("load " + url_); }
    void onUnload() override { lines_.push_back("unload " + url_); }
    void onBeforeUnload() override { lines_.push_back("beforeunload " + url_); }

private:
    std::vector<std::string>& lines_;
    std::string url_;
};

class ChromiumBrowserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (test::requireChromium().empty())
            GTEST_SKIP() << test::noChromiumReason();
        if (test::displayMissing())
            GTEST_SKIP() << test::testDisplay().error();
        web.page("/form.html", FormPage);
        web.page("/inner.html", InnerPage);
        web.page("/other.html", "<title>Other</title>");
        web.page("/link.html", LinkPage);
        web.page(
            "/cross.html",
            QString::fromLatin1(CrossSitePage).arg(QString::fromStdString(otherSite("/inner.html"))).toStdString());
        const std::string failed = test::startRealBrowser(hub, page, profileDir);
        ASSERT_EQ(failed, "");
        subscription = page->advise(recorder);
    }
    void TearDown() override
    {
        subscription.reset();
        uninstallChromiumBrowser();
    }
    void load(const std::string& path)
    {
        page->navigate2(web.url(path), 0, {}, {}, {});
        ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.has("complete " + web.url(path)); }, WaitMs))
            << recorder.all();
        ASSERT_TRUE(waitForFrames(*hub, dynamic_cast<ChromiumBrowser&>(*page).sessionId()));
    }

    // The loopback server's page under another site's name.
    std::string otherSite(const std::string& path) const
    {
        std::string url = web.url(path);
        return url.replace(url.find("127.0.0.1"), 9, "localhost");
    }
    // The page's session (or `target`'s), as the user's hand reaches it: sent
    // without waiting, in order; a refusal fails the test.
    void input(const char* method, const QJsonObject& params, const BrowserPtr& target = nullptr)
    {
        auto* browser = dynamic_cast<ChromiumBrowser*>((target ? target : page).get());
        ASSERT_TRUE(browser);
        hub->pipe().post(
            QString::fromLatin1(method), params, browser->sessionId(),
            [method](const Result<QJsonObject>& done) { EXPECT_TRUE(done.ok()) << method << ": " << done.message(); });
    }
    // The mouse at a point of the page's view; `type` "mouseMoved",
    // "mousePressed" or "mouseReleased"; `modifiers` 2 Ctrl, 8 Shift.
    void mouse(const char* type, int x, int y, int modifiers = 0, const BrowserPtr& target = nullptr)
    {
        auto* browser = dynamic_cast<ChromiumBrowser*>((target ? target : page).get());
        ASSERT_TRUE(browser);
        postMouse(*hub, browser->sessionId(), type, x, y, modifiers);
    }
    // The Shift key going down ("rawKeyDown", modifiers 8) or up ("keyUp", 0)
    // in the page.
    void shiftKey(const char* type, int modifiers)
    {
        input("Input.dispatchKeyEvent", {{QStringLiteral("type"), QString::fromLatin1(type)},
                                         {QStringLiteral("key"), QStringLiteral("Shift")},
                                         {QStringLiteral("code"), QStringLiteral("ShiftLeft")},
                                         {QStringLiteral("windowsVirtualKeyCode"), 16},
                                         {QStringLiteral("modifiers"), modifiers}});
    }
    void click(int x, int y, const BrowserPtr& target = nullptr)
    {
        mouse("mousePressed", x, y, 0, target);
        mouse("mouseReleased", x, y, 0, target);
    }
    // Runs a script in the page, as the page's own would.
    void run(const std::string& script)
    {
        input("Runtime.evaluate", {{QStringLiteral("expression"), QString::fromStdString(script)}});
    }
    // How many times the server was asked for `path`.
    long asked(const std::string& path) const
    {
        const auto& all = web.requested();
        return std::count(all.begin(), all.end(), path);
    }

    std::filesystem::path profileDir; // the browser's profile; empty: the platform's
    sim::Driver driver;               // a fresh desktop for the page windows
    pel::test::LoopbackWebServer web;
    std::shared_ptr<ChromiumHub> hub;
    BrowserPtr page;
    Recorder recorder;
    Subscription subscription;
};

} // namespace pel::platform::chromium::test

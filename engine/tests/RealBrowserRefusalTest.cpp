// The engine over the real browser: a window that it refuses never reaches
// the web, however the page asked for it and whether or not the refusal is
// logged (a logged one is handed to the pop-up host, the other cancelled).
#include "RealBrowserFixture.h"

#include <QTest>

namespace {

using namespace pel::platform;

constexpr int WaitMs = pel::engine::test::RealBrowserWaitMs;

const char* OpenerPage = R"html(<html><head><title>Opener</title></head><body>
<form id="post" action="/by-post.html" method="post" target="fresh"><input name="q" value="1"></form>
<a id="synthetic" href="/by-event.html" target="_blank">x</a>
</body></html>)html";

// Counts the new windows that the page asks for (connected after the engine).
class WindowCounter : public BrowserEventSink {
public:
    void newWindow2(BrowserPtr&, bool&) override { ++asked; }
    int asked = 0;
};

struct Setting {
    const char* name;
    const char* logPopups;
};

class RealBrowserRefusals : public pel::engine::test::RealBrowserFixture,
                            public ::testing::WithParamInterface<Setting> {
protected:
    void SetUp() override
    {
        web.page("/opener.html", OpenerPage);
        for (const char* path : {"/by-noopener.html", "/by-post.html", "/by-event.html", "/later.html"})
            web.page(path, "<html><head><title>Opened</title></head><body>opened</body></html>");
        writeSetting("LogPopups", GetParam().logPopups);
        RealBrowserFixture::SetUp();
    }
    // Runs a script in the page as its own would, without a click.
    void run(const std::string& script)
    {
        hub->pipe().post(QStringLiteral("Runtime.evaluate"),
                         {{QStringLiteral("expression"), QString::fromStdString(script)}}, page->sessionId());
    }
};

TEST_P(RealBrowserRefusals, RefusedWindowsNeverReachTheWeb)
{
    struct Case {
        const char* name;
        const char* script;
        const char* path;
    };
    const Case cases[] = {
        {"a window without its opener", "window.open('/by-noopener.html', '_blank', 'noopener')", "/by-noopener.html"},
        {"a form sent by POST", "document.getElementById('post').submit()", "/by-post.html"},
        {"a made-up click on a link",
         "document.getElementById('synthetic').dispatchEvent(new MouseEvent('click', {bubbles: true}))",
         "/by-event.html"},
        {"an empty window sent on",
         "{ const w = window.open(''); setTimeout(() => { w.location = '/later.html'; }, 20); }", "/later.html"},
    };
    load("/opener.html");
    WindowCounter windows;
    Subscription counted = page->advise(windows);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = windows.asked;
        run(c.script);
        ASSERT_TRUE(QTest::qWaitFor([&] { return windows.asked > before; }, WaitMs)) << logText();
        ASSERT_TRUE(QTest::qWaitFor([&] { return pel::platform::chromium::test::pageTargets(*hub) == 1; }, WaitMs))
            << "the window was not closed";
        EXPECT_EQ(asked(c.path), 0) << "the refused window reached the web";
        EXPECT_EQ(shellWindows().count(), 1);
        EXPECT_FALSE(loggedStart("NEW_WIN_ENA"));
    }
    EXPECT_EQ(countStart("NEW_WIN_DIS"), GetParam().logPopups == std::string("True") ? 4 : 0) << logText();
}

INSTANTIATE_TEST_SUITE_P(LogPopups, RealBrowserRefusals,
                         ::testing::Values(Setting{"Logged", "True"}, Setting{"NotLogged", "False"}),
                         [](const ::testing::TestParamInfo<Setting>& info) { return std::string(info.param.name); });

} // namespace

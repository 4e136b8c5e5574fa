#pragma once

#include "platform/browser/chromium/ChromiumBrowserEngine.h"
#include "platform/browser/chromium/ChromiumHub.h"
#include "platform/browser/chromium/ChromiumProcess.h"
#include "platform/shell/ShellWindows.h"
#include "testing/XvfbDisplay.h"

#include <QJsonArray>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace pel::platform::chromium::test {

// Tests of the real browser run wherever it is installed. Only where it is not
// may they be skipped, and never under CI (CI=true), which installs it: there a
// missing browser fails the test.
inline std::filesystem::path requireChromium()
{
    std::filesystem::path program = findChromium();
    if (program.empty()) {
        const char* ci = std::getenv("CI");
        if (ci && std::strcmp(ci, "true") == 0)
            ADD_FAILURE() << "the browser (Debian package chromium) is not installed, and CI needs it";
    }
    return program;
}

inline std::string noChromiumReason()
{
    return "the browser (Debian package chromium) is not installed; scripts/install-deps.sh installs it";
}

// Generous: a loaded machine may be slow to start the browser and load pages,
// and a page or browser that stops answering is dropped only after the pipe's
// limit for an answer (DevToolsPipe::ReplyLimit).
inline constexpr int WaitMs = 60000;

// The real browser runs headless, or with windows on a display of the test
// process's own (Xvfb with openbox, started at the first need and ended with
// the process) when the environment says PEL_REAL_BROWSER=headed: CTest runs
// the real-browser tests both ways (pel_add_test(... HEADED_TOO)).
inline bool headed()
{
    const char* mode = std::getenv("PEL_REAL_BROWSER");
    return mode && std::strcmp(mode, "headed") == 0;
}

inline const pel::test::XvfbDisplay& testDisplay()
{
    static const auto display = std::make_unique<pel::test::XvfbDisplay>();
    return *display;
}

// Whether this run is headed and has no display for the browser's windows. A
// failure under CI=true (see requireXvfbDisplay()); elsewhere the caller skips
// with testDisplay().error().
inline bool displayMissing()
{
    return headed() && !pel::test::requireXvfbDisplay(testDisplay());
}

// How to start the browser in this run; an empty text, or why it cannot (no
// display: a failure under CI=true, see requireXvfbDisplay()).
inline std::string launchOptions(LaunchOptions& options)
{
    options.headless = !headed();
    if (options.headless)
        return {};
    if (!pel::test::requireXvfbDisplay(testDisplay()))
        return "no display for the browser's windows: " + testDisplay().error();
    options.display = testDisplay().name();
    return {};
}

// Starts the real browser, installed as the browser of the platform, and
// waits for its first page to be listed. An empty text, or what went wrong.
inline std::string startRealBrowser(std::shared_ptr<ChromiumHub>& hub, BrowserPtr& page,
                                    const std::filesystem::path& profileDir = {})
{
    LaunchOptions options;
    if (std::string failed = launchOptions(options); !failed.empty())
        return failed;
    options.profileDir = profileDir;
    auto installed = installChromiumBrowser(options);
    if (!installed)
        return installed.message();
    hub = installed.value();
    if (!QTest::qWaitFor([] { return shellWindows().count() == 1; }, WaitMs))
        return "the browser's first page was not listed";
    page = shellWindows().item(0);
    return {};
}

// Waits until the page with session `sessionId` has drawn two frames: a
// browser with windows drops input that comes before its page is shown.
inline bool waitForFrames(ChromiumHub& hub, const QString& sessionId)
{
    bool drawn = false;
    hub.pipe().post(
        QStringLiteral("Runtime.evaluate"),
        {{QStringLiteral("expression"),
          QStringLiteral("new Promise(r => requestAnimationFrame(() => requestAnimationFrame(() => r(1))))")},
         {QStringLiteral("awaitPromise"), true}},
        sessionId, [&drawn](const Result<QJsonObject>& done) { drawn = done.ok(); }, std::chrono::milliseconds(WaitMs));
    return QTest::qWaitFor([&] { return drawn; }, WaitMs);
}

// The mouse's left button at a point of a page's view, as the user's hand
// would: sent to the page with `sessionId` without waiting, in order; a
// refusal fails the test. `type` "mouseMoved", "mousePressed" or
// "mouseReleased"; `modifiers` the protocol's bits (1 Alt, 2 Ctrl, 4 Meta,
// 8 Shift).
inline void postMouse(ChromiumHub& hub, const QString& sessionId, const char* type, int x, int y, int modifiers = 0)
{
    hub.pipe().post(QStringLiteral("Input.dispatchMouseEvent"),
                    {{QStringLiteral("type"), QString::fromLatin1(type)},
                     {QStringLiteral("x"), x},
                     {QStringLiteral("y"), y},
                     {QStringLiteral("modifiers"), modifiers},
                     {QStringLiteral("button"), QStringLiteral("left")},
                     {QStringLiteral("clickCount"), 1}},
                    sessionId, [type](const Result<QJsonObject>& done) {
                        EXPECT_TRUE(done.ok()) << type << ": " << done.message();
                    });
}

// The number of page targets that the browser has open; -1 when it does not
// answer.
inline int pageTargets(ChromiumHub& hub)
{
    const auto targets =
        hub.pipe().call(QStringLiteral("Target.getTargets"), {}, {}, std::chrono::milliseconds(WaitMs));
    if (!targets)
        return -1;
    int pages = 0;
    for (const QJsonValue& t : targets->value(QStringLiteral("targetInfos")).toArray())
        pages += t.toObject().value(QStringLiteral("type")).toString() == QLatin1String("page");
    return pages;
}

// Has the page load `url` and waits until it has, frames included.
inline bool loadAndWait(const BrowserPtr& page, const std::string& url)
{
    page->navigate2(url, 0, {}, {}, {});
    return QTest::qWaitFor([&] { return page->locationUrl() == url && page->readyState() == ReadyState::Complete; },
                           WaitMs);
}

} // namespace pel::platform::chromium::test

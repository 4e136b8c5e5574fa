#pragma once

#include "platform/browser/chromium/ChromiumBrowserEngine.h"
#include "platform/browser/chromium/ChromiumProcess.h"
#include "platform/shell/ShellWindows.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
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

// Generous: a loaded machine may be slow to start the browser and load pages.
inline constexpr int WaitMs = 30000;

// Starts the real browser, installed as the browser of the platform, and
// waits for its first page to be listed. An empty text, or what went wrong.
inline std::string startRealBrowser(std::shared_ptr<ChromiumHub>& hub, BrowserPtr& page)
{
    auto installed = installChromiumBrowser(LaunchOptions{});
    if (!installed)
        return installed.message();
    hub = installed.value();
    if (!QTest::qWaitFor([] { return shellWindows().count() == 1; }, WaitMs))
        return "the browser's first page was not listed";
    page = shellWindows().item(0);
    return {};
}

// Has the page load `url` and waits until it has, frames included.
inline bool loadAndWait(const BrowserPtr& page, const std::string& url)
{
    page->navigate2(url, 0, {}, {}, {});
    return QTest::qWaitFor([&] { return page->locationUrl() == url && page->readyState() == ReadyState::Complete; },
                           WaitMs);
}

} // namespace pel::platform::chromium::test

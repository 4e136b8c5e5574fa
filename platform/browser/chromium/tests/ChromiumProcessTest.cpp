// Starting the browser: its command line, and a real start over the pipe.
#include "platform/browser/chromium/ChromiumProcess.h"
#include "platform/browser/chromium/DevToolsPipe.h"
#include "platform/browser/chromium/tests/RealBrowser.h"
#include "testing/TempDir.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace pel::platform::chromium {
namespace {

// Checks the command line built for the browser, then the start itself. The argument tests call
// chromiumArguments alone and search the returned list with the two helpers here, so they need no
// browser. The start tests go through ChromiumProcess::start: one with a path that does not exist,
// one with a real browser that is spoken to over its pipe until it closes.
bool has(const std::vector<std::string>& args, const std::string& arg)
{
    return std::find(args.begin(), args.end(), arg) != args.end();
}

// Finds a switch whether or not a value follows it: "--headless" matches "--headless=new" too,
// which an exact comparison would miss.
bool hasPrefix(const std::vector<std::string>& args, const std::string& prefix)
{
    return std::any_of(args.begin(), args.end(), [&](const std::string& a) { return a.starts_with(prefix); });
}

TEST(ChromiumArguments, PipeOnlyOwnProfileAndNoPopupBlocker)
{
    LaunchOptions options;
    options.program = "/usr/bin/chromium";
    options.profileDir = "/root-of-test/browser/profile";
    const auto args = chromiumArguments(options, false);
    EXPECT_EQ(args.front(), "/usr/bin/chromium");
    EXPECT_TRUE(has(args, "--remote-debugging-pipe"));
    EXPECT_FALSE(hasPrefix(args, "--remote-debugging-port")) << "no TCP port may be opened";
    EXPECT_TRUE(has(args, "--user-data-dir=/root-of-test/browser/profile"));
    EXPECT_TRUE(has(args, "--disable-popup-blocking"));
}

// All four combinations are run, so that a switch tied to the wrong input shows up: with root
// false and headless true, only the headless switch may appear.
TEST(ChromiumArguments, SandboxOffOnlyForRootAndHeadlessOnlyWhenAsked)
{
    struct Case {
        bool root;
        bool headless;
    };
    for (const Case c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
        LaunchOptions options;
        options.program = "chromium";
        options.headless = c.headless;
        const auto args = chromiumArguments(options, c.root);
        EXPECT_EQ(has(args, "--no-sandbox"), c.root) << "root " << c.root;
        EXPECT_EQ(hasPrefix(args, "--headless"), c.headless) << "headless " << c.headless;
    }
}

TEST(ChromiumProcess, MissingProgramIsAnErrorNotACrash)
{
    pel::test::TempDir dir;
    EXPECT_TRUE(findChromium(dir / "no-such-browser").empty());
    LaunchOptions options;
    options.program = dir / "no-such-browser";
    options.profileDir = dir / "profile";
    const auto started = ChromiumProcess::start(options);
    ASSERT_FALSE(started.ok());
    // The error has to name the program that could not be started.
    EXPECT_NE(started.message().find("no-such-browser"), std::string::npos) << started.message();
}

TEST(ChromiumProcess, AnswersOnThePipeAndItsEndIsNoticed)
{
    const std::filesystem::path program = test::requireChromium();
    if (program.empty())
        GTEST_SKIP() << test::noChromiumReason();
    pel::test::TempDir dir;
    LaunchOptions options;
    options.program = program;
    options.profileDir = dir / "profile";
    // Declared after the temporary directory, so the process object is destroyed before the
    // directory that holds its profile.
    auto started = ChromiumProcess::start(options);
    ASSERT_TRUE(started.ok()) << started.message();
    // A reference into the result, which therefore has to outlive the pipe built on its
    // descriptors.
    ChromiumProcess& process = started.value();
    DevToolsPipe pipe(process.writeFd(), process.readFd());
    bool disconnected = false;
    pipe.setDisconnectHandler([&] { disconnected = true; });

    // The first answer waits for the browser's start.
    const Result<QJsonObject> version = pipe.call("Browser.getVersion", {}, {}, std::chrono::seconds(60));
    ASSERT_TRUE(version.ok()) << version.message();
    EXPECT_TRUE(version->value("product").toString().contains("Chrome/"))
        << version->value("product").toString().toStdString();

    ASSERT_TRUE(pipe.call("Browser.close", {}, {}, std::chrono::seconds(10)).ok());
    // Waiting runs the event loop, for at most 30 seconds, until the disconnect handler has set
    // the flag.
    ASSERT_TRUE(QTest::qWaitFor([&] { return disconnected; }, 30000));
    // Once the browser's end is noticed, a further call has to return an error.
    EXPECT_FALSE(pipe.call("Browser.getVersion").ok());
}

} // namespace
} // namespace pel::platform::chromium

#include <QWidget>

#include "platform/com/ComClasses.h"
#include "platform/desktop/Desktop.h"
#include "platform/testdriver/DialogScript.h"
#include "platform/testdriver/SimDriver.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using namespace pel::com;
using pel::platform::sim::Driver;

constexpr char kPage[] = "http://shop.example/login";

std::string hwndText(const pel::platform::BrowserPtr& browser)
{
    return std::to_string(browser->hwnd());
}

class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerServer(PEL_PLUGIN_PELSTART);
        registerServer(PEL_TEST_SITEMAN);
        log = createObject("Siteman.clsTestLog");
        log->call("Clear");
        driver.addPage(kPage, "<html><head><title>Login</title></head><body></body></html>");
        launcher = createObject("Launcher.clsLauncher");
    }
    std::string calls() { return log->get("Calls").toString(); }

    Driver driver;
    Ref<Dispatch> log;
    Ref<Dispatch> launcher;
};

TEST_F(LauncherTest, FillsTheForegroundBrowserPageThroughTheSiteManager)
{
    const auto browser = driver.openBrowser(kPage);
    ASSERT_EQ(pel::platform::desktop().foregroundWindow(), browser->hwnd());
    EXPECT_FALSE(launcher->call("LaunchFillbee").toBool());
    // The texts are those of the pack named in the settings ("[US] English" by default).
    EXPECT_EQ(calls(), "create\n"
                       "SetLangPack 1001 Findlet - Favorites search plugin\n"
                       "FillIE "
                           + std::string(kPage) + " " + hwndText(browser)
                           + "\n"
                             "DumpInfo\n"
                             "release\n");
}

TEST_F(LauncherTest, NothingIsFilledWithoutABrowserPageInFront)
{
    struct Case {
        const char* what;
        std::function<void()> arrange;
    };
    QWidget plain;
    const Case cases[] = {
        {"no window in front", [] { pel::platform::desktop().setForegroundWindow(0); }},
        {"a browser without a page", [this] { driver.openBlankBrowser(); }},
        // Listed as a browser, but its frame is not a browser frame.
        {"a folder window", [this] { driver.openFolderWindow("Documents"); }},
        {"another program's window",
         [&] {
             plain.show();
             pel::platform::desktop().setForegroundWindow(pel::platform::desktop().handleOf(&plain));
         }},
    };
    for (const Case& c : cases) {
        log->call("Clear");
        c.arrange();
        driver.pump();
        launcher->call("LaunchFillbee");
        // The site manager is created and released all the same.
        EXPECT_EQ(calls(), "create\nrelease\n") << c.what;
    }
}

TEST_F(LauncherTest, EachCallCreatesItsOwnSiteManager)
{
    driver.openBrowser(kPage);
    launcher->call("LaunchFillbee");
    launcher->call("LaunchFillbee");
    const std::string all = calls();
    const std::string one = all.substr(0, all.size() / 2);
    EXPECT_EQ(all, one + one);
    EXPECT_EQ(one.rfind("release\n"), one.size() - 8);
}

TEST_F(LauncherTest, MissingSiteManagerReachesTheCaller)
{
    pel::platform::desktop().setForegroundWindow(0);
    unregisterServer(PEL_TEST_SITEMAN);
    try {
        launcher->call("LaunchFillbee");
        FAIL() << "no error";
    } catch (const ComError& e) {
        EXPECT_EQ(e.number(), errc::CannotCreateObject);
    }
}

TEST_F(LauncherTest, WindowClassesAndAddresses)
{
    const auto browser = driver.openBrowser(kPage);
    const auto folder = driver.openFolderWindow("Documents");
    const auto closed = driver.openBrowser(kPage);
    const int32_t closedHandle = closed->hwnd();
    driver.close(closed);
    struct Case {
        int32_t hwnd;
        const char* windowClass;
        std::string url;
    };
    const Case cases[] = {
        {static_cast<int32_t>(browser->hwnd()), "IEFrame", kPage},
        {static_cast<int32_t>(folder->hwnd()), "CabinetWClass", ""},
        {0, "No class", ""},
        {closedHandle, "No class", ""},
    };
    for (const Case& c : cases) {
        Variant hwnd = c.hwnd;
        EXPECT_EQ(launcher->call("GetWndClass", byRef(hwnd)).toString(), c.windowClass) << c.hwnd;
        EXPECT_EQ(launcher->call("GetURLByHwnd", byRef(hwnd)).toString(), c.url) << c.hwnd;
    }
}

TEST(LauncherLanguageTest, TextsComeFromThePackNamedInTheSettings)
{
    // A copy of the launcher with its own settings file and language pack.
    pel::test::TempDir dir;
    const fs::path copy = dir / "libpelstart.so";
    fs::copy_file(PEL_PLUGIN_PELSTART, copy);
    dir.write("pel.ini", "[General]\r\nLanguage=Test\r\n");
    fs::create_directory(dir / "LangPacks");
    dir.write("LangPacks/Test", "Version 100\r\n142\tTest text\r\n");
    registerServer(copy);
    registerServer(PEL_TEST_SITEMAN);
    Ref<Dispatch> log = createObject("Siteman.clsTestLog");
    log->call("Clear");

    Driver driver;
    driver.addPage(kPage, "<html><body></body></html>");
    driver.openBrowser(kPage);
    createObject("Launcher.clsLauncher")->call("LaunchFillbee");
    EXPECT_NE(log->get("Calls").toString().find("SetLangPack 1001 Test text\n"), std::string::npos)
        << log->get("Calls").toString();
}

// The launcher runs inside its caller: the boxes of its language pack carry the
// launcher's own title, not the caller's.
TEST(LauncherLanguageTest, PackMessagesCarryTheLaunchersTitle)
{
    pel::test::TempDir dir;
    const fs::path copy = dir / "libpelstart.so";
    fs::copy_file(PEL_PLUGIN_PELSTART, copy);
    dir.write("pel.ini", "[General]\r\nLanguage=Test\r\n");
    registerServer(copy); // no "LangPacks" folder beside it
    pel::platform::DialogScript script;
    createObject("Launcher.clsLauncher")->call("ReadINI");
    ASSERT_EQ(script.messageBoxes().size(), 1u);
    EXPECT_EQ(script.messageBoxes()[0].prompt, "Cannot find default language pack: English");
    EXPECT_EQ(script.messageBoxes()[0].title, "pelstart");
}

} // namespace

// The engine's start, end, state, mode and counter, with a main window that
// records what the engine writes.
#include "engine/clsMain.h"
#include "platform/browser/BrowserOptionKeys.h"
#include "platform/browser/sim/SimBrowserEngine.h"
#include "platform/core/AtomicFile.h"
#include "platform/registry/Registry.h"
#include "platform/shell/Autostart.h"

#include "EngineFixture.h"
#include "common/registry/clsSmartReg.h"
#include "engine/clsMouseHookExt.h"
#include "engine/clsWndUtils.h"
#include "platform/com/Dispatch.h"
#include "platform/input/MouseHook.h"
#include "platform/testdriver/SimDriver.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

using namespace pel::engine;
using pel::engine::test::FakeMainWindow;
using pel::engine::test::testText;

namespace {
using EngineTest = pel::engine::test::EngineFixture;
} // namespace

TEST_F(EngineTest, WithoutTheWasherTheEngineStartsOffWithOneForcedLine)
{
    start();
    EXPECT_FALSE(engine.EngineState());
    EXPECT_EQ(frm.status, "T103");
    EXPECT_EQ(frm.startTag, 101);
    EXPECT_EQ(frm.icon, 103);
    EXPECT_LT(frm.height, 6000);
    ASSERT_EQ(frm.queue.size(), 1u);
    EXPECT_EQ(frm.queue[0], "T100 ActiveX component can't create object");
    EXPECT_TRUE(frm.minimized);
}

TEST_F(EngineTest, WithTheWasherTheEngineStartsOnAndQuitsInOrder)
{
    registerWasherDouble();
    start();
    EXPECT_TRUE(engine.EngineState());
    EXPECT_TRUE(engine.EngineMode());
    EXPECT_EQ(frm.status, "T104");
    EXPECT_TRUE(frm.startPressed);
    EXPECT_EQ(frm.startCaption, "T102");
    EXPECT_TRUE(frm.queue.empty());
    ASSERT_TRUE(engine.Washer());
    auto washer = engine.Washer();
    ASSERT_TRUE(engine.MouseHook() && engine.MouseHook()->HookState());

    engine.QuitEngine();
    EXPECT_TRUE(engine.Quitting());
    EXPECT_EQ(frm.status, "T167");
    EXPECT_FALSE(frm.enabled);
    EXPECT_TRUE(frm.quitTimerStarted);
    EXPECT_FALSE(engine.MouseHook()->HookState());
    EXPECT_FALSE(pel::platform::mouseHook().isInstalled());
    EXPECT_FALSE(engine.Washer());
    EXPECT_EQ(washer->get("CallLog").toString(), "Init\ncloseme\n");
}

TEST_F(EngineTest, AWasherWhoseInitFailsLeavesTheEngineOff)
{
    registerWasherDouble();
    setenv("PEL_WASHER_DOUBLE_FAIL_INIT", "1", 1);
    start();
    unsetenv("PEL_WASHER_DOUBLE_FAIL_INIT");
    EXPECT_FALSE(engine.EngineState());
    ASSERT_EQ(frm.queue.size(), 1u);
    EXPECT_EQ(frm.queue[0], "T100 Washer could not start");
}

TEST_F(EngineTest, OfflineWithoutIgnoringTheConnectionTheEngineStaysOff)
{
    registerWasherDouble();
    writeSetting("IgnoreWebConnection", "False");
    driver.setOnline(false);
    start();
    EXPECT_FALSE(engine.EngineState());
    engine.EngineState(true);
    EXPECT_FALSE(engine.EngineState());
    EXPECT_EQ(frm.status, "T103");
    driver.setOnline(true);
    engine.EngineState(true);
    EXPECT_TRUE(engine.EngineState());
}

TEST_F(EngineTest, OnlyTheExactWordNomouseLeavesTheHookOut)
{
    struct Row {
        const char* commandLine;
        bool hooked;
    };
    for (const Row& row : {Row{"-nomouse", false}, Row{"-NOMOUSE", true}, Row{"-nomouse x", true}, Row{"", true}}) {
        FakeMainWindow window;
        clsMain e{folder.path(), testText};
        e.ReadINI(window);
        e.Init(window, row.commandLine);
        EXPECT_EQ(e.MouseHook() && e.MouseHook()->HookState(), row.hooked) << '"' << row.commandLine << '"';
        EXPECT_EQ(pel::platform::mouseHook().isInstalled(), row.hooked) << '"' << row.commandLine << '"';
    }
}

TEST_F(EngineTest, StateAndModeDriveButtonsAndStatus)
{
    registerWasherDouble();
    start();
    struct Row {
        bool on;
        bool natural;
        const char* status;
    };
    for (const Row& row :
         {Row{true, true, "T104"}, Row{true, false, "T105"}, Row{false, false, "T103"}, Row{false, true, "T103"}}) {
        engine.EngineState(row.on);
        engine.EngineMode(row.natural);
        EXPECT_EQ(frm.status, row.status);
        EXPECT_EQ(frm.startPressed, row.on);
        EXPECT_EQ(frm.startChecked, row.on);
        EXPECT_EQ(frm.startCaption, row.on ? "T102" : "T101");
        EXPECT_EQ(frm.icon, row.on ? 101 : 103);
        EXPECT_EQ(frm.natural, row.natural);
    }
}

TEST_F(EngineTest, SettingsActAtOnceWhenRead)
{
    writeSetting("PopupsKilled", "41");
    writeSetting("LogPopups", "false");
    writeSetting("ReleaseInterval", "700");
    writeSetting("StartMode", "False");
    registerWasherDouble();
    start();
    EXPECT_EQ(frm.counter, "41");
    EXPECT_EQ(frm.layout[LayoutValue::WindowHeight], 2680) << "the short layout";
    EXPECT_EQ(frm.mouseHookInterval, 700);
    EXPECT_FALSE(engine.EngineMode());
    EXPECT_EQ(frm.status, "T105");
}

TEST_F(EngineTest, KilledPopupsAreCountedInTheFileAndOnTheCounter)
{
    struct Row {
        const char* stored;
        const char* after;
    };
    for (const Row& row :
         {Row{nullptr, "1"}, Row{"41", "42"}, Row{"0", "1"}, Row{"many", "1"}, // not a number: counting starts again
          Row{"2147483647", "2147483647"}}) {
        FakeMainWindow window;
        clsMain e{folder.path(), testText};
        if (row.stored)
            writeSetting("PopupsKilled", row.stored);
        else
            settings.remove();
        e.ReadINI(window);
        e.AddKilledPopupToIni();
        EXPECT_EQ(readSetting("PopupsKilled"), row.after) << (row.stored ? row.stored : "(none)");
        EXPECT_EQ(window.counter, row.after);
    }
    engine.ReadINI(frm);
    engine.ResetPopupKilledCounter();
    EXPECT_EQ(readSetting("PopupsKilled"), "0");
    EXPECT_EQ(frm.counter, "");
}

// The settings file's identity: the atomic writer gives each write a new file.
ino_t fileIdentity(const std::filesystem::path& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST_F(EngineTest, ABurstOfRefusalsRewritesTheSettingsFileOnceAndQuitSavesTheRest)
{
    writeSetting("PopupsKilled", "41");
    engine.ReadINI(frm);
    engine.AddKilledPopupToIni();
    EXPECT_EQ(readSetting("PopupsKilled"), "42");
    const ino_t written = fileIdentity(settingsFilePath(folder.path()));
    for (int i = 0; i < 299; ++i)
        engine.AddKilledPopupToIni();
    EXPECT_EQ(frm.counter, "341");
    EXPECT_EQ(fileIdentity(settingsFilePath(folder.path())), written) << "rewritten within the delay";

    // Reset from outside meanwhile: the refusals pending from before it go.
    writeSetting("PopupsKilled", "0");
    engine.AddKilledPopupToIni();
    EXPECT_EQ(frm.counter, "1");
    engine.QuitEngine();
    EXPECT_EQ(readSetting("PopupsKilled"), "1");
}

TEST_F(EngineTest, RefusalsWithinTheDelayAreWrittenWhenItHasPassed)
{
    engine.ReadINI(frm);
    engine.AddKilledPopupToIni();
    engine.AddKilledPopupToIni();
    engine.AddKilledPopupToIni();
    EXPECT_EQ(readSetting("PopupsKilled"), "1");
    driver.advance(static_cast<int>(clsMain::kKilledCountSaveDelay.count()) + 100);
    EXPECT_EQ(readSetting("PopupsKilled"), "3");
    EXPECT_EQ(frm.counter, "3");
}

TEST_F(EngineTest, HidingEmptiesTheSiteRecord)
{
    start();
    engine.Hided(true);
    EXPECT_FALSE(frm.visible);
    EXPECT_TRUE(frm.dumpInfoCleared);
    engine.Hided(false);
    EXPECT_TRUE(frm.visible);
}

TEST_F(EngineTest, VersionText)
{
    EXPECT_EQ(engine.VersionStr(), "1.3.000");
}

TEST_F(EngineTest, AFailingDecisionRefusesTheWindowWithAForcedPanicLine)
{
    registerWasherDouble();
    start();
    ASSERT_TRUE(engine.EngineState());
    frm.queue.clear();
    // An opener that cannot be asked for its address.
    pel::platform::BrowserPtr newWindow;
    pel::platform::BrowserPtr opener;
    bool cancel = false;
    int32_t hwnd = 77;
    engine.moWndUtils()->IERelay()->NewWindow2(newWindow, cancel, hwnd, opener);
    EXPECT_TRUE(cancel);
    ASSERT_EQ(frm.queue.size(), 1u);
    EXPECT_EQ(frm.queue[0], "PEL-20 panic: , Object variable or With block variable not set");
    EXPECT_EQ(readSetting("PopupsKilled"), "<missing>");
    EXPECT_EQ(frm.iconTimerStarts, 0);
}

TEST_F(EngineTest, TheRunValueFollowsLoadAtStartupAtEveryStart)
{
    constexpr uint32_t kLocalMachine = 0x80000002;
    pel::common::clsSmartReg reg;
    writeSetting("LoadAtStartup", "true");
    engine.ReadINI(frm);
    EXPECT_EQ(reg.ReturnREgistryValue(kLocalMachine, clsMain::kRunKey, clsMain::kRunValue),
              (folder.path() / "pelmain").string());
    const auto entry = pel::platform::readWholeFile(pel::platform::autostartFolder() / "pelmain.desktop");
    ASSERT_TRUE(entry.ok());
    EXPECT_NE(entry->find("\nExec=" + pel::platform::desktopEntryExec(folder.path() / "pelmain") + "\n"),
              std::string::npos);
    writeSetting("LoadAtStartup", "False");
    engine.ReadINI(frm);
    EXPECT_EQ(reg.ReturnREgistryValue(kLocalMachine, clsMain::kRunKey, clsMain::kRunValue), "");
    EXPECT_FALSE(pel::platform::hasAutostartEntry(clsMain::kAutostartName));
}

TEST_F(EngineTest, TheFirstStartIsReportedOnce)
{
    EXPECT_TRUE(engine.CheckForFirstTime());
    EXPECT_EQ(readSetting("FirstTime"), "False");
    EXPECT_FALSE(engine.CheckForFirstTime());
    writeSetting("FirstTime", "true");
    EXPECT_TRUE(engine.CheckForFirstTime());
    writeSetting("FirstTime", "perhaps");
    EXPECT_FALSE(engine.CheckForFirstTime());
}

TEST_F(EngineTest, OnlyTheFirstStartSwitchesTheScriptDebuggerOff)
{
    using namespace pel::platform;
    namespace keys = browser_options;
    // The browser's own table of the option says which value means checked.
    ASSERT_EQ(registry().createKey(HKEY_LOCAL_MACHINE, keys::kScriptDebuggerOption), RegResult::Ok);
    ASSERT_EQ(registry().setValue(HKEY_LOCAL_MACHINE, keys::kScriptDebuggerOption, keys::kCheckedValue,
                                  RegValue::string("yes")),
              RegResult::Ok);
    ASSERT_EQ(registry().setValue(HKEY_LOCAL_MACHINE, keys::kScriptDebuggerOption, keys::kUncheckedValue,
                                  RegValue::string("no")),
              RegResult::Ok);
    const auto disabled = [] {
        RegValue v;
        return registry().queryValue(HKEY_CURRENT_USER, keys::kMainKey, keys::kDisableScriptDebugger, v)
                       == RegResult::Ok
                   ? v.text()
                   : std::string("<missing>");
    };
    ASSERT_TRUE(engine.CheckForFirstTime());
    EXPECT_EQ(disabled(), "yes") << "the first start switches the debugger off";
    ASSERT_EQ(
        registry().setValue(HKEY_CURRENT_USER, keys::kMainKey, keys::kDisableScriptDebugger, RegValue::string("no")),
        RegResult::Ok);
    ASSERT_FALSE(engine.CheckForFirstTime());
    EXPECT_EQ(disabled(), "no") << "a later start leaves the user's choice";
}

TEST_F(EngineTest, TheBrowserVersionCheck)
{
    const struct {
        pel::platform::BrowserVersion version;
        bool tooOld;
    } cases[] = {
        {{5, 0, 3314}, false}, {{5, 0, 3313}, true},  {{5, 5, 0}, false},
        {{4, 72, 9999}, true}, {{6, 0, 2900}, false}, {{0, 0, 0}, true},
    };
    for (const auto& c : cases) {
        driver.setBrowserVersion(c.version);
        EXPECT_EQ(engine.CheckForTooOldVersion(), c.tooOld)
            << c.version.major << "." << c.version.minor << "." << c.version.build;
    }
    driver.setBrowserVersion(pel::platform::sim::SimBrowserEngine::kDefaultVersion);
    EXPECT_FALSE(engine.CheckForTooOldVersion()); // the stand-in passes
}

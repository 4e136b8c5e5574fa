// The browser options in the registry store: each reader and writer against
// the keys the browser uses, the start-page guard, the Messenger service, and
// readers that never show a message.
#include "engine/BrowserOptions.h"
#include "EngineFixture.h"
#include "platform/browser/BrowserOptionKeys.h"
#include "platform/browser/sim/SimBrowserSettings.h"
#include "platform/registry/Registry.h"
#include "platform/testdriver/DialogScript.h"
#include "platform/testdriver/ServiceDriver.h"

#include <gtest/gtest.h>

#include <optional>

using namespace pel::engine;
using namespace pel::platform;
namespace keys = pel::platform::browser_options;

namespace {

constexpr const char* kFlashId = "{D27CDB6E-AE6D-11CF-96B8-444553540000}";

void put(std::uint32_t root, const std::string& key, const std::string& name, const RegValue& value)
{
    ASSERT_EQ(registry().createKey(root, key), RegResult::Ok);
    ASSERT_EQ(registry().setValue(root, key, name, value), RegResult::Ok);
}

std::string mainValue(const char* name)
{
    RegValue v;
    if (registry().queryValue(HKEY_CURRENT_USER, keys::kMainKey, name, v) != RegResult::Ok)
        return "<missing>";
    return v.text();
}

class BrowserOptionsTest : public pel::engine::test::EngineFixture {
protected:
    BrowserOptions options{folder.path()};
};

// A reading of one option: what the store holds and what the reader says.
struct Reading {
    const char* what;
    std::optional<std::string> checked; // CheckedValue of the option (none: missing)
    std::optional<RegValue> current;    // the value in the main key (none: missing)
    bool on;
};

TEST_F(BrowserOptionsTest, AnimationsAndSoundsAreOnWhenTheValueEqualsItsCheckedValue)
{
    const Reading rows[] = {
        {"same text", "yes", RegValue::string("yes"), true},
        {"other text", "yes", RegValue::string("no"), false},
        {"letter case counts", "yes", RegValue::string("Yes"), false},
        {"value missing", "yes", std::nullopt, false},
        {"both missing", std::nullopt, std::nullopt, true},
        {"a number reads as its decimal text", "1", RegValue::dword(1), true},
    };
    struct Option {
        const char* optionKey;
        const char* valueName;
        bool (BrowserOptions::*read)(const BrowserOptions::CheckFollower&) const;
    };
    const Option kinds[] = {{keys::kAnimationsOption, keys::kPlayAnimations, &BrowserOptions::GetAnimations},
                            {keys::kSoundsOption, keys::kPlayBackgroundSounds, &BrowserOptions::GetBackGroundSounds}};
    for (const Option& kind : kinds) {
        for (const Reading& row : rows) {
            registry().deleteTree(HKEY_LOCAL_MACHINE, kind.optionKey);
            registry().deleteTree(HKEY_CURRENT_USER, keys::kMainKey);
            if (row.checked)
                put(HKEY_LOCAL_MACHINE, kind.optionKey, keys::kCheckedValue, RegValue::string(*row.checked));
            if (row.current)
                put(HKEY_CURRENT_USER, keys::kMainKey, kind.valueName, *row.current);
            int box = -1;
            EXPECT_EQ((options.*kind.read)([&](int v) { box = v; }), row.on) << kind.valueName << ": " << row.what;
            EXPECT_EQ(box, row.on ? 1 : 0) << kind.valueName << ": " << row.what;
            EXPECT_EQ((options.*kind.read)({}), row.on) << "without a check box";
        }
    }
}

TEST_F(BrowserOptionsTest, PageTransitionsAreOnOnlyForOne)
{
    const std::pair<std::optional<RegValue>, bool> rows[] = {
        {RegValue::string("1"), true},    {RegValue::dword(1), true}, {RegValue::string("0"), false},
        {RegValue::string("yes"), false}, {std::nullopt, false},
    };
    for (const auto& [value, on] : rows) {
        registry().deleteTree(HKEY_CURRENT_USER, keys::kMainKey);
        if (value)
            put(HKEY_CURRENT_USER, keys::kMainKey, keys::kPageTransitions, *value);
        int box = -1;
        EXPECT_EQ(options.GetPageTransitions([&](int v) { box = v; }), on) << (value ? value->text() : "missing");
        EXPECT_EQ(box, on ? 1 : 0);
    }
}

TEST_F(BrowserOptionsTest, FlashIsOffOnlyWithTheKillBitAndNeedsAClassIdentifier)
{
    const std::string flagsKey = std::string(keys::kActiveXCompatibilityKey) + kFlashId;
    const std::pair<std::optional<RegValue>, bool> rows[] = {
        {RegValue::dword(1024), false}, {RegValue::string("1024"), false},
        {RegValue::dword(0), true},     {RegValue::dword(1025), true},
        {std::nullopt, true},
    };
    writeSetting("FlashClsID", kFlashId);
    for (const auto& [flags, on] : rows) {
        registry().deleteTree(HKEY_LOCAL_MACHINE, flagsKey);
        if (flags)
            put(HKEY_LOCAL_MACHINE, flagsKey, keys::kCompatibilityFlags, *flags);
        int box = -1;
        EXPECT_EQ(options.GetFlash([&](int v) { box = v; }), std::optional<bool>(on));
        EXPECT_EQ(box, on ? 1 : 0);
    }

    // A value that is not a class identifier never reaches a registry path.
    put(HKEY_LOCAL_MACHINE, keys::kActiveXCompatibilityKey, keys::kCompatibilityFlags, RegValue::dword(1024));
    for (const char* stored : {"", "..", "{D27CDB6E-AE6D-11CF-96B8-444553540000}\\..",
                               "D27CDB6E-AE6D-11CF-96B8-444553540000", "{D27CDB6E-AE6D-11CF-96B8-44455354000G}"}) {
        writeSetting("FlashClsID", stored);
        int box = -1;
        EXPECT_EQ(options.GetFlash([&](int v) { box = v; }), std::nullopt) << stored;
        EXPECT_EQ(box, -1) << "the check box is left alone";
        EXPECT_EQ(options.ReadFlashClassIDs(), stored);
    }
}

TEST_F(BrowserOptionsTest, WritersKeepTheStartPageAndTheScriptDebuggerSwitch)
{
    options.SetHomePage("   ");
    EXPECT_EQ(mainValue(keys::kStartPage), "<missing>") << "a blank page writes nothing";
    options.SetHomePage("http://home.example/");
    EXPECT_EQ(mainValue(keys::kStartPage), "http://home.example/") << "a fresh user gets the key";
    EXPECT_EQ(options.GetHomePage(), "http://home.example/");

    put(HKEY_LOCAL_MACHINE, keys::kScriptDebuggerOption, keys::kCheckedValue, RegValue::string("yes"));
    put(HKEY_LOCAL_MACHINE, keys::kScriptDebuggerOption, keys::kUncheckedValue, RegValue::string("no"));
    options.SetScriptDebuggerOption(false);
    EXPECT_EQ(mainValue(keys::kDisableScriptDebugger), "yes");
    options.SetScriptDebuggerOption(true);
    EXPECT_EQ(mainValue(keys::kDisableScriptDebugger), "no");
}

TEST_F(BrowserOptionsTest, TheGuardPutsTheStartPageBackWithinOneTick)
{
    struct Row {
        const char* homePage;
        std::optional<std::string> found; // start page another program left
        std::string after;
        bool logged;
    };
    const Row rows[] = {
        {"http://home.example/", "http://ads.example/", "http://home.example/", true},
        {"http://home.example/", "HTTP://HOME.EXAMPLE/", "http://home.example/", true},
        {"http://home.example/", "http://home.example/", "http://home.example/", false},
        {"", "http://ads.example/", "http://ads.example/", false},
        {"http://home.example/", std::nullopt, "<missing>", false},
    };
    writeSetting("Lock", "True");
    registerWasherDouble();
    start();
    frm.height = 6840; // the diagnostic layout shows unforced lines
    for (const Row& row : rows) {
        engine.Settings().HomePage = row.homePage;
        frm.queue.clear();
        registry().deleteTree(HKEY_CURRENT_USER, keys::kMainKey);
        if (row.found)
            put(HKEY_CURRENT_USER, keys::kMainKey, keys::kStartPage, RegValue::string(*row.found));

        engine.ChkIfHomePageChanged(); // one tick of the guard
        EXPECT_EQ(mainValue(keys::kStartPage), row.after) << row.homePage;
        EXPECT_EQ(logged("REG_CHANGED:" + row.found.value_or("")), row.logged) << row.homePage;
    }
}

TEST_F(BrowserOptionsTest, TheBrowserStandInGoesToTheGuardedStartPage)
{
    driver.addPage("http://home.example/", "<html><title>Home</title></html>");
    driver.addPage("http://ads.example/", "<html><title>Ads</title></html>");
    EXPECT_EQ(driver.openBrowserAtHome()->locationUrl(), "about:blank") << "no start page yet";

    writeSetting("HomePage", "http://home.example/");
    start();
    engine.SetHomePage("http://home.example/");
    put(HKEY_CURRENT_USER, keys::kMainKey, keys::kStartPage, RegValue::string("http://ads.example/"));
    EXPECT_EQ(driver.openBrowserAtHome()->locationUrl(), "http://ads.example/");
    engine.ChkIfHomePageChanged();
    EXPECT_EQ(driver.openBrowserAtHome()->locationUrl(), "http://home.example/");
}

TEST_F(BrowserOptionsTest, TheBrowserStandInReadsTheSwitchesAsTheReadersDo)
{
    put(HKEY_LOCAL_MACHINE, keys::kAnimationsOption, keys::kCheckedValue, RegValue::string("yes"));
    put(HKEY_LOCAL_MACHINE, keys::kSoundsOption, keys::kCheckedValue, RegValue::string("yes"));
    put(HKEY_LOCAL_MACHINE, keys::kScriptDebuggerOption, keys::kCheckedValue, RegValue::string("yes"));
    put(HKEY_LOCAL_MACHINE, keys::kScriptDebuggerOption, keys::kUncheckedValue, RegValue::string("no"));
    for (const char* value : {"yes", "no", "YES"}) {
        put(HKEY_CURRENT_USER, keys::kMainKey, keys::kPlayAnimations, RegValue::string(value));
        put(HKEY_CURRENT_USER, keys::kMainKey, keys::kPlayBackgroundSounds, RegValue::string(value));
        put(HKEY_CURRENT_USER, keys::kMainKey, keys::kPageTransitions, RegValue::string(value[0] == 'y' ? "1" : "0"));
        const sim::SimBrowserSettings browser = sim::readSimBrowserSettings();
        EXPECT_EQ(browser.animations, options.GetAnimations()) << value;
        EXPECT_EQ(browser.backgroundSounds, options.GetBackGroundSounds()) << value;
        EXPECT_EQ(browser.pageTransitions, options.GetPageTransitions()) << value;
    }
    options.SetScriptDebuggerOption(false);
    EXPECT_FALSE(sim::readSimBrowserSettings().scriptDebugging);
    options.SetScriptDebuggerOption(true);
    EXPECT_TRUE(sim::readSimBrowserSettings().scriptDebugging);
}

TEST_F(BrowserOptionsTest, TheMessengerGoesThroughTheServiceStandIn)
{
    DialogScript script;
    EXPECT_FALSE(options.MessengerStatus()) << "a fresh machine has no such service";
    options.TryToStartStopMessenger(true);
    options.TryToStartStopMessenger(false);
    EXPECT_FALSE(options.MessengerStatus());

    ASSERT_TRUE(createService("Messenger", ServiceState::Stopped));
    options.TryToStartStopMessenger(true);
    settleService("Messenger");
    EXPECT_TRUE(options.MessengerStatus());
    options.TryToStartStopMessenger(false);
    settleService("Messenger");
    EXPECT_FALSE(options.MessengerStatus());
    EXPECT_TRUE(script.messageBoxes().empty());
}

TEST_F(BrowserOptionsTest, MessengerStopStopsTheServiceWhenTheSettingsAreRead)
{
    ASSERT_TRUE(createService("Messenger", ServiceState::Running));
    writeSetting("MessengerStop", "True");
    engine.ReadINI(frm);
    settleService("Messenger");
    EXPECT_FALSE(options.MessengerStatus());
}

TEST_F(BrowserOptionsTest, ReadersShowNoMessageEvenWithNothingStored)
{
    DialogScript script;
    start();
    for (int i = 0; i < 3; ++i) { // the tray menu reads them each time it opens
        engine.GetAnimations();
        engine.GetBackGroundSounds();
        engine.GetPageTransitions();
        EXPECT_EQ(engine.GetFlash(), std::nullopt);
        engine.MessengerStatus();
        engine.GetHomePage();
    }
    EXPECT_TRUE(script.messageBoxes().empty());
}

} // namespace

#include "engine/EngineSettings.h"
#include "engine/TextUtil.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace pel::engine;

namespace {

// A reader over a map of stored keys; records the defaults it was asked with.
struct FakeSection {
    std::map<std::string, std::string> stored;
    std::map<std::string, std::string> defaults;

    GeneralKeyReader reader()
    {
        return [this](const std::string& key, const std::string& def) {
            defaults[key] = def;
            const auto it = stored.find(key);
            return it == stored.end() ? def : it->second;
        };
    }
};

} // namespace

TEST(EngineSettings, MissingKeysGiveTheDefaultsAndAreAskedWithThem)
{
    FakeSection ini;
    const EngineSettings s = readEngineSettings(ini.reader());
    EXPECT_TRUE(s.EngineState);
    EXPECT_TRUE(s.StartMode);
    EXPECT_TRUE(s.Tray);
    EXPECT_TRUE(s.LogPopups);
    EXPECT_TRUE(s.SoundType);
    EXPECT_EQ(s.ReleaseInterval, 1500);
    EXPECT_EQ(s.PopupsKilled, 0);
    EXPECT_EQ(s.BrowserClass, "Internet Explorer_Server,#32768");
    EXPECT_EQ(ini.defaults["LogPopups"], "True");
    EXPECT_EQ(ini.defaults["LoadAtStartup"], "False");
    EXPECT_EQ(ini.defaults["ReleaseInterval"], "1500");
    EXPECT_EQ(ini.defaults["FloatingAds_MaxHeight"], "100-600");
    EXPECT_EQ(ini.defaults.size(), 30u);
}

TEST(EngineSettings, StoredValuesAreConverted)
{
    FakeSection ini;
    ini.stored = {{"LoadAtStartup", "true"},
                  {"StartMode", "FALSE"},
                  {"Tray", "0"},
                  {"Silent", "-1"},
                  {"ReleaseInterval", " 800 "},
                  {"PopupsKilled", "41"},
                  {"DisabledCls", "Edit, Button"},
                  {"FloatingAds_MaxHeight", "50-700"},
                  {"FloatingAds_MaxWidth", "50-700-900"}};
    const EngineSettings s = readEngineSettings(ini.reader());
    EXPECT_TRUE(s.LoadAtStartup);
    EXPECT_FALSE(s.StartMode);
    EXPECT_FALSE(s.Tray);
    EXPECT_TRUE(s.Silent);
    EXPECT_EQ(s.ReleaseInterval, 800);
    EXPECT_EQ(s.PopupsKilled, 41);
    EXPECT_EQ(s.DisabledCls, "Edit, Button");
    EXPECT_EQ(s.FloatingAds_MaxHeightLow, 50);
    EXPECT_EQ(s.FloatingAds_MaxHeightHigh, 700);
    EXPECT_EQ(s.FloatingAds_MaxWidthLow, 50);
    EXPECT_EQ(s.FloatingAds_MaxWidthHigh, 700);
}

TEST(EngineSettings, AnUnreadableValueKeepsItsDefaultAndTheRestIsRead)
{
    FakeSection ini;
    ini.stored = {{"LogPopups", "maybe"},
                  {"ReleaseInterval", "soon"},
                  {"FloatingAds_MaxHeight", "700"},
                  {"StartMode", "False"},
                  {"PopupsKilled", "99999999999"}};
    const EngineSettings s = readEngineSettings(ini.reader());
    EXPECT_TRUE(s.LogPopups);
    EXPECT_EQ(s.ReleaseInterval, 1500);
    EXPECT_EQ(s.FloatingAds_MaxHeightLow, 100);
    EXPECT_EQ(s.FloatingAds_MaxHeightHigh, 600);
    EXPECT_FALSE(s.StartMode);
    EXPECT_EQ(s.PopupsKilled, 0);
}

namespace {

// One stored text of one key and what the field reads afterwards.
struct ValueCase {
    const char* key;
    const char* stored;
    std::function<std::string(const EngineSettings&)> field;
    const char* expected;
};

std::string number(int32_t n)
{
    return std::to_string(n);
}

const ValueCase kValueCases[] = {
    {"LoadAtStartup", "TRUE", [](const auto& s) { return std::string(boolText(s.LoadAtStartup)); }, "True"},
    {"LoadAtStartup", "-1", [](const auto& s) { return std::string(boolText(s.LoadAtStartup)); }, "True"},
    {"LogPopups", "0", [](const auto& s) { return std::string(boolText(s.LogPopups)); }, "False"},
    {"LogPopups", "", [](const auto& s) { return std::string(boolText(s.LogPopups)); }, "True"},
    {"Tray", "yes", [](const auto& s) { return std::string(boolText(s.Tray)); }, "True"},
    {"ReleaseInterval", "12abc", [](const auto& s) { return number(s.ReleaseInterval); }, "1500"},
    {"ReleaseInterval", "+700", [](const auto& s) { return number(s.ReleaseInterval); }, "700"},
    {"WatchDogInterval", "", [](const auto& s) { return number(s.WatchDogInterval); }, "300"},
    {"WatchDogIntervalRepeater", "3.5", [](const auto& s) { return number(s.WatchDogIntervalRepeater); }, "20"},
    {"WatchDogIntervalRepeater", "-4", [](const auto& s) { return number(s.WatchDogIntervalRepeater); }, "-4"},
    {"FloatingAds_MinTop", "2147483648", [](const auto& s) { return number(s.FloatingAds_MinTop); }, "5"},
    {"FloatingAds_MaxWidth", "a-b",
     [](const auto& s) { return number(s.FloatingAds_MaxWidthLow) + "/" + number(s.FloatingAds_MaxWidthHigh); },
     "100/600"},
    {"FloatingAds_MaxWidth", "-",
     [](const auto& s) { return number(s.FloatingAds_MaxWidthLow) + "/" + number(s.FloatingAds_MaxWidthHigh); },
     "100/600"},
    {"FloatingAds_MaxHeight", " 20 - 30 ",
     [](const auto& s) { return number(s.FloatingAds_MaxHeightLow) + "/" + number(s.FloatingAds_MaxHeightHigh); },
     "20/30"},
    {"SoundFile", " a b.wav ", [](const auto& s) { return s.SoundFile; }, " a b.wav "},
};

class SettingValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(SettingValues, AreConvertedOrKeepTheirDefault)
{
    const ValueCase& c = GetParam();
    FakeSection ini;
    ini.stored = {{c.key, c.stored}, {"FloatingAds", "False"}};
    const EngineSettings s = readEngineSettings(ini.reader());
    EXPECT_EQ(c.field(s), c.expected) << c.key << "=" << c.stored;
    EXPECT_FALSE(s.FloatingAds); // the keys after a bad one are read as usual
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingValues, ::testing::ValuesIn(kValueCases));

} // namespace

TEST(EngineSettings, TimerIntervalsOutOfRangeKeepTheirDefaults)
{
    struct Row {
        const char* stored;
        int32_t releaseInterval;
        int32_t watchDogInterval;
    };
    const Row rows[] = {
        {"0", 1500, 300},        // a timer of interval 0 never fires
        {"-1", 1500, 300},       // a grace period that never ends
        {"1", 1, 1},             // the shortest interval
        {"65535", 65535, 65535}, // the longest
        {"65536", 1500, 300},
    };
    for (const Row& row : rows) {
        FakeSection ini;
        ini.stored = {{"ReleaseInterval", row.stored}, {"WatchDogInterval", row.stored}};
        const EngineSettings s = readEngineSettings(ini.reader());
        EXPECT_EQ(s.ReleaseInterval, row.releaseInterval) << row.stored;
        EXPECT_EQ(s.WatchDogInterval, row.watchDogInterval) << row.stored;
    }
}

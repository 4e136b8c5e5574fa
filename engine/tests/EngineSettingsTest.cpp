#include "engine/EngineSettings.h"

#include <gtest/gtest.h>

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

#include "common/settings/InstallSettings.h"
#include "common/settings/AppPath.h"
#include "testing/TempDir.h"

#include "pel_settings.h"

#include <gtest/gtest.h>

namespace {

class InstallSettingsTest : public ::testing::Test {
protected:
    InstallSettingsTest() { pel::common::SetAppPathOverride(dir.path()); }
    ~InstallSettingsTest() override { pel::common::SetAppPathOverride({}); }
    pel::test::TempDir dir;
};

TEST_F(InstallSettingsTest, WithoutInstallFileTheBuildValuesHold)
{
    EXPECT_EQ(pel::common::FilePassPhrase(), pel::settings::kFilePassPhrase);
    EXPECT_EQ(pel::common::PluginAccessCode(), pel::settings::kPluginAccessCode);
    EXPECT_EQ(pel::common::HostsAccessCode(), pel::settings::kHostsAccessCode);
    EXPECT_EQ(pel::common::CryptDefaultPassword(), pel::settings::kCryptDefaultPassword);
}

TEST_F(InstallSettingsTest, InstallFileOverridesWellFormedValuesOnly)
{
    dir.write("pel-install.ini", "[Install]\r\n"
                                 "FilePassPhrase=another phrase\r\n"
                                 "PluginAccessCode=abcdef\r\n"
                                 "HostsAccessCode=short@code\r\n");
    EXPECT_EQ(pel::common::FilePassPhrase(), "another phrase");
    EXPECT_EQ(pel::common::PluginAccessCode(), "abcdef");
    // Wrong length and a separator inside: the build's code stays.
    EXPECT_EQ(pel::common::HostsAccessCode(), pel::settings::kHostsAccessCode);
    EXPECT_EQ(pel::common::CryptDefaultPassword(), pel::settings::kCryptDefaultPassword);
}

TEST_F(InstallSettingsTest, BrowserBackendFromEnvironmentThenFileThenSimulation)
{
    struct Case {
        const char* file;        // the Browser entry, or nullptr for none
        const char* environment; // PEL_BROWSER, or nullptr when unset
        const char* expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, "simulation"},       {"chromium", nullptr, "chromium"},
        {"netscape", nullptr, "simulation"},    {"chromium", "simulation", "simulation"},
        {"simulation", "chromium", "chromium"}, {"chromium", "other", "chromium"},
    };
    for (const Case& c : cases) {
        dir.write("pel-install.ini", c.file ? std::string("[Install]\r\nBrowser=") + c.file + "\r\n" : std::string());
        if (c.environment)
            setenv("PEL_BROWSER", c.environment, 1);
        else
            unsetenv("PEL_BROWSER");
        EXPECT_EQ(pel::common::BrowserBackend(), c.expected)
            << "file " << (c.file ? c.file : "-") << ", environment " << (c.environment ? c.environment : "-");
    }
    unsetenv("PEL_BROWSER");
}

TEST_F(InstallSettingsTest, BrowserProgramFromEnvironmentThenFile)
{
    struct Case {
        const char* file;        // the BrowserProgram entry, or nullptr for none
        const char* environment; // PEL_BROWSER_PROGRAM, or nullptr when unset
        const char* expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, ""},
        {"/opt/browser/chrome", nullptr, "/opt/browser/chrome"},
        {"/opt/browser/chrome", "/usr/bin/other", "/usr/bin/other"},
        {"/opt/browser/chrome", "", "/opt/browser/chrome"},
    };
    for (const Case& c : cases) {
        dir.write("pel-install.ini",
                  c.file ? std::string("[Install]\r\nBrowserProgram=") + c.file + "\r\n" : std::string());
        if (c.environment)
            setenv("PEL_BROWSER_PROGRAM", c.environment, 1);
        else
            unsetenv("PEL_BROWSER_PROGRAM");
        EXPECT_EQ(pel::common::BrowserProgram(), c.expected)
            << "file " << (c.file ? c.file : "-") << ", environment " << (c.environment ? c.environment : "-");
    }
    unsetenv("PEL_BROWSER_PROGRAM");
}

} // namespace

#include "platform/shell/Autostart.h"
#include "platform/core/AtomicFile.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace pel::platform;

TEST(Autostart, TheEntryLiesInTheUsersConfigurationAndCanBeRemoved)
{
    // The test main points XDG_CONFIG_HOME into the temporary root.
    const std::string config = std::getenv("XDG_CONFIG_HOME");
    EXPECT_EQ(autostartFolder(), std::filesystem::path(config) / "autostart");

    ASSERT_TRUE(setAutostartEntry("pelmain", "/opt/pel/pelmain").ok());
    EXPECT_TRUE(hasAutostartEntry("pelmain"));
    const auto text = readWholeFile(autostartFolder() / "pelmain.desktop");
    ASSERT_TRUE(text.ok());
    EXPECT_NE(text->find("\nExec=\"/opt/pel/pelmain\"\n"), std::string::npos);
    EXPECT_EQ(text->rfind("[Desktop Entry]\n", 0), 0u);

    ASSERT_TRUE(removeAutostartEntry("pelmain").ok());
    EXPECT_FALSE(hasAutostartEntry("pelmain"));
    EXPECT_TRUE(removeAutostartEntry("pelmain").ok());
}

TEST(Autostart, ThePathIsQuotedDataNeverAnArgumentList)
{
    const struct {
        const char* path;
        const char* exec;
    } cases[] = {
        {"/opt/pel/pelmain", "\"/opt/pel/pelmain\""},
        {"/home/a b/pelmain", "\"/home/a b/pelmain\""},
        {"/x/$(rm -rf ~)/`id`", "\"/x/\\\\$(rm -rf ~)/\\\\`id\\\\`\""},
        {"/x/\"q\"/100%", "\"/x/\\\\\"q\\\\\"/100%%\""},
        {"/x/back\\slash", "\"/x/back\\\\\\\\slash\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(desktopEntryExec(c.path), c.exec) << c.path;
}

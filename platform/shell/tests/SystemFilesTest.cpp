#include "platform/shell/SystemFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace pel::platform;

TEST(SystemFiles, HostsFileIsEtcHostsUnlessMoved)
{
    unsetenv("PEL_HOSTS_FILE");
    EXPECT_EQ(hostsFilePath(), "/etc/hosts");

    setenv("PEL_HOSTS_FILE", "/tmp/env-hosts", 1);
    EXPECT_EQ(hostsFilePath(), "/tmp/env-hosts");

    setHostsFilePath("/tmp/code-hosts");
    EXPECT_EQ(hostsFilePath(), "/tmp/code-hosts") << "the code's choice wins over the environment";

    setHostsFilePath({});
    EXPECT_EQ(hostsFilePath(), "/tmp/env-hosts");
    unsetenv("PEL_HOSTS_FILE");
    EXPECT_EQ(hostsFilePath(), "/etc/hosts");
}

TEST(SystemFiles, TextEditorLauncherGetsTheFileAndItsAnswer)
{
    std::filesystem::path seen;
    setTextEditorLauncher([&](const std::filesystem::path& file) -> pel::Result<void> {
        seen = file;
        return pel::Error{"refused"};
    });
    const auto opened = openInTextEditor("/some dir/hosts; rm -rf x");
    EXPECT_FALSE(opened);
    EXPECT_EQ(seen, "/some dir/hosts; rm -rf x");
    EXPECT_EQ(opened.message(), "refused");
    setTextEditorLauncher({});
}

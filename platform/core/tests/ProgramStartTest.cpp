#include "platform/core/ProgramStart.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>

// Each program starts through startProgram(): afterwards a write beyond the
// file-size limit is an error the program reports, not a signal that kills it.
TEST(ProgramStart, IgnoresTheFileSizeSignalAndRefusesAnOpenRoot)
{
    pel::test::ScopedPlatformRoot root;
    struct sigaction previous {};
    ::sigaction(SIGXFSZ, nullptr, &previous);
    std::signal(SIGXFSZ, SIG_DFL);
    ASSERT_TRUE(pel::platform::startProgram());
    struct sigaction now {};
    ::sigaction(SIGXFSZ, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_IGN);

    ::chmod(root.path().c_str(), 0755);
    const auto refused = pel::platform::startProgram();
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.message().find("open to other users"), std::string::npos) << refused.message();
    ::chmod(root.path().c_str(), 0700);
    ::sigaction(SIGXFSZ, &previous, nullptr);
}

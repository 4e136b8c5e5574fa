/*
 * Starts two displays at once, checks that their names differ, that both take client connections
 * and that their four processes are alive, then checks that those processes are gone. The inner
 * scope ends both fixtures, so the process ids are copied out before it closes.
 */
#include "testing/XvfbDisplay.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace pel::test {
namespace {

// Whether an X client could reach the display's local socket.
bool acceptsClients(const std::string& name)
{
    // The name without its colon gives the socket file: ":7" becomes /tmp/.X11-unix/X7.
    const std::string path = "/tmp/.X11-unix/X" + name.substr(1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copies at most one byte less than the array holds, so a zero from the initialisation still
    // ends the path.
    path.copy(address.sun_path, sizeof(address.sun_path) - 1);
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return connected;
}

TEST(XvfbDisplayTest, TwoDisplaysRunSideBySideAndEndWithTheirFixture)
{
    pid_t servers[2];
    pid_t managers[2];
    {
        XvfbDisplay first;
        XvfbDisplay second;
        if (!requireXvfbDisplay(first) || !requireXvfbDisplay(second))
            GTEST_SKIP() << first.error() << second.error();
        EXPECT_NE(first.name(), second.name());
        EXPECT_TRUE(acceptsClients(first.name()));
        EXPECT_TRUE(acceptsClients(second.name()));
        servers[0] = first.serverProcess();
        servers[1] = second.serverProcess();
        managers[0] = first.windowManagerProcess();
        managers[1] = second.windowManagerProcess();
        // Signal 0 delivers nothing; kill() just reports whether the process exists.
        for (pid_t pid : {servers[0], servers[1], managers[0], managers[1]})
            EXPECT_EQ(::kill(pid, 0), 0) << pid;
    }
    // Collected by the fixture: the ids name no process of ours any more.
    for (pid_t pid : {servers[0], servers[1], managers[0], managers[1]})
        EXPECT_NE(::kill(pid, 0), 0) << pid;
}

} // namespace
} // namespace pel::test

// Ending the machine's processes: real child processes that the test starts,
// ended only while they are the process identified and run as the program's own
// user.
#include "platform/process/linux/LinuxProcessControl.h"
#include "testing/ChildProcess.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using pel::platform::LinuxProcessControl;
using pel::platform::ProcessId;
using pel::platform::ProcessIdentity;

constexpr uid_t kNobody = 65534;

using Child = pel::test::ChildProcess;

ProcessId pidOf(const Child& child)
{
    return static_cast<ProcessId>(child.id());
}

class LinuxProcessControlTest : public ::testing::Test {
protected:
    LinuxProcessControl processes;
};

TEST_F(LinuxProcessControlTest, IdentifiesARunningChildAsTheProgramsUserWithItsStart)
{
    Child child;
    ASSERT_TRUE(child.running());
    const std::optional<ProcessIdentity> identity = processes.identify(pidOf(child));
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->id, pidOf(child));
    EXPECT_EQ(identity->user, ::getuid());
    EXPECT_EQ(processes.currentUser(), ::getuid());
    // Started after this test process, so later by the system's clock.
    const std::optional<ProcessIdentity> self = processes.identify(static_cast<ProcessId>(::getpid()));
    ASSERT_TRUE(self);
    EXPECT_GE(identity->started, self->started);
    EXPECT_EQ(processes.identify(pidOf(child)), identity) << "the same process gives the same identity";
}

TEST_F(LinuxProcessControlTest, EndsAChildOfTheSameUser)
{
    Child child;
    const std::optional<ProcessIdentity> identity = processes.identify(pidOf(child));
    ASSERT_TRUE(identity);
    const pel::Result<void> ended = processes.terminate(*identity, 0);
    ASSERT_TRUE(ended.ok()) << ended.message();
    EXPECT_EQ(child.collect(), SIGKILL);
}

TEST_F(LinuxProcessControlTest, AnEndedProcessIsNeitherIdentifiedNorEnded)
{
    Child child;
    const std::optional<ProcessIdentity> identity = processes.identify(pidOf(child));
    ASSERT_TRUE(identity);
    ::kill(child.id(), SIGKILL);
    // Ended but not yet collected, it counts as ended.
    for (int i = 0; i < 1000 && processes.identify(pidOf(child)); ++i)
        ::usleep(1000);
    EXPECT_FALSE(processes.identify(pidOf(child)));
    EXPECT_FALSE(processes.terminate(*identity, 0).ok());
    child.collect();
    EXPECT_FALSE(processes.identify(pidOf(child)));
    const pel::Result<void> refused = processes.terminate(*identity, 0);
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.message().find("has ended"), std::string::npos) << refused.message();
}

// Another program of the same user may name any process (in its window's
// properties): only those that the program started are ever ended.
TEST_F(LinuxProcessControlTest, AProcessThatTheProgramDidNotStartIsRefused)
{
    const pel::test::OrphanProcess stranger;
    ASSERT_TRUE(stranger.running());
    const std::optional<ProcessIdentity> identity = processes.identify(static_cast<ProcessId>(stranger.id()));
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->user, ::getuid());
    const pel::Result<void> refused = processes.terminate(*identity, 0);
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.message().find("not started by the program"), std::string::npos) << refused.message();
    ::usleep(20000);
    EXPECT_TRUE(stranger.running());
}

struct RefusalCase {
    std::string name;
    // The identity to end, made from a running child of the program's user.
    std::function<ProcessIdentity(const ProcessIdentity& child)> identity;
    std::string reason;
};

class Refusals : public LinuxProcessControlTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusals, LeaveTheProcessRunning)
{
    Child child;
    const std::optional<ProcessIdentity> identity = processes.identify(pidOf(child));
    ASSERT_TRUE(identity);
    const ProcessIdentity target = GetParam().identity(*identity);
    const pel::Result<void> refused = processes.terminate(target, 0);
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.message().find(GetParam().reason), std::string::npos) << refused.message();
    EXPECT_TRUE(child.running());
}

INSTANTIATE_TEST_SUITE_P(Table, Refusals,
                         ::testing::Values(
                             // The id passed to another process since it was identified: that
                             // process started at another time.
                             RefusalCase{"another_start",
                                         [](const ProcessIdentity& c) {
                                             return ProcessIdentity{c.id, c.started + 1, c.user};
                                         },
                                         "belongs to another process"},
                             RefusalCase{"identified_as_another_user",
                                         [](const ProcessIdentity& c) {
                                             return ProcessIdentity{c.id, c.started, c.user + 1};
                                         },
                                         "another user"},
                             RefusalCase{"the_program_itself",
                                         [](const ProcessIdentity&) {
                                             return *LinuxProcessControl().identify(static_cast<ProcessId>(::getpid()));
                                         },
                                         "the program itself"},
                             RefusalCase{"the_first_process",
                                         [](const ProcessIdentity&) {
                                             return ProcessIdentity{1, 0, static_cast<std::uint32_t>(::getuid())};
                                         },
                                         "the system's own"},
                             RefusalCase{"no_such_id",
                                         [](const ProcessIdentity& c) {
                                             return ProcessIdentity{0x40000000, c.started, c.user};
                                         },
                                         "has ended"}),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

// A process of another user than this test's, other than process 1; 0 when
// there is none.
ProcessId anotherUsersProcess()
{
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return 0;
    ProcessId found = 0;
    while (const dirent* entry = ::readdir(proc)) {
        char* end = nullptr;
        const unsigned long id = std::strtoul(entry->d_name, &end, 10);
        struct stat owner {};
        if (*end != '\0' || id <= 1 || ::stat(("/proc/" + std::string(entry->d_name)).c_str(), &owner) != 0)
            continue;
        if (owner.st_uid != ::getuid()) {
            found = static_cast<ProcessId>(id);
            break;
        }
    }
    ::closedir(proc);
    return found;
}

// A process of another user is refused even when the caller claims it is its
// own: the check is made on the live process. The superuser shows it on a child
// that drops to another user itself; any other user on a process of another
// user that is running.
TEST_F(LinuxProcessControlTest, AProcessOfAnotherUserIsRefused)
{
    std::optional<Child> foreignChild;
    ProcessId foreign = 0;
    if (::getuid() == 0) {
        foreignChild.emplace(kNobody);
        ASSERT_TRUE(foreignChild->running());
        foreign = pidOf(*foreignChild);
    } else {
        foreign = anotherUsersProcess();
        if (foreign == 0)
            GTEST_SKIP() << "no process of another user runs on this machine";
    }
    const std::optional<ProcessIdentity> identity = processes.identify(foreign);
    ASSERT_TRUE(identity);
    EXPECT_NE(identity->user, ::getuid());
    for (const ProcessIdentity& claimed : {*identity, ProcessIdentity{identity->id, identity->started, ::getuid()}}) {
        const pel::Result<void> refused = processes.terminate(claimed, 0);
        ASSERT_FALSE(refused.ok());
        EXPECT_NE(refused.message().find("another user"), std::string::npos) << refused.message();
    }
    if (foreignChild) {
        EXPECT_TRUE(foreignChild->running());
    }
}

} // namespace

// Ending the machine's processes: real child processes that the test starts,
// ended only while they are the process identified and run as the program's own
// user.
#include "platform/process/linux/LinuxProcessControl.h"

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

const char* sleepProgram()
{
    return ::access("/usr/bin/sleep", X_OK) == 0 ? "/usr/bin/sleep" : "/bin/sleep";
}

// A child running `sleep 60`, as `user` when given (only the superuser can give
// one). The constructor returns once the child runs the program; the destructor
// kills and collects a child that is still there.
class Child {
public:
    explicit Child(std::optional<uid_t> user = std::nullopt)
    {
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0)
            return;
        const char* program = sleepProgram();
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            if (user && (::setgid(*user) != 0 || ::setuid(*user) != 0))
                ::_exit(126);
            ::execl(program, program, "60", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(ready[1]);
        char byte = 0;
        // End of file: the child has run the program (or failed to).
        while (::read(ready[0], &byte, 1) < 0 && errno == EINTR) {}
        ::close(ready[0]);
    }
    ~Child()
    {
        if (pid_ > 0 && !collected_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    ProcessId id() const { return static_cast<ProcessId>(pid_); }
    bool running() const { return pid_ > 0 && !collected_ && ::waitpid(pid_, nullptr, WNOHANG) == 0; }
    // Waits for the child to end; the signal that ended it, 0 when it exited.
    int collect()
    {
        int status = 0;
        if (::waitpid(pid_, &status, 0) != pid_)
            return -1;
        collected_ = true;
        return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }

private:
    pid_t pid_ = -1;
    bool collected_ = false;
};

class LinuxProcessControlTest : public ::testing::Test {
protected:
    LinuxProcessControl processes;
};

TEST_F(LinuxProcessControlTest, IdentifiesARunningChildAsTheProgramsUserWithItsStart)
{
    Child child;
    ASSERT_TRUE(child.running());
    const std::optional<ProcessIdentity> identity = processes.identify(child.id());
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->id, child.id());
    EXPECT_EQ(identity->user, ::getuid());
    EXPECT_EQ(processes.currentUser(), ::getuid());
    // Started after this test process, so later by the system's clock.
    const std::optional<ProcessIdentity> self = processes.identify(static_cast<ProcessId>(::getpid()));
    ASSERT_TRUE(self);
    EXPECT_GE(identity->started, self->started);
    EXPECT_EQ(processes.identify(child.id()), identity) << "the same process gives the same identity";
}

TEST_F(LinuxProcessControlTest, EndsAChildOfTheSameUser)
{
    Child child;
    const std::optional<ProcessIdentity> identity = processes.identify(child.id());
    ASSERT_TRUE(identity);
    const pel::Result<void> ended = processes.terminate(*identity, 0);
    ASSERT_TRUE(ended.ok()) << ended.message();
    EXPECT_EQ(child.collect(), SIGKILL);
}

TEST_F(LinuxProcessControlTest, AnEndedProcessIsNeitherIdentifiedNorEnded)
{
    Child child;
    const std::optional<ProcessIdentity> identity = processes.identify(child.id());
    ASSERT_TRUE(identity);
    ::kill(static_cast<pid_t>(child.id()), SIGKILL);
    // Ended but not yet collected, it counts as ended.
    for (int i = 0; i < 1000 && processes.identify(child.id()); ++i)
        ::usleep(1000);
    EXPECT_FALSE(processes.identify(child.id()));
    EXPECT_FALSE(processes.terminate(*identity, 0).ok());
    child.collect();
    EXPECT_FALSE(processes.identify(child.id()));
    const pel::Result<void> refused = processes.terminate(*identity, 0);
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.message().find("has ended"), std::string::npos) << refused.message();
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
    const std::optional<ProcessIdentity> identity = processes.identify(child.id());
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
        foreign = foreignChild->id();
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
    if (foreignChild)
        EXPECT_TRUE(foreignChild->running());
}

} // namespace

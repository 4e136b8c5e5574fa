/*
 * Starts real processes for tests, with each constructor returning once the forked copy has become
 * the program or has failed to. A close-on-exec pipe tells that moment: exec or exit closes the
 * child's write end, so the parent's read sees end of file. A direct child is reaped by its own
 * object, while an orphan belongs to the system and is judged by signals and /proc.
 */
#include "testing/ChildProcess.h"

#include <cerrno>
#include <csignal>

#include <fstream>
#include <string>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pel::test {

namespace {

const char* sleepProgram()
{
    return ::access("/usr/bin/sleep", X_OK) == 0 ? "/usr/bin/sleep" : "/bin/sleep";
}

} // namespace

ChildProcess::ChildProcess(std::optional<uid_t> user)
{
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0)
        return;
    const char* program = sleepProgram();
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(ready[0]);
        // The group changes first, because after setuid the process lacks the privilege to do it.
        // The user id serves as the group id too.
        if (user && (::setgid(*user) != 0 || ::setuid(*user) != 0))
            ::_exit(126);
        ::execl(program, program, "60", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(ready[1]);
    char byte = 0;
    // End of file: the child has run the program (or failed to).
    while (pid_ > 0 && ::read(ready[0], &byte, 1) < 0 && errno == EINTR) {}
    ::close(ready[0]);
}

ChildProcess::~ChildProcess()
{
    // After collect() the id is free for reuse, so a signal here could hit an unrelated process.
    if (pid_ > 0 && !collected_) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

bool ChildProcess::running() const
{
    if (pid_ <= 0 || collected_)
        return false;
    // With WNOHANG and no ended child, waitid succeeds and si_pid stays 0, which means still
    // running.
    siginfo_t info{};
    // Looks without collecting: an ended child stays to be collected.
    return ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

int ChildProcess::collect()
{
    int status = 0;
    if (pid_ <= 0 || ::waitpid(pid_, &status, 0) != pid_)
        return -1;
    collected_ = true;
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

OrphanProcess::OrphanProcess()
{
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0)
        return;
    const char* program = sleepProgram();
    const pid_t middle = ::fork();
    if (middle == 0) {
        ::close(ready[0]);
        const pid_t orphan = ::fork();
        if (orphan == 0) {
            ::execl(program, program, "60", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // The id first, then end of file once the orphan runs the program.
        [[maybe_unused]] const auto written = ::write(ready[1], &orphan, sizeof orphan);
        ::_exit(0);
    }
    ::close(ready[1]);
    // Stays -1 when a fork fails, so the destructor and running() leave it alone.
    pid_t orphan = -1;
    while (middle > 0 && ::read(ready[0], &orphan, sizeof orphan) < 0 && errno == EINTR) {}
    char byte = 0;
    while (middle > 0 && ::read(ready[0], &byte, 1) < 0 && errno == EINTR) {}
    ::close(ready[0]);
    if (middle > 0)
        ::waitpid(middle, nullptr, 0);
    pid_ = orphan;
}

OrphanProcess::~OrphanProcess()
{
    if (pid_ > 0)
        ::kill(pid_, SIGKILL);
}

bool OrphanProcess::running() const
{
    if (pid_ <= 0 || ::kill(pid_, 0) != 0)
        return false;
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The program name may itself contain ')', so the last one counts: in "42 (sleep) S 1" the
    // state letter is two places after it. Z is a zombie, which still answers kill(pid, 0).
    const std::size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

} // namespace pel::test

#include "platform/process/linux/LinuxProcessControl.h"

#include "platform/core/UniqueFd.h"
#include "platform/process/linux/ProcStat.h"

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace pel::platform {

namespace {

std::string describe(const ProcessIdentity& process)
{
    return "process " + std::to_string(process.id);
}

// Reads the identity through the /proc entry `dir` of the process `id`.
std::optional<ProcessIdentity> identityOf(int dir, ProcessId id)
{
    struct stat owner {};
    if (::fstat(dir, &owner) != 0)
        return std::nullopt;
    const UniqueFd statFile(::openat(dir, "stat", O_RDONLY | O_CLOEXEC));
    if (!statFile.valid())
        return std::nullopt;
    std::array<char, 1024> buffer{};
    const ssize_t got = ::read(statFile.get(), buffer.data(), buffer.size());
    if (got <= 0)
        return std::nullopt;
    const std::optional<ProcStat> fields =
        parseProcStat(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
    if (!fields || fields->state == 'Z' || fields->state == 'X')
        return std::nullopt; // ended, waiting to be collected
    return ProcessIdentity{id, fields->started, static_cast<std::uint32_t>(owner.st_uid)};
}

// The parent of a running process; 0 when it cannot be read.
ProcessId parentOf(ProcessId id)
{
    const std::string path = "/proc/" + std::to_string(id) + "/stat";
    const UniqueFd statFile(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!statFile.valid())
        return 0;
    std::array<char, 1024> buffer{};
    const ssize_t got = ::read(statFile.get(), buffer.data(), buffer.size());
    if (got <= 0)
        return 0;
    return parseProcParent(std::string_view(buffer.data(), static_cast<std::size_t>(got))).value_or(0);
}

// Whether the program started `id`, or a process that it started did (a
// browser and its helper processes): its line of parents leads to the program.
bool startedByTheProgram(ProcessId id)
{
    const auto self = static_cast<ProcessId>(::getpid());
    // A line of processes deeper than this is no browser's.
    constexpr int kDepthLimit = 64;
    for (int depth = 0; depth < kDepthLimit && id > 1; ++depth) {
        id = parentOf(id);
        if (id == self)
            return true;
    }
    return false;
}

// Whether `process` still runs as the identified process of the program's own
// user; the reason otherwise.
Result<void> stillTheSame(const ProcessControl& control, const ProcessIdentity& process)
{
    const std::optional<ProcessIdentity> now = control.identify(process.id);
    if (!now)
        return Error{describe(process) + " has ended"};
    if (now->started != process.started)
        return Error{describe(process) + " has ended; its id belongs to another process now"};
    if (now->user != control.currentUser())
        return Error{describe(process) + " runs as another user"};
    return {};
}

int openProcessDescriptor(ProcessId id)
{
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(id), 0));
#else
    (void)id;
    errno = ENOSYS;
    return -1;
#endif
}

int signalThroughDescriptor(int descriptor, int signal)
{
#ifdef SYS_pidfd_send_signal
    return static_cast<int>(::syscall(SYS_pidfd_send_signal, descriptor, signal, nullptr, 0));
#else
    (void)descriptor, (void)signal;
    errno = ENOSYS;
    return -1;
#endif
}

Result<void> signalFailure(const ProcessIdentity& process, int error)
{
    if (error == ESRCH)
        return Error{describe(process) + " has ended"};
    return Error{"cannot end " + describe(process) + ": " + std::strerror(error), static_cast<std::uint32_t>(error)};
}

} // namespace

std::uint32_t LinuxProcessControl::currentUser() const
{
    return static_cast<std::uint32_t>(::getuid());
}

std::optional<ProcessIdentity> LinuxProcessControl::identify(ProcessId process) const
{
    if (process == 0 || process > static_cast<ProcessId>(INT_MAX))
        return std::nullopt;
    const std::string path = "/proc/" + std::to_string(process);
    const UniqueFd dir(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid())
        return std::nullopt;
    return identityOf(dir.get(), process);
}

Result<void> LinuxProcessControl::terminate(const ProcessIdentity& process, std::uint32_t exitCode)
{
    (void)exitCode; // see the class comment
    if (process.id == static_cast<ProcessId>(::getpid()))
        return Error{describe(process) + " is the program itself"};
    if (process.id <= 1)
        return Error{describe(process) + " is the system's own"};
    if (process.user != currentUser())
        return Error{describe(process) + " runs as another user"};

    const UniqueFd descriptor(openProcessDescriptor(process.id));
    if (!descriptor.valid() && errno != ENOSYS)
        return signalFailure(process, errno);
    // With a descriptor, the check below is about the process it holds: the id
    // cannot pass to another process between the check and the signal.
    if (Result<void> same = stillTheSame(*this, process); !same)
        return same;
    // A process id that another program names (in a window's properties) is
    // never reason enough to end that process.
    if (!startedByTheProgram(process.id))
        return Error{describe(process) + " was not started by the program"};
    const int sent = descriptor.valid() ? signalThroughDescriptor(descriptor.get(), SIGKILL)
                                        : ::kill(static_cast<pid_t>(process.id), SIGKILL);
    if (sent != 0)
        return signalFailure(process, errno);
    return {};
}

} // namespace pel::platform

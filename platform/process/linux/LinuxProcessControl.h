#pragma once

#include "platform/process/ProcessControl.h"

namespace pel::platform {

// The machine's processes, seen through /proc. A process's user is the owner
// of its /proc entry (the user it acts as; a process that hides itself shows
// as the superuser's), its start is the start time of /proc/<id>/stat. A
// process that has ended but is not yet collected by its parent counts as
// ended.
//
// terminate() opens a process descriptor for the id (pidfd_open), checks
// through it that the process is still the one identified and sends SIGKILL
// through that descriptor, so a process that took over the id meanwhile is never
// hit. Where the system has no process descriptors, it checks the start time
// and user again right before kill(). The system lets no caller choose the
// exit status: the process ends killed by SIGKILL whatever `exitCode` says. The
// system's first process (id 1) is never ended, and neither is any process that
// the program did not start itself or through the processes it started (its
// browser and the browser's helpers): a process id read from outside (another
// program's window) never names a process to end.
class LinuxProcessControl final : public ProcessControl {
public:
    std::uint32_t currentUser() const override;
    std::optional<ProcessIdentity> identify(ProcessId process) const override;
    Result<void> terminate(const ProcessIdentity& process, std::uint32_t exitCode) override;
};

} // namespace pel::platform

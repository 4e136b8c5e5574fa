#pragma once

#include "platform/core/Result.h"
#include "platform/process/ProcessIdentity.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace pel::platform {

// Ending other processes at once, as the window operations do with the process
// that owns a window.
//
// Contract: terminate() ends a process only while it is still the process that
// identify() saw (its id was not given to another process since), only when it
// runs as the program's own user, only when the program started it (itself or
// through a process that it started), and never the program itself. No right beyond
// the program's own is ever used. A refusal is an Error saying why; nothing was
// ended then.
class ProcessControl {
public:
    virtual ~ProcessControl() = default;

    // The user the program runs as.
    virtual std::uint32_t currentUser() const = 0;
    // The identity of a running process; none when no process has that id, or
    // when it has ended already.
    virtual std::optional<ProcessIdentity> identify(ProcessId process) const = 0;
    // Ends the identified process at once. `exitCode` is its exit status where
    // the system lets a caller choose one.
    virtual Result<void> terminate(const ProcessIdentity& process, std::uint32_t exitCode) = 0;
};

// The implementation in use: the processes of the simulated desktop unless
// another was installed (the running program installs the system's, see
// linux/LinuxProcessControl.h); installing null puts the simulation back.
ProcessControl& processControl();
std::unique_ptr<ProcessControl> installProcessControl(std::unique_ptr<ProcessControl> implementation);

} // namespace pel::platform

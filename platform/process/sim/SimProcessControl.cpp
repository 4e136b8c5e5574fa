#include "platform/process/sim/SimProcessControl.h"

#include "platform/desktop/sim/SimDesktop.h"

#include <string>

namespace pel::platform::sim {

std::uint32_t SimProcessControl::currentUser() const
{
    return simDesktop().currentUser();
}

std::optional<ProcessIdentity> SimProcessControl::identify(ProcessId process) const
{
    return simDesktop().processIdentity(process);
}

Result<void> SimProcessControl::terminate(const ProcessIdentity& process, std::uint32_t exitCode)
{
    if (!simDesktop().terminateProcess(process, exitCode))
        return Error{"process " + std::to_string(process.id) + " was not ended"};
    return {};
}

} // namespace pel::platform::sim

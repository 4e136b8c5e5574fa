#include "platform/shell/ShellWindows.h"

#include "platform/core/ServiceSlot.h"
#include "platform/shell/sim/SimShellWindows.h"

namespace pel::platform {

ShellWindows& shellWindows()
{
    return serviceSlot<ShellWindows, sim::SimShellWindows>().get();
}

std::unique_ptr<ShellWindows> installShellWindows(std::unique_ptr<ShellWindows> implementation)
{
    return serviceSlot<ShellWindows, sim::SimShellWindows>().install(std::move(implementation));
}

} // namespace pel::platform

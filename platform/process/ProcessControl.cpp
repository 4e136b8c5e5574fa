#include "platform/process/ProcessControl.h"

#include "platform/core/ServiceSlot.h"
#include "platform/process/sim/SimProcessControl.h"

namespace pel::platform {

ProcessControl& processControl()
{
    return serviceSlot<ProcessControl, sim::SimProcessControl>().get();
}

std::unique_ptr<ProcessControl> installProcessControl(std::unique_ptr<ProcessControl> implementation)
{
    return serviceSlot<ProcessControl, sim::SimProcessControl>().install(std::move(implementation));
}

} // namespace pel::platform

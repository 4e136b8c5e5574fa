#include "platform/services/ServiceControl.h"

#include "platform/core/ServiceSlot.h"
#include "platform/services/sim/RegistryServiceControl.h"

namespace pel::platform {

ServiceControl& serviceControl()
{
    return serviceSlot<ServiceControl, sim::RegistryServiceControl>().get();
}

std::unique_ptr<ServiceControl> installServiceControl(std::unique_ptr<ServiceControl> implementation)
{
    return serviceSlot<ServiceControl, sim::RegistryServiceControl>().install(std::move(implementation));
}

} // namespace pel::platform

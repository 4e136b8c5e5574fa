#include "platform/services/ServiceControl.h"

#include "platform/core/ServiceSlot.h"
#include "platform/services/RegistryServiceControl.h"

namespace pel::platform {

namespace {
ServiceSlot<ServiceControl, RegistryServiceControl>& controlSlot()
{
    static ServiceSlot<ServiceControl, RegistryServiceControl> slot;
    return slot;
}
} // namespace

ServiceControl& serviceControl()
{
    return controlSlot().get();
}

void setServiceControl(std::unique_ptr<ServiceControl> replacement)
{
    controlSlot().install(std::move(replacement));
}

} // namespace pel::platform

#include "platform/desktop/Desktop.h"

#include "platform/core/ServiceSlot.h"
#include "platform/desktop/sim/SimDesktop.h"

namespace pel::platform {

Desktop& desktop()
{
    return serviceSlot<Desktop, sim::SimDesktop>().get();
}

std::unique_ptr<Desktop> installDesktop(std::unique_ptr<Desktop> implementation)
{
    return serviceSlot<Desktop, sim::SimDesktop>().install(std::move(implementation));
}

} // namespace pel::platform

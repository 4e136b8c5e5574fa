#include "platform/input/Sound.h"

#include "platform/core/ServiceSlot.h"
#include "platform/input/sim/SimInput.h"

namespace pel::platform {

Sound& sound()
{
    return serviceSlot<Sound, sim::SimSound>().get();
}

std::unique_ptr<Sound> installSound(std::unique_ptr<Sound> implementation)
{
    return serviceSlot<Sound, sim::SimSound>().install(std::move(implementation));
}

} // namespace pel::platform

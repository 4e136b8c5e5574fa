#include "platform/input/Sound.h"

#include "platform/core/ServiceSlot.h"
#include "platform/input/SystemSound.h"

namespace pel::platform {

Sound& sound()
{
    return serviceSlot<Sound, SystemSound>().get();
}

std::unique_ptr<Sound> installSound(std::unique_ptr<Sound> implementation)
{
    return serviceSlot<Sound, SystemSound>().install(std::move(implementation));
}

} // namespace pel::platform

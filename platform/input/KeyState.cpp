#include "platform/input/KeyState.h"

#include "platform/core/ServiceSlot.h"
#include "platform/input/sim/SimInput.h"

namespace pel::platform {

KeyState& keyState()
{
    return serviceSlot<KeyState, sim::SimKeyState>().get();
}

std::unique_ptr<KeyState> installKeyState(std::unique_ptr<KeyState> implementation)
{
    return serviceSlot<KeyState, sim::SimKeyState>().install(std::move(implementation));
}

} // namespace pel::platform

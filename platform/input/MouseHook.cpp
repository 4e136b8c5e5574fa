#include "platform/input/MouseHook.h"

#include "platform/core/ServiceSlot.h"
#include "platform/input/sim/SimInput.h"

namespace pel::platform {

MouseHook& mouseHook()
{
    return serviceSlot<MouseHook, sim::SimMouseHook>().get();
}

std::unique_ptr<MouseHook> installMouseHook(std::unique_ptr<MouseHook> implementation)
{
    return serviceSlot<MouseHook, sim::SimMouseHook>().install(std::move(implementation));
}

namespace {

DesktopPresses*& currentDesktopPresses()
{
    static DesktopPresses* presses = nullptr;
    return presses;
}

} // namespace

DesktopPresses* desktopPresses()
{
    return currentDesktopPresses();
}

void setDesktopPresses(DesktopPresses* presses)
{
    currentDesktopPresses() = presses;
}

} // namespace pel::platform

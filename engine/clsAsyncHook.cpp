/*
 * Asks the shared key state anew on each call and stores nothing, so two calls may differ.
 */
#include "engine/clsAsyncHook.h"

#include "platform/input/KeyState.h"

namespace pel::engine {

bool clsAsyncHook::ShiftPress() const
{
    return platform::keyState().isDown(platform::Key::Shift);
}

bool clsAsyncHook::ControlPress() const
{
    return platform::keyState().isDown(platform::Key::Control);
}

} // namespace pel::engine

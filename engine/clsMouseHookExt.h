#pragma once

#include "platform/desktop/Listeners.h"

#include <cstdint>
#include <functional>

namespace pel::engine {

// The binding of the global mouse hook: while installed, the left button's
// presses and releases anywhere on the desktop reach `callback` with the mouse
// message, on the GUI thread.
class clsMouseHookExt {
public:
    explicit clsMouseHookExt(std::function<void(uint32_t message)> callback);
    ~clsMouseHookExt(); // removes a hook still installed

    void SetHook();
    void RemoveHook();
    bool HookState() const { return hookState_; }

private:
    std::function<void(uint32_t)> callback_;
    platform::Subscription hook_;
    bool hookState_ = false;
};

} // namespace pel::engine

#pragma once

namespace pel::engine {

// The state of the Ctrl and Shift keys at the moment of the call.
class clsAsyncHook {
public:
    bool ShiftPress() const;
    bool ControlPress() const;
};

} // namespace pel::engine

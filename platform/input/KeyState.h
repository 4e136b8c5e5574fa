#pragma once

#include <memory>

namespace pel::platform {

enum class Key {
    LeftButton = 1,
    RightButton = 2,
    MiddleButton = 4,
    Shift = 16,
    Control = 17,
};

// Whether a key or mouse button is held at the moment of the call.
class KeyState {
public:
    virtual ~KeyState() = default;
    virtual bool isDown(Key key) const = 0;
};

// The key state in use (the simulated one by default) and its installer (see
// ServiceSlot.h for ownership).
KeyState& keyState();
std::unique_ptr<KeyState> installKeyState(std::unique_ptr<KeyState> implementation);

} // namespace pel::platform

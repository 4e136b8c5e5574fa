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

KeyState& keyState();
void installKeyState(std::unique_ptr<KeyState> implementation);

} // namespace pel::platform

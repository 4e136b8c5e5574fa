#pragma once

#include "platform/desktop/Listeners.h"
#include "platform/desktop/WindowTypes.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace pel::platform {

// Mouse messages that the global hook reports.
namespace mouse_message {
inline constexpr std::uint32_t LeftButtonDown = 0x201; // press in a client area
inline constexpr std::uint32_t LeftButtonUp = 0x202;
inline constexpr std::uint32_t NonClientLeftButtonDown = 0xA1; // press on a caption or border
} // namespace mouse_message

struct MouseHookEvent {
    std::uint32_t message = 0;
    Point point;             // screen pixels
    WindowHandle window = 0; // the window under the cursor
};

// A global mouse hook: the left button's presses and releases anywhere on the
// desktop, the program's own windows included. The callback runs on the GUI
// thread, before the window under the cursor reacts to the press.
class MouseHook {
public:
    virtual ~MouseHook() = default;
    using Callback = std::function<void(const MouseHookEvent&)>;
    // Installed until the subscription goes.
    [[nodiscard]] virtual Subscription install(Callback callback) = 0;
    virtual bool isInstalled() const = 0;
};

// The mouse hook in use (the simulated one by default) and its installer (see
// ServiceSlot.h for ownership).
MouseHook& mouseHook();
std::unique_ptr<MouseHook> installMouseHook(std::unique_ptr<MouseHook> implementation);

} // namespace pel::platform

#pragma once

#include "platform/desktop/Listeners.h"
#include "platform/desktop/WindowTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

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

// On a real display the presses that reach the hook are the desktop's: the
// press, its position and the window under the pointer come from the display
// server. A browser page that shows on the display only tells which page a
// press fell in; it never gives a position or moves the pointer.
class DesktopPresses {
public:
    virtual ~DesktopPresses() = default;
    // Where on the screen the press that is under way went down: one that
    // the display told of and that has not been released, or released in the
    // last moment. None when no such press is known.
    virtual std::optional<Point> pressUnderWay() = 0;
    // A page whose view is `view` reports that the left button went down
    // (`down`) or up in it: the desktop's press is a press in that view, and
    // reaches the hook now, before anything that the page does next.
    virtual void pageReported(WindowHandle view, bool down) = 0;
    // A press that waits for a page's report reaches the hook now (something
    // that may follow from it is about to be decided).
    virtual void settle() = 0;
};

// The desktop's presses while the program runs on a real display; null
// otherwise. Set by the display's press source for its lifetime.
DesktopPresses* desktopPresses();
void setDesktopPresses(DesktopPresses* presses);

} // namespace pel::platform

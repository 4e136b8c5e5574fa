#pragma once

#include "platform/core/Result.h"
#include "platform/desktop/x11/X11Desktop.h"

#include <string>

namespace pel::platform::x11 {

// Chooses the desktop and the source of the mouse hook at start, once the Qt
// application exists: the X11 desktop with its raw mouse buttons when the
// program runs on an X11 display (Qt's xcb platform, XWayland included), with
// the display's keyboard as the key state (X11KeyState), or on
// Wayland with an X display to reach (then the program's own windows stay
// simulated ones); the simulation otherwise (offscreen, Wayland without X11).
//
// Gives the line to report (on standard error and as a warning in the activity
// list) when the program runs on a display but the desktop stays simulated;
// empty otherwise.
std::string chooseDesktopAtStart();
// The same choice for a Qt platform name and an X display name (empty: none).
std::string chooseDesktopFor(const std::string& qtPlatform, const std::string& display);

// Installs the X11 desktop of a display, and its mouse buttons as a source of
// the mouse hook in use (the simulated one); an Error says why it could not,
// and then nothing was installed. (The program's choice also makes the
// display's keyboard the key state: see X11KeyState.h.)
Result<void> installX11Desktop(const X11Desktop::Options& options);

} // namespace pel::platform::x11

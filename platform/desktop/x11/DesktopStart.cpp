#include "platform/desktop/x11/DesktopStart.h"

#include "platform/desktop/x11/X11Desktop.h"
#include "platform/input/sim/SimInput.h"
#include "platform/input/x11/X11KeyState.h"
#include "platform/input/x11/X11MouseButtons.h"

#include <QGuiApplication>

#include <cstdlib>

namespace pel::platform::x11 {

namespace {

constexpr char kSimulated[] = "the desktop is simulated: ";

} // namespace

Result<void> installX11Desktop(const X11Desktop::Options& options)
{
    auto desktop = X11Desktop::open(options);
    if (!desktop)
        return desktop.error();
    auto buttons = X11MouseButtons::open(desktop.value()->connection(), *desktop.value(), sim::simMouseHook());
    if (!buttons)
        return buttons.error();
    desktop.value()->attach(std::move(buttons.value()));
    installDesktop(std::move(desktop.value()));
    return {};
}

std::string chooseDesktopAtStart()
{
    const char* display = std::getenv("DISPLAY");
    return chooseDesktopFor(QGuiApplication::platformName().toStdString(), display ? display : "");
}

std::string chooseDesktopFor(const std::string& qtPlatform, const std::string& display)
{
    const bool wayland = qtPlatform.starts_with("wayland");
    if (qtPlatform != "xcb" && !wayland)
        return {};
    if (wayland && display.empty())
        return std::string(kSimulated)
               + "the program runs on Wayland without an X11 display, where the windows of other programs and "
                 "presses outside its own windows cannot be seen";
    // On Wayland the program's own windows are not on the X display.
    const Result<void> installed = installX11Desktop({display, !wayland});
    if (!installed)
        return kSimulated + installed.message();
    installX11KeyState();
    return {};
}

} // namespace pel::platform::x11

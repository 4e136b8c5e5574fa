#include "platform/testdriver/TrayDriver.h"

#include <stdexcept>

namespace pel::platform::sim {

std::size_t TrayDriver::shownCount() const
{
    return simNotificationArea().shownIcons().size();
}

SimTrayIcon* TrayDriver::shownIcon() const
{
    const std::vector<SimTrayIcon*> shown = simNotificationArea().shownIcons();
    if (shown.size() > 1)
        throw std::logic_error("several tray icons are shown");
    return shown.empty() ? nullptr : shown.front();
}

SimTrayIcon& TrayDriver::target() const
{
    SimTrayIcon* icon = shownIcon();
    if (!icon)
        throw std::logic_error("no tray icon is shown");
    return *icon;
}

// Each event goes to the icon shown at that moment: a program may renew its
// icon between the events of one double click.
void TrayDriver::click(int button) const
{
    target().raise({TrayMouseEvent::Kind::Down, button});
    target().raise({TrayMouseEvent::Kind::Up, button});
}

void TrayDriver::doubleClick(int button) const
{
    target().raise({TrayMouseEvent::Kind::Down, button});
    target().raise({TrayMouseEvent::Kind::Up, button});
    target().raise({TrayMouseEvent::Kind::DoubleClick, button});
    target().raise({TrayMouseEvent::Kind::Up, button});
}

void TrayDriver::moveOver() const
{
    target().raise({TrayMouseEvent::Kind::Move, 0});
}

} // namespace pel::platform::sim

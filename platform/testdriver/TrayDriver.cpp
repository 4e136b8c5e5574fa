#include "platform/testdriver/TrayDriver.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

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

// Each click goes to the icon shown at that moment: a program may renew its
// icon between the clicks of a double click.
void TrayDriver::click(int button) const
{
    target().raise({TrayMouseEvent::Kind::Down, button});
    target().raise({TrayMouseEvent::Kind::Up, button});
}

// The double click and the release that ends it come together from the icon
// that was double-clicked, as a desktop reports them (Qt's activation gives
// both at once): the release reaches that icon's listeners even when the
// program renewed its icon on the double click, as long as that icon lives.
void TrayDriver::doubleClick(int button) const
{
    click(button);
    SimTrayIcon& clicked = target();
    clicked.raise({TrayMouseEvent::Kind::DoubleClick, button});
    const std::vector<SimTrayIcon*>& living = simNotificationArea().icons();
    if (std::find(living.begin(), living.end(), &clicked) != living.end())
        clicked.raiseGestureEnd({TrayMouseEvent::Kind::Up, button});
}

void TrayDriver::moveOver() const
{
    target().raise({TrayMouseEvent::Kind::Move, 0});
}

} // namespace pel::platform::sim

/*
 * Tracks living icons through raw pointers it does not own: an icon enters the list in its
 * constructor and leaves it in its destructor, while the caller of createIcon() owns it.
 */
#include "platform/tray/sim/SimNotificationArea.h"

#include "platform/tray/sim/SimTrayIcon.h"

#include <algorithm>

namespace pel::platform::sim {

std::unique_ptr<TrayIcon> SimNotificationArea::createIcon()
{
    return std::make_unique<SimTrayIcon>(*this);
}

std::vector<SimTrayIcon*> SimNotificationArea::shownIcons() const
{
    std::vector<SimTrayIcon*> shown;
    std::copy_if(icons_.begin(), icons_.end(), std::back_inserter(shown),
                 [](const SimTrayIcon* icon) { return icon->isShown(); });
    return shown;
}

void SimNotificationArea::iconCreated(SimTrayIcon* icon)
{
    icons_.push_back(icon);
}

void SimNotificationArea::iconDestroyed(SimTrayIcon* icon)
{
    std::erase(icons_, icon);
}

SimNotificationArea& simNotificationArea()
{
    // Built on the first call; icons keep a reference to it.
    static SimNotificationArea area;
    return area;
}

} // namespace pel::platform::sim

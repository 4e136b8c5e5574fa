#pragma once

#include "platform/tray/NotificationArea.h"

#include <vector>

namespace pel::platform::sim {

class SimTrayIcon;

// The simulated notification area: it makes simulated icons and knows every
// one of them that lives, in the order they were created.
class SimNotificationArea final : public NotificationArea {
public:
    std::unique_ptr<TrayIcon> createIcon() override;
    // The simulated tray can be told to be missing (setReachable(false)), as a
    // desktop without a tray is.
    bool reachable() const override { return reachable_; }
    void setReachable(bool reachable) { reachable_ = reachable; }

    // Living icons, shown or not, oldest first.
    const std::vector<SimTrayIcon*>& icons() const { return icons_; }
    // The living icons that are in the area now.
    std::vector<SimTrayIcon*> shownIcons() const;

    // Called by the icons.
    void iconCreated(SimTrayIcon* icon);
    void iconDestroyed(SimTrayIcon* icon);

private:
    std::vector<SimTrayIcon*> icons_;
    bool reachable_ = true;
};

// The simulated area of the process: the one that SystemNotificationArea uses
// where there is no real tray.
SimNotificationArea& simNotificationArea();

} // namespace pel::platform::sim

#pragma once

// The notification area (the tray) of the desktop: where a program puts its
// small icon and hears the mouse on it.
//
// The default implementation (SystemNotificationArea.h) gives icons of Qt's
// system tray where the desktop has one and simulated icons (sim/) everywhere
// else, offscreen tests included. Tests find and click the simulated icons
// through platform/testdriver/TrayDriver.h.

#include "platform/tray/TrayIcon.h"

#include <memory>

namespace pel::platform {

class NotificationArea {
public:
    virtual ~NotificationArea() = default;
    // A new icon, hidden.
    virtual std::unique_ptr<TrayIcon> createIcon() = 0;
    // Whether the user can reach a shown icon of this area: false on a desktop
    // that has no tray, where a program must keep its window reachable some
    // other way.
    virtual bool reachable() const = 0;
};

// The notification area in use and its installer (see ServiceSlot.h for ownership).
NotificationArea& notificationArea();
std::unique_ptr<NotificationArea> installNotificationArea(std::unique_ptr<NotificationArea> implementation);

} // namespace pel::platform

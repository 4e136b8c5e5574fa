#pragma once

#include "platform/tray/NotificationArea.h"

namespace pel::platform {

// The default notification area: icons of Qt's system tray when there is a
// real display whose desktop has a tray, else simulated icons
// (sim::simNotificationArea()), which tests observe.
class SystemNotificationArea final : public NotificationArea {
public:
    std::unique_ptr<TrayIcon> createIcon() override;
    // On a real display, whether its desktop has a tray; elsewhere, what the
    // simulated area says (its icons are reached through the test driver).
    bool reachable() const override;
};

} // namespace pel::platform

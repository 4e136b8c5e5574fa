#pragma once

#include "platform/tray/NotificationArea.h"

namespace pel::platform {

// The default notification area: icons of Qt's system tray when there is a
// real display whose desktop has a tray, else simulated icons
// (sim::simNotificationArea()), which tests observe.
class SystemNotificationArea final : public NotificationArea {
public:
    std::unique_ptr<TrayIcon> createIcon() override;
};

} // namespace pel::platform

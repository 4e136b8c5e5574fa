/*
 * Forwards both the lookup and the replacement of the notification area to one service slot; the
 * two functions must name the same pair of types to reach it.
 */
#include "platform/tray/NotificationArea.h"

#include "platform/core/ServiceSlot.h"
#include "platform/tray/SystemNotificationArea.h"

namespace pel::platform {

NotificationArea& notificationArea()
{
    return serviceSlot<NotificationArea, SystemNotificationArea>().get();
}

std::unique_ptr<NotificationArea> installNotificationArea(std::unique_ptr<NotificationArea> implementation)
{
    return serviceSlot<NotificationArea, SystemNotificationArea>().install(std::move(implementation));
}

} // namespace pel::platform

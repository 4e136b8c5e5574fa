/*
 * Chooses between Qt's tray and the simulated area anew on each call, so an icon made earlier
 * keeps its kind.
 */
#include "platform/tray/SystemNotificationArea.h"

#include "platform/core/Display.h"
#include "platform/tray/qt/QtTrayIcon.h"
#include "platform/tray/sim/SimNotificationArea.h"

#include <QSystemTrayIcon>

namespace pel::platform {

std::unique_ptr<TrayIcon> SystemNotificationArea::createIcon()
{
    if (hasRealDisplay() && QSystemTrayIcon::isSystemTrayAvailable())
        return std::make_unique<qt::QtTrayIcon>();
    return sim::simNotificationArea().createIcon();
}

bool SystemNotificationArea::reachable() const
{
    // With a display but no tray this is false, although createIcon() still returns a simulated
    // icon.
    if (hasRealDisplay())
        return QSystemTrayIcon::isSystemTrayAvailable();
    return sim::simNotificationArea().reachable();
}

} // namespace pel::platform

#include "platform/core/Display.h"

#include <QGuiApplication>

namespace pel::platform {

bool hasRealDisplay()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    const QString name = QGuiApplication::platformName();
    return name != QLatin1String("offscreen") && name != QLatin1String("minimal");
}

} // namespace pel::platform

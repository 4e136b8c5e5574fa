/*
 * Answers questions about the screen through Qt's application object, with false or nullopt when
 * there is no GUI application.
 */
#include "platform/core/Display.h"

#include <QGuiApplication>
#include <QScreen>

namespace pel::platform {

bool hasRealDisplay()
{
    // The cast yields null both for a plain QCoreApplication and before any application exists.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    const QString name = QGuiApplication::platformName();
    return name != QLatin1String("offscreen") && name != QLatin1String("minimal");
}

std::optional<DisplayDepth> displayDepth()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return std::nullopt;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    // Screens of this platform are packed pixels: one plane.
    return DisplayDepth{1, screen->depth()};
}

} // namespace pel::platform

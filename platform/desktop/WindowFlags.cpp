#include "platform/desktop/WindowFlags.h"

#include <QWidget>
#include <QWindow>

namespace pel::platform {

void setWindowFlagInPlace(QWidget* widget, Qt::WindowType flag, bool on)
{
    if (!widget || widget->windowFlags().testFlag(flag) == on)
        return;
    Qt::WindowFlags flags = widget->windowFlags();
    flags.setFlag(flag, on);
    QWindow* native = widget->testAttribute(Qt::WA_WState_Created) ? widget->windowHandle() : nullptr;
    if (!native) {
        // No native window yet: the flags are only recorded until it is made.
        widget->setWindowFlags(flags);
        return;
    }
    widget->overrideWindowFlags(flags);
    // The stays-on-top state of a native window that exists is the desktop's
    // to set (_NET_WM_STATE on X11): Qt's X11 window would make a new X window
    // at its next show if the native flags changed it, behind the widget's back.
    Qt::WindowFlags nativeFlags = flags;
    nativeFlags.setFlag(Qt::WindowStaysOnTopHint, native->flags().testFlag(Qt::WindowStaysOnTopHint));
    if (nativeFlags != native->flags())
        native->setFlags(nativeFlags);
}

} // namespace pel::platform

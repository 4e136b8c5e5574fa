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
    native->setFlags(flags);
}

} // namespace pel::platform

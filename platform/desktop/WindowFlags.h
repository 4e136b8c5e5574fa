#pragma once

#include <Qt>

class QWidget;

namespace pel::platform {

// Sets or clears a window flag of one of the program's own widgets, in place:
// a widget that has a native window keeps that same window (and its handle),
// stays shown or hidden as it was, and a modal loop running in it goes on. The
// window system is told of the frame's boxes through the native window; the
// stays-on-top state of a native window that exists is left to the desktop
// (X11Desktop asks the window manager through _NET_WM_STATE).
//
// QWidget::setWindowFlag on a widget with a native window destroys and
// re-creates that window (hiding the widget, which ends a dialog's modal
// loop); nothing in the program changes the flags of a created window that way.
void setWindowFlagInPlace(QWidget* widget, Qt::WindowType flag, bool on);

} // namespace pel::platform

#pragma once

#include <Qt>

class QWidget;

namespace pel::platform {

// Sets or clears a window flag of one of the program's own widgets, in place:
// a widget that has a native window keeps that same window (and its handle),
// stays shown or hidden as it was, and a modal loop running in it goes on. The
// window system is told through the native window (on X11, _NET_WM_STATE for
// the stays-on-top flag and the window manager hints for the frame's boxes).
//
// QWidget::setWindowFlag on a widget with a native window destroys and
// re-creates that window (hiding the widget, which ends a dialog's modal
// loop); nothing in the program changes the flags of a created window that way.
void setWindowFlagInPlace(QWidget* widget, Qt::WindowType flag, bool on);

} // namespace pel::platform

#pragma once

#include <Qt>

class QWidget;

namespace pel::platform {

// The frame that a window's design gives it: its border style (fixed or
// sizable) and whether it has a minimize box and a maximize box. A title bar
// with the system menu and the close box it always has.
struct FormFrame {
    bool sizable = false;
    bool minButton = false;
    bool maxButton = false;
};

// The design's fixed dialog: a fixed border without minimize or maximize box.
inline constexpr FormFrame kFixedDialogFrame{};

// The title-bar hints of `frame` for the window flags (to be or-ed with the
// window's type): exactly the boxes that the design names, and no more (Qt
// adds the minimize and maximize boxes to a plain window otherwise).
constexpr Qt::WindowFlags frameHints(const FormFrame& frame)
{
    Qt::WindowFlags hints =
        Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (frame.minButton)
        hints |= Qt::WindowMinimizeButtonHint;
    if (frame.maxButton)
        hints |= Qt::WindowMaximizeButtonHint;
    return hints;
}

// Holds a top-level widget to its design's frame while it lives, where the
// window manager does not take the hints: a window without a minimize box
// that is minimized all the same (openbox offers the button to every window,
// whatever its hints say, and minimizes the windows that a dialog is
// transient for with it) is restored at once, and so are they; a window
// without a maximize box or with a fixed border is not left maximized or full
// screen. A fixed border keeps the size the window sets (setFixedSize), which
// the window manager sees as a window it cannot resize or maximize.
void keepFormFrame(QWidget* window, const FormFrame& frame);

} // namespace pel::platform

#pragma once

#include <Qt>

class QKeyEvent;

namespace pel::controls {

// The numbers that the controls' mouse and key events carry: button 1 left,
// 2 right, 4 middle; shift state 1 Shift, 2 Ctrl, 4 Alt; key codes as the
// virtual-key numbers ("A" is 65, Enter 13, F1 112); key presses as character codes.
class InputCodes {
public:
    static int button(Qt::MouseButtons buttons);
    static int shift(Qt::KeyboardModifiers modifiers);
    static int keyCode(const QKeyEvent* event);
    // The character code of a key press, 0 when the key gives no character.
    static int keyAscii(const QKeyEvent* event);
};

} // namespace pel::controls

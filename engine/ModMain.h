#pragma once

class QWidget;

namespace pel::engine {

// The program's long title: the name under which the main window is known
// among other windows.
inline constexpr const char* kLongTitle = "Tavro Pelmora Ruzazavav Version 1.3.0.0 Freeware";

// Places a window in the middle of the screen (a window larger than the screen
// gets a negative left or top).
void CenterForm(QWidget& frm);

} // namespace pel::engine

#pragma once

class QAction;
class QLineEdit;

namespace pel::platform {

// Masks a password box and gives it an explicit action, at its right end, that
// shows the text while it is checked and masks it again when unchecked. The
// action is named "reveal" (findChild<QAction*>("reveal")).
QAction* addRevealAction(QLineEdit* box);

} // namespace pel::platform

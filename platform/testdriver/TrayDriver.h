#pragma once

#include "platform/tray/sim/SimNotificationArea.h"
#include "platform/tray/sim/SimTrayIcon.h"

#include <cstddef>

namespace pel::platform::sim {

// What a user does with the mouse on the program's icon in the simulated
// notification area, and what the area shows.
class TrayDriver {
public:
    // The icons in the area now.
    std::size_t shownCount() const;
    // The one icon in the area; null when there is none. std::logic_error when
    // there are several (a test that cannot tell which one it means).
    SimTrayIcon* shownIcon() const;

    // On the shown icon (std::logic_error when there is none): a click is a
    // press and a release; a double click is press, release, double click,
    // release. `button` is one of tray_button.
    void click(int button) const;
    void doubleClick(int button) const;
    void moveOver() const;

private:
    SimTrayIcon& target() const;
};

} // namespace pel::platform::sim

#pragma once

#include "platform/browser/Browser.h"
#include "platform/desktop/Listeners.h"

#include <functional>
#include <memory>
#include <vector>

namespace pel::platform {

// The shell's list of open browser windows. Entries are in the order they were
// registered. A browser window is listed while it is open and registered as a
// browser; browser controls never are.
//
// The events arrive on the GUI thread's event loop shortly after the list
// changed (the entry is already in the list, or already gone), each with the
// window's cookie.
class ShellWindows {
public:
    virtual ~ShellWindows() = default;

    virtual int count() const = 0;
    // The entry at a 0-based position; none outside 0 .. count()-1.
    virtual BrowserPtr item(int index) const = 0;
    virtual std::vector<BrowserPtr> items() const = 0;

    using WindowEvent = std::function<void(std::int32_t cookie)>;
    [[nodiscard]] virtual Subscription onWindowRegistered(WindowEvent handler) = 0;
    [[nodiscard]] virtual Subscription onWindowRevoked(WindowEvent handler) = 0;
};

// The shell window list in use (the simulated one by default) and its installer
// (see ServiceSlot.h for ownership).
ShellWindows& shellWindows();
std::unique_ptr<ShellWindows> installShellWindows(std::unique_ptr<ShellWindows> implementation);

} // namespace pel::platform

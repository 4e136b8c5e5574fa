#pragma once

#include "platform/shell/ShellWindows.h"

#include <vector>

namespace pel::platform::sim {

// The shell window list of the simulated desktop; the simulated browsers
// register and revoke themselves.
class SimShellWindows final : public ShellWindows {
public:
    int count() const override;
    BrowserPtr item(int index) const override;
    std::vector<BrowserPtr> items() const override;
    Subscription onWindowRegistered(WindowEvent handler) override;
    Subscription onWindowRevoked(WindowEvent handler) override;

    // Lists a browser (once) and returns its cookie.
    std::int32_t registerBrowser(const BrowserPtr& browser);
    // Takes a browser off the list; nothing when it is not listed.
    void revokeBrowser(const Browser* browser);
    bool isListed(const Browser* browser) const;
    // Empties the list without events.
    void reset();

private:
    struct Entry {
        std::int32_t cookie;
        BrowserPtr browser;
    };
    std::vector<Entry> entries_;
    std::int32_t nextCookie_ = 1;
    Listeners<WindowEvent> registered_;
    Listeners<WindowEvent> revoked_;
};

SimShellWindows& simShellWindows();

} // namespace pel::platform::sim

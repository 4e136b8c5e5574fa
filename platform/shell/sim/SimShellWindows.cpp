#include "platform/shell/sim/SimShellWindows.h"

#include "platform/core/ServiceSlot.h"

#include "platform/desktop/sim/SimScheduler.h"

#include <algorithm>
#include <stdexcept>

namespace pel::platform {
namespace sim {

SimShellWindows& simShellWindows()
{
    return serviceSlot<ShellWindows, SimShellWindows>().defaultImplementation("the simulated shell window list");
}

int SimShellWindows::count() const
{
    return static_cast<int>(entries_.size());
}

BrowserPtr SimShellWindows::item(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return entries_[static_cast<std::size_t>(index)].browser;
}

std::vector<BrowserPtr> SimShellWindows::items() const
{
    std::vector<BrowserPtr> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_)
        out.push_back(e.browser);
    return out;
}

Subscription SimShellWindows::onWindowRegistered(WindowEvent handler)
{
    return registered_.connect(std::move(handler));
}

Subscription SimShellWindows::onWindowRevoked(WindowEvent handler)
{
    return revoked_.connect(std::move(handler));
}

std::int32_t SimShellWindows::registerBrowser(const BrowserPtr& browser)
{
    for (const auto& e : entries_) {
        if (e.browser == browser)
            return e.cookie;
    }
    const std::int32_t cookie = nextCookie_++;
    entries_.push_back(Entry{cookie, browser});
    post([this, cookie] { registered_(cookie); });
    return cookie;
}

void SimShellWindows::revokeBrowser(const Browser* browser)
{
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [browser](const Entry& e) { return e.browser.get() == browser; });
    if (it == entries_.end())
        return;
    const std::int32_t cookie = it->cookie;
    entries_.erase(it);
    post([this, cookie] { revoked_(cookie); });
}

bool SimShellWindows::isListed(const Browser* browser) const
{
    return std::any_of(entries_.begin(), entries_.end(),
                       [browser](const Entry& e) { return e.browser.get() == browser; });
}

void SimShellWindows::reset()
{
    entries_.clear();
}

} // namespace sim
} // namespace pel::platform

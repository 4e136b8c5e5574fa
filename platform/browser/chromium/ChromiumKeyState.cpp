#include "platform/browser/chromium/ChromiumKeyState.h"

#include "platform/browser/chromium/ChromiumHub.h"

namespace pel::platform::chromium {

bool ChromiumKeyState::isDown(Key key) const
{
    if (replaced_ && replaced_->isDown(key))
        return true;
    const std::shared_ptr<const ChromiumHub> hub = hub_.lock();
    if (!hub)
        return false;
    switch (key) {
    case Key::Control: return hub->pageKeys().control;
    case Key::Shift: return hub->pageKeys().shift;
    default: return false;
    }
}

} // namespace pel::platform::chromium

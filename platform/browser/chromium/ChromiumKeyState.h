#pragma once

#include "platform/input/KeyState.h"

#include <memory>

namespace pel::platform::chromium {

class ChromiumHub;

// The keys held where the browser's pages are not on the program's display
// (the browser runs headless, or the program has no display): Ctrl and Shift
// are held when the pages last reported them held (with a press, a release,
// or the key itself going down or up in a page; a page whose window loses
// the focus lets them go) or when the key state it replaced holds them;
// every other key as that key state holds it. Once the browser has gone only
// the replaced key state answers.
class ChromiumKeyState final : public KeyState {
public:
    ChromiumKeyState(std::weak_ptr<const ChromiumHub> hub, std::unique_ptr<KeyState> replaced)
        : hub_(std::move(hub))
        , replaced_(std::move(replaced))
    {
    }
    bool isDown(Key key) const override;
    // The key state that it replaced, to be put back.
    std::unique_ptr<KeyState> takeReplaced() { return std::move(replaced_); }

private:
    std::weak_ptr<const ChromiumHub> hub_;
    std::unique_ptr<KeyState> replaced_;
};

} // namespace pel::platform::chromium

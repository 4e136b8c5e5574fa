#pragma once

#include <string>

namespace pel::siteman {

// The check before a stored site is filled, viewed, edited or removed: the
// master password (unless it is the reserved value), then the site's own
// password (info field Pass) when it has one.
class PasswordCheck {
public:
    // True when every password asked for was given. `passwordStatus` becomes the
    // result of each prompt shown. An unreadable dump shows its box and fails
    // without a prompt; a failed master prompt asks nothing more.
    static bool CheckPassword(const std::string& dumpPath, bool& passwordStatus);
};

} // namespace pel::siteman

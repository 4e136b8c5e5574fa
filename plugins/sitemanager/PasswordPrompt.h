#pragma once

#include <string>

namespace pel::siteman {

// The password prompt: language text 928 ("This info is protected - enter
// password."), the entry hidden, OK and Cancel, titled "Fillbee!". It is the
// window frmPwd where the host has the site manager's windows, else the
// platform's input box (which tests answer with a dialog script).
class PasswordPrompt {
public:
    // True when the entry, without leading and trailing blanks, equals
    // `expected` without them (letter case counts). Cancel never passes, not
    // even when the expected password is blank.
    static bool ShowDialog(const std::string& expected);
};

} // namespace pel::siteman

#pragma once

#include <string>
#include <vector>

namespace pel::app {

// The list of closed pop-ups and windows (frmMain::msTerminated): entries, each
// followed by one NUL. An entry is a killed pop-up's address, a blocked
// address behind language text 115 and a blank, a removed floating ad's page
// address behind text 172, or a window title behind text 150 and a blank.
namespace TerminatedList {

// The entries, oldest first ("a\0b\0" gives "a" and "b"; "" gives none).
std::vector<std::string> entries(const std::string& list);

// The address an entry opens: the entry less the prefix of a blocked address
// (`blockedPrefix`, text 115) or of a floating ad (`adPrefix`, text 172), and
// less the blanks around it. Empty when what is left is not a web address
// (http or https): window titles and other schemes are never opened.
std::string surfAddress(const std::string& entry, const std::string& blockedPrefix, const std::string& adPrefix);

} // namespace TerminatedList

} // namespace pel::app

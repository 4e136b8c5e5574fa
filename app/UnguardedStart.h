#pragma once

#include <ostream>
#include <string>

namespace pel::app {

// Tells the user that pelmain starts without its single-instance guard, because
// its lock could not be taken for `reason` (an error, not another running copy):
// one line in `log` and a warning box through the dialog service, so that two
// copies never run side by side unnoticed. Needs the application object.
void warnUnguardedStart(const std::string& reason, std::ostream& log);

} // namespace pel::app

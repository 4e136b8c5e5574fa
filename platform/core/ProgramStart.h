#pragma once

#include "platform/core/Result.h"

namespace pel::platform {

// What every program of the suite does first: a save beyond the file-size limit
// fails and is reported instead of killing the program (SIGXFSZ is ignored), and
// the platform root is checked (see checkedPlatformRoot()). An Error, to be
// shown before the program ends, when the root may not be used.
Result<void> startProgram();

} // namespace pel::platform

#pragma once

#include "platform/com/ComClasses.h"

// Registers the test build of the washer plug-in under its class identifier in
// the current platform root.
inline void registerWasherDouble()
{
    pel::com::registerServer(PEL_WASHER_DOUBLE_PATH);
}

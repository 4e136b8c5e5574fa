#pragma once

#include "platform/desktop/WindowTypes.h"

#include <cstdint>

namespace pel::platform {

// A running process as it was when it was looked at: its id, when it started
// (a later process that gets the same id has another start) and the user it
// runs as.
struct ProcessIdentity {
    ProcessId id = 0;
    std::uint64_t started = 0;
    std::uint32_t user = 0;
    friend bool operator==(const ProcessIdentity&, const ProcessIdentity&) = default;
};

} // namespace pel::platform

#pragma once

// Driver of the service stand-in, for tests and set-up: services live under
// HKEY_LOCAL_MACHINE "SYSTEM\CurrentControlSet\Services\<name>" in the registry
// store with the values "DisplayName" (string), "State" (32-bit, the current
// state) and "PendingState" (32-bit, present while a pending state is to
// settle: the state it settles into).
//
// A pending state left by a start, stop, pause or continue is reported once by
// the next query and has settled by the query after it. A state set here never
// settles on its own: a service set to StartPending hangs there.

#include "platform/services/ServiceControl.h"

#include <cstdint>
#include <string>

namespace pel::platform {

// Creates (or resets) a service in the given state. False when the name is not
// a valid service name or the store refuses.
bool createService(const std::string& name, ServiceState state = ServiceState::Stopped,
                   const std::string& displayName = {});

// Sets the state number as given (a number outside 1..7 included) and drops
// any pending transition. False when the service does not exist.
bool setServiceState(const std::string& name, std::uint32_t state);

// Settles a pending transition at once. False when the service does not exist.
bool settleService(const std::string& name);

// Removes the service. False when it does not exist.
bool deleteService(const std::string& name);

} // namespace pel::platform

#pragma once

#include <functional>

namespace pel::test {

// Runs the event loop until `condition` holds, at most `limitMs`; whether it
// held. The default is generous: a display or a program under test may be
// slow on a loaded machine, and a wait that holds ends as soon as it does.
bool waitUntil(const std::function<bool()>& condition, int limitMs = 30000);

} // namespace pel::test

#pragma once

#include <functional>

namespace pel::test {

// Runs the event loop until `condition` holds, at most `limitMs`; whether it held.
bool waitUntil(const std::function<bool()>& condition, int limitMs = 5000);

} // namespace pel::test

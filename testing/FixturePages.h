#pragma once

#include "platform/testdriver/SimDriver.h"

#include <string>

namespace pel::test {

// Pages of the simulated web kept as files under testing/pages/<set>/.

// The text of the page file `name` of `set` (std::runtime_error when missing).
std::string fixturePage(const std::string& set, const std::string& name);

// Serves every page file of `set` on the simulated web at `base` followed by
// its file name ("http://portal.example/" + "side.html").
void addFixturePages(platform::sim::Driver& driver, const std::string& set, const std::string& base);

} // namespace pel::test

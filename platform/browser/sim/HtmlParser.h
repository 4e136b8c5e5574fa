#pragma once

#include "platform/browser/sim/SimElement.h"

#include <string>
#include <vector>

namespace pel::platform::sim {

// The HTML parser of the simulated pages: markup in, the tree of its nodes out.

// Parses markup into nodes (not owned by any document yet).
std::vector<SimElement::Ptr> parseHtml(const std::string& html);
// Decodes the character references of HTML text.
std::string decodeEntities(const std::string& text);

} // namespace pel::platform::sim

#pragma once

#include "platform/browser/sim/SimElement.h"

#include <string>
#include <vector>

namespace pel::platform::sim {

// The HTML parser of the simulated pages: markup in, the tree of its nodes out,
// built by an HTML5 parser (gumbo) as browsers build it from real-world markup:
// unclosed elements are closed where browsers close them, misplaced content of
// tables moves out of them, tag and attribute names read in lower case and
// character references are decoded. Text nodes hold the decoded text.

// Elements nest at most this deep; deeper ones are flattened into their
// ancestor at that depth, as browsers do, so that no walk of the tree runs deep.
inline constexpr int kMaxElementDepth = 512;

// A whole page: its "html" element, with a head and a body or frame set.
SimElement::Ptr parseHtmlDocument(const std::string& html);
// Markup parsed as the content of an element with the (lower-case) tag
// `context`, as setting innerHTML does; nodes not owned by any document yet.
std::vector<SimElement::Ptr> parseHtmlFragment(const std::string& html, const std::string& context = "body");

} // namespace pel::platform::sim

#pragma once

#include <string_view>

namespace pel::engine {

// True when `className` (trimmed of blanks) equals one element of the comma list
// `list`, compared without regard to case. The elements are not trimmed, so an
// element written with a blank after the comma never matches; an empty list
// matches nothing.
bool isClassInCommaList(std::string_view className, std::string_view list);

} // namespace pel::engine

#pragma once

#include "platform/browser/ElementStyle.h"

#include <optional>
#include <string>
#include <string_view>

namespace pel::platform::sim {

// Reading the text of a style attribute ("position: absolute; left: 10px").
// Declarations are separated by ";", names compared without regard to case;
// when a name is declared twice the later declaration holds, as in browsers.

// The value of the declaration `name`, blanks around it removed, as written;
// empty when there is none.
std::string inlineStyleValue(std::string_view style, std::string_view name);

// A length in pixels: a decimal number (an exponent allowed, "1e3"), with "px"
// or without a unit, rounded to a whole pixel and held at the limits of int. None for anything else ("auto", "50%",
// "2em", "", a text that is not a number).
std::optional<int> parseCssPixels(std::string_view value);

// The element's own style from its style attribute. Its visibility is empty
// when the style does not set it or says "inherit": what it inherits is left to
// the caller.
ElementStyle parseInlineStyle(std::string_view style);

} // namespace pel::platform::sim

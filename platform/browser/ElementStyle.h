#pragma once

#include <optional>
#include <string>

namespace pel::platform {

// The style an element is drawn with, as far as its place on the page goes: the
// values of its own inline style, and what it inherits from the elements above it.
struct ElementStyle {
    // "static" (also for a missing or unknown value), "relative", "absolute",
    // "fixed" or "sticky".
    std::string position = "static";
    // The element's own display value in lower case; empty when not set. "none"
    // takes the element and everything below it off the page.
    std::string display;
    // "visible", "hidden" or "collapse": the element's own value, or its
    // parent's when it has none (or "inherit").
    std::string visibility = "visible";
    // Lengths in whole pixels ("12px", "12", "12.6px" rounds to 13); none when
    // not set, "auto", or in a unit that needs a laid-out page (%, em). Values
    // beyond the range of int stop at its limits. Widths and heights are never
    // negative.
    std::optional<int> left;
    std::optional<int> top;
    std::optional<int> width;
    std::optional<int> height;
    int zIndex = 0; // 0 for "auto"

    friend bool operator==(const ElementStyle&, const ElementStyle&) = default;
};

} // namespace pel::platform

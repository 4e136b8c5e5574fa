#pragma once

namespace pel::platform::sim {

class SimElement;

// Where a simulated element sits on its page, worked out from its own inline
// style and the styles of the elements above it, by the rules that Element
// gives for its offset members. Coordinates are not held to the range of int:
// the callers do that.
struct SimPlacement {
    bool shown = false;     // no "display: none" on the element or above it
    long long pageLeft = 0; // its top left corner on the page
    long long pageTop = 0;
    int width = 0;
    int height = 0;
    const SimElement* offsetParent = nullptr;
    long long offsetLeft = 0; // from the offset parent's corner (the page's without one)
    long long offsetTop = 0;

    static SimPlacement of(const SimElement& element);
};

} // namespace pel::platform::sim

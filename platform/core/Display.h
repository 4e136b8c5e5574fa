#pragma once

#include <optional>

namespace pel::platform {

// Whether the program runs on a display that a user sees: a Qt GUI application
// whose platform is neither "offscreen" nor "minimal" (the ones tests and
// headless runs use).
bool hasRealDisplay();

// The colour depth of the screen: its colour planes and bits per pixel.
struct DisplayDepth {
    int planes = 0;
    int bitsPerPixel = 0;
};

// The depth of the primary screen; none without a screen (no GUI application).
std::optional<DisplayDepth> displayDepth();

} // namespace pel::platform

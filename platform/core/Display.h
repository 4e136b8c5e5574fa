#pragma once

namespace pel::platform {

// Whether the program runs on a display that a user sees: a Qt GUI application
// whose platform is neither "offscreen" nor "minimal" (the ones tests and
// headless runs use).
bool hasRealDisplay();

} // namespace pel::platform

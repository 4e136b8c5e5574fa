#pragma once

#include "engine/MainWindowPort.h"

#include <span>

namespace pel::engine {

// One value of a main window layout, in twips.
struct LayoutStep {
    LayoutValue what;
    int twips;
};

// The short layout (active browsers over the site information, low window) or
// the tall one (both panels shown), in the order the values are set.
std::span<const LayoutStep> terminatedListLayout(bool tall);

} // namespace pel::engine

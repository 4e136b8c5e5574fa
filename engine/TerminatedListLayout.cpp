#include "engine/TerminatedListLayout.h"

namespace pel::engine {

namespace {

using V = LayoutValue;

constexpr LayoutStep kShort[] = {
    {V::cmdPanicTop, 1230},   {V::pnlInfoTop, 1660},   {V::pnlInfo2Top, 1660},
    {V::PnlMainHeight, 1520}, {V::WindowHeight, 2680}, {V::pnlActive_hostTop, 60},
};

// The tall layout grows the window before the panel inside it.
constexpr LayoutStep kTall[] = {
    {V::cmdPanicTop, 1485},  {V::pnlInfoTop, 2955},    {V::pnlInfo2Top, 2955},
    {V::WindowHeight, 4035}, {V::PnlMainHeight, 2820}, {V::pnlActive_hostTop, 1395},
};

} // namespace

std::span<const LayoutStep> terminatedListLayout(bool tall)
{
    if (tall)
        return kTall;
    return kShort;
}

} // namespace pel::engine

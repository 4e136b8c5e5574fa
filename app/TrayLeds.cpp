/*
 * Maps the readings to seven light colours, in an order that callers rely on by position.
 */
#include "app/TrayLeds.h"

namespace pel::app {

std::array<int, 7> trayLedColours(const TrayReadings& r)
{
    constexpr int unlit = 0, green = 1, yellow = 2, red = 3;
    auto onOff = [](bool on) { return on ? green : red; };
    // The engine state comes first: with the engine off the light is unlit, whatever naturalMode
    // says.
    const int common = !r.engineOn ? unlit : (r.naturalMode ? yellow : red);
    return {common,
            onOff(r.messengerRunning),
            onOff(r.floatingAdsLeftAlone),
            onOff(r.gifAnimations),
            onOff(r.flashAnimations),
            onOff(r.backgroundSounds),
            onOff(r.pageTransitions)};
}

} // namespace pel::app

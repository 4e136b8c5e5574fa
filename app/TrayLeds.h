#pragma once

#include <array>

namespace pel::app {

// What the tray menu's seven lights show, read afresh when the menu opens.
struct TrayReadings {
    bool engineOn = false;
    bool naturalMode = true;
    bool messengerRunning = false;
    bool floatingAdsLeftAlone = true; // the FloatingAds setting
    bool gifAnimations = false;
    bool flashAnimations = false;
    bool backgroundSounds = false;
    bool pageTransitions = false;
};

// The lights' colours (Ledlight: 0 unlit, 1 green, 2 yellow, 3 red), top to
// bottom: common pop-ups, Messenger, floating ads, GIF, Flash, background
// sounds, page transitions.
std::array<int, 7> trayLedColours(const TrayReadings& r);

} // namespace pel::app

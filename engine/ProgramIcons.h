#pragma once

#include <string>

class QIcon;

namespace pel::engine {

// The icon resources of the main program, by their resource numbers: 101 the
// engine is on, 102 a pop-up was stopped, 103 the engine is off.
inline constexpr int kIconEngineOn = 101;
inline constexpr int kIconPopupStopped = 102;
inline constexpr int kIconEngineOff = 103;

// The picture of icon resource `number` as a Qt resource path; the engine-off
// picture for a number that is none of the three.
std::string programIconFile(int number);
QIcon programIcon(int number);

} // namespace pel::engine

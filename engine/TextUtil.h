#pragma once

#include "platform/core/AsciiText.h"

#include <string>
#include <string_view>

namespace pel::engine {

using platform::asciiLower;
using platform::asciiUpper;

// "True" or "False", as Booleans read in the log and the settings file.
const char* boolText(bool b);

} // namespace pel::engine

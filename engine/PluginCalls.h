#pragma once

#include <functional>
#include <string>
#include <vector>

namespace pel::engine {

// The whole language text array (texts 0 to 1000) that the plug-ins take.
std::vector<std::string> languageTextArray(const std::function<std::string(int)>& texts);

// Opens the quick search plug-in's window with the language texts and the
// plug-in access code. A plug-in that cannot be created or fails does nothing.
void openFavoritesPlugin(const std::vector<std::string>& texts);

inline constexpr const char* kFavSearchClass = "pelFavSearch.clsFavSearch";

} // namespace pel::engine

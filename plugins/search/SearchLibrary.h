#pragma once

// What the quick search library holds for all its objects: its window and its
// language texts.

#include "platform/core/Result.h"

#include <string>

namespace pel::search {

class frmMainFavSearch;

// The library's search window; created (and translated by the caller) on first use.
frmMainFavSearch& SearchWindow();
// Whether the search window is open.
bool HasSearchWindow();
// Closes the search window and drops it; nothing when there is none.
void UnloadSearchWindow();
// Called by the search window when it unloads: releases the library's texts.
void SearchWindowUnloaded();

// Opens a web address in the user's browser; anything else (a local file of the
// cache, another scheme) is refused with an error.
Result<void> OpenURL(const std::string& address);

} // namespace pel::search

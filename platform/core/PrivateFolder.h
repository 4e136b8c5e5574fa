#pragma once

#include "platform/core/Result.h"

#include <filesystem>

namespace pel::platform {

// Whether `folder` (not a link to one) belongs to this user and nobody else may
// write into it: the condition for keeping state there that decides what the
// programs load and run. With `ownerOnly`, nobody else may read or enter it
// either (mode 0700). An Error says what is wrong.
Result<void> checkOwnFolder(const std::filesystem::path& folder, bool ownerOnly);

// Whether `folder` may be written by nobody but this user or the superuser: a
// folder from which a library may be loaded.
Result<void> checkTrustedFolder(const std::filesystem::path& folder);

} // namespace pel::platform

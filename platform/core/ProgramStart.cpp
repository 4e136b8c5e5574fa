/*
 * Runs the start-up steps in order and reduces the root check to success or its Error, dropping
 * the path.
 */
#include "platform/core/ProgramStart.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/PlatformRoot.h"

namespace pel::platform {

Result<void> startProgram()
{
    ignoreFileSizeSignal();
    const Result<std::filesystem::path> root = checkedPlatformRoot();
    if (!root)
        return root.error();
    return {};
}

} // namespace pel::platform

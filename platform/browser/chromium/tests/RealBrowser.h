#pragma once

#include "platform/browser/chromium/ChromiumProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace pel::platform::chromium::test {

// Tests of the real browser run wherever it is installed. Only where it is not
// may they be skipped, and never under CI (CI=true), which installs it: there a
// missing browser fails the test.
inline std::filesystem::path requireChromium()
{
    std::filesystem::path program = findChromium();
    if (program.empty()) {
        const char* ci = std::getenv("CI");
        if (ci && std::strcmp(ci, "true") == 0)
            ADD_FAILURE() << "the browser (Debian package chromium) is not installed, and CI needs it";
    }
    return program;
}

inline std::string noChromiumReason()
{
    return "the browser (Debian package chromium) is not installed; scripts/install-deps.sh installs it";
}

} // namespace pel::platform::chromium::test

#include "common/settings/AppPath.h"

#include "platform/core/PlatformRoot.h"

#include <mutex>

namespace fs = std::filesystem;

namespace pel::common {

namespace {

std::mutex& overrideMutex()
{
    static std::mutex m;
    return m;
}

fs::path& overridePath()
{
    static fs::path p;
    return p;
}

} // namespace

fs::path AppPath()
{
    {
        std::lock_guard lock(overrideMutex());
        if (!overridePath().empty())
            return overridePath();
    }
    // The address of a function of this library: its module is the program or the
    // plug-in that links it.
    fs::path folder = platform::moduleFolder(reinterpret_cast<const void*>(&AppPath));
    return folder.empty() ? platform::programFolder() : folder;
}

void SetAppPathOverride(const fs::path& folder)
{
    std::lock_guard lock(overrideMutex());
    overridePath() = folder;
}

std::string AppTitle()
{
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec || exe.stem().empty() ? std::string("pel") : exe.stem().string();
}

fs::path SettingsFilePath()
{
    return AppPath() / "pel.ini";
}

} // namespace pel::common

#include "common/settings/InstallSettings.h"

#include "common/settings/AppPath.h"
#include "common/settings/clsIni.h"

#include "pel_settings.h"

#include <cstdlib>
#include <functional>

namespace pel::common {

namespace {

constexpr char kSection[] = "Install";

bool isBrowserBackend(const std::string& v)
{
    return v == "chromium" || v == "simulation";
}

std::string installed(const char* entry, const char* buildValue,
                      const std::function<bool(const std::string&)>& valid = {})
{
    clsIni ini;
    std::string value = ini.FileRead(kSection, entry, "", InstallSettingsFile());
    if (value.empty() || (valid && !valid(value)))
        return buildValue;
    return value;
}

} // namespace

std::string InstallSettingsFile()
{
    return (AppPath() / "pel-install.ini").string();
}

std::string FilePassPhrase()
{
    return installed("FilePassPhrase", pel::settings::kFilePassPhrase);
}

std::string CryptDefaultPassword()
{
    return installed("CryptDefaultPassword", pel::settings::kCryptDefaultPassword);
}

std::string PluginAccessCode()
{
    return installed("PluginAccessCode", pel::settings::kPluginAccessCode,
                     [](const std::string& v) { return v.size() == 6; });
}

std::string HostsAccessCode()
{
    return installed("HostsAccessCode", pel::settings::kHostsAccessCode, [](const std::string& v) {
        return v.size() == 20 && v.find_first_of("@ \t") == std::string::npos;
    });
}

} // namespace pel::common

namespace pel::common {

std::string BrowserBackend()
{
    if (const char* chosen = std::getenv("PEL_BROWSER"); chosen && isBrowserBackend(chosen))
        return chosen;
    return installed("Browser", "simulation", isBrowserBackend);
}

std::string BrowserProgram()
{
    if (const char* chosen = std::getenv("PEL_BROWSER_PROGRAM"); chosen && *chosen)
        return chosen;
    return installed("BrowserProgram", "");
}

} // namespace pel::common

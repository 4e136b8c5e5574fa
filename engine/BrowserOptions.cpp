#include "engine/BrowserOptions.h"

#include "common/registry/clsSmartReg.h"
#include "common/services/clsServices.h"
#include "common/settings/clsIni.h"
#include "engine/EngineSettings.h"
#include "platform/browser/Browser.h"
#include "platform/browser/BrowserOptionKeys.h"
#include "platform/core/AsciiText.h"
#include "platform/registry/Registry.h"

#include <cctype>

namespace pel::engine {

namespace keys = platform::browser_options;
using platform::HKEY_CURRENT_USER;
using platform::HKEY_LOCAL_MACHINE;

namespace {

std::string mainValue(const char* name)
{
    return common::clsSmartReg().ReturnREgistryValue(HKEY_CURRENT_USER, keys::kMainKey, name);
}

bool follow(bool on, const BrowserOptions::CheckFollower& chk)
{
    if (chk)
        chk(on ? 1 : 0);
    return on;
}

// On when the main key's value equals the option's "CheckedValue" (letter
// case counts; two missing values are equal).
bool checkedOption(const char* optionKey, const char* valueName, const BrowserOptions::CheckFollower& chk)
{
    const std::string checked =
        common::clsSmartReg().ReturnREgistryValue(HKEY_LOCAL_MACHINE, optionKey, keys::kCheckedValue);
    return follow(mainValue(valueName) == checked, chk);
}

} // namespace

BrowserOptions::BrowserOptions(std::filesystem::path programFolder)
    : folder_(std::move(programFolder))
{
}

std::string BrowserOptions::GetHomePage() const
{
    return platform::browserEngine().startPage();
}

void BrowserOptions::SetHomePage(const std::string& page) const
{
    if (platform::trimmed(page, platform::kSpace).empty())
        return;
    // Errors end it quietly; the browser's backend has said why where it can.
    (void)platform::browserEngine().setStartPage(page);
}

std::optional<std::string> BrowserOptions::ChkIfHomePageChanged(const std::string& homePage) const
{
    const std::string current = GetHomePage();
    if (current.empty() || homePage.empty() || current == homePage)
        return std::nullopt;
    SetHomePage(homePage);
    return current;
}

void BrowserOptions::SetScriptDebuggerOption(bool enabled) const
{
    common::clsSmartReg reg;
    const std::string value = reg.ReturnREgistryValue(HKEY_LOCAL_MACHINE, keys::kScriptDebuggerOption,
                                                      enabled ? keys::kUncheckedValue : keys::kCheckedValue);
    reg.CreateKey(HKEY_CURRENT_USER, "", keys::kMainKey);
    reg.SetValue(HKEY_CURRENT_USER, keys::kMainKey, keys::kDisableScriptDebugger, value);
}

bool BrowserOptions::GetAnimations(const CheckFollower& chk) const
{
    return checkedOption(keys::kAnimationsOption, keys::kPlayAnimations, chk);
}

bool BrowserOptions::GetBackGroundSounds(const CheckFollower& chk) const
{
    return checkedOption(keys::kSoundsOption, keys::kPlayBackgroundSounds, chk);
}

bool BrowserOptions::GetPageTransitions(const CheckFollower& chk) const
{
    return follow(mainValue(keys::kPageTransitions) == "1", chk);
}

std::optional<bool> BrowserOptions::GetFlash(const CheckFollower& chk) const
{
    const std::string classId = ReadFlashClassIDs();
    // Only a class identifier may become part of the key's path.
    if (!IsClassIdentifier(classId))
        return std::nullopt;
    const std::string flags = common::clsSmartReg().ReturnREgistryValue(
        HKEY_LOCAL_MACHINE, keys::kActiveXCompatibilityKey + classId, keys::kCompatibilityFlags);
    return follow(flags != std::to_string(keys::kKillBit), chk);
}

std::string BrowserOptions::ReadFlashClassIDs() const
{
    common::clsIni ini;
    ini.FileName(settingsFilePath(folder_).string());
    return ini.FileRead("General", "FlashClsID", "");
}

bool BrowserOptions::IsClassIdentifier(const std::string& text)
{
    static constexpr std::string_view kForm = "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}";
    if (text.size() != kForm.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool ok = kForm[i] == 'x' ? std::isxdigit(static_cast<unsigned char>(text[i])) != 0 : text[i] == kForm[i];
        if (!ok)
            return false;
    }
    return true;
}

void BrowserOptions::TryToStartStopMessenger(bool start) const
{
    common::clsServices services;
    if (start)
        services.ServiceStart("", kMessengerService);
    else
        services.ServiceStop("", kMessengerService);
}

bool BrowserOptions::MessengerStatus() const
{
    return common::clsServices().ServiceStatus("", kMessengerService) == "Running";
}

} // namespace pel::engine

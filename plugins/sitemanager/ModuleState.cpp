#include "plugins/sitemanager/ModuleState.h"

#include "common/strings/Windows1252.h"

#include "common/langpack/clsLangPack.h"
#include "platform/com/ComError.h"
#include "platform/core/AsciiText.h"
#include "platform/ui/MessageBox.h"

namespace pel::siteman {

using common::Windows1252;

namespace {
constexpr std::size_t kMasterPasswordWidth = 40;
} // namespace

void ModuleState::setMasterPassword(const std::string& text)
{
    masterPassword = Windows1252::firstCharacters(text, kMasterPasswordWidth);
    masterPassword.append(kMasterPasswordWidth - Windows1252::characterCount(masterPassword), ' ');
}

std::string ModuleState::trimmedMasterPassword() const
{
    return std::string(platform::trimmed(masterPassword, " "));
}

ModuleState& moduleState()
{
    thread_local ModuleState state;
    return state;
}

namespace {
SiteManWindows& (*windowsProvider)() = nullptr;
} // namespace

SiteManWindows* siteManWindows()
{
    ModuleState& state = moduleState();
    if (!state.windows && windowsProvider)
        state.windows = &windowsProvider();
    return state.windows;
}

void setWindowsProvider(SiteManWindows& (*provider)())
{
    windowsProvider = provider;
}

std::string LangText(long number)
{
    return common::g_LangPack().TrRes(number);
}

void ShowErrorBox(const std::string& procedure, const std::string& message)
{
    platform::MsgBox(LangText(970) + ": " + procedure + ", " + message, platform::vbOKOnly, kBoxTitle);
}

void ReloadHostAliases()
{
    const com::Ref<com::Dispatch> host = moduleState().hostObject;
    if (!host)
        return;
    try {
        host->call("GetAliases");
    } catch (const com::ComError&) {
        // a host without GetAliases, or one that fails in it, keeps its old aliases
    }
}

} // namespace pel::siteman

#include "plugins/sitemanager/PasswordPrompt.h"

#include "plugins/sitemanager/ModuleState.h"
#include "plugins/sitemanager/SiteManWindows.h"

#include "platform/core/AsciiText.h"
#include "platform/crypto/Crypto.h"
#include "platform/ui/FileDialog.h"

#include <optional>

namespace pel::siteman {

bool PasswordPrompt::ShowDialog(const std::string& expected)
{
    if (SiteManWindows* windows = siteManWindows(); windows && windows->hasPasswordWindows())
        return windows->askPassword(expected);
    platform::InputBoxRequest request;
    request.prompt = LangText(928);
    request.title = kBoxTitle;
    request.password = true;
    std::optional<std::string> entry = platform::PromptText(request);
    if (!entry)
        return false;
    const bool passed = platform::trimmed(*entry, " ") == platform::trimmed(expected, " ");
    platform::wipeSecret(*entry);
    return passed;
}

} // namespace pel::siteman

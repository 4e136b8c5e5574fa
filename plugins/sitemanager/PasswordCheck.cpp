#include "plugins/sitemanager/PasswordCheck.h"

#include "plugins/sitemanager/MasterPassword.h"
#include "plugins/sitemanager/ModuleState.h"
#include "plugins/sitemanager/PasswordPrompt.h"
#include "plugins/sitemanager/SiteDumps.h"
#include "plugins/sitemanager/SiteInfo.h"

#include "platform/crypto/Crypto.h"

namespace pel::siteman {

bool PasswordCheck::CheckPassword(const std::string& dumpPath, bool& passwordStatus)
{
    std::string path = dumpPath;
    const std::string infoText = SiteDumps::dumpInfo(path, true, SiteDumps::Unreadable::ShowBox);
    if (infoText.empty())
        return false;
    SiteInfo info = SiteInfo::fromText(infoText);

    ModuleState& state = moduleState();
    state.setMasterPassword(state.trimmedMasterPassword());
    const std::string master = state.trimmedMasterPassword();
    if (master != MasterPassword::kReserved) {
        passwordStatus = PasswordPrompt::ShowDialog(master);
        if (!passwordStatus) {
            platform::wipeSecret(info[InfoField::Pass]);
            return false;
        }
    }
    bool passed = true;
    if (!info[InfoField::Pass].empty()) {
        passwordStatus = PasswordPrompt::ShowDialog(info[InfoField::Pass]);
        passed = passwordStatus;
    }
    platform::wipeSecret(info[InfoField::Pass]);
    return passed;
}

} // namespace pel::siteman

#include "plugins/sitemanager/MasterPassword.h"

#include "common/strings/Windows1252.h"
#include "plugins/sitemanager/ModuleState.h"
#include "plugins/sitemanager/PasswordPrompt.h"
#include "plugins/sitemanager/SiteManWindows.h"
#include "plugins/sitemanager/clsSiteManGeneral.h"

#include "common/settings/AppPath.h"
#include "common/settings/ProfileFile.h"
#include "common/settings/clsIni.h"
#include "platform/core/AsciiText.h"
#include "platform/crypto/Crypto.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"

#include <algorithm>
#include <filesystem>
#include <optional>

namespace pel::siteman {

using common::Windows1252;

namespace {

std::string trimmedText(const std::string& s)
{
    return std::string(platform::trimmed(s, " "));
}

// One entry box of the master-password window; nothing when cancelled.
std::optional<std::string> askEntry(long textNumber, const std::string& prefill)
{
    platform::InputBoxRequest request;
    request.prompt = LangText(textNumber);
    request.title = kBoxTitle;
    request.defaultText = prefill;
    request.password = true;
    return platform::PromptText(request);
}

// The new master password in two input boxes, asked again while the entries
// differ (box 985) or cannot be kept (a box saying why); nothing when cancelled.
std::optional<std::string> askTwiceInInputBoxes(const std::string& prefill)
{
    for (;;) {
        std::optional<std::string> first = askEntry(981, prefill);
        if (!first)
            return std::nullopt;
        std::optional<std::string> second = askEntry(982, prefill);
        if (!second)
            return std::nullopt;
        std::string why;
        if (*first != *second)
            platform::MsgBox(LangText(985), platform::vbOKOnly);
        else if (!(why = MasterPassword::whyRefused(*first)).empty())
            platform::MsgBox(why, platform::vbOKOnly + platform::vbExclamation, kBoxTitle);
        else
            return first;
        platform::wipeSecret(*first);
        platform::wipeSecret(*second);
    }
}

} // namespace

void MasterPassword::ReadINI()
{
    ModuleState& state = moduleState();
    state.setMasterPassword({});
    common::clsIni ini;
    std::string stored = ini.FileRead(kSection, kKey, "", common::SettingsFilePath().string());
    if (!trimmedText(stored).empty()) {
        std::string plain = clsSiteManGeneral::Decrypt_Dynamic(stored);
        // Always Windows-1252: the scrambler works on the bytes 0 to 255, and
        // bytes such as "Ma\xDF\x80" would also pass for UTF-8.
        state.setMasterPassword(Windows1252::decode(plain));
        platform::wipeSecret(plain);
    }
    platform::wipeSecret(stored);
    if (state.trimmedMasterPassword().empty())
        platform::MsgBox(LangText(984), platform::vbOKOnly);
}

std::string MasterPassword::whyRefused(const std::string& password)
{
    const std::string t = trimmedText(password);
    if (Windows1252::characterCount(t) > kMaxLength)
        return "The master password can have at most " + std::to_string(kMaxLength) + " characters.";
    const std::optional<std::string> stored = Windows1252::encode(t);
    if (!stored)
        return "The master password can hold only Western European characters (the Windows-1252 character set).";
    const bool control = std::any_of(stored->begin(), stored->end(), [](char c) {
        const auto code = static_cast<unsigned char>(c);
        return code < 32 || code == 127 || code == 0x81 || code == 0x8D || code == 0x8F || code == 0x90 || code == 0x9D;
    });
    if (control)
        return "The master password cannot hold control characters.";
    if (t == kReserved)
        return std::string("\"") + kReserved + "\" is reserved and cannot be the master password.";
    return {};
}

bool MasterPassword::save(const std::string& password, std::string& error)
{
    error = whyRefused(password);
    if (!error.empty())
        return false;
    std::string value = trimmedText(password);
    if (value.empty())
        value = kReserved;
    // Stored byte by byte in Windows-1252, as the other programs of this format read it.
    std::string bytes = Windows1252::encode(value).value_or(std::string());
    std::string scrambled = clsSiteManGeneral::Encrypt_Dynamic(bytes);
    platform::wipeSecret(bytes);
    const std::filesystem::path file = common::SettingsFilePath();
    const Result<void> written =
        scrambled.empty() ? Result<void>(Error("the password cannot be scrambled"))
                          : common::writeProfileEntry(kSection, kKey, scrambled, file, common::clsIni::kNewFileMode,
                                                      platform::ExistingMode::Replace);
    platform::wipeSecret(scrambled);
    if (!written) {
        error = "The settings file could not be saved: " + written.message() + ".";
        platform::wipeSecret(value);
        return false;
    }
    std::error_code ec; // the scrambled password is for the user's eyes only
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ec);
    moduleState().setMasterPassword(value);
    platform::wipeSecret(value);
    return true;
}

std::string MasterPassword::ShowDialog(const std::string& current)
{
    std::string whyNotSaved;
    return ShowDialog(current, whyNotSaved);
}

std::string MasterPassword::ShowDialog(const std::string& current, std::string& whyNotSaved)
{
    whyNotSaved.clear();
    const std::string now = trimmedText(current);
    const bool hasPassword = now != kReserved;
    if (hasPassword && !PasswordPrompt::ShowDialog(now))
        return {};

    SiteManWindows* windows = siteManWindows();
    const std::string prefill = hasPassword ? now : std::string();
    std::optional<std::string> entry = windows && windows->hasPasswordWindows() ? windows->askNewMasterPassword(prefill)
                                                                                : askTwiceInInputBoxes(prefill);
    if (!entry)
        return {};
    const bool saved = save(*entry, whyNotSaved);
    platform::wipeSecret(*entry);
    return saved ? moduleState().masterPassword : std::string(kSaveFailed);
}

void MasterPassword::SetMasterPasswordCommand()
{
    ModuleState& state = moduleState();
    const std::string before = state.masterPassword;
    const bool change = !trimmedText(before).empty() && trimmedText(before) != kReserved;
    std::string whyNotSaved;
    const std::string result = ShowDialog(before, whyNotSaved);
    state.masterPassword = before;
    if (result == kSaveFailed) {
        // The user believes the sites protected: say that they are not, or not by the new password.
        platform::MsgBox(std::string(change ? "The master password was not changed; the old one still holds."
                                            : "The master password was not set; the sites are not protected by one.")
                             + "\n\n" + whyNotSaved,
                         platform::vbOKOnly + platform::vbCritical, kBoxTitle);
        return;
    }
    if (!trimmedText(result).empty())
        state.setMasterPassword(result);
}

} // namespace pel::siteman

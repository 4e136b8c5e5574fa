#pragma once

#include <cstddef>
#include <string>

namespace pel::siteman {

// The master password: asked for before any stored site is filled, viewed,
// edited or removed. It is kept scrambled (clsSiteManGeneral::Encrypt_Dynamic)
// in the settings file "pel.ini", section "Fillbee", key "Signature", byte by
// byte in Windows-1252 as the format's other programs keep it, and always read
// back as Windows-1252, whatever its bytes look like. An empty
// master password is stored as the reserved value "none_set_pw", which means
// that none is asked for.
class MasterPassword {
public:
    static constexpr char kReserved[] = "none_set_pw";
    static constexpr std::size_t kMaxLength = 20; // characters, not bytes
    static constexpr char kSection[] = "Fillbee";
    static constexpr char kKey[] = "Signature";
    // What ShowDialog returns when the settings file could not be written.
    static constexpr char kSaveFailed[] = "%ERR%";

    // Loads the master password of the settings file into the module state. When
    // none can be read, it stays blank and a box with language text 984 says so.
    static void ReadINI();

    // Why `password` cannot be kept as the master password (more than 20
    // characters, a character outside Windows-1252, a control character, the
    // reserved value); the
    // empty text when it can.
    static std::string whyRefused(const std::string& password);

    // Stores `password` (blank: the reserved value) in the settings file, whose
    // mode becomes 0600, and then in the module state. False, changing neither,
    // when it is refused or cannot be written; `error` says why.
    static bool save(const std::string& password, std::string& error);

    // The master-password window: asks for the current password `current`
    // (unless it is the reserved value), then for the new one twice. Returns the
    // new master password (40 characters) when it was saved, kSaveFailed when
    // saving failed, the empty text when cancelled or when the current password
    // was not given. Entries that differ (box 985) or that are refused (a box
    // saying why) are asked for again.
    static std::string ShowDialog(const std::string& current);
    // The same; after kSaveFailed, `whyNotSaved` says why (for the user).
    static std::string ShowDialog(const std::string& current, std::string& whyNotSaved);

    // The site list window's "Set master password" command: ShowDialog with the
    // current master password; the module's master password changes only when
    // a new one was saved. When the new one could not be saved, a box says that
    // the password was not set (or not changed) and why.
    static void SetMasterPasswordCommand();
};

} // namespace pel::siteman

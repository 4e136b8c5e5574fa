#pragma once

#include "common/strings/clsStrings.h"

#include <cstddef>
#include <string>

namespace pel::common {

// Reads and writes settings files of sections and entries (see ProfileFile.h for
// the file layout). The object holds no open file: each call is one whole read or
// one whole, atomic write of the file, so several objects may address one file.
//
//     clsIni ini;
//     ini.FileName(SettingsFilePath().string());   // AppPath.h
//     std::string lang = ini.FileRead("General", "Language", "[US] English");
//     bool ok = ini.FileWrite("General", "Language", lang);
class clsIni {
public:
    // A read returns at most this many bytes less one.
    static constexpr std::size_t kReadBufferSize = 10000;

    // Permission bits of the settings file after every write: owner only,
    // because it also keeps the site manager's (scrambled) master password.
    static constexpr unsigned kNewFileMode = 0600;

    // FileName starts as the program folder, the program's title and ".ini".
    clsIni();

    // The file used when an operation is given no file name.
    std::string FileName() const { return fileName_; }
    void FileName(const std::string& sFileName) { fileName_ = sFileName; }

    // The stored value, or `sDefault` when the file, the section or the entry is
    // missing; at most 9999 bytes, spaces at the start removed, cut at the first NUL.
    // Names are matched without regard to case. `sFile` empty: FileName().
    std::string FileRead(const std::string& sSection, const std::string& sEntry, const std::string& sDefault,
                         const std::string& sFile = {}) const;
    // Stores the value; True when the write succeeded. A failed write (missing
    // folder, read-only file, a name or value that would break the file's layout)
    // changes nothing. `sFile` empty: FileName().
    bool FileWrite(const std::string& sSection, const std::string& sEntry, const std::string& sData,
                   const std::string& sFile = {});

    // Kept for callers that set it; nothing reads it.
    void FormName(const std::string& sFormName) { formName_ = sFormName; }

private:
    std::string fileName_;
    std::string formName_;
    clsStrings strings_;
};

} // namespace pel::common

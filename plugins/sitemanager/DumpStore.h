#pragma once

#include "platform/core/Result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pel::siteman {

// The files of the stored sites, under the program folder:
//   - the dump folder "Dump" (found under any letter case, "dump" included), one
//     encrypted site dump per site, named by a GUID and ".pmc";
//   - two plain temporary dumps in that folder, written only for a window that
//     shows a dump page, readable by the user alone and removed when the window
//     closes and at the next start.
//
// Every write replaces its file atomically (temporary file and rename): a
// failed write leaves the old file as it was. Files are created with mode 0600.
class DumpStore {
public:
    // Dumps larger than this are not read (no site page comes near it).
    static constexpr std::uintmax_t kMaxDumpBytes = 16u * 1024 * 1024;

    // The dump folder: an existing folder of the program folder whose name is
    // "dump" in any letter case, else the program folder's "Dump".
    static std::filesystem::path folder();
    // The dump folder, created (mode 0700) when it does not exist.
    static Result<std::filesystem::path> ensureFolder();

    // A new GUID as 32 upper-case hexadecimal digits.
    static std::string newDumpName();
    static std::filesystem::path tempCaptureDump() { return folder() / "pel_temp.dmp"; }
    static std::filesystem::path tempEditDump() { return folder() / "pel_temp_edit.dmp"; }
    // Removes temporary dumps left behind by an earlier run.
    static void removeTempDumps();

    // Writes the dump text to `path`, encrypted under the file pass phrase when
    // `encrypt` is set (in memory: the plain text never reaches the disk).
    static Result<void> write(const std::filesystem::path& path, const std::string& text, bool encrypt);
    // Writes bytes as they are (mode 0600, replaced atomically).
    static Result<void> writeBytes(const std::filesystem::path& path, std::string_view bytes);
    // The plain text of an encrypted dump; empty when it cannot be read or decrypted.
    static std::string readPlain(const std::filesystem::path& path);
    // The bytes of a regular file of at most kMaxDumpBytes.
    static Result<std::string> readBytes(const std::filesystem::path& path);

    // The names of the entries of a folder that match a pattern such as
    // ".../Dump/*.pmc" ("*" and "?" in the last part, letter case ignored): files,
    // or with `folders` the sub-folders but "." and "..". Sorted by name. An
    // Error when the folder cannot be listed; a folder that does
    // not exist lists nothing.
    static Result<std::vector<std::string>> list(const std::string& pattern, bool folders);
};

} // namespace pel::siteman

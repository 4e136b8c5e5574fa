#pragma once

#include "plugins/sitemanager/FieldRecord.h"
#include "plugins/sitemanager/SiteInfo.h"

#include <optional>
#include <string>
#include <vector>

namespace pel::siteman {

// The site manager's operations on whole site dumps: write, read, list, copy
// and delete. Failures that the user must know of show the site manager's
// boxes (see each function); none raises.
class SiteDumps {
public:
    struct WriteRequest {
        SiteInfo info; // Passwords is built from the password fields
        std::vector<FieldRecord> fields;
        bool temporary = false;          // the temporary capture dump, plain
        std::optional<std::string> path; // a full path (an update in place)
        bool encrypt = false;
    };
    // Writes a site dump: the temporary capture dump, the given path, or a new
    // file of the dump folder. The file is replaced atomically, so a failed
    // write leaves an existing dump as it was. The number of captured fields
    // written, or nothing after an error box (a value the format cannot hold,
    // a file that cannot be written).
    static std::optional<int> write(const WriteRequest& request);

    // The plain text of a dump (UTF-8, whatever the file's encoding); empty when
    // it cannot be read or decrypted.
    static std::string dumpData(const std::string& path);

    enum class Unreadable { ShowBox, ReturnError };
    // The site info text of a dump. Unless `fullPathGiven`, `path` is a name in
    // the dump folder and becomes its full path. An empty or undecryptable file
    // gives the empty text; a dump whose markers are broken shows the error box
    // and gives the empty text, or gives "ERROR" with Unreadable::ReturnError.
    // `utf8Only`, when given, says whether the file is stored in UTF-8 beyond
    // ASCII, which only this program reads.
    static std::string dumpInfo(std::string& path, bool fullPathGiven, Unreadable unreadable, bool* utf8Only = nullptr);

    // Lists the dump folder into `dumpFiles` (full paths from index 1) and the
    // site-list entries of the readable dumps into `allDumps` (from index 1;
    // left as it was when the folder holds no dump). True when one was readable.
    // The entries hold no secret (Pass and Passwords are empty): a dump that did
    // not change since the last listing of this thread is not read again.
    static bool allDumpsInfo(std::vector<std::string>& dumpFiles, std::vector<std::string>& allDumps);
    // Site-list entries whole: each with its secrets read again from its dump
    // (an entry whose dump can no longer be read stays as it is).
    static std::vector<std::string> withSecrets(const std::vector<std::string>& allDumps);

    // Entry names that match a path pattern, from index 1 (index 0 empty);
    // nothing after a box (language text 964) when the folder cannot be listed.
    static std::optional<std::vector<std::string>> filesToArray(const std::string& pattern, bool includeDirs);

    // Writes the plain text of a dump to `destPath` (mode 0600, replaced whole);
    // nothing when the source cannot be read.
    static void makeDecryptedTempDump(const std::string& sourcePath, const std::string& destPath);
    // Copies a dump (still encrypted) to a file chosen in a save dialog.
    static bool exportDump(const std::string& path, const std::string& title);
    // Copies a readable dump chosen in an open dialog into the dump folder.
    static bool importDump();
    // Deletes a file; errors are ignored.
    static void deleteDump(const std::string& path);
};

} // namespace pel::siteman

#include "plugins/sitemanager/DumpStore.h"

#include "common/crypto/clsCryptoAPI.h"
#include "common/settings/AppPath.h"
#include "platform/core/AsciiText.h"
#include "platform/core/AtomicFile.h"
#include "platform/crypto/Crypto.h"

#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <system_error>

namespace fs = std::filesystem;

namespace pel::siteman {

namespace {

const char* const kFolderName = "Dump";

} // namespace

fs::path DumpStore::folder()
{
    const fs::path app = common::AppPath();
    std::error_code ec;
    for (fs::directory_iterator it(app, ec), end; !ec && it != end; it.increment(ec)) {
        if (platform::asciiEqualNoCase(it->path().filename().string(), kFolderName) && it->is_directory(ec))
            return it->path();
    }
    return app / kFolderName;
}

Result<fs::path> DumpStore::ensureFolder()
{
    const fs::path dir = folder();
    std::error_code ec;
    if (fs::is_directory(dir, ec))
        return dir;
    if (!fs::create_directory(dir, ec))
        return Error("cannot create the folder " + dir.string() + ": " + ec.message());
    fs::permissions(dir, fs::perms::owner_all, ec);
    return dir;
}

std::string DumpStore::newDumpName()
{
    return QUuid::createUuid().toString(QUuid::Id128).toUpper().toStdString();
}

void DumpStore::removeTempDumps()
{
    std::error_code ec;
    fs::remove(tempCaptureDump(), ec);
    fs::remove(tempEditDump(), ec);
}

Result<void> DumpStore::write(const fs::path& path, const std::string& text, bool encrypt)
{
    if (!encrypt)
        return writeBytes(path, text);
    common::clsCryptoAPI crypto;
    const std::string sealed = crypto.CryptText(text);
    if (sealed.empty())
        return Error("the site could not be encrypted");
    return writeBytes(path, sealed);
}

Result<void> DumpStore::writeBytes(const fs::path& path, std::string_view bytes)
{
    return platform::writeFileAtomically(path, bytes, 0600, platform::ExistingMode::Replace);
}

Result<std::string> DumpStore::readBytes(const fs::path& path)
{
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return Error(path.string() + " is no regular file");
    if (fs::file_size(path, ec) > kMaxDumpBytes || ec)
        return Error(path.string() + " is too large for a site file");
    return platform::readWholeFile(path);
}

std::string DumpStore::readPlain(const fs::path& path)
{
    const Result<std::string> sealed = readBytes(path);
    if (!sealed)
        return {};
    common::clsCryptoAPI crypto;
    return crypto.DeCryptText(*sealed);
}

Result<std::vector<std::string>> DumpStore::list(const std::string& pattern, bool folders)
{
    const fs::path p(pattern);
    const std::string mask = p.filename().string();
    fs::path dir = p.parent_path();
    if (platform::asciiEqualNoCase(dir.filename().string(), kFolderName)
        && platform::asciiEqualNoCase(dir.parent_path().string(), common::AppPath().string()))
        dir = folder();

    std::vector<std::string> names;
    std::error_code ec;
    if (!fs::exists(dir, ec))
        return names;
    // Read with the system's own directory calls: a folder of thousands of
    // sites is listed for every fill.
    DIR* folderStream = ::opendir(dir.c_str());
    if (!folderStream)
        return Error("cannot list " + dir.string() + ": " + std::strerror(errno));
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(folderStream);
        if (!entry)
            break;
        const char* name = entry->d_name;
        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            struct stat st {};
            if (::fstatat(::dirfd(folderStream), name, &st, 0) != 0)
                continue; // a link to nothing, or an entry gone meanwhile
            isFolder = S_ISDIR(st.st_mode);
        }
        if (isFolder != folders || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        if (fnmatch(mask.c_str(), name, FNM_CASEFOLD) == 0)
            names.emplace_back(name);
    }
    const int readError = errno;
    ::closedir(folderStream);
    if (readError != 0)
        return Error("cannot list " + dir.string() + ": " + std::strerror(readError));
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace pel::siteman

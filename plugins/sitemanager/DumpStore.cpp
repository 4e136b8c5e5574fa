#include "plugins/sitemanager/DumpStore.h"

#include "common/crypto/clsCryptoAPI.h"
#include "common/settings/AppPath.h"
#include "platform/core/AsciiText.h"
#include "platform/core/AtomicFile.h"
#include "platform/crypto/Crypto.h"

#include <QUuid>

#include <algorithm>
#include <fnmatch.h>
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

fs::path DumpStore::ensureFolder(std::string& error)
{
    const fs::path dir = folder();
    std::error_code ec;
    if (fs::is_directory(dir, ec))
        return dir;
    if (!fs::create_directory(dir, ec)) {
        error = "cannot create the folder " + dir.string() + ": " + ec.message();
        return {};
    }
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

bool DumpStore::write(const fs::path& path, const std::string& text, bool encrypt, std::string& error)
{
    std::string sealed;
    if (encrypt) {
        common::clsCryptoAPI crypto;
        sealed = crypto.CryptText(text);
        if (sealed.empty()) {
            error = "the site could not be encrypted";
            return false;
        }
    }
    return platform::writeFileAtomically(path, encrypt ? sealed : text, &error, 0600, platform::ExistingMode::Replace);
}

std::optional<std::string> DumpStore::readBytes(const fs::path& path)
{
    std::error_code ec;
    if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) > kMaxDumpBytes || ec)
        return std::nullopt;
    std::string content;
    if (!platform::readWholeFile(path, content))
        return std::nullopt;
    return content;
}

std::string DumpStore::readPlain(const fs::path& path)
{
    const std::optional<std::string> sealed = readBytes(path);
    if (!sealed)
        return {};
    common::clsCryptoAPI crypto;
    return crypto.DeCryptText(*sealed);
}

std::optional<std::vector<std::string>> DumpStore::list(const std::string& pattern, bool folders, std::string& error)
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
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        if (it->is_directory(typeError) != folders || typeError)
            continue;
        if (fnmatch(mask.c_str(), name.c_str(), FNM_CASEFOLD) == 0)
            names.push_back(name);
    }
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace pel::siteman

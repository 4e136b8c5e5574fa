#include "plugins/sitemanager/SiteDumps.h"

#include "plugins/sitemanager/DumpInfoCache.h"
#include "plugins/sitemanager/DumpStore.h"
#include "plugins/sitemanager/ModuleState.h"
#include "plugins/sitemanager/SiteDumpFormat.h"

#include "common/dialogs/clsOpenSave.h"
#include "common/settings/AppPath.h"
#include "platform/com/ComError.h"
#include "platform/crypto/Crypto.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"

#include <filesystem>
#include <optional>

namespace fs = std::filesystem;

namespace pel::siteman {

namespace {

const char* const kDumpPattern = "*.pmc";

// The open or save dialog of Export and Import, as the user left it; nothing
// when the dialog could not be shown: then the error box of `procedure` says
// why, after language text `textNumber`.
std::optional<common::clsOpenSave> dumpDialog(const std::string& proposedName, bool save, const char* procedure,
                                              long textNumber)
{
    common::clsOpenSave dlg;
    dlg.Filter(LangText(966));
    dlg.InitDir(common::AppPath().string());
    dlg.Flags(platform::OFN_HIDEREADONLY);
    dlg.FileName(proposedName);
    try {
        if (save)
            dlg.ShowSave();
        else
            dlg.ShowOpen();
    } catch (const com::ComError& e) {
        // The dialog's own error, such as a proposed name (a long site title)
        // beyond its path buffer: the command fails with its box.
        const std::string why = e.detail().empty() ? e.description() : e.description() + ": " + e.detail();
        ShowErrorBox(procedure, LangText(textNumber) + ": (" + why + ")");
        return std::nullopt;
    }
    return dlg;
}

// The info of a dump without its secrets: kept from an earlier listing while
// the file is unchanged, else read (an unreadable dump shows its box).
std::optional<SiteInfo> listedInfo(const std::string& path, DumpInfoCache& cache)
{
    const std::optional<DumpInfoCache::FileIdentity> identity = DumpInfoCache::identify(path);
    if (identity)
        if (std::optional<SiteInfo> known = cache.find(path, *identity))
            return known;
    std::string fullPath = path;
    std::string text = SiteDumps::dumpInfo(fullPath, true, SiteDumps::Unreadable::ShowBox);
    if (text.empty())
        return std::nullopt;
    SiteInfo info = DumpInfoCache::withoutSecrets(SiteInfo::fromText(text));
    platform::wipeSecret(text);
    if (identity)
        cache.remember(path, *identity, info);
    return info;
}

Result<void> copyDump(const std::string& from, const fs::path& to)
{
    const Result<std::string> bytes = DumpStore::readBytes(from);
    if (!bytes)
        return bytes.error();
    return DumpStore::writeBytes(to, *bytes);
}

} // namespace

std::optional<int> SiteDumps::write(const WriteRequest& request)
{
    const Result<SiteDumpFormat::Composed> dump = SiteDumpFormat::compose(request.info, request.fields, LangText(963));
    if (!dump) {
        ShowErrorBox("WriteHTML", dump.message());
        return std::nullopt;
    }

    Result<fs::path> target =
        request.path && !request.temporary ? Result<fs::path>(fs::path(*request.path)) : DumpStore::ensureFolder();
    if (target && !request.path && !request.temporary)
        *target /= DumpStore::newDumpName() + ".pmc";
    else if (target && request.temporary)
        *target = DumpStore::tempCaptureDump();
    // The temporary capture dump is shown by this program's page view alone: UTF-8.
    const std::string& bytes = request.temporary ? dump->text : dump->bytes;
    const Result<void> written = target ? DumpStore::write(*target, bytes, request.encrypt) : target.error();
    if (!written) {
        if (request.encrypt)
            ShowErrorBox("MakeCryptedFile", LangText(971) + ": " + written.message());
        else
            ShowErrorBox("WriteHTML", written.message());
        return std::nullopt;
    }
    return dump->fieldCount;
}

std::string SiteDumps::dumpData(const std::string& path)
{
    std::string bytes = DumpStore::readPlain(path);
    std::string text = SiteDumpFormat::textOfFile(bytes);
    platform::wipeSecret(bytes);
    return text;
}

std::string SiteDumps::dumpInfo(std::string& path, bool fullPathGiven, Unreadable unreadable, bool* utf8Only)
{
    if (!fullPathGiven)
        path = (DumpStore::folder() / path).string();
    std::string bytes = DumpStore::readPlain(path);
    if (utf8Only)
        *utf8Only = SiteDumpFormat::isUtf8Only(bytes);
    std::string text = SiteDumpFormat::textOfFile(bytes);
    platform::wipeSecret(bytes);
    if (text.empty())
        return {};
    const std::optional<SiteInfo> info = SiteDumpFormat::readInfo(text);
    platform::wipeSecret(text);
    if (info)
        return info->text();
    if (unreadable == Unreadable::ReturnError)
        return "ERROR";
    ShowErrorBox("GetDumpInfo", LangText(972) + ": " + path);
    return {};
}

bool SiteDumps::allDumpsInfo(std::vector<std::string>& dumpFiles, std::vector<std::string>& allDumps)
{
    const fs::path folder = DumpStore::folder();
    const std::optional<std::vector<std::string>> files = filesToArray((folder / kDumpPattern).string(), false);
    dumpFiles = files ? *files : std::vector<std::string>{std::string()};
    if (dumpFiles.size() <= 1)
        return false;
    DumpInfoCache& cache = moduleState().dumpInfoCache;
    const std::string prefix = (folder / "").string();
    std::vector<std::string> entries{std::string()};
    for (std::size_t i = 1; i < dumpFiles.size(); ++i) {
        dumpFiles[i] = prefix + dumpFiles[i];
        if (const std::optional<SiteInfo> info = listedInfo(dumpFiles[i], cache))
            entries.push_back(info->text() + '\0' + dumpFiles[i]);
    }
    cache.keepOnly(dumpFiles);
    allDumps = std::move(entries);
    return allDumps.size() > 1;
}

std::vector<std::string> SiteDumps::withSecrets(const std::vector<std::string>& allDumps)
{
    std::vector<std::string> whole = allDumps;
    for (std::size_t i = 1; i < whole.size(); ++i) {
        std::string path = whole[i].substr(whole[i].rfind('\0') + 1);
        const std::string info = dumpInfo(path, true, Unreadable::ReturnError);
        if (!info.empty() && info != "ERROR")
            whole[i] = info + '\0' + path;
    }
    return whole;
}

std::optional<std::vector<std::string>> SiteDumps::filesToArray(const std::string& pattern, bool includeDirs)
{
    Result<std::vector<std::string>> names = DumpStore::list(pattern, includeDirs);
    if (!names) {
        platform::MsgBox(LangText(964) + ": " + names.message(), platform::vbOKOnly, kBoxTitle);
        return std::nullopt;
    }
    names->insert(names->begin(), std::string());
    return std::move(*names);
}

void SiteDumps::makeDecryptedTempDump(const std::string& sourcePath, const std::string& destPath)
{
    std::string plain = dumpData(sourcePath);
    if (!plain.empty())
        (void)DumpStore::writeBytes(destPath, plain);
    platform::wipeSecret(plain);
}

bool SiteDumps::exportDump(const std::string& path, const std::string& title)
{
    const std::optional<common::clsOpenSave> dlg = dumpDialog(title + ".pmc", true, "Export", 967);
    if (!dlg || dlg->CancelError() || dlg->FileName().empty())
        return false;
    const Result<void> copied = copyDump(path, dlg->FileName());
    if (!copied) {
        ShowErrorBox("Export", LangText(967) + ": (" + copied.message() + ")");
        return false;
    }
    return true;
}

bool SiteDumps::importDump()
{
    const std::optional<common::clsOpenSave> dlg = dumpDialog({}, false, "Import", 968);
    if (!dlg || dlg->CancelError() || dlg->FileName().empty())
        return false;
    std::string chosen = dlg->FileName();
    const std::string info = dumpInfo(chosen, true, Unreadable::ReturnError);
    const Result<fs::path> folder = DumpStore::ensureFolder();
    if (info.empty() || info == "ERROR" || !folder
        || !copyDump(chosen, *folder / (DumpStore::newDumpName() + ".pmc"))) {
        ShowErrorBox("Import", LangText(969));
        return false;
    }
    return true;
}

void SiteDumps::deleteDump(const std::string& path)
{
    std::error_code ec;
    fs::remove(path, ec);
}

} // namespace pel::siteman

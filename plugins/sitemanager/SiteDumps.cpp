#include "plugins/sitemanager/SiteDumps.h"

#include "plugins/sitemanager/DumpStore.h"
#include "plugins/sitemanager/ModuleState.h"
#include "plugins/sitemanager/SiteDumpFormat.h"

#include "common/dialogs/clsOpenSave.h"
#include "common/settings/AppPath.h"
#include "platform/core/AtomicFile.h"
#include "platform/crypto/Crypto.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace pel::siteman {

namespace {

const char* const kDumpPattern = "*.pmc";

// The open or save dialog of Export and Import, as the user left it.
common::clsOpenSave dumpDialog(const std::string& proposedName, bool save)
{
    common::clsOpenSave dlg;
    dlg.Filter(LangText(966));
    dlg.InitDir(common::AppPath().string());
    dlg.Flags(platform::OFN_HIDEREADONLY);
    dlg.FileName(proposedName);
    if (save)
        dlg.ShowSave();
    else
        dlg.ShowOpen();
    return dlg;
}

bool copyDump(const std::string& from, const fs::path& to, std::string& error)
{
    const std::optional<std::string> bytes = DumpStore::readBytes(from);
    if (!bytes) {
        error = "cannot read " + from;
        return false;
    }
    return platform::writeFileAtomically(to, *bytes, &error, 0600, platform::ExistingMode::Replace);
}

} // namespace

std::optional<int> SiteDumps::write(const WriteRequest& request)
{
    std::string error;
    const std::optional<SiteDumpFormat::Composed> dump =
        SiteDumpFormat::compose(request.info, request.fields, LangText(963), error);
    if (!dump) {
        ShowErrorBox("WriteHTML", error);
        return std::nullopt;
    }

    fs::path target;
    if (request.temporary || !request.path) {
        const fs::path folder = DumpStore::ensureFolder(error);
        if (!folder.empty())
            target = request.temporary ? DumpStore::tempCaptureDump() : folder / (DumpStore::newDumpName() + ".pmc");
    } else {
        target = *request.path;
    }
    if (target.empty() || !DumpStore::write(target, dump->text, request.encrypt, error)) {
        if (request.encrypt)
            ShowErrorBox("MakeCryptedFile", LangText(971) + ": " + error);
        else
            ShowErrorBox("WriteHTML", error);
        return std::nullopt;
    }
    return dump->fieldCount;
}

std::string SiteDumps::dumpData(const std::string& path)
{
    return DumpStore::readPlain(path);
}

std::string SiteDumps::dumpInfo(std::string& path, bool fullPathGiven, Unreadable unreadable)
{
    if (!fullPathGiven)
        path = (DumpStore::folder() / path).string();
    std::string text = dumpData(path);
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
    const std::optional<std::vector<std::string>> files =
        filesToArray((DumpStore::folder() / kDumpPattern).string(), false);
    dumpFiles = files ? *files : std::vector<std::string>{std::string()};
    if (dumpFiles.size() <= 1)
        return false;
    std::vector<std::string> entries{std::string()};
    for (std::size_t i = 1; i < dumpFiles.size(); ++i) {
        const std::string info = dumpInfo(dumpFiles[i], false, Unreadable::ShowBox);
        if (!info.empty())
            entries.push_back(info + '\0' + dumpFiles[i]);
    }
    allDumps = std::move(entries);
    return allDumps.size() > 1;
}

std::optional<std::vector<std::string>> SiteDumps::filesToArray(const std::string& pattern, bool includeDirs)
{
    std::string error;
    std::optional<std::vector<std::string>> names = DumpStore::list(pattern, includeDirs, error);
    if (!names) {
        platform::MsgBox(LangText(964) + ": " + error, platform::vbOKOnly, kBoxTitle);
        return std::nullopt;
    }
    names->insert(names->begin(), std::string());
    return names;
}

void SiteDumps::makeDecryptedTempDump(const std::string& sourcePath, const std::string& destPath)
{
    std::string plain = dumpData(sourcePath);
    if (!plain.empty())
        (void)platform::writeFileAtomically(destPath, plain, nullptr, 0600, platform::ExistingMode::Replace);
    platform::wipeSecret(plain);
}

bool SiteDumps::exportDump(const std::string& path, const std::string& title)
{
    const common::clsOpenSave dlg = dumpDialog(title + ".pmc", true);
    if (dlg.CancelError() || dlg.FileName().empty())
        return false;
    std::string error;
    if (!copyDump(path, dlg.FileName(), error)) {
        ShowErrorBox("Export", LangText(967) + ": (" + error + ")");
        return false;
    }
    return true;
}

bool SiteDumps::importDump()
{
    const common::clsOpenSave dlg = dumpDialog({}, false);
    if (dlg.CancelError() || dlg.FileName().empty())
        return false;
    std::string chosen = dlg.FileName();
    const std::string info = dumpInfo(chosen, true, Unreadable::ReturnError);
    std::string error;
    const fs::path folder = DumpStore::ensureFolder(error);
    if (info.empty() || info == "ERROR" || folder.empty()
        || !copyDump(chosen, folder / (DumpStore::newDumpName() + ".pmc"), error)) {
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

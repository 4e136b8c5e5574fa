/*
 * Starts tools in two ways. The hosts editor is a separate process: startHostsEditor checks the
 * file, builds the argument and calls starter_, which is startDetached unless setProcessStarter
 * replaced it. The two plug-ins are objects created by class name and driven by member calls
 * inside engine::ignoreBrowserErrors, whose result is returned.
 */
#include "app/ToolLauncher.h"

#include "common/settings/InstallSettings.h"
#include "engine/BrowserErrors.h"
#include "platform/com/ComClasses.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <system_error>

namespace pel::app {

ToolLauncher::ToolLauncher(std::filesystem::path programFolder)
    : folder_(std::move(programFolder))
    , starter_(&ToolLauncher::startDetached)
{
}

std::string ToolLauncher::hostsEditorArgument(const std::string& accessCode, const std::string& language)
{
    return accessCode + "@" + language;
}

Result<void> ToolLauncher::startHostsEditor(const std::string& language) const
{
    const std::filesystem::path program = folder_ / kHostsEditorFile;
    std::error_code ec;
    // With the error code overload, a path that cannot be examined counts as not found instead of
    // throwing.
    if (!std::filesystem::is_regular_file(program, ec))
        return Error{"The host manager was not found: " + program.string()};
    return starter_(program, {hostsEditorArgument(common::HostsAccessCode(), language)});
}

Result<void> ToolLauncher::startDetached(const std::filesystem::path& program,
                                         const std::vector<std::string>& arguments)
{
    QStringList args;
    for (const std::string& a : arguments)
        args << QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()));
    QProcess process;
    process.setProgram(QString::fromStdString(program.string()));
    process.setArguments(args);
    process.setStandardInputFile(QProcess::nullDevice());
    // The child does not depend on the local QProcess object and runs on after it is destroyed.
    if (!process.startDetached())
        return Error{"The host manager could not be started: " + process.errorString().toStdString()};
    return {};
}

bool ToolLauncher::showFolderViewer(int folder, const std::vector<std::string>& texts) const
{
    return engine::ignoreBrowserErrors([&] {
        const com::Ref<com::Dispatch> viewer = com::createObject(kFolderViewerClass);
        // The cast decides which Variant is built: the folder number travels as a 16-bit integer.
        // The reference to the viewer ends with the lambda.
        com::callMember(viewer, "Show", com::Variant(static_cast<int16_t>(folder)), com::Variant(texts),
                        com::Variant(common::PluginAccessCode()));
    });
}

bool ToolLauncher::releaseMemory() const
{
    return engine::ignoreBrowserErrors([&] {
        const com::Ref<com::Dispatch> releaser = com::createObject(kReleaserClass);
        com::callMember(releaser, "Show");
        com::callMember(releaser, "Hide");
    });
}

} // namespace pel::app

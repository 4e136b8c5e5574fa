#pragma once

#include "platform/core/Result.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace pel::app {

// Starts the main program's tools: the hosts editor as a process of its own,
// the folder viewer and the memory releaser as plug-ins created by class
// identifier through the component runtime.
class ToolLauncher {
public:
    // Starts `program` with `arguments` (an argument vector, never a shell) and
    // does not wait for it.
    using ProcessStarter =
        std::function<Result<void>(const std::filesystem::path& program, const std::vector<std::string>& arguments)>;

    static constexpr const char* kHostsEditorFile = "pelhosts";
    static constexpr const char* kFolderViewerClass = "Omnisee.clsOmnisee";
    static constexpr const char* kReleaserClass = "Releaser.clsReleaser";

    // `programFolder`: the folder of pelmain, where the hosts editor lies beside it.
    explicit ToolLauncher(std::filesystem::path programFolder);

    // The hosts editor's one argument: the access code, "@" and the language
    // name exactly as stored.
    static std::string hostsEditorArgument(const std::string& accessCode, const std::string& language);

    // Starts the hosts editor with the installation's access code and `language`.
    // An error says why it could not be started (no such program, not startable).
    Result<void> startHostsEditor(const std::string& language) const;

    // Creates a folder viewer and shows special folder `folder` (6, 32, 33 or 34)
    // with the language texts and the plug-in access code. A viewer that cannot
    // be created or refuses leaves this without effect; false then.
    bool showFolderViewer(int folder, const std::vector<std::string>& texts) const;

    // Creates the memory releaser, calls Show then Hide and lets it go. Without
    // the plug-in nothing happens; false then.
    bool releaseMemory() const;

    void setProcessStarter(ProcessStarter starter) { starter_ = std::move(starter); }

    // The default starter: QProcess::startDetached with the argument vector.
    static Result<void> startDetached(const std::filesystem::path& program, const std::vector<std::string>& arguments);

private:
    std::filesystem::path folder_;
    ProcessStarter starter_;
};

} // namespace pel::app

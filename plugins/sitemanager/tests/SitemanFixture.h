#pragma once

#include "plugins/sitemanager/ModuleState.h"
#include "plugins/sitemanager/clsSiteMan.h"

#include "common/langpack/clsLangPack.h"
#include "common/settings/AppPath.h"
#include "platform/com/Dispatch.h"
#include "platform/testdriver/DialogScript.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pel::siteman::test {

// A program folder of its own (with its "Dump" folder and the English texts
// that matter here), a dialog script that answers every box and prompt, and a
// fresh module state.
class SitemanFixture : public ::testing::Test {
protected:
    SitemanFixture()
    {
        common::SetAppPathOverride(dir.path());
        std::filesystem::create_directory(dir / "Dump");
        std::vector<std::string> texts(1001);
        for (const auto& [number, text] : std::vector<std::pair<int, std::string>>{
                 {928, "This info is protected - enter password."},
                 {963, "No editable fields were found on this page"},
                 {964, "Cannot list the site files"},
                 {965, "Password check failed"},
                 {966, "Site info files (*.pmc)|*.pmc"},
                 {969, "The file is not a valid site info file."},
                 {970, "Error"},
                 {971, "Cannot write the encrypted site file"},
                 {972, "Cannot read the site file"},
                 {981, "Enter master password"},
                 {982, "Re-enter master password"},
                 {984, "No master password is set. Please set the master password first."},
                 {985, "The passwords do not match."}})
            texts[number] = text;
        common::g_LangPack().LangPack(texts);
        moduleState() = ModuleState{};
    }
    ~SitemanFixture() override
    {
        moduleState() = ModuleState{};
        common::SetAppPathOverride({});
    }

    std::filesystem::path dumpFolder() const { return dir / "Dump"; }
    // The message-box texts shown so far.
    std::vector<std::string> boxTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& box : script.messageBoxes())
            texts.push_back(box.prompt);
        return texts;
    }

    pel::test::TempDir dir;
    platform::DialogScript script;
};

// Queues prompt answers: a text typed and OK, or nothing for Cancel.
inline void queueEntries(platform::sim::ScriptedDialogService& script,
                         const std::vector<std::optional<std::string>>& entries)
{
    for (const auto& e : entries) {
        if (e)
            script.answerInputBox(*e);
        else
            script.cancelInputBox();
    }
}

// A site manager object, called late-bound as its hosts call it.
inline com::Ref<com::Dispatch> newSiteMan()
{
    return com::makeRef<clsSiteMan>();
}

} // namespace pel::siteman::test

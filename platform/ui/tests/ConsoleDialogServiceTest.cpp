/*
 * Checks the dialog service that has no display, by giving it a string stream and searching what
 * it wrote. Each test shows one dialog and compares both the immediate answer and the text left in
 * the stream.
 */
#include "platform/ui/console/ConsoleDialogService.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace pel::platform;

namespace {

class ConsoleDialogs : public ::testing::Test {
protected:
    // Looks for a part of the output, so the tests do not depend on what surrounds it.
    bool wrote(const std::string& text) const { return out.str().find(text) != std::string::npos; }

    // Must be declared before the service, which keeps a reference to it: members are built in
    // this order and destroyed in reverse.
    std::ostringstream out;
    ConsoleDialogService console{out};
};

TEST_F(ConsoleDialogs, MessageBoxIsWrittenWithItsTitlePromptAndDefaultAnswer)
{
    MessageBoxRequest request;
    request.prompt = "Cannot open the registry.\nThe program ends.";
    request.title = "pelhosts";
    // The sum combines button set, icon and default button. The third of Abort, Retry, Ignore is
    // Ignore, hence the expected vbIgnore.
    request.style = vbAbortRetryIgnore + vbCritical + vbDefaultButton3;

    EXPECT_EQ(console.showMessageBox(request), vbIgnore);
    EXPECT_TRUE(wrote("\"pelhosts\": Cannot open the registry.\nThe program ends.")) << out.str();
    EXPECT_TRUE(wrote("answered Ignore")) << out.str();
}

TEST_F(ConsoleDialogs, FileDialogIsWrittenAndCancelled)
{
    FileDialogRequest request;
    request.mode = FileDialogMode::Save;
    request.title = "Save hosts file";
    request.filterIndex = 2;

    const FileDialogResult result = console.showFileDialog(request);
    EXPECT_FALSE(result.accepted);
    EXPECT_TRUE(result.path.empty());
    // The filter index is handed back even though the dialog counts as cancelled.
    EXPECT_EQ(result.filterIndex, 2);
    EXPECT_TRUE(wrote("save dialog \"Save hosts file\" cancelled")) << out.str();
}

TEST_F(ConsoleDialogs, InputBoxIsCancelledAndNeverWritesItsText)
{
    InputBoxRequest request;
    request.prompt = "Master password:";
    request.title = "Site manager";
    // A recognisable text, so that the last check can prove it is absent from the output.
    request.defaultText = "s3cret-default";
    request.password = true;

    EXPECT_EQ(console.showInputBox(request), std::nullopt);
    EXPECT_TRUE(wrote("\"Site manager\": Master password:")) << out.str();
    EXPECT_TRUE(wrote("cancelled")) << out.str();
    EXPECT_FALSE(wrote("s3cret-default")) << out.str();
}

} // namespace

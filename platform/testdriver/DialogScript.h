#pragma once

#include "platform/ui/sim/ScriptedDialogService.h"

#include <memory>

namespace pel::platform {

// What a script records, under the names that tests use.
using sim::ShownFileDialog;
using sim::ShownInputBox;
using sim::ShownMessageBox;

// A script that is the dialog service in use for its lifetime. Scripts nest (the
// innermost one answers) and end in the reverse order of their start, as scoped
// objects do; the end of a script puts back the service it replaced. A test
// queues answers, runs the code and reads back every dialog that was shown:
//
//     DialogScript script;
//     script.answerMsgBox(vbNo);
//     codeUnderTest();
//     EXPECT_EQ(script.messageBoxes().at(0).prompt, "Save changes?");
class DialogScript : public sim::ScriptedDialogService {
public:
    DialogScript();
    ~DialogScript() override;
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

private:
    std::unique_ptr<DialogService> replaced_;
};

} // namespace pel::platform

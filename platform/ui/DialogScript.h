#pragma once

#include "platform/ui/DialogService.h"

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace pel::platform {

// A message box as it was shown, and what it answered.
struct ShownMessageBox {
    std::string prompt;
    std::string title;
    int style = 0;
    int buttons = 0;            // vbOKOnly .. vbRetryCancel
    int icon = 0;               // 0, vbCritical, vbQuestion, vbExclamation, vbInformation
    std::vector<int> answers;   // the buttons' answers, left to right
    int defaultButton = 1;      // counted from 1
    int answer = 0;             // what the box returned
};

// A dialog service that never shows anything: each dialog takes the next queued
// answer of its kind, or its default when none is queued, and is recorded.
class ScriptedDialogService : public DialogService {
public:
    // Queues the answer of the next message box. Showing a box whose buttons do not
    // include the queued answer throws std::logic_error (a broken test script).
    void answerMsgBox(int answer);

    std::vector<ShownMessageBox> messageBoxes() const;
    // Queued answers not used yet.
    std::size_t pendingAnswers() const;

    int showMessageBox(const MessageBoxRequest& request) override;

private:
    mutable std::mutex mutex_;
    std::deque<int> msgBoxAnswers_;
    std::vector<ShownMessageBox> messageBoxes_;
};

// A script that is the current dialog service for its lifetime (scripts nest: the
// innermost one answers). A test queues answers, runs the code and reads back every
// dialog that was shown:
//
//     DialogScript script;
//     script.answerMsgBox(vbNo);
//     codeUnderTest();
//     EXPECT_EQ(script.messageBoxes().at(0).prompt, "Save changes?");
class DialogScript : public ScriptedDialogService {
public:
    DialogScript();
    ~DialogScript() override;
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;
};

// The recorder that answers dialogs when no script is active and there is no
// display to show them on (offscreen or minimal platform, or no application object).
ScriptedDialogService& unscriptedDialogs();

} // namespace pel::platform

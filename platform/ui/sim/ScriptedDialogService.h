#pragma once

#include "platform/ui/DialogService.h"

#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace pel::platform::sim {

// A message box as it was shown, and what it answered.
struct ShownMessageBox {
    std::string prompt;
    std::string title;
    int style = 0;
    int buttons = 0;          // vbOKOnly .. vbRetryCancel
    int icon = 0;             // 0, vbCritical, vbQuestion, vbExclamation, vbInformation
    std::vector<int> answers; // the buttons' answers, left to right
    int defaultButton = 1;    // counted from 1
    int answer = 0;           // what the box returned
};

// An open or save dialog as it was shown, and what the user chose in it.
struct ShownFileDialog {
    FileDialogRequest request;
    FileDialogResult result; // as the user chose, before the default extension is added
};

// An input box as it was shown, and what it returned (nothing: cancelled).
struct ShownInputBox {
    InputBoxRequest request;
    std::optional<std::string> answer;
};

// A dialog service that never shows anything: each dialog takes the next queued
// answer of its kind and is recorded. With no answer queued, a message box answers
// its default button and a file dialog or input box is cancelled.
class ScriptedDialogService : public DialogService {
public:
    // Queues the answer of the next message box. Showing a box whose buttons do not
    // include the queued answer throws std::logic_error (a broken test script).
    void answerMsgBox(int answer);
    // Queues the choice of the next file dialog: `path` as the user would pick or
    // type it; `filterIndex` 0 keeps the dialog's selected filter.
    void chooseFile(const std::string& path, int filterIndex = 0);
    void cancelFileDialog();
    // Queues what the user types into the next input box, or its cancellation.
    void answerInputBox(const std::string& text);
    void cancelInputBox();

    std::vector<ShownMessageBox> messageBoxes() const;
    std::vector<ShownFileDialog> fileDialogs() const;
    std::vector<ShownInputBox> inputBoxes() const;
    // Queued answers of all kinds not used yet.
    std::size_t pendingAnswers() const;

    int showMessageBox(const MessageBoxRequest& request) override;
    FileDialogResult showFileDialog(const FileDialogRequest& request) override;
    std::optional<std::string> showInputBox(const InputBoxRequest& request) override;

private:
    mutable std::mutex mutex_;
    std::deque<int> msgBoxAnswers_;
    std::deque<FileDialogResult> fileAnswers_;
    std::deque<std::optional<std::string>> inputAnswers_;
    std::vector<ShownMessageBox> messageBoxes_;
    std::vector<ShownFileDialog> fileDialogs_;
    std::vector<ShownInputBox> inputBoxes_;
};

} // namespace pel::platform::sim

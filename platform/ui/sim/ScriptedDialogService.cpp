/*
 * Answers dialogs from three first-in, first-out queues, one for each kind of dialog, and keeps a
 * record of what was asked and answered. A test queues its answers first, then runs the code that
 * shows dialogs, then reads the records. Queues and records share one mutex, so the dialogs may be
 * shown from a different thread than the one that reads the records.
 */
#include "platform/ui/sim/ScriptedDialogService.h"

#include <algorithm>
#include <stdexcept>

namespace pel::platform::sim {

void ScriptedDialogService::answerMsgBox(int answer)
{
    std::lock_guard lock(mutex_);
    msgBoxAnswers_.push_back(answer);
}

void ScriptedDialogService::chooseFile(const std::string& path, int filterIndex)
{
    std::lock_guard lock(mutex_);
    // The flags are only a placeholder: showFileDialog() replaces them with those of the request.
    fileAnswers_.push_back(FileDialogResult{true, path, filterIndex, 0});
}

void ScriptedDialogService::cancelFileDialog()
{
    std::lock_guard lock(mutex_);
    fileAnswers_.push_back(FileDialogResult{false, {}, 0, 0});
}

void ScriptedDialogService::answerInputBox(const std::string& text)
{
    std::lock_guard lock(mutex_);
    inputAnswers_.emplace_back(text);
}

void ScriptedDialogService::cancelInputBox()
{
    std::lock_guard lock(mutex_);
    // An empty optional marks a cancellation, while an empty string queued by answerInputBox()
    // counts as typed text.
    inputAnswers_.emplace_back(std::nullopt);
}

std::vector<ShownFileDialog> ScriptedDialogService::fileDialogs() const
{
    std::lock_guard lock(mutex_);
    // Returns a copy made under the lock, so the caller can walk through it while further dialogs
    // are recorded.
    return fileDialogs_;
}

std::vector<ShownInputBox> ScriptedDialogService::inputBoxes() const
{
    std::lock_guard lock(mutex_);
    return inputBoxes_;
}

std::vector<ShownMessageBox> ScriptedDialogService::messageBoxes() const
{
    std::lock_guard lock(mutex_);
    return messageBoxes_;
}

std::size_t ScriptedDialogService::pendingAnswers() const
{
    std::lock_guard lock(mutex_);
    // The three sizes are added under one lock, so the sum belongs to a single moment.
    return msgBoxAnswers_.size() + fileAnswers_.size() + inputAnswers_.size();
}

int ScriptedDialogService::showMessageBox(const MessageBoxRequest& request)
{
    ShownMessageBox shown;
    shown.prompt = request.prompt;
    shown.title = request.title;
    shown.style = request.style;
    shown.buttons = request.buttons();
    shown.icon = request.icon();
    shown.answers = request.answers();
    shown.defaultButton = request.defaultButton();
    // Stands unless a queued answer replaces it below.
    shown.answer = request.defaultAnswer();

    std::lock_guard lock(mutex_);
    if (!msgBoxAnswers_.empty()) {
        const int answer = msgBoxAnswers_.front();
        // Removed before it is checked: a wrong answer is used up even though the call throws, and
        // that box is not recorded. For example, vbYes queued for a box with only OK throws here
        // and leaves both the queue and the record one step short of a normal call.
        msgBoxAnswers_.pop_front();
        if (std::find(shown.answers.begin(), shown.answers.end(), answer) == shown.answers.end())
            throw std::logic_error("scripted answer " + std::to_string(answer)
                                   + " is not a button of the message box \"" + request.prompt + "\"");
        shown.answer = answer;
    }
    messageBoxes_.push_back(shown);
    return shown.answer;
}

FileDialogResult ScriptedDialogService::showFileDialog(const FileDialogRequest& request)
{
    FileDialogResult result{false, {}, 0, 0}; // cancelled unless an answer is queued
    std::lock_guard lock(mutex_);
    if (!fileAnswers_.empty()) {
        result = fileAnswers_.front();
        fileAnswers_.pop_front();
    }
    // 0 means that the script chose no filter, so the request's own index is reported. This holds
    // for cancelled dialogs too.
    if (result.filterIndex == 0)
        result.filterIndex = request.filterIndex;
    // The caller's flags come back unchanged, whatever was queued.
    result.flags = request.flags;
    fileDialogs_.push_back(ShownFileDialog{request, result});
    return result;
}

std::optional<std::string> ScriptedDialogService::showInputBox(const InputBoxRequest& request)
{
    std::optional<std::string> answer; // cancelled unless an answer is queued
    std::lock_guard lock(mutex_);
    if (!inputAnswers_.empty()) {
        answer = inputAnswers_.front();
        inputAnswers_.pop_front();
    }
    inputBoxes_.push_back(ShownInputBox{request, answer});
    return answer;
}

} // namespace pel::platform::sim

/*
 * Plays back queued answers in place of real message boxes and keeps a record of the boxes it
 * answered. The queue and the record share one mutex, so one thread may read them while another
 * shows boxes.
 */
#include "platform/ui/DialogScript.h"

#include <algorithm>
#include <stdexcept>

namespace pel::platform {

void ScriptedDialogService::answerMsgBox(int answer)
{
    std::lock_guard lock(mutex_);
    msgBoxAnswers_.push_back(answer);
}

std::vector<ShownMessageBox> ScriptedDialogService::messageBoxes() const
{
    // Hands out a copy made under the lock; boxes shown later do not appear in it.
    std::lock_guard lock(mutex_);
    return messageBoxes_;
}

std::size_t ScriptedDialogService::pendingAnswers() const
{
    std::lock_guard lock(mutex_);
    return msgBoxAnswers_.size();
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
    shown.answer = request.defaultAnswer();

    std::lock_guard lock(mutex_);
    if (!msgBoxAnswers_.empty()) {
        const int answer = msgBoxAnswers_.front();
        // The answer leaves the queue before it is checked: a queued vbYes (6) against OK/Cancel,
        // answers {1, 2}, is used up, throws and leaves no record.
        msgBoxAnswers_.pop_front();
        if (std::find(shown.answers.begin(), shown.answers.end(), answer) == shown.answers.end())
            throw std::logic_error("scripted answer " + std::to_string(answer)
                                   + " is not a button of the message box \"" + request.prompt + "\"");
        shown.answer = answer;
    }
    messageBoxes_.push_back(shown);
    return shown.answer;
}

} // namespace pel::platform

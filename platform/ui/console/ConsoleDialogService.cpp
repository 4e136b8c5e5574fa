/*
 * Answers dialogs that nobody can see: each one is written to a stream and returns at once, with
 * the default button for a message box and a cancel for the others. All output passes through one
 * locked write.
 */
#include "platform/ui/console/ConsoleDialogService.h"

#include "platform/ui/MessageBox.h"

namespace pel::platform {

namespace {

constexpr const char* kNoDisplay = "no display to show it on";

std::string quoted(const std::string& text)
{
    return '"' + text + '"';
}

// The name of a message box answer (vbOK .. vbNo) as its button shows it.
const char* answerName(int answer)
{
    switch (answer) {
    case vbOK: return "OK";
    case vbCancel: return "Cancel";
    case vbAbort: return "Abort";
    case vbRetry: return "Retry";
    case vbIgnore: return "Ignore";
    case vbYes: return "Yes";
    case vbNo: return "No";
    default: return "?";
    }
}

} // namespace

ConsoleDialogService::ConsoleDialogService(std::ostream& out)
    : out_(out)
{
}

int ConsoleDialogService::showMessageBox(const MessageBoxRequest& request)
{
    // The same answer is logged and returned: Yes/No with vbDefaultButton2 logs "No" and returns
    // 7.
    const int answer = request.defaultAnswer();
    write(programTitle() + ": message box " + quoted(request.title) + ": " + request.prompt + "\n  answered "
          + answerName(answer) + ", its default button (" + kNoDisplay + ")\n");
    return answer;
}

FileDialogResult ConsoleDialogService::showFileDialog(const FileDialogRequest& request)
{
    const char* kind = request.mode == FileDialogMode::Save ? "save" : "open";
    write(programTitle() + ": " + kind + " dialog " + quoted(request.title) + " cancelled (" + kNoDisplay + ")\n");
    // The filter index and flags go back as they came, so a cancel changes nothing for the caller.
    return FileDialogResult{false, {}, request.filterIndex, request.flags};
}

std::optional<std::string> ConsoleDialogService::showInputBox(const InputBoxRequest& request)
{
    write(programTitle() + ": input box " + quoted(request.title) + ": " + request.prompt + "\n  cancelled ("
          + kNoDisplay + ")\n");
    // No value means cancelled, which differs from an empty text; the default text is not used as
    // an answer.
    return std::nullopt;
}

void ConsoleDialogService::write(const std::string& text)
{
    // Callers pass the whole message in one string, so messages from several threads do not mix
    // within this service. The flush brings it out before the dialog returns.
    std::lock_guard lock(mutex_);
    out_ << text << std::flush;
}

} // namespace pel::platform

/*
 * Takes a style number apart into button set, icon and default button, and sends message boxes to
 * the current dialog service. Nothing is cached: the answers are worked out from the style again
 * at each call.
 */
#include "platform/ui/MessageBox.h"

#include "platform/ui/DialogService.h"

namespace pel::platform {

int MessageBoxRequest::buttons() const
{
    // The low three bits hold the set. vbYesNo + vbQuestion + vbDefaultButton2 is 292: & 7 gives
    // 4, & 0x70 gives 32, & 0x300 gives 256.
    const int set = style & 7;
    return set <= vbRetryCancel ? set : vbOKOnly;
}

int MessageBoxRequest::icon() const
{
    return style & 0x70;
}

std::vector<int> MessageBoxRequest::answers() const
{
    switch (buttons()) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    default: return {vbOK};
    }
}

int MessageBoxRequest::defaultButton() const
{
    int index = 1;
    if ((style & 0x300) == vbDefaultButton2)
        index = 2;
    else if ((style & 0x300) == vbDefaultButton3)
        index = 3;
    // vbOKCancel with vbDefaultButton3 has two answers, so 3 becomes 1. This keeps the index in
    // defaultAnswer() within the list.
    return index <= static_cast<int>(answers().size()) ? index : 1;
}

int MessageBoxRequest::defaultAnswer() const
{
    return answers()[static_cast<std::size_t>(defaultButton() - 1)];
}

int MessageBoxRequest::escapeAnswer() const
{
    switch (buttons()) {
    case vbOKOnly: return vbOK;
    case vbOKCancel:
    case vbYesNoCancel:
    case vbRetryCancel: return vbCancel;
    default: return 0; // Abort/Retry/Ignore and Yes/No need a button
    }
}

int MsgBox(const std::string& prompt, int style, const std::string& title)
{
    MessageBoxRequest request;
    request.prompt = prompt;
    request.title = title.empty() ? programTitle() : title;
    request.style = style;
    return dialogService().showMessageBox(request);
}

} // namespace pel::platform

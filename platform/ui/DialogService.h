#pragma once

#include "platform/ui/FileDialog.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pel::platform {

// One message box as the caller asked for it, with its style taken apart.
struct MessageBoxRequest {
    std::string prompt;
    std::string title; // never empty: an empty title is replaced by the program's name
    int style = 0;

    // The button set: vbOKOnly .. vbRetryCancel (an unknown set counts as vbOKOnly).
    int buttons() const;
    // The icon: 0, vbCritical, vbQuestion, vbExclamation or vbInformation.
    int icon() const;
    // The answers of the buttons, left to right.
    std::vector<int> answers() const;
    // The default button, counted from 1 (a default beyond the last button is the first).
    int defaultButton() const;
    // The answer of the default button.
    int defaultAnswer() const;
    // The answer that closing the box (Escape, the close box) gives, or 0 when the
    // box cannot be closed that way.
    int escapeAnswer() const;
};

// The modal interactions of the platform layer. Code above the layer calls the free
// functions (MsgBox, ...), which reach dialogService().
class DialogService {
public:
    virtual ~DialogService() = default;
    // Shows the box and returns the answer (vbOK .. vbNo).
    virtual int showMessageBox(const MessageBoxRequest& request) = 0;
    // Shows an open or save dialog and returns what was chosen, as the user chose it
    // (ShowFileDialog adds the default extension and checks the length).
    virtual FileDialogResult showFileDialog(const FileDialogRequest& request) = 0;
    // Asks for a line of text; nothing when cancelled. The title is never empty.
    virtual std::optional<std::string> showInputBox(const InputBoxRequest& request) = 0;
};

// The dialog service in use and its installer (see ServiceSlot.h for ownership).
// The default sends each dialog to Qt when there is a visible display, else
// (offscreen or minimal platform, or no application object) writes it to
// standard error and answers it at once (console/ConsoleDialogService.h). A test scripts dialogs with a DialogScript
// (platform/testdriver/DialogScript.h), which is the service in use while it lives.
DialogService& dialogService();
std::unique_ptr<DialogService> installDialogService(std::unique_ptr<DialogService> implementation);

// The program's name, used as the title of an untitled box.
std::string programTitle();

} // namespace pel::platform

#pragma once

#include "platform/ui/DialogService.h"

#include <mutex>
#include <ostream>

namespace pel::platform {

// The dialog service of a program without a display (offscreen or minimal
// platform, or no application object) and no script: nothing is shown and
// nothing is kept. Each dialog is written to a text stream (standard error by
// default) so that what the program wanted to tell the user is not lost, and is
// answered at once: a message box with its default button, a file dialog and an
// input box as cancelled. The text of a password box is never written.
class ConsoleDialogService final : public DialogService {
public:
    explicit ConsoleDialogService(std::ostream& out);

    int showMessageBox(const MessageBoxRequest& request) override;
    FileDialogResult showFileDialog(const FileDialogRequest& request) override;
    std::optional<std::string> showInputBox(const InputBoxRequest& request) override;

private:
    void write(const std::string& text);

    std::mutex mutex_;
    std::ostream& out_;
};

} // namespace pel::platform

#pragma once

#include "platform/ui/DialogService.h"

namespace pel::platform {

// The dialogs of a program with a display: Qt's standard dialogs, modal to the
// active window. Texts are shown as plain text.
class QtDialogService : public DialogService {
public:
    int showMessageBox(const MessageBoxRequest& request) override;
    FileDialogResult showFileDialog(const FileDialogRequest& request) override;
    std::optional<std::string> showInputBox(const InputBoxRequest& request) override;
};

} // namespace pel::platform

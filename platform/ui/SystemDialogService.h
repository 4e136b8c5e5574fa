#pragma once

#include "platform/ui/DialogService.h"
#include "platform/ui/qt/QtDialogService.h"

namespace pel::platform {

// The default dialog service: each dialog goes to Qt when there is a visible
// display, else to the unscripted recorder (offscreen or minimal platform, or no
// application object), which answers without showing anything.
class SystemDialogService final : public DialogService {
public:
    int showMessageBox(const MessageBoxRequest& request) override;
    FileDialogResult showFileDialog(const FileDialogRequest& request) override;
    std::optional<std::string> showInputBox(const InputBoxRequest& request) override;

private:
    DialogService& target();

    QtDialogService qt_;
};

} // namespace pel::platform

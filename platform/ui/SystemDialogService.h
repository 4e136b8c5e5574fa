#pragma once

#include "platform/ui/DialogService.h"
#include "platform/ui/console/ConsoleDialogService.h"
#include "platform/ui/qt/QtDialogService.h"

namespace pel::platform {

// The default dialog service: each dialog goes to Qt when there is a visible
// display, else (offscreen or minimal platform, or no application object) it is
// written to standard error and answered at once (ConsoleDialogService), so
// that it never waits for a user who cannot see it.
class SystemDialogService final : public DialogService {
public:
    SystemDialogService();

    int showMessageBox(const MessageBoxRequest& request) override;
    FileDialogResult showFileDialog(const FileDialogRequest& request) override;
    std::optional<std::string> showInputBox(const InputBoxRequest& request) override;

private:
    DialogService& target();

    QtDialogService qt_;
    ConsoleDialogService console_;
};

} // namespace pel::platform

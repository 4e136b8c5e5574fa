/*
 * Forwards each dialog to the Qt or the console service. The choice is made again at every call,
 * so a service created before the display is ready can still reach Qt later.
 */
#include "platform/ui/SystemDialogService.h"

#include "platform/core/Display.h"

#include <iostream>

namespace pel::platform {

// The console service keeps using this stream for as long as it lives.
SystemDialogService::SystemDialogService()
    : console_(std::cerr)
{
}

int SystemDialogService::showMessageBox(const MessageBoxRequest& request)
{
    return target().showMessageBox(request);
}

FileDialogResult SystemDialogService::showFileDialog(const FileDialogRequest& request)
{
    return target().showFileDialog(request);
}

std::optional<std::string> SystemDialogService::showInputBox(const InputBoxRequest& request)
{
    return target().showInputBox(request);
}

DialogService& SystemDialogService::target()
{
    if (!hasRealDisplay())
        return console_;
    return qt_;
}

} // namespace pel::platform

#include "platform/testdriver/DialogScript.h"

namespace pel::platform {
namespace {

// Stands for a script in the service slot, which owns what it holds.
class ScriptForwarder final : public DialogService {
public:
    explicit ScriptForwarder(DialogService& script)
        : script_(script)
    {
    }
    int showMessageBox(const MessageBoxRequest& request) override { return script_.showMessageBox(request); }
    FileDialogResult showFileDialog(const FileDialogRequest& request) override
    {
        return script_.showFileDialog(request);
    }
    std::optional<std::string> showInputBox(const InputBoxRequest& request) override
    {
        return script_.showInputBox(request);
    }

private:
    DialogService& script_;
};

} // namespace

DialogScript::DialogScript()
    : replaced_(installDialogService(std::make_unique<ScriptForwarder>(*this)))
{
}

DialogScript::~DialogScript()
{
    installDialogService(std::move(replaced_));
}

} // namespace pel::platform

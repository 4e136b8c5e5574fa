/*
 * Runs file dialogs and text prompts through the current dialog service and finishes what it
 * returns. ShowFileDialog first completes the extension, then compares it, then measures the path,
 * since each step needs the result of the one before.
 */
#include "platform/ui/FileDialog.h"

#include "platform/core/AsciiText.h"

#include "platform/ui/DialogService.h"
#include "platform/ui/MessageBox.h"

#include <algorithm>

namespace pel::platform {
namespace {

// The extension of the last component of `path` (without its dot), and whether it has a dot.
bool extensionOf(const std::string& path, std::string& ext)
{
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder: "/a.b/file" has its dot at 2 and its slash
    // at 4, so no extension. A name that ends in a dot does have one, the empty text.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return false;
    ext = path.substr(dot + 1);
    return true;
}

} // namespace

std::vector<std::pair<std::string, std::string>> FileDialogRequest::filters() const
{
    std::vector<std::string> items;
    std::size_t start = 0;
    // For "Text\0*.txt\0\0" the items start at 0 and 5, and the empty one at 11 ends the loop. A
    // last item without a NUL runs to the end of the string.
    while (start < filter.size()) {
        const std::size_t end = filter.find('\0', start);
        const std::string item = filter.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (item.empty())
            break; // the empty item closes the list
        items.push_back(item);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    std::vector<std::pair<std::string, std::string>> pairs;
    for (std::size_t i = 0; i + 1 < items.size(); i += 2)
        pairs.emplace_back(items[i], items[i + 1]);
    return pairs;
}

FileDialogResult ShowFileDialog(const FileDialogRequest& request)
{
    FileDialogResult result = dialogService().showFileDialog(request);
    // An accepted result with an empty path counts as cancelled.
    if (!result.accepted || result.path.empty())
        return FileDialogResult{false, {}, request.filterIndex, request.flags};

    std::string defaultExt = request.defaultExt;
    // One leading dot is dropped, so ".txt" and "txt" both turn "name" into "name.txt".
    if (!defaultExt.empty() && defaultExt.front() == '.')
        defaultExt.erase(0, 1);
    std::string ext;
    if (!defaultExt.empty() && !extensionOf(result.path, ext)) {
        result.path += "." + defaultExt;
        ext = defaultExt;
    }
    // Case is ignored: "A.TXT" matches "txt". Without a default extension the flag is cleared.
    if (!defaultExt.empty() && !asciiEqualNoCase(ext, defaultExt))
        result.flags |= OFN_EXTENSIONDIFFERENT;
    else
        result.flags &= ~OFN_EXTENSIONDIFFERENT;

    // The caller's buffer holds the path and its closing NUL: a longer path is
    // refused, never cut or dropped without a word.
    if (result.path.size() + 1 > request.maxPath) {
        // With maxPath 260, a path of 259 bytes passes and one of 260 ends here. The test for 0
        // keeps the unsigned subtraction from wrapping round.
        MsgBox("The path " + result.path + " is " + std::to_string(result.path.size()) + " bytes long; no more than "
                   + std::to_string(request.maxPath > 0 ? request.maxPath - 1 : 0)
                   + " bytes can be taken here. Please choose a shorter path.",
               vbOKOnly + vbExclamation);
        return FileDialogResult{false, {}, request.filterIndex, request.flags};
    }
    return result;
}

std::optional<std::string> PromptText(const InputBoxRequest& request)
{
    InputBoxRequest shown = request;
    if (shown.title.empty())
        shown.title = programTitle();
    return dialogService().showInputBox(shown);
}

std::string InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText)
{
    InputBoxRequest request;
    request.prompt = prompt;
    request.title = title;
    request.defaultText = defaultText;
    // A cancelled box and an empty text look alike here; PromptText tells them apart.
    return PromptText(request).value_or(std::string());
}

} // namespace pel::platform

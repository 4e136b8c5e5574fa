/*
 * Carries the dialog properties into a request for the platform's dialog service and copies the
 * answer back. ShowOpen and ShowSave differ only in the mode they hand to the shared show. A
 * cancelled or failed dialog changes nothing but the cancel flag, so the earlier file name and
 * filter choice remain.
 */
#include "common/dialogs/clsOpenSave.h"

#include "platform/com/ComError.h"
#include "platform/ui/FileDialog.h"

#include <algorithm>
#include <cstdint>

namespace pel::common {

clsOpenSave::clsOpenSave()
    : maxFileSize_(static_cast<std::int16_t>(platform::kMaxPath))
{
    // Keeps the cast above from overflowing; show takes a negative size as 0.
    static_assert(platform::kMaxPath <= INT16_MAX);
    Filter("All Files (*.*)|*.*");
}

std::string clsOpenSave::Filter() const
{
    std::string text = filter_;
    std::replace(text.begin(), text.end(), '\0', '|');
    for (int i = 0; i < 2 && !text.empty() && text.back() == '|'; ++i)
        text.pop_back();
    return text;
}

void clsOpenSave::Filter(const std::string& sValue)
{
    filter_ = sValue;
    std::replace(filter_.begin(), filter_.end(), '|', '\0');
    // Each pass adds at most one NUL: "a|b" gets two, "a|b|" one and "a|b||" none.
    for (int i = 0; i < 2; ++i) {
        const bool endsInTwoNuls =
            filter_.size() >= 2 && filter_[filter_.size() - 1] == '\0' && filter_[filter_.size() - 2] == '\0';
        if (!endsInTwoNuls)
            filter_ += '\0';
    }
}

void clsOpenSave::ShowOpen()
{
    show(false);
}

void clsOpenSave::ShowSave()
{
    show(true);
}

void clsOpenSave::show(bool save)
{
    const std::size_t maxPath = maxFileSize_ > 0 ? static_cast<std::size_t>(maxFileSize_) : 0;
    // Checked before any property changes or a dialog appears.
    if (fileName_.size() > maxPath)
        throw pel::com::ComError(pel::com::errc::InvalidProcedureCall, {}, "FileName is longer than MaxFileSize");

    platform::FileDialogRequest request;
    request.mode = save ? platform::FileDialogMode::Save : platform::FileDialogMode::Open;
    request.ownerWindow = hWnd_;
    request.title = dialogTitle_;
    request.filter = filter_;
    request.filterIndex = filterIndex_;
    request.initialFolder = initDir_;
    request.fileName = fileName_;
    request.defaultExt = defaultExt_;
    request.flags = static_cast<std::uint32_t>(flags_);
    request.maxPath = maxPath;

    const platform::FileDialogResult result = platform::ShowFileDialog(request);
    cancelError_ = !result.accepted;
    if (!result.accepted)
        return;

    flags_ = static_cast<std::int32_t>(result.flags);
    fileName_ = result.path;
    const std::size_t slash = fileName_.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    fileTitle_ = fileName_.substr(nameStart);
    const std::size_t dot = fileName_.find_last_of('.');
    // A dot counts only within the file name. In "/etc.d/hosts" the dot is at 4 and the name
    // starts at 7, so the result is 0.
    fileExt_ = dot != std::string::npos && dot >= nameStart ? static_cast<std::int16_t>(dot + 1) : 0;
    filterIndex_ = static_cast<std::int16_t>(result.filterIndex);
}

} // namespace pel::common

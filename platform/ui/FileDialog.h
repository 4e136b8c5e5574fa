#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pel::platform {

// Flags of the open and save dialogs, as the classic dialog record carries them.
// The dialog services honour those marked (*); the others are passed through.
constexpr std::uint32_t OFN_READONLY = 0x1;
constexpr std::uint32_t OFN_OVERWRITEPROMPT = 0x2; // (*) save: confirm replacing a file
constexpr std::uint32_t OFN_HIDEREADONLY = 0x4;    // (*) no read-only check box (we never show one)
constexpr std::uint32_t OFN_NOCHANGEDIR = 0x8;
constexpr std::uint32_t OFN_EXTENSIONDIFFERENT = 0x400; // (*) set on return: extension is not DefaultExt
constexpr std::uint32_t OFN_PATHMUSTEXIST = 0x800;
constexpr std::uint32_t OFN_FILEMUSTEXIST = 0x1000;
constexpr std::uint32_t OFN_CREATEPROMPT = 0x2000;

// The longest path the system takes, its final NUL included: the longest a dialog
// hands back unless its caller asks for less.
constexpr std::size_t kMaxPath = PATH_MAX;

enum class FileDialogMode { Open, Save };

struct FileDialogRequest {
    FileDialogMode mode = FileDialogMode::Open;
    std::int32_t ownerWindow = 0; // owner window handle; 0: the active window
    std::string title;            // empty: the dialog's own caption
    // Description and pattern pairs in the platform's form: every item ends in a NUL
    // character and the list ends in one more ("Text\0*.txt;*.log\0\0").
    std::string filter;
    int filterIndex = 1; // the selected pair, counted from 1
    std::string initialFolder;
    std::string fileName;   // proposed name (may hold a folder)
    std::string defaultExt; // added to a name chosen without an extension
    std::uint32_t flags = 0;
    std::size_t maxPath = kMaxPath; // longest path the caller accepts, its final NUL included

    // The pairs of `filter` (a description without its pattern is dropped).
    std::vector<std::pair<std::string, std::string>> filters() const;
};

struct FileDialogResult {
    bool accepted = false;   // false: cancelled, or the dialog failed
    std::string path;        // the chosen file
    int filterIndex = 1;     // the pair selected when the dialog closed, from 1
    std::uint32_t flags = 0; // the request's flags as the dialog returns them
};

// Shows an open or save dialog through the current dialog service (see
// DialogService.h; without a display and without a script it is written to
// standard error and cancelled, so nothing is ever chosen behind the user's back). A chosen name
// without an extension gets `defaultExt`; a chosen path that does not fit in
// `maxPath` fails the dialog, after a message box that tells the user so.
FileDialogResult ShowFileDialog(const FileDialogRequest& request);

struct InputBoxRequest {
    std::string prompt;
    std::string title; // empty: the program's name
    std::string defaultText;
    bool password = false; // hide what is typed
};

// Asks for a line of text. The text typed, or nothing when the user cancelled (or
// when there is no display and no script to answer).
std::optional<std::string> PromptText(const InputBoxRequest& request);

// The classic input box: the text typed, or the empty text when cancelled.
std::string InputBox(const std::string& prompt, const std::string& title = {}, const std::string& defaultText = {});

} // namespace pel::platform

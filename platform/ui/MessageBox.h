#pragma once

#include <string>

namespace pel::platform {

// Styles, combined by addition as in the classic message box call.
constexpr int vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4, vbRetryCancel = 5;
constexpr int vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64;
constexpr int vbDefaultButton2 = 256, vbDefaultButton3 = 512;
// Answers.
constexpr int vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7;

// Shows a modal message box and returns the answer. An empty title gives the program's name.
// The box goes through the current dialog service (see DialogService.h): Qt in the
// programs, a script in tests; without a display it is written to standard error
// and answers its default button.
int MsgBox(const std::string& prompt, int style = vbOKOnly, const std::string& title = {});

} // namespace pel::platform

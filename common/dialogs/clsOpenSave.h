#pragma once

#include <cstdint>
#include <string>

namespace pel::common {

// The open-file and save-file dialogs, driven through properties: set them, call
// ShowOpen or ShowSave, read the choice back from the same properties. The dialogs
// go through the platform's dialog service (platform/ui/FileDialog.h), so a test
// scripts them with pel::platform::DialogScript.
//
//     clsOpenSave dlg;
//     dlg.Filter("Hosts files|*.*");
//     dlg.InitDir(folder);
//     dlg.Flags(pel::platform::OFN_HIDEREADONLY);
//     dlg.ShowOpen();
//     if (!dlg.CancelError()) open(dlg.FileName());
class clsOpenSave {
public:
    clsOpenSave();

    // Owner window of the dialog (0: the active window).
    std::int32_t hWnd() const { return hWnd_; }
    void hWnd(std::int32_t lValue) { hWnd_ = lValue; }
    // Caption of the dialog; empty gives the dialog's own caption.
    std::string DialogTitle() const { return dialogTitle_; }
    void DialogTitle(const std::string& sValue) { dialogTitle_ = sValue; }
    // Folder shown first; the root folder "/" at creation.
    std::string InitDir() const { return initDir_; }
    void InitDir(const std::string& sValue) { initDir_ = sValue; }
    // Description and pattern pairs, all separated by "|" ("Text|*.txt;*.log|All|*.*").
    // Stored with NULs in place of "|", ending in two NULs; read back with at most
    // two trailing "|" removed. "All Files (*.*)|*.*" at creation.
    std::string Filter() const;
    void Filter(const std::string& sValue);
    // The selected pair, counted from 1; after a dialog, the pair last selected.
    std::int16_t FilterIndex() const { return filterIndex_; }
    void FilterIndex(std::int16_t iValue) { filterIndex_ = iValue; }
    // Extension added to a name chosen without one.
    std::string DefaultExt() const { return defaultExt_; }
    void DefaultExt(const std::string& sValue) { defaultExt_ = sValue; }
    // The dialog flags (pel::platform::OFN_*), passed through and returned.
    std::int32_t Flags() const { return flags_; }
    void Flags(std::int32_t lValue) { flags_ = lValue; }
    // Initial file name; after a dialog, the chosen path.
    std::string FileName() const { return fileName_; }
    void FileName(const std::string& sValue) { fileName_ = sValue; }
    // After a dialog, the chosen file's name without its folder.
    std::string FileTitle() const { return fileTitle_; }
    void FileTitle(const std::string& sValue) { fileTitle_ = sValue; }
    // After a dialog, the position of the extension (the character after the dot)
    // within the chosen path, counted from 0; 0 when it has none.
    std::int16_t FileExt() const { return fileExt_; }
    void FileExt(std::int16_t iValue) { fileExt_ = iValue; }
    // Longest path accepted, in bytes, its closing NUL included; at creation the
    // longest path of the system (pel::platform::kMaxPath). A longer choice is
    // refused with a message box and the dialog counts as cancelled.
    std::int16_t MaxFileSize() const { return maxFileSize_; }
    void MaxFileSize(std::int16_t iValue) { maxFileSize_ = iValue; }
    // True after a dialog that was cancelled or failed; each dialog sets it afresh.
    bool CancelError() const { return cancelError_; }
    void CancelError(bool bValue) { cancelError_ = bValue; }

    // Show the dialog. A FileName longer than MaxFileSize throws
    // pel::com::ComError 5 (invalid procedure call) before anything is shown.
    void ShowOpen();
    void ShowSave();

private:
    void show(bool save);

    std::int32_t hWnd_ = 0;
    std::string dialogTitle_;
    std::string initDir_ = "/";
    std::string filter_;
    std::int16_t filterIndex_ = 1;
    std::string defaultExt_;
    std::int32_t flags_ = 0;
    std::string fileName_;
    std::string fileTitle_;
    std::int16_t fileExt_ = 0;
    std::int16_t maxFileSize_;
    bool cancelError_ = false;
};

} // namespace pel::common

#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace pel::common {

// Writes a text file line by line; every line ends with CR LF. Bytes are written
// unchanged.
//
// The file is replaced atomically: the lines are gathered while the file is open
// and CloseTextFile (or the destructor) puts them in place in one step, through a
// temporary file in the same folder. Until then the old file stays as it was, and a
// crash or a full disk never leaves an empty, half-written or stale-tailed file.
// A symbolic link at Path() keeps pointing at the (replaced) file.
//
// Failures set Error(), raise FileError and return false. OpenTextFile fails at
// once for a missing folder, a folder at Path(), or a file or folder that is not
// writable; a failure to put the file in place (disk full) is reported by
// CloseTextFile, and the old file is then unchanged.
//
// The error event is a plain callback, called before the operation returns:
//     writer.FileError = [](const std::string& sError) { ... };
class clsTExtFileWrite {
public:
    clsTExtFileWrite() = default;
    // Closes (and so writes) the file when one is open.
    ~clsTExtFileWrite();
    clsTExtFileWrite(const clsTExtFileWrite&) = delete;
    clsTExtFileWrite& operator=(const clsTExtFileWrite&) = delete;

    std::string Path() const { return path_; }
    void Path(const std::string& sPath) { path_ = sPath; }

    // Permission bits of a file that does not exist yet (default 0644; use 0600 for
    // files that hold secrets). An existing file keeps its own.
    void NewFileMode(unsigned mode) { newFileMode_ = mode; }

    // Starts a new content for Path(); the file's old content is dropped when the
    // file is closed. A file that is already open is closed (written) once the new
    // one is open; a failed open leaves it open. Changing Path() while a file is
    // open does not move that file: it is written where it was opened.
    bool OpenTextFile();
    // Writes the file and closes it. The file number is released even when the
    // write fails. With no file open: an error.
    bool CloseTextFile();
    // Writes `sText` followed by CR LF. With no file open: an error.
    bool WriteLine(const std::string& sText);

    std::int16_t FileNumber() const { return fileNumber_; }
    std::string Error() const { return error_; }

    std::function<void(const std::string& sError)> FileError;

private:
    bool fail(const std::string& description);

    std::string path_;
    std::string openPath_; // the file that CloseTextFile writes: Path() at the open
    std::string error_;
    std::string content_;
    std::int16_t fileNumber_ = 0;
    unsigned newFileMode_ = 0644;
};

// The same class under a regular spelling.
using clsTextFileWrite = clsTExtFileWrite;

} // namespace pel::common

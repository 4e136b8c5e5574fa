#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pel::common {

// Reads a text file one line at a time. Lines end at LF; every CR is dropped
// wherever it stands (so CR LF and LF end lines alike, and a lone CR ends nothing);
// a returned line never holds CR or LF. A last line without a closing LF is
// returned like any other line. Bytes are passed through unchanged.
//
// Failures set Error(), raise FileError and return false. The end of the file is
// not an error: GetNextLine sets Eof(), gives the line "EOF" and returns false
// without an event.
//
// Events are plain callbacks, called on the caller's thread before the operation
// returns; leave them empty to ignore them:
//     reader.FileError = [](const std::string& sError) { ... };
//     reader.LineData  = [](const std::string& sLine) { ... };
class clsTextFileRead {
public:
    clsTextFileRead() = default;
    // Closes the file when one is open.
    ~clsTextFileRead();
    clsTextFileRead(const clsTextFileRead&) = delete;
    clsTextFileRead& operator=(const clsTextFileRead&) = delete;

    std::string Path() const { return path_; }
    void Path(const std::string& sPath) { path_ = sPath; }

    // Opens Path() for reading and clears the end-of-file flag. A file that is
    // already open is closed once the new one is open; a failed open leaves it open.
    // A missing file or a folder is an error.
    bool OpenTextFile();
    // Closes the open file. With no file open: an error.
    bool CloseTextFile();
    // The number of the open file; 0 while no file is open.
    std::int16_t FileNumber() const { return fileNumber_; }
    // The last error; empty until one occurs and never cleared afterwards.
    std::string Error() const { return error_; }

    // Reads the next line into `sLine` and raises LineData with it. At the end of
    // the file: sets Eof(), `sLine` = "EOF", returns false. Reading with no file open
    // or a read that fails is an error (Error(), FileError) that also sets Eof(), so
    // that a loop on Eof() always ends; `sLine` is then left unchanged.
    bool GetNextLine(std::string& sLine);
    // True once a read met the end of the file (or failed). Named Eof because EOF
    // is a macro of the C library.
    bool Eof() const { return eof_; }
    // Whether the line GetNextLine returned last was closed by an LF: false for a
    // last line without one (and before the first line).
    bool LineEnded() const { return lineEnded_; }

    std::function<void(const std::string& sError)> FileError;
    std::function<void(const std::string& sLine)> LineData;

private:
    bool fail(const std::string& description);
    // The next byte, or -1 at the end of the file, or -2 on a read error (errno set).
    int nextByte();

    std::string path_;
    std::string error_;
    std::int16_t fileNumber_ = 0;
    int fd_ = -1;
    bool eof_ = false;
    bool lineEnded_ = false;
    std::vector<char> buffer_;
    std::size_t bufferPos_ = 0;
    std::size_t bufferEnd_ = 0;
};

} // namespace pel::common

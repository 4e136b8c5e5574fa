/*
 * Reads a regular file through a 64 KiB buffer and hands it out line by line. OpenTextFile checks
 * the path, opens a descriptor and takes a file number; GetNextLine then builds lines from
 * nextByte, which refills the buffer when it runs dry. A nonzero fileNumber_ means that fd_ and
 * the buffer are in use.
 */
#include "common/textfiles/clsTextFileRead.h"

#include "common/textfiles/FileSupport.h"
#include "platform/core/SmallFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace pel::common {

namespace {
constexpr std::size_t kBufferSize = 64 * 1024;
}

clsTextFileRead::~clsTextFileRead()
{
    if (fileNumber_ != 0)
        CloseTextFile();
}

bool clsTextFileRead::fail(const std::string& description)
{
    error_ = description;
    if (FileError)
        FileError(error_);
    return false;
}

bool clsTextFileRead::OpenTextFile()
{
    struct stat st {};
    if (::stat(path_.c_str(), &st) != 0)
        return fail(describeFileError(errno, path_));
    if (!S_ISREG(st.st_mode)) // a folder, a FIFO, a device: nothing to read lines from
        return fail(describeFileError(EISDIR, path_));
    if (static_cast<std::uintmax_t>(st.st_size) > platform::kSmallFileLimit)
        return fail("File too large: " + path_);
    Result<platform::UniqueFd> opened = platform::openRegularFile(path_);
    if (!opened)
        return fail(opened.message());
    // Ownership passes from the UniqueFd to this function, so each way out before fd_ is set must
    // close fd itself.
    int fd = opened->release();
    if (fileNumber_ != 0)
        CloseTextFile(); // only now: a failed open leaves the open file as it was
    std::int16_t number = takeFreeFileNumber();
    if (number == 0) {
        ::close(fd);
        return fail(describeFileError(EMFILE, path_));
    }
    fd_ = fd;
    fileNumber_ = number;
    eof_ = false;
    buffer_.resize(kBufferSize);
    // Equal positions mean an empty buffer, so the first nextByte reads from the new file.
    bufferPos_ = bufferEnd_ = 0;
    return true;
}

bool clsTextFileRead::CloseTextFile()
{
    if (fileNumber_ == 0)
        return fail("Bad file name or number: no file is open");
    ::close(fd_);
    fd_ = -1;
    releaseFileNumber(fileNumber_);
    fileNumber_ = 0;
    buffer_.clear();
    buffer_.shrink_to_fit();
    return true;
}

int clsTextFileRead::nextByte()
{
    if (bufferPos_ == bufferEnd_) {
        ssize_t n;
        do {
            n = ::read(fd_, buffer_.data(), buffer_.size());
        } while (n < 0 && errno == EINTR);
        if (n < 0)
            return -2;
        if (n == 0)
            return -1;
        bufferPos_ = 0;
        bufferEnd_ = static_cast<std::size_t>(n);
    }
    // The cast keeps high bytes positive: 0xFF gives 255 and not -1, which would pass for the end
    // of the file.
    return static_cast<unsigned char>(buffer_[bufferPos_++]);
}

bool clsTextFileRead::GetNextLine(std::string& sLine)
{
    if (fileNumber_ == 0) {
        eof_ = true;
        return fail("Bad file name or number: no file is open");
    }
    // The line is built apart from sLine, which therefore stays as it was when a read fails
    // halfway.
    std::string line;
    lineEnded_ = false;
    for (;;) {
        int c = nextByte();
        if (c == -2) {
            // Saved at once, because later calls may overwrite errno.
            int err = errno;
            eof_ = true;
            return fail(describeFileError(err, path_));
        }
        // CR is dropped before it reaches the line, so "a\n\r" gives the line "a" and then the
        // end.
        if (c == -1) {
            if (!line.empty())
                break; // a last line without LF: the end is reported by the next call
            eof_ = true;
            sLine = "EOF";
            return false;
        }
        if (c == '\n') {
            lineEnded_ = true;
            break;
        }
        if (c != '\r')
            line.push_back(static_cast<char>(c));
    }
    sLine = line;
    if (LineData)
        LineData(sLine);
    return true;
}

} // namespace pel::common

/*
 * Gathers CR LF lines in memory and puts them in the file in one replacement at close. Opening
 * probes the path and takes a file number, but writes nothing to the new path. A nonzero
 * fileNumber_ marks an open file, and failures go through fail, which stores the text before
 * raising the event.
 */
#include "common/textfiles/clsTExtFileWrite.h"

#include "common/textfiles/FileSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace fs = std::filesystem;

namespace pel::common {

clsTExtFileWrite::~clsTExtFileWrite()
{
    // A write that fails here still raises FileError, so whatever the callback captured must
    // outlive the writer.
    if (fileNumber_ != 0)
        CloseTextFile();
}

bool clsTExtFileWrite::fail(const std::string& description)
{
    error_ = description;
    if (FileError)
        FileError(error_);
    return false;
}

bool clsTExtFileWrite::OpenTextFile()
{
    const fs::path path(path_);
    if (path_.empty() || !path.has_filename())
        return fail(describeFileError(ENOENT, path));
    // A bare name such as out.txt has an empty parent, which stat would refuse, so "." stands in
    // for it.
    fs::path folder = path.parent_path();
    if (folder.empty())
        folder = ".";

    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0)
        return fail(describeFileError(errno == ENOENT ? ENOTDIR : errno, path));
    if (!S_ISDIR(st.st_mode))
        return fail(describeFileError(ENOTDIR, path));
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return fail(describeFileError(EISDIR, path));
        if ((st.st_mode & 0222) == 0) // read-only, even for the superuser
            return fail(describeFileError(EACCES, path));
        if (::access(path.c_str(), W_OK) != 0)
            return fail(describeFileError(errno, path));
    } else {
        // A new file needs a folder that takes it (an existing one is written in
        // place where its folder does not).
        fs::path target = replacementTarget(path).parent_path();
        if (target.empty())
            target = ".";
        if (::access(target.c_str(), W_OK) != 0)
            return fail(describeFileError(errno, path));
    }

    // The number is taken while the old one is still held, so a writer that opens again gets a
    // different number.
    std::int16_t number = takeFreeFileNumber();
    if (number == 0)
        return fail(describeFileError(EMFILE, path));
    // Only now: a failed open leaves the open file (and its number) as it was.
    if (fileNumber_ != 0)
        CloseTextFile();
    fileNumber_ = number;
    openPath_ = path_;
    content_.clear();
    return true;
}

bool clsTExtFileWrite::CloseTextFile()
{
    if (fileNumber_ == 0)
        return fail("Bad file name or number: no file is open");
    // The result is kept until the state is reset, so a FileError callback already sees
    // FileNumber() as 0.
    const Result<void> replaced = replaceFile(openPath_, content_, newFileMode_);
    releaseFileNumber(fileNumber_);
    fileNumber_ = 0;
    openPath_.clear();
    content_.clear();
    content_.shrink_to_fit();
    return replaced ? true : fail(replaced.message());
}

bool clsTExtFileWrite::WriteLine(const std::string& sText)
{
    if (fileNumber_ == 0)
        return fail("Bad file name or number: no file is open");
    content_ += sText;
    content_ += "\r\n";
    return true;
}

} // namespace pel::common

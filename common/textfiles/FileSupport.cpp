/*
 * Hands out small file numbers from one shared table and turns errno values into the messages the
 * text-file classes report. Bit n of the bitset stands for file number n, and one mutex guards
 * scan and change together, so two threads cannot take the same number. A number stays taken until
 * it is released, and replacing a file is passed on to the platform layer.
 */
#include "common/textfiles/FileSupport.h"

#include "platform/core/AtomicFile.h"

#include <bitset>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <system_error>

namespace fs = std::filesystem;

namespace pel::common {

namespace {

constexpr int kMaxFileNumber = 511;

std::mutex& numbersMutex()
{
    static std::mutex m;
    return m;
}

std::bitset<kMaxFileNumber + 1>& numbersInUse()
{
    static std::bitset<kMaxFileNumber + 1> used;
    return used;
}

} // namespace

std::int16_t takeFreeFileNumber()
{
    std::lock_guard lock(numbersMutex());
    auto& used = numbersInUse();
    for (int n = 1; n <= kMaxFileNumber; ++n) {
        if (!used.test(static_cast<std::size_t>(n))) {
            used.set(static_cast<std::size_t>(n));
            return static_cast<std::int16_t>(n);
        }
    }
    return 0;
}

void releaseFileNumber(std::int16_t number)
{
    // Zero means no number, so it is ignored; above 511, reset would throw std::out_of_range.
    if (number <= 0 || number > kMaxFileNumber)
        return;
    std::lock_guard lock(numbersMutex());
    numbersInUse().reset(static_cast<std::size_t>(number));
}

std::string describeFileError(int errnoValue, const fs::path& path)
{
    std::string what;
    switch (errnoValue) {
    case ENOENT: {
        std::error_code ec;
        fs::path parent = path.parent_path();
        // ENOENT alone does not tell a missing file from a missing folder, so the parent is looked
        // up. With ec the lookup does not throw, and a failed one counts as a missing folder.
        what = (parent.empty() || fs::is_directory(parent, ec)) ? "File not found" : "Path not found";
        break;
    }
    case ENOTDIR: what = "Path not found"; break;
    case EACCES:
    case EPERM:
    case EROFS: what = "Permission denied"; break;
    case EISDIR: what = "Path/File access error"; break;
    case ENOSPC:
    case EDQUOT: what = "Disk full"; break;
    case EMFILE:
    case ENFILE: what = "Too many files"; break;
    default: what = std::strerror(errnoValue); break;
    }
    return what + ": " + path.string();
}

fs::path replacementTarget(const fs::path& path)
{
    const Result<fs::path> target = platform::writeTarget(path);
    return target ? *target : path;
}

Result<void> replaceFile(const fs::path& path, std::string_view content, unsigned newFileMode,
                         platform::ExistingMode existing)
{
    return platform::writeFileAtomically(path, content, newFileMode, existing);
}

} // namespace pel::common

#include "common/settings/ProfileFile.h"

#include "platform/core/AsciiText.h"
#include "platform/core/Utf8.h"

#include "common/textfiles/FileSupport.h"
#include "platform/core/AtomicFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace pel::common {

namespace {

using platform::asciiEqualNoCase;
using platform::kSpaceTab;
using platform::trimmed;

// One line of the file, without its line end.
struct Line {
    std::string_view text;
    std::string_view end; // "\r\n", "\n" or "" (last line)
};

std::vector<Line> splitLines(std::string_view content)
{
    std::vector<Line> lines;
    std::size_t pos = 0;
    while (pos < content.size()) {
        std::size_t lf = content.find('\n', pos);
        if (lf == std::string_view::npos) {
            lines.push_back({content.substr(pos), {}});
            break;
        }
        std::size_t textEnd = (lf > pos && content[lf - 1] == '\r') ? lf - 1 : lf;
        lines.push_back({content.substr(pos, textEnd - pos), content.substr(textEnd, lf + 1 - textEnd)});
        pos = lf + 1;
    }
    return lines;
}

// The section name of a header line.
std::optional<std::string_view> sectionOf(std::string_view text, bool firstLine)
{
    if (firstLine && text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    text = trimmed(text, kSpaceTab);
    if (text.empty() || text.front() != '[')
        return std::nullopt;
    std::size_t close = text.find(']');
    std::string_view name = text.substr(1, close == std::string_view::npos ? text.size() - 1 : close - 1);
    return trimmed(name, kSpaceTab);
}

struct EntryLine {
    std::string_view name;
    std::string_view value;
};

std::optional<EntryLine> entryOf(std::string_view text)
{
    std::size_t eq = text.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    return EntryLine{trimmed(text.substr(0, eq), kSpaceTab), trimmed(text.substr(eq + 1), kSpaceTab)};
}

// Where a section starts and ends in the line list, and where its entry stands.
struct Lookup {
    std::optional<std::size_t> header;
    std::size_t lastContentLine = 0; // last non-blank line of the section
    std::optional<std::size_t> entry;
};

Lookup find(const std::vector<Line>& lines, std::string_view section, std::string_view entry)
{
    Lookup result;
    bool inSection = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (auto name = sectionOf(lines[i].text, i == 0)) {
            if (inSection)
                break; // only the first section of that name counts
            if (asciiEqualNoCase(*name, section)) {
                inSection = true;
                result.header = i;
                result.lastContentLine = i;
            }
            continue;
        }
        if (!inSection)
            continue;
        if (!trimmed(lines[i].text, kSpaceTab).empty())
            result.lastContentLine = i;
        if (auto e = entryOf(lines[i].text); e && !result.entry && asciiEqualNoCase(e->name, entry))
            result.entry = i;
    }
    return result;
}

// The first `maxBytes` bytes of `s`: fewer where that would split a UTF-8
// character, as long as the text up to there is UTF-8; text in another code page
// (Windows-1252, say) is cut at the byte.
std::string cutAtCharBoundary(std::string_view s, std::size_t maxBytes)
{
    if (s.size() <= maxBytes)
        return std::string(s);
    std::size_t cut = 0;
    while (cut < maxBytes) {
        const std::size_t length = platform::utf8SequenceLength(s.substr(cut));
        if (length == 0)
            return std::string(s.substr(0, maxBytes));
        if (cut + length > maxBytes)
            break;
        cut += length;
    }
    return std::string(s.substr(0, cut));
}

// The line end that closes a last line which has none. A line that ends in CR
// gets CR LF whatever the file's line ends are: a plain LF would turn its CR into
// part of the line end and so change the line's value.
std::string_view closingLineEnd(std::string_view text, std::string_view eol)
{
    return text.ends_with('\r') ? std::string_view("\r\n") : eol;
}

// Whether the permission bits of `file` are those a write leaves: `mode` when
// `existing` is Replace, whatever they are otherwise.
bool modeAsWritten(const fs::path& file, unsigned mode, platform::ExistingMode existing)
{
    if (existing == platform::ExistingMode::Keep)
        return true;
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 && (st.st_mode & 07777) == mode;
}

bool validNames(std::string_view section, std::string_view entry, std::string_view value)
{
    auto breaksLines = [](std::string_view s) {
        return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
    };
    if (trimmed(section, kSpaceTab).empty() || trimmed(entry, kSpaceTab).empty())
        return false;
    if (breaksLines(section) || breaksLines(entry) || breaksLines(value))
        return false;
    if (section.find(']') != std::string_view::npos)
        return false;
    return entry.find('=') == std::string_view::npos && trimmed(entry, kSpaceTab).front() != '[';
}

// Holds an exclusive lock on a folder for the life of the object.
class FolderLock {
public:
    explicit FolderLock(const fs::path& folder)
    {
        fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ >= 0)
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {}
    }
    ~FolderLock()
    {
        if (fd_ >= 0)
            ::close(fd_); // releases the lock
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_ = -1;
};

} // namespace

std::string readProfileString(const std::string& section, const std::string& entry, const std::string& defaultValue,
                              const fs::path& file, std::size_t maxBytes)
{
    const Result<std::string> read = platform::readWholeFile(file);
    if (!read)
        return cutAtCharBoundary(defaultValue, maxBytes);
    return profileValue(*read, section, entry, defaultValue, maxBytes);
}

std::string profileValue(std::string_view content, const std::string& section, const std::string& entry,
                         const std::string& defaultValue, std::size_t maxBytes)
{
    if (section.empty() || entry.empty())
        return cutAtCharBoundary(defaultValue, maxBytes);
    const std::vector<Line> lines = splitLines(content);
    const Lookup where = find(lines, trimmed(section, kSpaceTab), trimmed(entry, kSpaceTab));
    if (!where.entry)
        return cutAtCharBoundary(defaultValue, maxBytes);
    std::string_view value = entryOf(lines[*where.entry].text)->value;
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return cutAtCharBoundary(value, maxBytes);
}

bool writeProfileString(const std::string& section, const std::string& entry, const std::string& value,
                        const fs::path& file, unsigned newFileMode, platform::ExistingMode existing)
{
    return writeProfileEntry(section, entry, value, file, newFileMode, existing).ok();
}

Result<void> writeProfileEntry(const std::string& section, const std::string& entry, const std::string& value,
                               const fs::path& file, unsigned newFileMode, platform::ExistingMode existing)
{
    if (!validNames(section, entry, value))
        return Error("cannot write " + file.string() + ": a name or the value would break its layout");
    fs::path folder = file.parent_path();
    if (folder.empty())
        folder = ".";
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return Error("cannot write " + file.string() + ": its folder does not exist");
    FolderLock lock(folder);

    std::string content;
    if (fs::exists(file, ec)) {
        // A read-only file stays as it is, although the folder would let us replace it.
        if (::access(file.c_str(), W_OK) != 0)
            return Error("cannot write " + file.string() + ": " + std::strerror(errno));
        Result<std::string> read = platform::readWholeFile(file);
        if (!read)
            return read.error();
        content = std::move(read).value();
    }
    const std::vector<Line> lines = splitLines(content);
    std::string eol = "\r\n";
    for (const Line& l : lines) {
        if (!l.end.empty()) {
            eol = std::string(l.end);
            break;
        }
    }
    const std::string_view sectionName = trimmed(section, kSpaceTab);
    const std::string_view entryName = trimmed(entry, kSpaceTab);
    const Lookup where = find(lines, sectionName, entryName);

    std::string out;
    out.reserve(content.size() + section.size() + entry.size() + value.size() + 8);
    auto appendLine = [&](const Line& l) {
        out += l.text;
        out += l.end;
    };
    if (where.entry) {
        const Line& old = lines[*where.entry];
        // Already stored: nothing to rewrite, unless the file's permission bits
        // are not yet those that every write promises.
        if (entryOf(old.text)->value == value && modeAsWritten(file, newFileMode, existing))
            return {};
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i != *where.entry) {
                appendLine(lines[i]);
                continue;
            }
            // Keep the indentation and spelling of the stored name.
            std::string_view t = old.text;
            out += t.substr(0, t.find('='));
            out += '=';
            out += value;
            out += old.end.empty() ? std::string_view(eol) : old.end;
        }
    } else if (where.header) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            appendLine(lines[i]);
            if (i == where.lastContentLine) {
                if (lines[i].end.empty())
                    out += closingLineEnd(lines[i].text, eol);
                out += std::string(entryName) + "=" + value + eol;
            }
        }
    } else {
        out = content;
        if (!out.empty() && out.back() != '\n')
            out += closingLineEnd(out, eol);
        out += "[" + std::string(sectionName) + "]" + eol + std::string(entryName) + "=" + value + eol;
    }
    return replaceFile(file, out, newFileMode, existing);
}

} // namespace pel::common

#include "hostseditor/clsHosts.h"

#include "hostseditor/KeptRowTable.h"

#include "common/strings/Windows1252.h"
#include "common/textfiles/FileSupport.h"
#include "platform/core/AsciiText.h"
#include "platform/core/SmallFile.h"
#include "platform/shell/SystemFiles.h"

#include <QByteArray>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>

namespace fs = std::filesystem;

namespace pel::hosts {

namespace {

using SmallTable = KeptRowTable<std::uint32_t, 24>;
using LargeTable = KeptRowTable<std::uint64_t, 32>;

constexpr std::size_t kChunkBytes = 1 << 20;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// platform::trimmed(s, platform::kSpace) as a plain loop: rows are parsed by the million and
// rarely have a space to trim.
std::string_view trimSpaces(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// Drops blanks and control characters (every code below 33) at both ends.
std::string_view trimBlanksAndControls(std::string_view s)
{
    while (!s.empty() && static_cast<unsigned char>(s.front()) < 33)
        s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) < 33)
        s.remove_suffix(1);
    return s;
}

bool isHexDigit(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// An IPv6 address ("::1", "fe80::1%eth0") as the row's first word.
bool startsWithIPv6(std::string_view s)
{
    std::size_t i = 0;
    bool colon = false;
    for (; i < s.size() && static_cast<unsigned char>(s[i]) > 32; ++i) {
        const char c = s[i];
        if (c == '%')
            return colon && i > 0; // a zone name follows
        if (c == ':')
            colon = true;
        else if (!isHexDigit(c) && c != '.')
            return false;
    }
    return colon;
}

bool startsWithAddress(std::string_view s)
{
    return !s.empty() && (isDigit(s.front()) || startsWithIPv6(s));
}

// The parse of GetHostsRow on views: `ip` and `domain` point into `row` or into
// `scratch`. `ipSet` is false when the row has no blank (the caller's address stays).
struct ParsedRow {
    bool comment = false;
    bool ipSet = false;
    std::string_view ip;
    std::string_view domain;
};

bool parseRow(std::string_view row, std::string& scratch, ParsedRow& out)
{
    if (row.empty())
        return false;
    const std::size_t firstWord = row.find_first_not_of(" \t");
    const char c = row.front();
    out.comment =
        !(isBlank(c) || startsWithAddress(row)) || (firstWord != std::string_view::npos && row[firstWord] == '#');

    // Drop the comment marks among the leading blanks; a later "#" is a note.
    std::string_view s = row;
    std::size_t lead = 0;
    while (lead < row.size() && (isBlank(row[lead]) || row[lead] == '#'))
        ++lead;
    if (row.substr(0, lead).find('#') != std::string_view::npos) {
        scratch.clear();
        for (std::size_t i = 0; i < lead; ++i)
            if (row[i] != '#')
                scratch += row[i];
        scratch.append(row.substr(lead));
        s = scratch;
    }
    s = trimSpaces(s);

    const int p = FindLastNumber(s);
    out.ipSet = p > 0;
    if (p > 0) {
        out.ip = trimSpaces(s.substr(0, static_cast<std::size_t>(p - 1)));
        out.domain = trimSpaces(s.substr(static_cast<std::size_t>(p)));
    } else {
        out.domain = s;
    }
    if (!startsWithAddress(s)) {
        out.domain = s;
        out.ip = {};
        out.ipSet = true;
    }
    return true;
}

std::size_t eolBytes(std::uint8_t eol)
{
    return eol;
} // none 0, LF 1, CR LF 2
constexpr const char* eolText[] = {"", "\n", "\r\n"};

std::size_t countLineEnds(const char* text, std::size_t size)
{
    std::size_t count = 0;
    const char* const end = text + size;
    // An empty file may have no buffer at all: memchr is never given a null pointer.
    for (const char* p = text;
         p < end && (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)))); ++p)
        ++count;
    return count;
}

using Bytes = std::vector<char, LargeAllocator<char>>;

// The bytes of the computer's memory; 0 when the system does not say.
std::uint64_t physicalMemory()
{
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize) : 0;
}

// Why a file of this size cannot be loaded, or nothing. The model holds the whole
// file in memory: a file larger than the computer's memory (a disk image or a log
// chosen by mistake) is refused before anything is allocated for it.
std::string refusedSize(const struct stat& st, const fs::path& path)
{
    const auto size = static_cast<std::uint64_t>(st.st_size);
    const std::uint64_t memory = physicalMemory();
    if (memory == 0 || size <= memory)
        return {};
    return "The file " + path.string() + " (" + std::to_string(size)
           + " bytes) is larger than this computer's memory, so it cannot be edited.";
}

bool readFile(const fs::path& path, Bytes& data, struct stat& st, std::string& error)
{
    Result<platform::UniqueFd> opened = platform::openRegularFile(path);
    if (!opened) {
        struct stat st {};
        const int err = ::stat(path.c_str(), &st) != 0 ? errno
                        : S_ISDIR(st.st_mode)          ? EISDIR
                        : S_ISREG(st.st_mode)          ? EACCES
                                                       : 0; // a FIFO or a device: refused as it is
        error = err != 0 ? common::describeFileError(err, path) : opened.message();
        return false;
    }
    const int fd = opened->release();
    if (::fstat(fd, &st) != 0) {
        error = common::describeFileError(errno, path);
        ::close(fd);
        return false;
    }
    if (const std::string tooLarge = refusedSize(st, path); !tooLarge.empty()) {
        error = tooLarge;
        ::close(fd);
        return false;
    }
    const auto size = static_cast<std::size_t>(st.st_size);
    data.resize(size);
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, data.data() + got, size - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = common::describeFileError(errno, path);
            ::close(fd);
            return false;
        }
        if (n == 0)
            break; // the file shrank meanwhile
        got += static_cast<std::size_t>(n);
    }
    data.resize(got);
    ::close(fd);
    return true;
}

// ASCII letters of the eight bytes of `w` folded to lower case.
std::uint64_t foldWord(std::uint64_t w)
{
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    const std::uint64_t low7 = w & (0x7f * ones);
    const std::uint64_t atLeastA = low7 + (0x80 - 'A') * ones;
    const std::uint64_t aboveZ = low7 + (0x80 - 'Z' - 1) * ones;
    const std::uint64_t upper = (atLeastA ^ aboveZ) & ~w & (0x80 * ones);
    return w | (upper >> 2);
}

// Hash of the row with ASCII letters folded to lower case, eight bytes a step;
// `ascii` tells whether the row holds ASCII only.
std::uint64_t foldedHash(std::string_view s, bool& ascii)
{
    std::uint64_t h = 0x9e3779b97f4a7c15ull ^ s.size();
    std::uint64_t high = 0;
    const auto mix = [&](std::uint64_t w) {
        high |= w;
        h ^= foldWord(w);
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 32;
    };
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, s.data() + i, 8);
        mix(w);
    }
    if (i < s.size()) {
        std::uint64_t w = 0;
        std::memcpy(&w, s.data() + i, s.size() - i);
        mix(w);
    }
    ascii = (high & 0x8080808080808080ull) == 0;
    h ^= h >> 29;
    h *= 0xc4ceb9fe1a85ec53ull;
    return h ^ (h >> 32);
}

// The text of a row beyond ASCII with its letters folded (Unicode simple case
// folding), in UTF-8: the letters of the row's own encoding, UTF-8 when its bytes
// are valid UTF-8, else Windows-1252.
std::string foldedText(std::string_view row, bool utf8)
{
    const std::string text = utf8 ? std::string(row) : common::Windows1252::decode(row);
    const QByteArray folded =
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toCaseFolded().toUtf8();
    return {folded.constData(), static_cast<std::size_t>(folded.size())};
}

// The hash under which duplicate removal files a row: rows that differ only in
// letter case share it. ASCII rows, nearly all of a hosts file, are hashed as
// they are read; others through their folded text.
std::uint64_t rowHash(std::string_view row)
{
    bool ascii = true;
    const std::uint64_t hash = foldedHash(row, ascii);
    if (ascii)
        return hash;
    return foldedHash(foldedText(row, common::Windows1252::isUtf8(row)), ascii);
}

// platform::asciiEqualNoCase with a shortcut for equal bytes, the common case on
// this hot path.
bool equalFolded(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && platform::asciiLowerChar(a[i]) != platform::asciiLowerChar(b[i]))
            return false;
    return true;
}

bool hasHighBytes(std::string_view s)
{
    return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Whether two rows differ at most in letter case, the letters being those of each
// row's encoding; rows in different encodings are never the same.
bool sameRowButCase(std::string_view a, std::string_view b)
{
    if (equalFolded(a, b))
        return true;
    if (!hasHighBytes(a) && !hasHighBytes(b))
        return false;
    const bool utf8 = common::Windows1252::isUtf8(a);
    return utf8 == common::Windows1252::isUtf8(b) && foldedText(a, utf8) == foldedText(b, utf8);
}

} // namespace

bool GetHostsRow(std::string_view row, std::string& sIP, std::string& sDomain, bool& bIsComment)
{
    bIsComment = false;
    std::string scratch;
    ParsedRow parsed;
    if (!parseRow(row, scratch, parsed))
        return false;
    bIsComment = parsed.comment;
    if (parsed.ipSet)
        sIP.assign(parsed.ip);
    sDomain.assign(parsed.domain);
    return true;
}

int FindLastNumber(std::string_view sData)
{
    for (std::size_t i = 0; i < sData.size(); ++i)
        if (static_cast<unsigned char>(sData[i]) < 33)
            return static_cast<int>(i) + 1;
    return 0;
}

bool HasControlCharacters(std::string_view text)
{
    return AddsControlCharacters({}, text);
}

bool AddsControlCharacters(std::string_view before, std::string_view after)
{
    const auto isControl = [](unsigned char u) { return (u < 32 && u != '\t') || u == 127; };
    std::array<int, 128> balance{};
    bool any = false;
    for (const char c : after) {
        const auto u = static_cast<unsigned char>(c);
        if (isControl(u)) {
            ++balance[u];
            any = true;
        }
    }
    if (!any)
        return false;
    for (const char c : before) {
        const auto u = static_cast<unsigned char>(c);
        if (isControl(u))
            --balance[u];
    }
    return std::any_of(balance.begin(), balance.end(), [](int n) { return n > 0; });
}

clsHosts::clsHosts() = default;
clsHosts::~clsHosts() = default;

fs::path clsHosts::GetHostsFilePath()
{
    return platform::hostsFilePath();
}

clsHosts::LoadResult clsHosts::OpenHosts()
{
    return OpenHosts(GetHostsFilePath());
}

clsHosts::LoadResult clsHosts::OpenHosts(const fs::path& path)
{
    path_ = path.string();
    loaded_ = false;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return LoadResult::Missing;

    // A file within the size limits may still find too little memory free: the
    // allocations for its bytes and rows fail the load, not the program.
    try {
        return load(path);
    } catch (const std::bad_alloc&) {
        error_ = "There is not enough memory to load the file " + path_ + ".";
        return LoadResult::Failed;
    }
}

clsHosts::LoadResult clsHosts::load(const fs::path& path)
{
    Bytes data;
    struct stat st {};
    if (!readFile(path, data, st, error_))
        return LoadResult::Failed;

    const std::size_t lineEnds = countLineEnds(data.data(), data.size());
    if (lineEnds >= INT_MAX - 1) {
        error_ = "The file " + path_ + " has too many rows to edit.";
        return LoadResult::Failed;
    }
    std::vector<Line, LargeAllocator<Line>> rows;
    rows.reserve(lineEnds + 1);
    const char* p = data.data();
    const char* const end = p + data.size();
    while (p < end) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        Line row;
        row.text = p;
        const char* stop = nl ? nl : end;
        if (nl) {
            row.eol = kEolLf;
            if (stop > p && stop[-1] == '\r') {
                row.eol = kEolCrLf;
                --stop;
            }
        }
        if (static_cast<std::size_t>(stop - p) > UINT32_MAX || rows.size() >= INT_MAX - 1) {
            error_ = "The file " + path_ + " is too large to edit.";
            return LoadResult::Failed;
        }
        row.size = static_cast<std::uint32_t>(stop - p);
        rows.push_back(row);
        p = nl ? nl + 1 : end;
    }

    rows_ = std::move(rows);
    file_ = std::move(data);
    chunks_.clear();
    chunkUsed_ = chunkSize_ = 0;
    liveRows_ = static_cast<int>(rows_.size());
    finalEol_ = rows_.empty() || rows_.back().eol != kEolNone;
    fileEol_ = kEolLf;
    for (const Line& r : rows_) {
        if (r.eol != kEolNone) {
            fileEol_ = r.eol;
            break;
        }
    }
    stamp_ = stampOf(st);
    loaded_ = true;
    return LoadResult::Loaded;
}

clsHosts::DiskStamp clsHosts::stampOf(const struct ::stat& st)
{
    constexpr std::int64_t kBillion = 1'000'000'000;
    DiskStamp stamp;
    stamp.valid = true;
    stamp.device = static_cast<std::uint64_t>(st.st_dev);
    stamp.inode = static_cast<std::uint64_t>(st.st_ino);
    stamp.size = static_cast<std::int64_t>(st.st_size);
    stamp.modified = static_cast<std::int64_t>(st.st_mtim.tv_sec) * kBillion + st.st_mtim.tv_nsec;
    stamp.changed = static_cast<std::int64_t>(st.st_ctim.tv_sec) * kBillion + st.st_ctim.tv_nsec;
    return stamp;
}

bool clsHosts::isLoadedFile(const fs::path& path, const struct ::stat* st) const
{
    if (!stamp_.valid)
        return false;
    if (st && static_cast<std::uint64_t>(st->st_dev) == stamp_.device
        && static_cast<std::uint64_t>(st->st_ino) == stamp_.inode)
        return true;
    std::error_code ec1;
    std::error_code ec2;
    const fs::path target = fs::weakly_canonical(path, ec1);
    const fs::path loaded = fs::weakly_canonical(fs::path(path_), ec2);
    return !ec1 && !ec2 ? target == loaded : path == fs::path(path_);
}

bool clsHosts::ChangedOnDisk(const fs::path& path) const
{
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (!isLoadedFile(path, exists ? &st : nullptr))
        return false;
    if (!exists)
        return true;
    const DiskStamp now = stampOf(st);
    return now.device != stamp_.device || now.inode != stamp_.inode || now.size != stamp_.size
           || now.modified != stamp_.modified || now.changed != stamp_.changed;
}

bool clsHosts::SaveHostFile()
{
    return SaveHostFile(GetHostsFilePath());
}

// The line end written after row i when `last` is the last row written. The
// file's missing final line end stays missing unless the last row is empty: an
// empty last row without its line end would not load back. A row ending in CR
// gets CR LF, or its CR would join a lone LF into one line end.
std::uint8_t clsHosts::writtenEol(std::size_t i, std::size_t last) const
{
    const Line& row = rows_[i];
    if (i == last && !finalEol_ && row.size > 0)
        return kEolNone;
    const std::uint8_t eol = row.eol == kEolNone ? fileEol_ : row.eol;
    if (eol == kEolLf && row.size > 0 && row.text[row.size - 1] == '\r')
        return kEolCrLf;
    return eol;
}

bool clsHosts::isInFile(const char* text) const
{
    const auto p = reinterpret_cast<std::uintptr_t>(text);
    const auto base = reinterpret_cast<std::uintptr_t>(file_.data());
    return !file_.empty() && p >= base && p < base + file_.size();
}

// Lays the rows out, in order and with their line ends, in the loaded file's own
// buffer: each row moves towards the front and never over a row still to be
// moved. Rows then point to their new place and the edited rows' chunks are
// freed. Returns the length of the laid-out text, or nothing (and changes nothing)
// when it would not fit, as when rows were added.
std::optional<std::size_t> clsHosts::compactIntoFile(std::size_t last)
{
    const std::size_t n = rows_.size();
    // Pass 1: does every row fit before the next row that still has to move?
    std::size_t next = 0; // the next live row that lies in the file, after the current one
    const auto nextSource = [&](std::size_t i) {
        if (next <= i)
            next = i + 1;
        while (next < n && (rows_[next].removed || !isInFile(rows_[next].text)))
            ++next;
        return next < n ? static_cast<std::size_t>(rows_[next].text - file_.data()) : file_.size();
    };
    std::size_t w = 0;
    for (std::size_t i = 0; i <= last; ++i) {
        if (rows_[i].removed)
            continue;
        w += rows_[i].size + eolBytes(writtenEol(i, last));
        if (w > nextSource(i))
            return std::nullopt;
    }

    // Pass 2: move them.
    char* const base = file_.data();
    w = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Line& row = rows_[i];
        if (row.removed || i > last) {
            row.text = "";
            row.size = 0;
            continue;
        }
        const std::uint8_t eol = writtenEol(i, last);
        std::memmove(base + w, row.text, row.size);
        row.text = base + w;
        w += row.size;
        std::memcpy(base + w, eolText[eol], eolBytes(eol));
        w += eolBytes(eol);
    }
    chunks_.clear();
    chunkUsed_ = chunkSize_ = 0;
    return w;
}

bool clsHosts::SaveHostFile(const fs::path& path)
{
    std::size_t last = rows_.size();
    while (last > 0 && rows_[last - 1].removed)
        --last;

    std::string out;
    std::string_view content;
    if (last == 0) {
        content = {};
    } else if (const std::optional<std::size_t> length = compactIntoFile(last - 1)) {
        content = {file_.data(), *length};
    } else {
        std::size_t total = 0;
        for (const Line& r : rows_)
            if (!r.removed)
                total += r.size + 2;
        out.reserve(total);
        for (std::size_t i = 0; i < last; ++i) {
            const Line& r = rows_[i];
            if (r.removed)
                continue;
            out.append(r.text, r.size);
            out += eolText[writtenEol(i, last - 1)];
        }
        content = out;
    }

    struct stat before {};
    const bool loadedFile = isLoadedFile(path, ::stat(path.c_str(), &before) == 0 ? &before : nullptr);
    if (const Result<void> replaced = common::replaceFile(path, content); !replaced) {
        error_ = replaced.message();
        return false;
    }
    // The file on disk is now what is in memory: a later change is measured from here.
    if (struct stat after{}; loadedFile && ::stat(path.c_str(), &after) == 0)
        stamp_ = stampOf(after);
    return true;
}

int clsHosts::PageMax() const
{
    const int upper = rows_.empty() || !loaded_ ? 0 : static_cast<int>(rows_.size()) - 1;
    return upper / pageSize_;
}

std::vector<int> clsHosts::ShowRows(int lStart, int lStop) const
{
    std::vector<int> shown;
    if (!loaded_)
        return shown; // the rows of a file before a failed load are not that file's
    const int start = std::max(lStart, 0);
    const int stop = std::min(lStop, static_cast<int>(rows_.size()) - 1);
    if (stop >= start)
        shown.reserve(static_cast<std::size_t>(stop - start + 1));
    for (int i = start; i <= stop; ++i)
        if (!rows_[static_cast<std::size_t>(i)].removed)
            shown.push_back(i);
    return shown;
}

std::string_view clsHosts::Row(int lIndex) const
{
    if (lIndex < 0 || lIndex >= static_cast<int>(rows_.size()))
        return {};
    return view(rows_[static_cast<std::size_t>(lIndex)]);
}

bool clsHosts::IsRemoved(int lIndex) const
{
    return lIndex >= 0 && lIndex < static_cast<int>(rows_.size()) && rows_[static_cast<std::size_t>(lIndex)].removed;
}

bool clsHosts::GetHostsRow(int lIndex, std::string& sIP, std::string& sDomain, bool& bIsComment) const
{
    bIsComment = false;
    if (lIndex < 0 || lIndex >= static_cast<int>(rows_.size()))
        return false;
    const Line& row = rows_[static_cast<std::size_t>(lIndex)];
    return !row.removed && pel::hosts::GetHostsRow(view(row), sIP, sDomain, bIsComment);
}

bool clsHosts::checkIndex(int lIndex, bool mustBeLive)
{
    if (lIndex < 0 || lIndex >= static_cast<int>(rows_.size())) {
        error_ = "Row " + std::to_string(lIndex) + " does not exist.";
        return false;
    }
    if (mustBeLive && rows_[static_cast<std::size_t>(lIndex)].removed) {
        error_ = "Row " + std::to_string(lIndex) + " has been removed.";
        return false;
    }
    return true;
}

bool clsHosts::checkRowText(std::string_view before, std::string_view text)
{
    if (AddsControlCharacters(before, text)) {
        error_ = "A row cannot hold line breaks or other control characters.";
        return false;
    }
    if (text.size() > UINT32_MAX) {
        error_ = "The row is too long.";
        return false;
    }
    return true;
}

const char* clsHosts::store(std::string_view text)
{
    if (text.empty())
        return "";
    if (text.size() > chunkSize_ - chunkUsed_ || chunks_.empty()) {
        chunkSize_ = std::max(kChunkBytes, text.size());
        chunks_.emplace_back(new char[chunkSize_]);
        chunkUsed_ = 0;
    }
    char* dest = chunks_.back().get() + chunkUsed_;
    std::memcpy(dest, text.data(), text.size());
    chunkUsed_ += text.size();
    return dest;
}

bool clsHosts::SetHostsRow(int lIndex, std::string_view sData)
{
    if (!checkIndex(lIndex, true))
        return false;
    Line& row = rows_[static_cast<std::size_t>(lIndex)];
    if (!checkRowText(view(row), sData))
        return false;
    if (view(row) == sData)
        return true;
    row.text = store(sData);
    row.size = static_cast<std::uint32_t>(sData.size());
    return true;
}

bool clsHosts::AddNewRow(int lIndex, std::string_view sData)
{
    if (lIndex < 0 || lIndex > static_cast<int>(rows_.size())) {
        error_ = "Row " + std::to_string(lIndex) + " does not exist.";
        return false;
    }
    if (!checkRowText({}, sData))
        return false;
    if (rows_.size() >= INT_MAX - 1) {
        error_ = "The list cannot hold more rows.";
        return false;
    }
    Line row;
    row.text = store(sData);
    row.size = static_cast<std::uint32_t>(sData.size());
    row.eol = fileEol_;
    rows_.insert(rows_.begin() + lIndex, row);
    ++liveRows_;
    return true;
}

bool clsHosts::RemoveRow(int lIndex)
{
    if (!checkIndex(lIndex, true))
        return false;
    rows_[static_cast<std::size_t>(lIndex)].removed = true;
    --liveRows_;
    return true;
}

std::vector<int> clsHosts::Find(std::string_view sStr) const
{
    std::vector<int> hits;
    const auto full = [&] { return hits.size() >= static_cast<std::size_t>(kMaxFindHits); };
    const std::size_t n = rows_.size();
    if (sStr.empty()) {
        for (std::size_t i = 0; i < n && !full(); ++i)
            if (!rows_[i].removed && rows_[i].size > 0)
                hits.push_back(static_cast<int>(i));
        return hits;
    }
    if (sStr.find('\n') != std::string_view::npos)
        return hits;

    // Rows that follow each other in memory (as loaded) are searched as one
    // block; a hit is then mapped back to its row.
    std::size_t i = 0;
    while (i < n && !full()) {
        std::size_t j = i;
        while (j + 1 < n && rows_[j + 1].text == rows_[j].text + rows_[j].size + eolBytes(rows_[j].eol))
            ++j;
        const char* from = rows_[i].text;
        const char* const end = rows_[j].text + rows_[j].size;
        std::size_t k = i;
        while (from < end && !full()) {
            const char* hit = static_cast<const char*>(
                ::memmem(from, static_cast<std::size_t>(end - from), sStr.data(), sStr.size()));
            if (!hit)
                break;
            const auto first = rows_.begin() + static_cast<std::ptrdiff_t>(k);
            const auto past = rows_.begin() + static_cast<std::ptrdiff_t>(j) + 1;
            k = static_cast<std::size_t>(
                    std::upper_bound(first, past, hit, [](const char* h, const Line& r) { return h < r.text; })
                    - rows_.begin())
                - 1;
            const Line& row = rows_[k];
            const bool inside = hit + sStr.size() <= row.text + row.size;
            if (inside && !row.removed)
                hits.push_back(static_cast<int>(k));
            if (inside || row.removed) {
                if (k == j)
                    break;
                ++k;
                from = rows_[k].text;
            } else {
                from = hit + 1;
            }
        }
        i = j + 1;
    }
    return hits;
}

void clsHosts::CleanUpRows()
{
    std::string scratch;
    std::string rebuilt;
    for (Line& row : rows_) {
        if (row.removed)
            continue;
        ParsedRow parsed;
        if (!parseRow(view(row), scratch, parsed) || parsed.comment || parsed.ip.empty())
            continue;
        // A CR left at the end would join the line end on the next load.
        parsed.domain = trimBlanksAndControls(parsed.domain);
        if (parsed.domain.empty())
            continue;
        const std::string_view text = view(row);
        if (text.size() == parsed.ip.size() + g_Sep.size() + parsed.domain.size() && text.starts_with(parsed.ip)
            && text.ends_with(parsed.domain) && text.substr(parsed.ip.size(), g_Sep.size()) == g_Sep)
            continue; // already in the canonical form
        const std::size_t size = parsed.ip.size() + g_Sep.size() + parsed.domain.size();
        if (parsed.ip.data() < text.data() || parsed.domain.data() + parsed.domain.size() > text.data() + text.size()) {
            rebuilt.assign(parsed.ip).append(g_Sep).append(parsed.domain);
            row.text = store(rebuilt);
        } else {
            // Address and host part lie in the row, in that order, and the canonical
            // form is no longer than the row: it is written over the row's own bytes,
            // which the rows' storage (the file's bytes or an edit's chunk) lets change.
            char* const out = const_cast<char*>(text.data());
            std::memmove(out, parsed.ip.data(), parsed.ip.size());
            std::memcpy(out + parsed.ip.size(), g_Sep.data(), g_Sep.size());
            std::memmove(out + parsed.ip.size() + g_Sep.size(), parsed.domain.data(), parsed.domain.size());
        }
        row.size = static_cast<std::uint32_t>(size);
    }
}

// Drops every row that repeats a row kept before it (letter case aside) and every
// removed row, compacting the rows in place; comments and blank rows all stay.
template <class Table>
int clsHosts::dropDuplicates(const DedupeProgress& progress)
{
    // The rows' hashes are taken a few rows ahead, and their slots fetched, so
    // that a row's probe seldom waits for memory.
    constexpr std::size_t kAhead = 16;
    std::array<std::uint64_t, kAhead> hashes{};
    std::array<bool, kAhead> compared{}; // comments, blank and removed rows are never dropped as repeats
    Table table(rows_.size());
    const std::size_t n = rows_.size();
    const auto lookAhead = [&](std::size_t i) {
        const Line& row = rows_[i];
        const std::string_view text = view(row);
        const std::size_t first = text.find_first_not_of(" \t");
        bool& candidate = compared[i % kAhead];
        candidate = !row.removed && first != std::string_view::npos && text[first] != '#';
        if (candidate) {
            hashes[i % kAhead] = rowHash(text);
            table.prefetch(hashes[i % kAhead]);
        }
    };
    for (std::size_t i = 0; i < std::min(kAhead, n); ++i)
        lookAhead(i);

    std::size_t kept = 0; // rows_ is compacted in place: kept <= the row read < the rows looked at ahead
    int duplicates = 0;
    for (std::size_t read = 0; read < n; ++read) {
        const bool candidate = compared[read % kAhead];
        const std::uint64_t hash = hashes[read % kAhead];
        if (read + kAhead < n)
            lookAhead(read + kAhead);
        const Line row = rows_[read];
        if (row.removed)
            continue;
        if (candidate && table.findOrKeep(hash, kept, [&](std::size_t other) {
                return sameRowButCase(view(rows_[other]), view(row));
            })) {
            ++duplicates;
            if (progress)
                progress(DedupeStage::Comparing, duplicates);
            continue;
        }
        rows_[kept++] = row;
    }
    rows_.resize(kept);
    return duplicates;
}

int clsHosts::RemoveDuplicates(const DedupeProgress& progress)
{
    const auto report = [&](DedupeStage stage, int count) {
        if (progress)
            progress(stage, count);
    };
    report(DedupeStage::Started, 0);
    report(DedupeStage::CleaningUp, 0);
    CleanUpRows();
    report(DedupeStage::Comparing, 0);

    const int duplicates = rows_.size() < SmallTable::kMaxRows ? dropDuplicates<SmallTable>(progress)
                                                               : dropDuplicates<LargeTable>(progress);
    report(DedupeStage::Writing, duplicates);
    liveRows_ = static_cast<int>(rows_.size());
    report(DedupeStage::Finished, duplicates);
    return duplicates;
}

} // namespace pel::hosts

#pragma once

#include "hostseditor/LargeAllocator.h"

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pel::hosts {

// Joins the address and the host names in every row the editor builds.
inline constexpr std::string_view g_Sep = " ";

// A hosts row split into its parts (see clsHosts::GetHostsRow).
struct HostsRowParts {
    std::string ip;
    std::string domain;
    bool isComment = false;
};

// Splits one row into address, host part and comment flag.
//  - The row is a comment unless it starts with a tab, a space, an address
//    (a decimal digit, or an IPv6 address), or its first non-blank is "#".
//  - The "#" marks at its start are dropped and spaces trimmed; a "#" further on
//    starts a note behind the host names and stays in the host part.
//  - The address ends at the first blank or control character; when the row
//    does not start with an address, the host part is the whole row and the
//    address is empty. With no blank at all, `ip` keeps the caller's value.
// False for an empty row (outputs untouched).
bool GetHostsRow(std::string_view row, std::string& sIP, std::string& sDomain, bool& bIsComment);

// Position (1-based) of the first character below code 33 in `sData`; 0 when none.
int FindLastNumber(std::string_view sData);

// True when `text` holds a character that cannot stand inside a row: a control
// character other than the tab (line breaks among them).
bool HasControlCharacters(std::string_view text);

// True when `after` holds more of some control character (tab aside) than
// `before`: what a change brought in, not what the row held already. A line
// feed is never in a row, so it always counts as brought in.
bool AddsControlCharacters(std::string_view before, std::string_view after);

// One hosts file in memory as a list of rows (lines without their line ends) in
// file order, and everything the editor does to it. Rows keep their index when
// they are removed (they are only marked), so list entries that carry a row index
// stay valid until rows are inserted or duplicates removed.
//
// Each row keeps the line end it had in the file (LF or CR LF); rows added later
// take the file's line end. A file that is loaded and saved unchanged comes back
// byte for byte, with or without a final line end, and a saved file always loads
// back as the rows that were saved: a row that ends in CR is followed by CR LF,
// and an empty last row keeps its line end.
class clsHosts {
public:
    enum class LoadResult { Loaded, Missing, Failed };
    enum class DedupeStage { Started, CleaningUp, Comparing, Writing, Finished };
    // Called at each stage and after each duplicate found, with the count so far.
    using DedupeProgress = std::function<void(DedupeStage, int duplicates)>;

    static constexpr int kDefaultPageSize = 2000;
    static constexpr int kMaxFindHits = 10001;

    clsHosts();
    ~clsHosts();
    clsHosts(const clsHosts&) = delete;
    clsHosts& operator=(const clsHosts&) = delete;

    // The system hosts file ("drivers\etc\HOSTS" of the system directory).
    static std::filesystem::path GetHostsFilePath();

    // Loads a file (the system hosts file without a path). Path() names the file
    // afterwards whatever the outcome; on failure the rows of the previous file
    // stay in memory, but no page shows them (ShowRows, PageMax) and Loaded() is
    // false. Missing: no regular file there. Failed: it could not be read, it is
    // larger than the computer's memory (refused by its size before it is read),
    // it has more rows than an int counts, or memory ran out while it loaded
    // (Error()).
    LoadResult OpenHosts(const std::filesystem::path& path);
    LoadResult OpenHosts();
    // True while the file that Path() names is loaded: from a successful load to
    // the next load that fails.
    bool Loaded() const { return loaded_; }

    // Writes the rows not marked removed, atomically: the old file stays whole on
    // any failure, which returns false with the reason in Error(). A symbolic link
    // is followed, so the file it points to is replaced.
    bool SaveHostFile(const std::filesystem::path& path);
    bool SaveHostFile();

    // True when `path` names the file that was loaded (by its path, or as the same
    // file on disk) and that file changed on disk since it was loaded or last
    // saved here: another file took its place, or its size, modification time or
    // change time differ (the change time moves with every write and cannot be set
    // back). A file that is gone counts as changed. False for any other path.
    bool ChangedOnDisk(const std::filesystem::path& path) const;

    const std::string& Error() const { return error_; }
    const std::string& Path() const { return path_; }

    int PageSize() const { return pageSize_; }
    void SetPageSize(int rows) { pageSize_ = rows > 0 ? rows : 1; }

    // Page range of the scroll bar: page v shows rows (v - 1) × PageSize to
    // (v + 1) × PageSize, so the pages overlap and page PageMax() reaches the end.
    int PageMin() const { return PageMax() == 0 ? 0 : 1; }
    int PageMax() const;
    static int PageStart(int page, int pageSize) { return (page - 1) * pageSize; }
    static int PageStop(int page, int pageSize) { return page * pageSize + pageSize; }
    // Indices of the rows from lStart to lStop inclusive that exist and are not
    // removed (a negative start counts from 0).
    std::vector<int> ShowRows(int lStart, int lStop) const;

    // Row slots, removed rows included (the valid indices are 0 .. RowSlots() - 1).
    int RowSlots() const { return static_cast<int>(rows_.size()); }
    // Rows not marked removed.
    int RowCount() const { return liveRows_; }
    std::string_view Row(int lIndex) const;
    bool IsRemoved(int lIndex) const;

    // Parses row lIndex (see the free GetHostsRow). False for an empty, removed or
    // missing row.
    bool GetHostsRow(int lIndex, std::string& sIP, std::string& sDomain, bool& bIsComment) const;

    // Replaces the text of row lIndex. False (and Error()) for a missing or removed
    // row, or a text that brings in control characters the row did not hold.
    bool SetHostsRow(int lIndex, std::string_view sData);
    // Inserts a row at lIndex (0 .. RowSlots()); the rows from lIndex on move down.
    bool AddNewRow(int lIndex, std::string_view sData);
    // Marks a row removed; false when it is missing or already removed.
    bool RemoveRow(int lIndex);

    // Indices of the rows not marked removed that contain sStr (exact, letter case
    // counts), in file order, at most kMaxFindHits. An empty text finds every
    // non-empty row.
    std::vector<int> Find(std::string_view sStr) const;

    // Rewrites every host row as address, g_Sep and host part, the host part
    // without blanks or control characters at its ends.
    void CleanUpRows();

    // Cleans up the rows, then drops every host row that repeats an earlier one
    // (letter case aside: the letters of the row's own encoding, UTF-8 or
    // Windows-1252, rows of the two encodings never being the same) and every
    // removed row; comments and blank rows always
    // stay. Rows are renumbered. Returns the number of duplicates dropped.
    int RemoveDuplicates(const DedupeProgress& progress = {});

private:
    enum : std::uint8_t { kEolNone = 0, kEolLf = 1, kEolCrLf = 2 };
    struct Line {
        const char* text = nullptr;
        std::uint32_t size = 0;
        std::uint8_t eol = kEolNone;
        bool removed = false;
    };

    LoadResult load(const std::filesystem::path& path);
    const char* store(std::string_view text);
    bool checkIndex(int lIndex, bool mustBeLive);
    bool checkRowText(std::string_view before, std::string_view text);
    std::string_view view(const Line& row) const { return {row.text, row.size}; }
    std::uint8_t writtenEol(std::size_t i, std::size_t last) const;
    bool isInFile(const char* text) const;
    std::optional<std::size_t> compactIntoFile(std::size_t last);
    template <class Table>
    int dropDuplicates(const DedupeProgress& progress);

    // What the loaded file was on disk when it was loaded or last saved here.
    struct DiskStamp {
        bool valid = false;
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::int64_t modified = 0; // nanoseconds
        std::int64_t changed = 0;  // nanoseconds
    };
    static DiskStamp stampOf(const struct ::stat& st);
    bool isLoadedFile(const std::filesystem::path& path, const struct ::stat* st) const;

    std::string path_;
    std::string error_;
    DiskStamp stamp_;
    int pageSize_ = kDefaultPageSize;
    bool loaded_ = false;

    std::vector<Line, LargeAllocator<Line>> rows_;
    int liveRows_ = 0;
    bool finalEol_ = true;          // the file ended with a line end (or was empty)
    std::uint8_t fileEol_ = kEolLf; // line end of rows added later

    // Row texts point into the loaded file or into the chunks that hold edited rows.
    std::vector<char, LargeAllocator<char>> file_;
    std::vector<std::unique_ptr<char[]>> chunks_;
    std::size_t chunkUsed_ = 0;
    std::size_t chunkSize_ = 0;
};

} // namespace pel::hosts

#include "hostseditor/clsHosts.h"

#include "platform/core/AtomicFile.h"
#include "platform/shell/SystemFiles.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

using pel::hosts::clsHosts;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> liveRows(const clsHosts& hosts)
{
    std::vector<std::string> rows;
    for (int i = 0; i < hosts.RowSlots(); ++i)
        if (!hosts.IsRemoved(i))
            rows.emplace_back(hosts.Row(i));
    return rows;
}

std::string numberedRows(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "10.0." + std::to_string(i / 250) + "." + std::to_string(i % 250) + " host" + std::to_string(i) + "\n";
    return text;
}

struct HostsFixture : ::testing::Test {
    pel::test::TempDir dir;
    clsHosts hosts;

    void load(const std::string& content)
    {
        ASSERT_EQ(hosts.OpenHosts(dir.write("hosts", content)), clsHosts::LoadResult::Loaded);
    }
    std::string saved()
    {
        EXPECT_TRUE(hosts.SaveHostFile(dir / "saved")) << hosts.Error();
        return dir.read("saved");
    }
};

} // namespace

TEST(HostsRowParse, Examples)
{
    struct Case {
        std::string row;
        std::string ip;
        std::string domain;
        bool comment;
    } cases[] = {
        {"127.0.0.1\tlocalhost", "127.0.0.1", "localhost", false},
        {"127.0.0.1  alpha beta", "127.0.0.1", "alpha beta", false},
        {"#10.0.0.1 intranet", "10.0.0.1", "intranet", true},
        {"# local names", "", "local names", true},
        {"localhost", "", "localhost", true},
        {"\t127.0.0.1 localhost", "", "\t127.0.0.1 localhost", false},
        // IPv6 rows of a Linux hosts file are host rows, not comments.
        {"::1     localhost ip6-localhost", "::1", "localhost ip6-localhost", false},
        {"fe80::1%eth0 router", "fe80::1%eth0", "router", false},
        {"#ff02::1 ip6-allnodes", "ff02::1", "ip6-allnodes", true},
        // A note behind the host names keeps its "#"; an inner "#" of a comment stays.
        {"10.0.0.2 nas # the box in the cellar", "10.0.0.2", "nas # the box in the cellar", false},
        {"# see #12 first", "", "see #12 first", true},
        // An indented comment is still a comment.
        {"  # 10.0.0.3 old", "10.0.0.3", "old", true},
        {"##  two marks", "", "two marks", true},
    };
    for (const Case& c : cases) {
        std::string ip = "before";
        std::string domain = "before";
        bool comment = !c.comment;
        EXPECT_TRUE(pel::hosts::GetHostsRow(c.row, ip, domain, comment)) << c.row;
        EXPECT_EQ(ip, c.ip) << c.row;
        EXPECT_EQ(domain, c.domain) << c.row;
        EXPECT_EQ(comment, c.comment) << c.row;
    }
}

TEST(HostsRowParse, EmptyRowFailsAndARowWithoutBlankKeepsTheCallersAddress)
{
    std::string ip = "keep";
    std::string domain = "keep";
    bool comment = true;
    EXPECT_FALSE(pel::hosts::GetHostsRow("", ip, domain, comment));
    EXPECT_EQ(ip, "keep");
    EXPECT_EQ(domain, "keep");
    EXPECT_FALSE(comment);

    EXPECT_TRUE(pel::hosts::GetHostsRow("127.0.0.1", ip, domain, comment));
    EXPECT_EQ(ip, "keep");
    EXPECT_EQ(domain, "127.0.0.1");
}

TEST_F(HostsFixture, LoadAndSaveUnchangedIsByteIdentical)
{
    const std::string files[] = {
        "",
        "127.0.0.1 localhost\n::1 localhost\n",
        "127.0.0.1 localhost\r\n# comment\r\n\r\n",
        "a\r\nb\nc\r\n",
        "no final line end\nlast",
        "\n\n\n",
        "lone\rcarriage\r\r\nreturns\r",
        "only one row",
    };
    for (const std::string& content : files) {
        load(content);
        EXPECT_EQ(saved(), content) << "file: " << content;
    }
}

TEST_F(HostsFixture, RowsSplitAtLineFeedsWithoutTrailingEmptyRow)
{
    load("a\r\nb\n\nc");
    EXPECT_EQ(liveRows(hosts), (std::vector<std::string>{"a", "b", "", "c"}));
    load("127.0.0.1 localhost\r\n");
    EXPECT_EQ(liveRows(hosts), (std::vector<std::string>{"127.0.0.1 localhost"}));
    load("");
    EXPECT_EQ(hosts.RowSlots(), 0);
}

TEST_F(HostsFixture, MissingFileKeepsThePreviousRows)
{
    load("1.2.3.4 kept\n");
    EXPECT_EQ(hosts.OpenHosts(dir / "nothing-here"), clsHosts::LoadResult::Missing);
    EXPECT_EQ(hosts.Path(), (dir / "nothing-here").string());
    EXPECT_EQ(hosts.OpenHosts(dir.path()), clsHosts::LoadResult::Missing) << "a folder is no hosts file";
    EXPECT_EQ(liveRows(hosts), (std::vector<std::string>{"1.2.3.4 kept"}));
}

TEST_F(HostsFixture, WithoutPathTheSystemHostsFileIsUsed)
{
    const fs::path system = dir.write("system-hosts", "127.0.0.1 localhost\n");
    pel::platform::setHostsFilePath(system);
    ASSERT_EQ(hosts.OpenHosts(), clsHosts::LoadResult::Loaded);
    EXPECT_EQ(hosts.Path(), system.string());
    ASSERT_TRUE(hosts.SetHostsRow(0, "127.0.0.1 localhost box"));
    ASSERT_TRUE(hosts.SaveHostFile());
    EXPECT_EQ(dir.read("system-hosts"), "127.0.0.1 localhost box\n");
    pel::platform::setHostsFilePath({});
}

TEST_F(HostsFixture, Paging)
{
    struct Case {
        int rows;
        int min, max;
        std::vector<std::pair<int, std::pair<int, int>>> pages; // page -> first and last row shown
    } cases[] = {
        {0, 0, 0, {{0, {-1, -1}}}},
        {1, 0, 0, {{0, {0, 0}}}},
        {4500, 1, 2, {{1, {0, 4000}}, {2, {2000, 4499}}}},
    };
    for (const Case& c : cases) {
        load(numberedRows(c.rows));
        EXPECT_EQ(hosts.PageMin(), c.min) << c.rows;
        EXPECT_EQ(hosts.PageMax(), c.max) << c.rows;
        for (const auto& [page, range] : c.pages) {
            const std::vector<int> shown =
                hosts.ShowRows(clsHosts::PageStart(page, hosts.PageSize()), clsHosts::PageStop(page, hosts.PageSize()));
            if (range.first < 0) {
                EXPECT_TRUE(shown.empty());
                continue;
            }
            ASSERT_FALSE(shown.empty());
            EXPECT_EQ(shown.front(), range.first) << c.rows << " rows, page " << page;
            EXPECT_EQ(shown.back(), range.second) << c.rows << " rows, page " << page;
            EXPECT_EQ(shown.size(), static_cast<size_t>(range.second - range.first + 1));
        }
    }
}

TEST_F(HostsFixture, RowsAddedAtTheEndReachALaterPageAndRemovedRowsAreNotShown)
{
    load(numberedRows(4000));
    EXPECT_EQ(hosts.PageMax(), 1);
    ASSERT_TRUE(hosts.AddNewRow(4000, "10.9.9.9 added"));
    EXPECT_EQ(hosts.PageMax(), 2);
    const std::vector<int> last = hosts.ShowRows(clsHosts::PageStart(2, 2000), clsHosts::PageStop(2, 2000));
    EXPECT_EQ(hosts.Row(last.back()), "10.9.9.9 added");

    ASSERT_TRUE(hosts.RemoveRow(1));
    const std::vector<int> first = hosts.ShowRows(0, 3);
    EXPECT_EQ(first, (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(hosts.RowCount(), 4000);
}

TEST_F(HostsFixture, Find)
{
    load("127.0.0.1 Alpha\r\n\r\n10.0.0.1 alpha beta\r\n# alpha note\nab\ncd\n");
    ASSERT_TRUE(hosts.RemoveRow(3));
    ASSERT_TRUE(hosts.SetHostsRow(5, "cd alpha")); // an edited row lives elsewhere in memory
    struct Case {
        std::string text;
        std::vector<int> hits;
    } cases[] = {
        {"alpha", {2, 5}},                     // letter case counts; the removed row is skipped
        {"Alpha", {0}},    {"", {0, 2, 4, 5}}, // every non-empty row
        {"a\r", {}},                           // a line end is not part of a row
        {"b\ncd", {}},     {"ab", {4}},        {"zzz", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hosts.Find(c.text), c.hits) << "search: " << c.text;
}

TEST_F(HostsFixture, FindStopsAfterTheHitLimit)
{
    load(numberedRows(12000));
    const std::vector<int> hits = hosts.Find("host");
    ASSERT_EQ(hits.size(), static_cast<size_t>(clsHosts::kMaxFindHits));
    EXPECT_EQ(hits.back(), clsHosts::kMaxFindHits - 1);
    EXPECT_EQ(hosts.Find("").size(), static_cast<size_t>(clsHosts::kMaxFindHits));
}

TEST_F(HostsFixture, CleanUpRowsWritesHostRowsInOneForm)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"127.0.0.1\tlocalhost", "127.0.0.1 localhost"},
        {"127.0.0.1   a  b  ", "127.0.0.1 a  b"},
        {"::1\tlocalhost", "::1 localhost"},
        {"10.0.0.2\tnas # cellar", "10.0.0.2 nas # cellar"},
        {"# 127.0.0.1\tcommented", "# 127.0.0.1\tcommented"},
        {"\t1.2.3.4\tindented", "\t1.2.3.4\tindented"},
        {"1.2.3.4", "1.2.3.4"},
        {"", ""},
        // Blanks and control characters at the ends of the host part go.
        {"1.2.3.4 a\r ", "1.2.3.4 a"},
        {"1.2.3.4 \t a\t", "1.2.3.4 a"},
        {"1.2.3.4 a\x01"
         "b",
         "1.2.3.4 a\x01"
         "b"},
    };
    std::string content;
    for (const auto& c : cases)
        content += c.first + "\n";
    load(content);
    hosts.CleanUpRows();
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(hosts.Row(static_cast<int>(i)), cases[i].second) << cases[i].first;
}

TEST_F(HostsFixture, RemoveDuplicates)
{
    load("# hosts\r\n"
         "127.0.0.1 localhost\r\n"
         "\r\n"
         "127.0.0.1\tLOCALHOST\r\n" // differs only in letter case and blank
         "# hosts\r\n"              // comments stay, even repeated
         "\r\n"                     // blank rows stay
         "\t\r\n"
         "10.0.0.1 a\r\n"
         "10.0.0.1 b\r\n"
         "10.0.0.1 A\r\n"
         "10.0.0.2 gone\r\n"
         "10.0.0.2 gone\r\n"
         "10.0.0.1 b");
    ASSERT_TRUE(hosts.RemoveRow(10));
    ASSERT_TRUE(hosts.RemoveRow(11)); // removed rows go without counting

    std::vector<clsHosts::DedupeStage> stages;
    int lastCount = -1;
    const int dropped = hosts.RemoveDuplicates([&](clsHosts::DedupeStage stage, int count) {
        if (stages.empty() || stages.back() != stage)
            stages.push_back(stage);
        lastCount = count;
    });
    EXPECT_EQ(dropped, 3);
    EXPECT_EQ(lastCount, 3);
    EXPECT_EQ(stages,
              (std::vector<clsHosts::DedupeStage>{clsHosts::DedupeStage::Started, clsHosts::DedupeStage::CleaningUp,
                                                  clsHosts::DedupeStage::Comparing, clsHosts::DedupeStage::Writing,
                                                  clsHosts::DedupeStage::Finished}));
    EXPECT_EQ(liveRows(hosts), (std::vector<std::string>{"# hosts", "127.0.0.1 localhost", "", "# hosts", "", "\t",
                                                         "10.0.0.1 a", "10.0.0.1 b"}));
    EXPECT_EQ(hosts.RowSlots(), 8);
    // The file had no final line end and keeps it that way.
    EXPECT_EQ(saved(), "# hosts\r\n127.0.0.1 localhost\r\n\r\n# hosts\r\n\r\n\t\r\n10.0.0.1 a\r\n10.0.0.1 b");
}

TEST_F(HostsFixture, RemovingDuplicatesFoldsTheLettersOfEachRowsEncoding)
{
    struct Case {
        const char* what;
        std::string file;
        std::vector<std::string> kept;
    } cases[] = {
        {"UTF-8", "10.0.0.1 m\xC3\xBCnchen\n10.0.0.1 M\xC3\x9CNCHEN\n", {"10.0.0.1 m\xC3\xBCnchen"}},
        {"Windows-1252", "10.0.0.1 Z\xDCRICH\n10.0.0.1 z\xFCrich\n", {"10.0.0.1 Z\xDCRICH"}},
        {"Windows-1252 beyond Latin-1", "10.0.0.1 \x8Akoda\n10.0.0.1 \x9Akoda\n", {"10.0.0.1 \x8Akoda"}},
        {"Greek", "10.0.0.1 \xCE\xA3\xCE\xB1\n10.0.0.1 \xCF\x83\xCE\x91\n", {"10.0.0.1 \xCE\xA3\xCE\xB1"}},
        // The same letters in the two encodings are not the same row's bytes.
        {"two encodings",
         "10.0.0.1 z\xC3\xBCrich\n10.0.0.1 Z\xDCRICH\n",
         {"10.0.0.1 z\xC3\xBCrich", "10.0.0.1 Z\xDCRICH"}},
        {"different letters",
         "10.0.0.1 m\xC3\xBCnchen\n10.0.0.1 m\xC3\xB6nchen\n",
         {"10.0.0.1 m\xC3\xBCnchen", "10.0.0.1 m\xC3\xB6nchen"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(c.file);
        EXPECT_EQ(hosts.RemoveDuplicates(), static_cast<int>(2 - c.kept.size()));
        EXPECT_EQ(liveRows(hosts), c.kept);
    }
}

TEST_F(HostsFixture, RemovingDuplicatesTwiceChangesNothingTheSecondTime)
{
    const std::string files[] = {
        "1.2.3.4 a\r \n1.2.3.4 a\n", // the CR would join the line end once the space is gone
        "1.2.3.4 a \r\n1.2.3.4 A\n",     "1.2.3.4\ta\t\r\n1.2.3.4 a",
        "# note\r \n# note\n\r \n\r \n", "x\r \nx\n1.2.3.4 \r \n",
    };
    for (const std::string& content : files) {
        load(content);
        hosts.RemoveDuplicates();
        const std::string once = saved();
        load(once);
        hosts.RemoveDuplicates();
        EXPECT_EQ(saved(), once) << "file: " << content;
    }
    load(files[0]);
    EXPECT_EQ(hosts.RemoveDuplicates(), 1);
    EXPECT_EQ(saved(), "1.2.3.4 a\n");
}

TEST_F(HostsFixture, ASavedFileLoadsBackAsTheRowsThatWereSaved)
{
    struct Case {
        const char* what;
        std::string content;
        std::function<void(clsHosts&)> edit;
        std::string expected;
    } cases[] = {
        {"last row removed after a blank row, no final line end", "a\n\nb",
         [](clsHosts& h) { ASSERT_TRUE(h.RemoveRow(2)); }, "a\n\n"},
        {"two blank rows before the removed last row", "a\r\n\r\n\r\nb",
         [](clsHosts& h) { ASSERT_TRUE(h.RemoveRow(3)); }, "a\r\n\r\n\r\n"},
        {"a blank row added at the end, no final line end", "a\nb",
         [](clsHosts& h) { ASSERT_TRUE(h.AddNewRow(2, "")); }, "a\nb\n\n"},
        {"a row ending in CR no longer last", "a\n# x\r", [](clsHosts& h) { ASSERT_TRUE(h.AddNewRow(2, "b")); },
         "a\n# x\r\r\nb"},
    };
    for (Case& c : cases) {
        load(c.content);
        c.edit(hosts);
        const std::vector<std::string> rows = liveRows(hosts);
        EXPECT_EQ(saved(), c.expected) << c.what;
        load(c.expected);
        EXPECT_EQ(liveRows(hosts), rows) << c.what;
    }
}

TEST_F(HostsFixture, EditsKeepTheFilesLineEnds)
{
    load("a\r\nb");
    ASSERT_TRUE(hosts.AddNewRow(2, "c")); // after the last row: the file still ends without a line end
    ASSERT_TRUE(hosts.AddNewRow(0, "first"));
    ASSERT_TRUE(hosts.SetHostsRow(1, "A"));
    EXPECT_EQ(saved(), "first\r\nA\r\nb\r\nc");

    load("x\ny\n");
    ASSERT_TRUE(hosts.RemoveRow(1));
    ASSERT_TRUE(hosts.AddNewRow(2, "z"));
    EXPECT_EQ(saved(), "x\nz\n");

    load("");
    ASSERT_TRUE(hosts.AddNewRow(0, "127.0.0.1 localhost"));
    EXPECT_EQ(saved(), "127.0.0.1 localhost\n");
}

TEST_F(HostsFixture, RowsStayWholeAcrossSuccessiveSaves)
{
    load("a\r\nbb\r\nBB\r\n1.2.3.4\tccc\r\nd");
    ASSERT_TRUE(hosts.SetHostsRow(0, "A"));
    hosts.RemoveDuplicates(); // drops "BB", rewrites the tab row
    EXPECT_EQ(saved(), "A\r\nbb\r\n1.2.3.4 ccc\r\nd");
    EXPECT_EQ(liveRows(hosts), (std::vector<std::string>{"A", "bb", "1.2.3.4 ccc", "d"}));
    EXPECT_EQ(hosts.Find("ccc"), (std::vector<int>{2}));

    ASSERT_TRUE(hosts.AddNewRow(0, "a row longer than all before"));
    ASSERT_TRUE(hosts.RemoveRow(4));
    EXPECT_EQ(saved(), "a row longer than all before\r\nA\r\nbb\r\n1.2.3.4 ccc");
    ASSERT_TRUE(hosts.SetHostsRow(2, "b"));
    EXPECT_EQ(saved(), "a row longer than all before\r\nA\r\nb\r\n1.2.3.4 ccc");
    EXPECT_EQ(hosts.Find("b"), (std::vector<int>{0, 2}));
}

// What a save writes depends on the rows alone, not on whether an earlier save
// laid them out in the loaded file's buffer: a row that ended in CR was written
// with CR LF, and once edited it takes the file's line end again.
TEST_F(HostsFixture, ARowsLineEndDoesNotDependOnAnEarlierSave)
{
    for (const bool saveBetween : {false, true}) {
        SCOPED_TRACE(saveBetween ? "saved between" : "not saved between");
        load("x\n.\n\r");
        ASSERT_TRUE(hosts.RemoveRow(0));
        ASSERT_TRUE(hosts.RemoveRow(1));
        ASSERT_TRUE(hosts.AddNewRow(3, ""));
        if (saveBetween)
            EXPECT_EQ(saved(), "\r\r\n\n");
        ASSERT_TRUE(hosts.SetHostsRow(2, "b"));
        EXPECT_EQ(saved(), "b\n\n");
    }
}

TEST_F(HostsFixture, EditsThatWouldBreakTheListAreRefused)
{
    load("a\nb\n");
    ASSERT_TRUE(hosts.RemoveRow(1));
    struct Case {
        const char* what;
        bool ok;
    } cases[] = {
        {"line break", hosts.SetHostsRow(0, "1.2.3.4 x\n5.6.7.8 y")},
        {"carriage return", hosts.AddNewRow(0, "x\r")},
        {"removed row", hosts.SetHostsRow(1, "c")},
        {"row past the end", hosts.SetHostsRow(2, "c")},
        {"insert past the end", hosts.AddNewRow(3, "c")},
        {"remove twice", hosts.RemoveRow(1)},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(c.ok) << c.what;
    EXPECT_FALSE(hosts.Error().empty());
    EXPECT_EQ(saved(), "a\n");
    EXPECT_TRUE(hosts.SetHostsRow(0, "1.2.3.4\ttab is fine"));
}

TEST_F(HostsFixture, ARowKeepsTheControlCharactersItHeldButTakesNoNewOnes)
{
    load("1.2.3.4 a\r\r\n5.6.7.8 b\x01"
         "c\n");
    struct Case {
        int row;
        std::string text;
        bool ok;
    } cases[] = {
        {0, "1.2.3.4 a\r", true}, // untouched
        {0, "9.9.9.9 a\r", true}, // the address edited, the CR was there
        {0, "9.9.9.9 a\r\r", false},
        {0, "9.9.9.9 a\x01", false},
        {0, "9.9.9.9 a\n", false},
        {1,
         "5.6.7.8 b\x01"
         "c d",
         true},
        {1, "5.6.7.8 b\rc", false},
    };
    for (const Case& c : cases) {
        load("1.2.3.4 a\r\r\n5.6.7.8 b\x01"
             "c\n");
        EXPECT_EQ(hosts.SetHostsRow(c.row, c.text), c.ok) << c.row << ": " << c.text;
    }
    ASSERT_TRUE(hosts.SetHostsRow(0, "9.9.9.9 a\r"));
    EXPECT_EQ(saved(), "9.9.9.9 a\r\r\n5.6.7.8 b\x01"
                       "c\n");
}

TEST_F(HostsFixture, SaveReplacesAtomicallyKeepsModeAndFollowsLinks)
{
    const fs::path real = dir.write("real-hosts", "1.1.1.1 one\n");
    ::chmod(real.c_str(), 0640);
    fs::create_symlink(real, dir / "link");
    ASSERT_EQ(hosts.OpenHosts(dir / "link"), clsHosts::LoadResult::Loaded);
    ASSERT_TRUE(hosts.SetHostsRow(0, "1.1.1.1 uno"));
    ASSERT_TRUE(hosts.SaveHostFile(dir / "link")) << hosts.Error();
    EXPECT_TRUE(fs::is_symlink(dir / "link"));
    EXPECT_EQ(dir.read("real-hosts"), "1.1.1.1 uno\n");
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // A target that cannot be replaced: false, the reason, nothing changed.
    fs::create_directory(dir / "folder");
    dir.write("folder/inside", "keep");
    EXPECT_FALSE(hosts.SaveHostFile(dir / "folder"));
    EXPECT_FALSE(hosts.Error().empty());
    EXPECT_EQ(dir.read("folder/inside"), "keep");
    EXPECT_FALSE(hosts.SaveHostFile(dir / "no-folder" / "hosts"));
}

// A hard-linked hosts file (as a container's is) is written in place: a save cut
// short by the file-size limit leaves it whole, says why and leaves no copy behind.
TEST_F(HostsFixture, AnInPlaceSaveCutShortByTheFileSizeLimitLeavesTheFileWhole)
{
    const std::string old = numberedRows(40); // more than the limit
    const fs::path file = dir.write("hosts", old);
    fs::create_hard_link(file, dir / "hosts.linked");
    ASSERT_EQ(hosts.OpenHosts(file), clsHosts::LoadResult::Loaded);
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(hosts.AddNewRow(hosts.RowSlots(), "10.9.9." + std::to_string(i) + " added"));

    const pid_t child = ::fork();
    if (child == 0) {
        pel::platform::ignoreFileSizeSignal();
        const struct rlimit limit {
            430, 430
        };
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const bool refused = !hosts.SaveHostFile(file) && hosts.Error().find("left as it was") != std::string::npos;
        ::_exit(refused ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(dir.read("hosts"), old);
    EXPECT_EQ(dir.read("hosts.linked"), old);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator{}), 2);
}

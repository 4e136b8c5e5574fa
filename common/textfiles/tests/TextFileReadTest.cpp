/*
 * Checks the line reader against real files in a temporary folder. One table drives line
 * splitting, comparing the returned lines, the LineEnded flags and the LineData events with the
 * same expectation; a second table drives refused opens and the exact error text. The remaining
 * tests cover lines longer than the read buffer, a failed open while another file is open, loops
 * that wait for Eof() after a failure, and the reuse of file numbers.
 */
#include "common/textfiles/clsTextFileRead.h"

#include "testing/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include <string>
#include <vector>

using pel::common::clsTextFileRead;
using pel::test::TempDir;
namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

struct LinesCase {
    const char* name;
    std::string content;
    std::vector<std::string> lines;
    bool lastLineEnded = true; // every line but the last is closed by an LF
};

class ReadLinesTest : public ::testing::TestWithParam<LinesCase> {};

TEST_P(ReadLinesTest, YieldsEachLineThenTheEnd)
{
    const LinesCase& c = GetParam();
    TempDir dir;
    clsTextFileRead reader;
    reader.Path(dir.write("file.txt", c.content).string());
    std::vector<std::string> events;
    reader.LineData = [&](const std::string& s) { events.push_back(s); };
    ASSERT_TRUE(reader.OpenTextFile());
    EXPECT_GT(reader.FileNumber(), 0);

    std::vector<std::string> lines;
    std::vector<bool> ended;
    std::string line;
    while (reader.GetNextLine(line)) {
        lines.push_back(line);
        ended.push_back(reader.LineEnded());
        // A reader that kept returning lines would loop forever, so one line more than expected is
        // tolerated and the next one ends the test.
        ASSERT_LE(lines.size(), c.lines.size() + 1);
    }
    EXPECT_EQ(lines, c.lines);
    // Only the last flag can differ: for "first\nsecond" the expectation is true, false.
    std::vector<bool> expectEnded(c.lines.size(), true);
    if (!expectEnded.empty())
        expectEnded.back() = c.lastLineEnded;
    EXPECT_EQ(ended, expectEnded);
    EXPECT_EQ(events, c.lines);
    // The call that ended the loop overwrote the last line with the end marker.
    EXPECT_EQ(line, "EOF");
    EXPECT_TRUE(reader.Eof());
    EXPECT_EQ(reader.Error(), "");
    EXPECT_TRUE(reader.CloseTextFile());
    EXPECT_EQ(reader.FileNumber(), 0);
}

// "\n\r\n\n" holds three LFs and so gives three empty lines, while "a\rb\rc\r" holds none and
// gives the single line "abc". The "EOF" case shows that a line with that text is data: only the
// return value and Eof() tell the end. The s suffix on the last case keeps the NUL byte and what
// follows it in the string.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadLinesTest,
    ::testing::Values(LinesCase{"CrLf", "first\r\nsecond\r\n", {"first", "second"}},
                      LinesCase{"Lf", "first\nsecond\n", {"first", "second"}},
                      LinesCase{"LastLineWithoutLf", "first\nsecond", {"first", "second"}, false},
                      LinesCase{"LastLineWithoutLfAfterCr", "first\r\nsecond\r", {"first", "second"}, false},
                      LinesCase{"Empty", "", {}}, LinesCase{"EmptyLinesKept", "\n\r\n\n", {"", "", ""}},
                      LinesCase{"CrOnlyIsOneLine", "a\rb\rc\r", {"abc"}, false},
                      LinesCase{"CrInsideALineIsDropped", "a\rb\n", {"ab"}},
                      LinesCase{"LineReadingEofIsALine", "EOF\nnext\n", {"EOF", "next"}},
                      LinesCase{"BytesUnchanged", "caf\xc3\xa9\tx\0y\n"s, {"caf\xc3\xa9\tx\0y"s}}),
    [](const auto& info) { return std::string(info.param.name); });

// A line of 200000 bytes is longer than three buffers of 65536 (196608 bytes), so it has to
// survive several refills. The second copy has no LF and must still come back whole before the end
// is reported.
TEST(TextFileRead, LongLinesCrossTheReadBuffer)
{
    TempDir dir;
    const std::string longLine(200000, 'x');
    clsTextFileRead reader;
    reader.Path(dir.write("long.txt", longLine + "\n" + longLine).string());
    ASSERT_TRUE(reader.OpenTextFile());
    std::string line;
    ASSERT_TRUE(reader.GetNextLine(line));
    EXPECT_EQ(line, longLine);
    ASSERT_TRUE(reader.GetNextLine(line));
    EXPECT_EQ(line, longLine);
    EXPECT_FALSE(reader.GetNextLine(line));
    EXPECT_TRUE(reader.Eof());
}

struct OpenErrorCase {
    const char* name;
    std::string relativePath;
    std::string description;
};

class ReadOpenErrorTest : public ::testing::TestWithParam<OpenErrorCase> {};

TEST_P(ReadOpenErrorTest, IsReportedAndRaised)
{
    const OpenErrorCase& c = GetParam();
    TempDir dir;
    dir.write("folder/existing.txt", "x\n");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    // stat follows the link, so the reader judges the device behind it and not the link.
    fs::create_symlink("/dev/zero", dir / "zero");
    clsTextFileRead reader;
    reader.Path((dir / c.relativePath).string());
    std::vector<std::string> raised;
    reader.FileError = [&](const std::string& s) { raised.push_back(s); };

    EXPECT_FALSE(reader.OpenTextFile());
    // The path in the message is the one the caller set, joined to the description by a colon and
    // a space.
    EXPECT_EQ(reader.Error(), c.description + ": " + reader.Path());
    // Exactly one event, with the same text that Error() keeps.
    EXPECT_EQ(raised, std::vector<std::string>{reader.Error()});
    EXPECT_EQ(reader.FileNumber(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, ReadOpenErrorTest,
                         ::testing::Values(OpenErrorCase{"MissingFile", "folder/missing.txt", "File not found"},
                                           OpenErrorCase{"MissingFolder", "nowhere/missing.txt", "Path not found"},
                                           OpenErrorCase{"Folder", "folder", "Path/File access error"},
                                           // Neither may block the reader or feed it without end.
                                           OpenErrorCase{"Fifo", "fifo", "Path/File access error"},
                                           OpenErrorCase{"LinkToDevice", "zero", "Path/File access error"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextFileRead, FailedOpenKeepsTheOpenFileAndTheErrorStays)
{
    TempDir dir;
    clsTextFileRead reader;
    reader.Path(dir.write("a.txt", "line a\n").string());
    ASSERT_TRUE(reader.OpenTextFile());
    const auto number = reader.FileNumber();

    // Changing the path does not touch the open descriptor, so the read below still comes from
    // a.txt.
    reader.Path((dir / "missing.txt").string());
    EXPECT_FALSE(reader.OpenTextFile());
    EXPECT_EQ(reader.FileNumber(), number);
    std::string line;
    EXPECT_TRUE(reader.GetNextLine(line));
    EXPECT_EQ(line, "line a");
    EXPECT_NE(reader.Error(), ""); // a later success does not clear it
}

// A loop that reads until Eof() stops after one failed read, which is raised once
// and leaves the caller's line alone.
void expectFailedReadEndsEofLoop(clsTextFileRead& reader)
{
    int raised = 0;
    reader.FileError = [&](const std::string&) { ++raised; };
    std::string line = "unchanged";
    int reads = 0;
    // The cap of 5 keeps the test from hanging if Eof() is never set; the check below wants
    // exactly one read.
    while (!reader.Eof() && reads < 5) {
        EXPECT_FALSE(reader.GetNextLine(line));
        ++reads;
    }
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(line, "unchanged");
    EXPECT_EQ(raised, 1);
    EXPECT_NE(reader.Error(), "");
}

TEST(TextFileRead, ReadingWithoutAnOpenFileEndsAnEofLoop)
{
    clsTextFileRead reader;
    expectFailedReadEndsEofLoop(reader);
    EXPECT_NE(reader.Error().find("Bad file name or number"), std::string::npos);
    // Closing needs an open file too, and is refused in the same way as reading.
    EXPECT_FALSE(reader.CloseTextFile());
}

TEST(TextFileRead, ReadErrorIsRaisedAndEndsAnEofLoop)
{
    // Reading the start of the process's own memory map fails with an I/O error
    // right after a successful open.
    clsTextFileRead reader;
    // The kernel shows this entry as a regular file of size 0, so it passes the checks on type and
    // size, and the failure comes only with the first read. Where the open is refused, there is
    // nothing to test.
    reader.Path("/proc/self/mem");
    if (!reader.OpenTextFile())
        GTEST_SKIP() << "cannot open " << reader.Path();
    expectFailedReadEndsEofLoop(reader);
}

TEST(TextFileRead, OpenFilesHaveDistinctNumbersThatAreReused)
{
    TempDir dir;
    const std::string path = dir.write("f.txt", "x\n").string();
    clsTextFileRead a, b;
    a.Path(path);
    b.Path(path);
    ASSERT_TRUE(a.OpenTextFile());
    ASSERT_TRUE(b.OpenTextFile());
    EXPECT_NE(a.FileNumber(), b.FileNumber());
    // The lowest free number is handed out first. If a holds 1 and b holds 2, closing a frees 1
    // while b keeps 2, and c then gets 1.
    const auto freed = a.FileNumber();
    a.CloseTextFile();
    clsTextFileRead c;
    c.Path(path);
    ASSERT_TRUE(c.OpenTextFile());
    EXPECT_EQ(c.FileNumber(), freed);
}

} // namespace

/*
 * Checks the line writer against real files in a temporary folder. The tests follow the two phases
 * of a write: what OpenTextFile refuses before anything is gathered, and what CloseTextFile or the
 * destructor puts on disk. They read the folder back directly to see contents, permission bits,
 * links and leftover files. Several tests also pin which file is written when the path changes or
 * a second open happens while a file is open.
 */
#include "common/textfiles/clsTExtFileWrite.h"
#include "common/textfiles/clsTextFileRead.h"

#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

using pel::common::clsTextFileRead;
using pel::common::clsTExtFileWrite;
using pel::test::TempDir;
namespace fs = std::filesystem;

namespace {

unsigned modeOf(const fs::path& p)
{
    struct stat st {};
    ::stat(p.c_str(), &st);
    // The mask drops the file type and leaves the nine permission bits, so the result compares
    // directly with values such as 0640.
    return st.st_mode & 0777;
}

TEST(TextFileWrite, WritesLinesWithCrLf)
{
    TempDir dir;
    clsTExtFileWrite writer;
    writer.Path((dir / "out.txt").string());
    ASSERT_TRUE(writer.OpenTextFile());
    EXPECT_GT(writer.FileNumber(), 0);
    EXPECT_TRUE(writer.WriteLine("first"));
    // An empty text still makes a line, a bare CR LF.
    EXPECT_TRUE(writer.WriteLine(""));
    EXPECT_TRUE(writer.WriteLine("caf\xc3\xa9"));
    EXPECT_TRUE(writer.CloseTextFile());
    EXPECT_EQ(writer.FileNumber(), 0);
    EXPECT_EQ(dir.read("out.txt"), "first\r\n\r\ncaf\xc3\xa9\r\n");
    EXPECT_EQ(writer.Error(), "");
}

TEST(TextFileWrite, WhatIsWrittenReadsBack)
{
    TempDir dir;
    // The empty line and the text "EOF" are the ones a reader could take for the end of the file,
    // so lines follow both of them.
    const std::vector<std::string> lines = {"130", "", "EOF", "a\tb", "last"};
    {
        // The inner scope ends the writer before the reader opens the file; until then nothing is
        // on disk.
        clsTExtFileWrite writer;
        writer.Path((dir / "round.txt").string());
        ASSERT_TRUE(writer.OpenTextFile());
        for (const auto& l : lines)
            writer.WriteLine(l);
    } // the destructor closes and writes the file

    clsTextFileRead reader;
    reader.Path((dir / "round.txt").string());
    ASSERT_TRUE(reader.OpenTextFile());
    std::vector<std::string> back;
    std::string line;
    while (reader.GetNextLine(line))
        back.push_back(line);
    EXPECT_EQ(back, lines);
}

TEST(TextFileWrite, ReplacesTheOldFileInOneStep)
{
    TempDir dir;
    const fs::path path = dir.write("rules.pel", std::string(5000, 'o') + "\r\n");
    ::chmod(path.c_str(), 0640);
    clsTExtFileWrite writer;
    writer.Path(path.string());
    ASSERT_TRUE(writer.OpenTextFile());
    writer.WriteLine("new");
    // Until the file is closed, the old content is intact (a crash now loses nothing).
    EXPECT_EQ(dir.read("rules.pel").size(), 5002u);
    ASSERT_TRUE(writer.CloseTextFile());
    // The shorter content leaves no tail of the longer old one.
    EXPECT_EQ(dir.read("rules.pel"), "new\r\n");
    // 0640 differs from the 0644 a new file gets by default, so this shows that the old bits were
    // carried over.
    EXPECT_EQ(modeOf(path), 0640u);
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(TextFileWrite, NewFilesGetTheChosenMode)
{
    TempDir dir;
    clsTExtFileWrite writer;
    writer.Path((dir / "secret.dmp").string());
    writer.NewFileMode(0600);
    ASSERT_TRUE(writer.OpenTextFile());
    writer.WriteLine("password");
    ASSERT_TRUE(writer.CloseTextFile());
    EXPECT_EQ(modeOf(dir / "secret.dmp"), 0600u);
}

TEST(TextFileWrite, SymbolicLinkKeepsPointingAtTheReplacedFile)
{
    TempDir dir;
    // The target lies in another folder than the link, so the new content has to end up in real
    // and not beside the link.
    const fs::path target = dir.write("real/hosts", "old\r\n");
    fs::create_symlink(target, dir / "link");
    clsTExtFileWrite writer;
    writer.Path((dir / "link").string());
    ASSERT_TRUE(writer.OpenTextFile());
    writer.WriteLine("new");
    ASSERT_TRUE(writer.CloseTextFile());
    // Renaming a new file onto the link itself would pass a read through the link, but would leave
    // a plain file here. Both checks are therefore needed.
    EXPECT_TRUE(fs::is_symlink(dir / "link"));
    EXPECT_EQ(dir.read("real/hosts"), "new\r\n");
}

struct WriteErrorCase {
    const char* name;
    std::string relativePath;
    std::string description;
};

class WriteOpenErrorTest : public ::testing::TestWithParam<WriteErrorCase> {};

TEST_P(WriteOpenErrorTest, IsReportedAndRaised)
{
    const WriteErrorCase& c = GetParam();
    TempDir dir;
    // This file serves two purposes: a path that goes through it tests a file used as a folder,
    // and its content shows at the end that nothing was written.
    dir.write("folder/existing.txt", "keep\r\n");
    clsTExtFileWrite writer;
    writer.Path((dir / c.relativePath).string());
    std::vector<std::string> raised;
    writer.FileError = [&](const std::string& s) { raised.push_back(s); };

    EXPECT_FALSE(writer.OpenTextFile());
    EXPECT_EQ(writer.Error(), c.description + ": " + writer.Path());
    EXPECT_EQ(raised, std::vector<std::string>{writer.Error()});
    EXPECT_EQ(writer.FileNumber(), 0);
    // The refused open left no file open, so this write fails as well and raises the second event.
    EXPECT_FALSE(writer.WriteLine("x"));
    EXPECT_EQ(raised.size(), 2u);
    EXPECT_EQ(dir.read("folder/existing.txt"), "keep\r\n");
}

// In the first case stat finds no folder, and the writer turns ENOENT into ENOTDIR. In the second,
// stat finds existing.txt, but it is not a folder. In the third, the parent is fine and the path
// itself is a folder.
INSTANTIATE_TEST_SUITE_P(Table, WriteOpenErrorTest,
                         ::testing::Values(WriteErrorCase{"MissingFolder", "nowhere/out.txt", "Path not found"},
                                           WriteErrorCase{"FileAsFolder", "folder/existing.txt/out.txt",
                                                          "Path not found"},
                                           WriteErrorCase{"Folder", "folder", "Path/File access error"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextFileWrite, ReadOnlyFileIsRefused)
{
    TempDir dir;
    const fs::path file = dir.write("ro/file.txt", "keep\r\n");
    ::chmod(file.c_str(), 0444);
    clsTExtFileWrite writer;
    writer.Path(file.string());
    // OpenTextFile looks at the write bits themselves, so this holds for the superuser too and the
    // test needs no skip.
    EXPECT_FALSE(writer.OpenTextFile());
    EXPECT_EQ(writer.Error(), "Permission denied: " + file.string());
    EXPECT_EQ(dir.read("ro/file.txt"), "keep\r\n");
}

// A folder that takes no new file refuses a new file; an existing file that may
// be written is written in place.
TEST(TextFileWrite, LockedFolderRefusesNewFilesAndKeepsExistingOnesWritable)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser may create files in any folder";
    TempDir dir;
    dir.write("locked/file.txt", "old\r\n");
    ::chmod((dir / "locked").c_str(), 0555);
    clsTExtFileWrite refused;
    refused.Path((dir / "locked" / "new.txt").string());
    EXPECT_FALSE(refused.OpenTextFile());
    EXPECT_EQ(refused.Error(), "Permission denied: " + refused.Path());

    clsTExtFileWrite writer;
    writer.Path((dir / "locked" / "file.txt").string());
    // The file exists, so its own permission decides and the folder's is not asked for.
    ASSERT_TRUE(writer.OpenTextFile()) << writer.Error();
    writer.WriteLine("new");
    // EXPECT instead of ASSERT lets the test go on and restore the folder's bits; entries cannot
    // be deleted from a folder without write permission.
    EXPECT_TRUE(writer.CloseTextFile()) << writer.Error();
    ::chmod((dir / "locked").c_str(), 0755);
    EXPECT_EQ(dir.read("locked/file.txt"), "new\r\n");
}

TEST(TextFileWrite, FailedReplacementKeepsTheOldFile)
{
    TempDir dir;
    const fs::path path = dir.write("sub/out.txt", "old\r\n");
    clsTExtFileWrite writer;
    writer.Path(path.string());
    std::vector<std::string> raised;
    writer.FileError = [&](const std::string& s) { raised.push_back(s); };
    ASSERT_TRUE(writer.OpenTextFile());
    writer.WriteLine("new");
    // The target turns into a folder before the file is put in place.
    fs::remove(path);
    // A file cannot be renamed over a folder, so the close has to fail. The inner folder shows
    // afterwards that the obstacle was not cleared away to make room.
    fs::create_directories(path / "inner");
    EXPECT_FALSE(writer.CloseTextFile());
    EXPECT_EQ(raised.size(), 1u);
    EXPECT_NE(writer.Error(), "");
    EXPECT_EQ(writer.FileNumber(), 0);
    EXPECT_TRUE(fs::is_directory(path / "inner"));
    // The one entry left is the folder out.txt, so the failed attempt left no temporary file
    // beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "sub"), fs::directory_iterator()), 1);
}

TEST(TextFileWrite, CloseWithoutOpenIsAnError)
{
    clsTExtFileWrite writer;
    EXPECT_FALSE(writer.CloseTextFile());
    EXPECT_NE(writer.Error().find("Bad file name or number"), std::string::npos);
}

TEST(TextFileWrite, FileIsWrittenWhereItWasOpened)
{
    TempDir dir;
    dir.write("other.txt", "keep\r\n");
    clsTExtFileWrite writer;
    writer.Path((dir / "opened.txt").string());
    ASSERT_TRUE(writer.OpenTextFile());
    writer.WriteLine("line");
    // The writer remembers the path at the open, so this affects neither the gathered line nor its
    // destination.
    writer.Path((dir / "other.txt").string()); // set for a later open
    EXPECT_TRUE(writer.CloseTextFile());
    EXPECT_EQ(dir.read("opened.txt"), "line\r\n");
    EXPECT_EQ(dir.read("other.txt"), "keep\r\n");
}

TEST(TextFileWrite, FailedOpenLeavesTheOpenFileOpen)
{
    TempDir dir;
    clsTExtFileWrite writer;
    writer.Path((dir / "first.txt").string());
    ASSERT_TRUE(writer.OpenTextFile());
    const auto number = writer.FileNumber();
    writer.WriteLine("one");
    writer.Path((dir / "nowhere" / "second.txt").string());
    EXPECT_FALSE(writer.OpenTextFile());
    EXPECT_EQ(writer.FileNumber(), number);
    // The line gathered before the failed open is still there, and this one is added after it.
    EXPECT_TRUE(writer.WriteLine("two"));
    EXPECT_TRUE(writer.CloseTextFile());
    EXPECT_EQ(dir.read("first.txt"), "one\r\ntwo\r\n");

    // A successful open closes (writes) the file that was open.
    writer.Path((dir / "first.txt").string());
    ASSERT_TRUE(writer.OpenTextFile());
    writer.WriteLine("three");
    writer.Path((dir / "third.txt").string());
    ASSERT_TRUE(writer.OpenTextFile());
    // The first file is already complete here, although CloseTextFile was not called for it. The
    // third is still open and is written when the writer goes out of scope.
    EXPECT_EQ(dir.read("first.txt"), "three\r\n");
}

} // namespace

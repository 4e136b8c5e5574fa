#include "common/settings/AppPath.h"
#include "common/settings/clsIni.h"

#include "platform/core/PlatformRoot.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

using pel::common::clsIni;
using pel::test::TempDir;
using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

std::string repeated(const std::string& piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

const std::string kFixture = "; settings\r\n"
                             "[General]\r\n"
                             "Language=[US] English\r\n"
                             "Blanks =   padded value  \r\n"
                             "Quoted=\"   spaced\"\r\n"
                             "Single='x'\r\n"
                             "Equals=a=b\r\n"
                             "Empty=\r\n"
                             "Dup=first\r\n"
                             "Dup=second\r\n"
                             "Nul=before\0after\r\n"s
                             "\r\n"
                             "[Snapshot]\r\n"
                             "Count=3\r\n"
                             "[general]\r\n"
                             "Late=ignored\r\n";

struct ReadCase {
    std::string section, entry, def, expected;
};

class IniReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniReadTest, ReadsStoredValueOrDefault)
{
    const ReadCase& c = GetParam();
    TempDir dir;
    clsIni ini;
    ini.FileName(dir.write("pel.ini", kFixture).string());
    EXPECT_EQ(ini.FileRead(c.section, c.entry, c.def), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, IniReadTest,
    ::testing::Values(ReadCase{"General", "Language", "x", "[US] English"},
                      ReadCase{"GENERAL", "language", "x", "[US] English"}, // names without regard to case
                      ReadCase{"General", "Blanks", "x", "padded value"},   // blanks around dropped
                      ReadCase{"General", "Quoted", "x", "spaced"},         // quotes and leading spaces dropped
                      ReadCase{"General", "Single", "x", "x"}, ReadCase{"General", "Equals", "x", "a=b"},
                      ReadCase{"General", "Empty", "x", ""}, // stored empty value, not the default
                      ReadCase{"General", "Dup", "x", "first"},
                      ReadCase{"General", "Nul", "x", "before"}, // cut at the first NUL
                      ReadCase{"General", "Count", "7", "7"},    // entry of another section
                      ReadCase{"General", "Late", "d", "d"},     // only the first section of a name
                      ReadCase{"Snapshot", "Count", "0", "3"}, ReadCase{"General", "Missing", "", ""},
                      ReadCase{"General", "Missing", "  default", "default"}, // spaces at the start removed
                      ReadCase{"Nowhere", "Language", "fallback", "fallback"}));

TEST(Ini, MissingFileGivesDefaultsAndTheFirstWriteCreatesIt)
{
    TempDir dir;
    clsIni ini;
    ini.FileName((dir / "pel.ini").string());
    EXPECT_EQ(ini.FileRead("General", "Tray", "False"), "False");
    EXPECT_TRUE(ini.FileWrite("General", "Tray", "True"));
    EXPECT_TRUE(ini.FileWrite("General", "PopupsKilled", "12"));
    EXPECT_TRUE(ini.FileWrite("Snapshot", "Count", "0"));
    EXPECT_EQ(dir.read("pel.ini"), "[General]\r\nTray=True\r\nPopupsKilled=12\r\n[Snapshot]\r\nCount=0\r\n");
    EXPECT_EQ(ini.FileRead("general", "tray", "False"), "True");
}

// The file keeps the master password: after a write only its owner can read it,
// whatever its bits were before, also when the value written is the one stored.
TEST(Ini, EveryWriteLeavesTheFileForTheOwnerOnly)
{
    struct Case {
        const char* what;
        std::string before; // empty: no file
    } cases[] = {
        {"new file", ""},
        {"new entry", "[General]\r\n"},
        {"changed value", "[Fillbee]\r\nSignature=old\r\n"},
        {"the value stored", "[Fillbee]\r\nSignature=scrambled\r\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const fs::path file = dir / "pel.ini";
        if (!c.before.empty()) {
            dir.write("pel.ini", c.before);
            ::chmod(file.c_str(), 0644);
        }
        clsIni ini;
        ASSERT_TRUE(ini.FileWrite("Fillbee", "Signature", "scrambled", file.string())) << c.what;
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0) << c.what;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << c.what;
        EXPECT_EQ(ini.FileRead("Fillbee", "Signature", "", file.string()), "scrambled") << c.what;
    }
}

TEST(Ini, LongValuesReadBackCutTo9999Characters)
{
    TempDir dir;
    clsIni ini;
    ini.FileName((dir / "pel.ini").string());
    struct Case {
        const char* what;
        std::string value;
        std::string read;
    } cases[] = {
        {"plain", std::string(9998, 'a') + "bcd", std::string(9998, 'a') + "b"},
        // A UTF-8 character across the limit is not split.
        {"UTF-8", std::string(9998, 'a') + "\xc3\xa9", std::string(9998, 'a')},
        {"UTF-8 throughout", repeated("\xc3\xa9", 5000), repeated("\xc3\xa9", 4999)},
        // Text of another code page is cut at the byte.
        {"Windows-1252", std::string(10000, '\xe9'), std::string(9999, '\xe9')},
        {"Windows-1252 before UTF-8", "\xe9" + std::string(9997, 'a') + "\xc3\xa9",
         "\xe9" + std::string(9997, 'a') + "\xc3"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(ini.FileWrite("S", "Long", c.value)) << c.what;
        EXPECT_EQ(ini.FileRead("S", "Long", ""), c.read) << c.what;
        EXPECT_EQ(ini.FileRead("S", "Missing", c.value), c.read) << c.what << ", as the default";
    }
}

TEST(Ini, WritesChangeOnlyTheirEntryAndKeepEverythingElse)
{
    TempDir dir;
    const fs::path path =
        dir.write("pel.ini", "; comment\n[General]\n  Language = old\nTray=True\n\n[Snapshot]\nCount=1\n");
    clsIni ini;
    ini.FileName(path.string());
    EXPECT_TRUE(ini.FileWrite("GENERAL", "language", "[US] English"));
    EXPECT_TRUE(ini.FileWrite("General", "NewKey", "v"));
    EXPECT_TRUE(ini.FileWrite("Snapshot", "Url1", "http://example.com/?a=b"));
    EXPECT_TRUE(ini.FileWrite("Fillbee", "Master", "x"));
    EXPECT_EQ(dir.read("pel.ini"), "; comment\n[General]\n  Language =[US] English\nTray=True\nNewKey=v\n\n"
                                   "[Snapshot]\nCount=1\nUrl1=http://example.com/?a=b\n[Fillbee]\nMaster=x\n");
}

TEST(Ini, FileWithoutFinalLineEndGetsOneBeforeNewLines)
{
    TempDir dir;
    dir.write("pel.ini", "[General]\r\nTray=True");
    clsIni ini;
    ini.FileName((dir / "pel.ini").string());
    EXPECT_TRUE(ini.FileWrite("General", "Sound", "False"));
    EXPECT_TRUE(ini.FileWrite("Other", "A", "1"));
    EXPECT_EQ(dir.read("pel.ini"), "[General]\r\nTray=True\r\nSound=False\r\n[Other]\r\nA=1\r\n");
}

TEST(Ini, ClosingALastLineThatEndsInCarriageReturnKeepsItsValue)
{
    TempDir dir;
    const fs::path path = dir.write("pel.ini", "[General]\nTray=True\r");
    clsIni ini;
    ini.FileName(path.string());
    EXPECT_TRUE(ini.FileWrite("General", "Sound", "False"));
    EXPECT_EQ(ini.FileRead("General", "Tray", ""), "True\r");
    dir.write("pel.ini", "[General]\nTray=True\r");
    EXPECT_TRUE(ini.FileWrite("Other", "A", "1"));
    EXPECT_EQ(ini.FileRead("General", "Tray", ""), "True\r");
    EXPECT_EQ(ini.FileRead("Other", "A", ""), "1");
}

TEST(Ini, RewriteIsAtomicAndLeavesNoStaleTail)
{
    TempDir dir;
    const fs::path path = dir.write("pel.ini", "[General]\r\nBig=" + std::string(20000, 'x') + "\r\nTail=1\r\n");
    ::chmod(path.c_str(), 0600);
    clsIni ini;
    ini.FileName(path.string());
    EXPECT_TRUE(ini.FileWrite("General", "Big", "small"));
    EXPECT_EQ(dir.read("pel.ini"), "[General]\r\nBig=small\r\nTail=1\r\n");
    struct stat st {};
    ::stat(path.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

struct WriteFailCase {
    const char* name;
    std::string file, section, entry, data;
};

class IniWriteFailTest : public ::testing::TestWithParam<WriteFailCase> {};

TEST_P(IniWriteFailTest, ReturnsFalseAndChangesNothing)
{
    const WriteFailCase& c = GetParam();
    TempDir dir;
    const std::string before = "[General]\r\nTray=True\r\n";
    dir.write("pel.ini", before);
    clsIni ini;
    ini.FileName((dir / "pel.ini").string());
    EXPECT_FALSE(ini.FileWrite(c.section, c.entry, c.data, c.file.empty() ? "" : (dir / c.file).string()));
    EXPECT_EQ(dir.read("pel.ini"), before);
    EXPECT_EQ(ini.FileRead("General", "Tray", "?"), "True");
}

INSTANTIATE_TEST_SUITE_P(
    Table, IniWriteFailTest,
    ::testing::Values(WriteFailCase{"MissingFolder", "nowhere/pel.ini", "General", "Tray", "False"},
                      WriteFailCase{"FolderAsFile", "pel.ini/x.ini", "General", "Tray", "False"},
                      WriteFailCase{"ValueWithLineBreak", "", "General", "Tray", "False\r\n[General]\r\nTray=False"},
                      WriteFailCase{"ValueWithNul", "", "General", "Tray", "a\0b"s},
                      WriteFailCase{"EntryWithEquals", "", "General", "Tray=x", "False"},
                      WriteFailCase{"EntryLikeSection", "", "General", "[Tray", "False"},
                      WriteFailCase{"EmptyEntry", "", "General", "", "False"},
                      WriteFailCase{"SectionWithBracket", "", "Gen]eral", "Tray", "False"},
                      WriteFailCase{"EmptySection", "", " ", "Tray", "False"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Ini, ReadOnlyFileIsNotRewritten)
{
    TempDir dir;
    const fs::path path = dir.write("pel.ini", "[General]\r\nTray=True\r\n");
    ::chmod(path.c_str(), 0444);
    clsIni ini;
    EXPECT_FALSE(ini.FileWrite("General", "Tray", "False", path.string()));
    EXPECT_EQ(dir.read("pel.ini"), "[General]\r\nTray=True\r\n");
}

TEST(Ini, ObjectsWritingAtOnceLoseNothing)
{
    TempDir dir;
    const std::string file = (dir / "pel.ini").string();
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([t, file] {
            for (int i = 0; i < 20; ++i) {
                clsIni ini;
                ini.FileWrite("S" + std::to_string(t % 2), "K" + std::to_string(t) + "_" + std::to_string(i),
                              std::to_string(i), file);
            }
        });
    }
    for (auto& w : writers)
        w.join();
    clsIni ini;
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(ini.FileRead("S" + std::to_string(t % 2), "K" + std::to_string(t) + "_" + std::to_string(i),
                                   "lost", file),
                      std::to_string(i));
}

TEST(AppPath, IsTheFolderOfTheModuleAndCanBeMoved)
{
    EXPECT_EQ(pel::common::AppPath(), pel::platform::programFolder()); // linked into this test program
    TempDir dir;
    pel::common::SetAppPathOverride(dir.path());
    EXPECT_EQ(pel::common::SettingsFilePath(), dir / "pel.ini");
    clsIni ini; // the default file lies in the program folder
    EXPECT_EQ(fs::path(ini.FileName()).parent_path(), dir.path());
    EXPECT_TRUE(ini.FileWrite("General", "Tray", "True"));
    EXPECT_TRUE(fs::exists(ini.FileName()));
    pel::common::SetAppPathOverride({});
    EXPECT_EQ(pel::common::AppPath(), pel::platform::programFolder());
}

} // namespace

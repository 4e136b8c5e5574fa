/*
 * Runs clsLangPack against pack files written to a temporary program folder and checks the texts,
 * the return value and the message boxes that result. The fixture points AppPath at that folder,
 * so ReadLangPack finds what writePack stored, while a dialog script collects the boxes. Return
 * value and texts are checked separately because a refused pack can still have its texts in use.
 * Tables of versions, malformed lines and refused names drive the parameterised tests, and two
 * tests read the packs that ship with the suite.
 */
#include "common/langpack/clsLangPack.h"

#include "common/settings/AppPath.h"
#include "common/strings/Windows1252.h"
#include "platform/core/AtomicFile.h"
#include "platform/testdriver/DialogScript.h"
#include "platform/ui/MessageBox.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using pel::common::clsLangPack;
using pel::common::LangPackOwner;
using pel::platform::DialogScript;
using pel::test::TempDir;
using namespace std::string_literals;

namespace {

// Version 131 satisfies the main program's 130, so tests that load this pack see no version box.
constexpr char kDefaultPack[] = "Version 131\n1\tdefault one\n2\tdefault two\n";

// A program folder of its own with a "LangPacks" folder holding the default pack.
class LangPackTest : public ::testing::Test {
protected:
    // dir_ is a member, so it exists before this body runs, and the destructor resets the override
    // before dir_ goes away.
    LangPackTest() { pel::common::SetAppPathOverride(dir_.path()); }
    ~LangPackTest() override { pel::common::SetAppPathOverride({}); }

    void writePack(const std::string& name, const std::string& content) { dir_.write("LangPacks/" + name, content); }
    std::vector<std::string> prompts() const
    {
        std::vector<std::string> result;
        for (const auto& box : script_.messageBoxes())
            result.push_back(box.prompt);
        return result;
    }

    TempDir dir_;
    DialogScript script_;
};

// The first line has the byte order mark in front of a comment, which is recognised only if the
// mark is removed first. The last line lacks its LF but is still stored, since the first line had
// one.
TEST_F(LangPackTest, ReadsTextLinesAndSkipsTheRest)
{
    writePack("Deutsch", "\xEF\xBB\xBF; comment\n"
                         "' another comment\n"
                         "# and another\n"
                         "\n"
                         "   \n"
                         "Version 130\n"
                         "1\t  spaced text  \n"
                         " 2 \tnumber with blanks\n"
                         "3\tfirst\n"
                         "3\treplaced\n"
                         "4\ttext\tignored after a second tab\n"
                         "5\t\n"
                         "6\tcaption%%tip\r\n"
                         "1000\tlast number\n"
                         "7\tlast line without line end");
    clsLangPack pack;
    EXPECT_TRUE(pack.ReadLangPack("Deutsch"));
    EXPECT_EQ(prompts(), std::vector<std::string>{});
    // Blanks are trimmed around the number only; those in the text are kept.
    EXPECT_EQ(pack.TrRes(1), "  spaced text  ");
    EXPECT_EQ(pack.TrRes(2), "number with blanks");
    EXPECT_EQ(pack.TrRes(3), "replaced");
    EXPECT_EQ(pack.TrRes(4), "text");
    // A number with an empty text looks the same as number 8, which the pack does not hold.
    EXPECT_EQ(pack.TrRes(5), "");
    EXPECT_EQ(pack.TrRes(6), "caption%%tip");
    EXPECT_EQ(pack.TrRes(1000), "last number");
    EXPECT_EQ(pack.TrRes(7), "last line without line end");
    EXPECT_EQ(pack.TrRes(8), "");
    EXPECT_EQ(pack.TrRes(-1), "");
    EXPECT_EQ(pack.TrRes(1001), "");
    EXPECT_EQ(pack.LangPack().size(), 1001u);
}

// The same words are written in both encodings and must come out as the same UTF-8 texts. In the
// third case the bytes C3 BC, one letter in UTF-8, are read as two Windows-1252 characters.
// Literals are split before "ffnen" because a hex escape would take the letters f as further
// digits.
TEST_F(LangPackTest, APackIsWindows1252UnlessItStartsWithTheUtf8Mark)
{
    struct Case {
        const char* what;
        std::string content;
        std::vector<std::string> texts; // 1, 2 and 3
    } cases[] = {
        {"Windows-1252",
         "Version 131\n1\tHinzuf\xFCgen\n2\t\xD6"
         "ffnen\n3\t\x80 \x93zitiert\x94\n",
         {"Hinzuf\u00fcgen", "\u00d6ffnen", "\u20ac \u201czitiert\u201d"}},
        {"UTF-8 with the mark",
         "\xEF\xBB\xBFVersion 131\n1\tHinzuf\xC3\xBCgen\n2\t\xC3\x96"
         "ffnen\n3\t\xE2\x82\xAC \xE2\x80\x9Czitiert\xE2\x80\x9D\n",
         {"Hinzuf\u00fcgen", "\u00d6ffnen", "\u20ac \u201czitiert\u201d"}},
        // Nothing is guessed from the bytes: without the mark they are Windows-1252.
        {"UTF-8 without the mark",
         "Version 131\n1\tHinzuf\xC3\xBCgen\n2\tplain\n3\t\n",
         {"Hinzuf\u00c3\u00bcgen", "plain", ""}},
    };
    for (const Case& c : cases) {
        writePack("Deutsch", c.content);
        clsLangPack pack;
        EXPECT_TRUE(pack.ReadLangPack("Deutsch")) << c.what;
        EXPECT_EQ((std::vector<std::string>{pack.TrRes(1), pack.TrRes(2), pack.TrRes(3)}), c.texts) << c.what;
    }
    EXPECT_EQ(prompts(), std::vector<std::string>{});
}

// Every pack that ships with the suite reads as it did when packs were UTF-8:
// it is plain ASCII or starts with the mark.
TEST_F(LangPackTest, ShippedPacksReadTheSameAsUtf8)
{
    const std::filesystem::path folder = std::filesystem::path(PEL_SHIPPED_DEFAULT_PACK).parent_path();
    int packs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const auto content = pel::platform::readWholeFile(entry.path());
        ASSERT_TRUE(content) << content.message();
        std::string_view asUtf8 = *content;
        // The expected text is the file without its mark, as decodeMarked is to return it.
        if (asUtf8.starts_with(pel::common::Windows1252::kUtf8Bom))
            asUtf8.remove_prefix(pel::common::Windows1252::kUtf8Bom.size());
        // An unmarked pack with a byte from 0x80 up fails here, because decoding turns that byte
        // into a longer UTF-8 sequence.
        EXPECT_EQ(pel::common::Windows1252::decodeMarked(*content), asUtf8) << entry.path();
        ++packs;
    }
    // Without this, a folder with no packs would pass, as the loop would compare nothing.
    EXPECT_GE(packs, 1);
}

// A pack whose lines end in CR alone has no LF: it holds no line at all.
TEST_F(LangPackTest, APackWithoutLineFeedsStoresNothing)
{
    struct Case {
        const char* what;
        std::string content;
    } cases[] = {
        {"version first", "Version 131\r1\tHello\r2\tWorld\r"},
        {"texts first", "1\tHello\r2\tWorld\rVersion 131\r"},
        {"one line without its LF", "Version 131"},
    };
    for (const Case& c : cases) {
        writePack("CrOnly", c.content);
        // A script for each case, so the count of one box below does not include boxes of earlier
        // cases.
        DialogScript script;
        clsLangPack pack;
        EXPECT_FALSE(pack.ReadLangPack("CrOnly")) << c.what;
        ASSERT_EQ(script.messageBoxes().size(), 1u) << c.what;
        EXPECT_EQ(script.messageBoxes()[0].prompt,
                  "Missing version in language pack or it's corrupted, please change language!!")
            << c.what;
        const std::vector<std::string> texts = pack.LangPack();
        // The table has its full size although no line was stored, because ReadLangPack sizes it
        // before opening the file.
        EXPECT_EQ(texts.size(), 1001u) << c.what;
        EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [](const std::string& t) { return !t.empty(); }), 0)
            << c.what;
    }
}

// The table has no entries at all until a pack is read, so even number 0 is out of range and gives
// an empty text.
TEST_F(LangPackTest, NoTextsBeforeAPackIsRead)
{
    clsLangPack pack;
    EXPECT_EQ(pack.TrRes(0), "");
    EXPECT_TRUE(pack.LangPack().empty());
}

struct VersionCase {
    // Becomes part of the test's name, so it must be unique in its table and free of blanks and
    // punctuation.
    const char* name;
    LangPackOwner owner;
    // Holds its own line end, so an empty string leaves the pack with no version line rather than
    // a blank one.
    std::string versionLine;
    bool accepted;
    std::string message; // "" when none is shown
};

class VersionCheckTest : public LangPackTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionCheckTest, ComparesThePackVersionWithTheDeliverable)
{
    const VersionCase& c = GetParam();
    // Text 145 is what checkVersion shows for an older pack, so the expected message tells the
    // pack's own warning from the built-in fallback.
    writePack("Pack", c.versionLine + "145\tolder pack warning\n10\tkept\n");
    clsLangPack pack(c.owner);
    EXPECT_EQ(pack.ReadLangPack("Pack"), c.accepted);
    EXPECT_EQ(pack.TrRes(10), "kept"); // the texts stay in use either way
    // ASSERT rather than EXPECT, because the lines below index the first box.
    ASSERT_EQ(script_.messageBoxes().size(), c.message.empty() ? 0u : 1u);
    if (!c.message.empty()) {
        EXPECT_EQ(script_.messageBoxes()[0].prompt, c.message);
        EXPECT_EQ(script_.messageBoxes()[0].title, pack.Title());
        EXPECT_EQ(script_.messageBoxes()[0].buttons, pel::platform::vbOKOnly);
    }
}

const std::string kMissing = "Missing version in language pack or it's corrupted, please change language!!";

// "Version 1 3 1" reads as 131 and "131 beta" stops at the b. "1.3" is a real 1.3, far below 130.
// "new" reads as 0 and so counts as older, while "Version " has nothing after its separator and
// counts as missing. The same 130 that suits the main program is too old for the hosts editor.
INSTANTIATE_TEST_SUITE_P(
    Table, VersionCheckTest,
    ::testing::Values(
        VersionCase{"Equal", LangPackOwner::MainProgram, "Version 130\n", true, ""},
        VersionCase{"Newer", LangPackOwner::MainProgram, "Version 131\n", true, ""},
        VersionCase{"AnySeparator", LangPackOwner::MainProgram, "Version=131\n", true, ""},
        VersionCase{"BlanksInside", LangPackOwner::MainProgram, "Version 1 3 1\n", true, ""},
        VersionCase{"TrailingText", LangPackOwner::MainProgram, "Version 131 beta\n", true, ""},
        VersionCase{"LastLineCounts", LangPackOwner::MainProgram, "Version 100\nVersion 131\n", true, ""},
        VersionCase{"Older", LangPackOwner::MainProgram, "Version 129\n", false, "older pack warning"},
        VersionCase{"WithPoints", LangPackOwner::MainProgram, "Version 1.3\n", false, "older pack warning"},
        VersionCase{"NoNumber", LangPackOwner::MainProgram, "Version new\n", false, "older pack warning"},
        VersionCase{"Missing", LangPackOwner::MainProgram, "", false, kMissing},
        VersionCase{"Empty", LangPackOwner::MainProgram, "Version \n", false, kMissing},
        VersionCase{"HostsEditorNeeds131", LangPackOwner::HostsEditor, "Version 130\n", false, "older pack warning"},
        VersionCase{"HostsEditor", LangPackOwner::HostsEditor, "Version 131\n", true, ""},
        VersionCase{"Launcher", LangPackOwner::Launcher, "Version 100\n", true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Version 120 is below 130 and the pack has no text 145, so the built-in wording must step in;
// only its presence is checked.
TEST_F(LangPackTest, OlderPackWithoutItsWarningStillWarns)
{
    writePack("Old", "Version 120\n1\tx\n");
    clsLangPack pack;
    EXPECT_FALSE(pack.ReadLangPack("Old"));
    ASSERT_EQ(script_.messageBoxes().size(), 1u);
    EXPECT_NE(script_.messageBoxes()[0].prompt, "");
}

struct CorruptCase {
    const char* name;
    // Without a line end; the test adds it and puts a good line on either side.
    std::string badLine;
};

class CorruptPackTest : public LangPackTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptPackTest, StopsAtTheFaultyLineAndKeepsTheTextsBefore)
{
    writePack("Bad", "Version 131\n1\tbefore\n" + GetParam().badLine + "\n2\tafter\n");
    clsLangPack pack;
    EXPECT_FALSE(pack.ReadLangPack("Bad"));
    // Exactly one box: a malformed pack is reported without a version check after it.
    EXPECT_EQ(prompts(), std::vector<std::string>{"Fatal error while reading language pack - it's corrupted."});
    EXPECT_EQ(pack.TrRes(1), "before");
    EXPECT_EQ(pack.TrRes(2), "");
}

// A comment sign or "Version" counts only as the very first characters and in that exact case, so
// the first two lines are taken for text lines and fail for want of a tab. "\t\t" has a tab but an
// empty number, and tabs do not make a line blank.
INSTANTIATE_TEST_SUITE_P(
    Table, CorruptPackTest,
    ::testing::Values(CorruptCase{"BlankBeforeComment", " ; comment"}, CorruptCase{"LowerCaseVersion", "version 131"},
                      CorruptCase{"NumberTooLarge", "1001\ttoo far"}, CorruptCase{"Negative", "-1\tbefore the start"},
                      CorruptCase{"NotANumber", "one\ttext"}, CorruptCase{"NoTab", "3 text without a tab"},
                      CorruptCase{"OnlyTabs", "\t\t"}),
    [](const auto& info) { return std::string(info.param.name); });

// The fallback is silent: the result is true and no box tells that "Klingon" was not found.
TEST_F(LangPackTest, MissingPackFallsBackToTheDefault)
{
    writePack("[US] English", kDefaultPack);
    clsLangPack pack;
    EXPECT_TRUE(pack.ReadLangPack("Klingon"));
    EXPECT_EQ(pack.TrRes(1), "default one");
    EXPECT_TRUE(script_.messageBoxes().empty());
}

class RefusedNameTest : public LangPackTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(RefusedNameTest, IsNeverOpenedAndTheDefaultIsUsed)
{
    writePack("[US] English", kDefaultPack);
    // Packs that a path could reach from the language-pack folder.
    dir_.write("outside", "Version 131\n1\toutside the folder\n");
    dir_.write("LangPacks/sub/inner", "Version 131\n1\tin a sub-folder\n");
    // Where a backslash is an ordinary file name character this pack really exists, so only the
    // name check keeps it from being opened.
    writePack("a\\b", "Version 131\n1\tbackslash name\n");
    clsLangPack pack;
    EXPECT_FALSE(clsLangPack::IsPlainLanguageName(GetParam()));
    // A refused name is no error to the caller: the default pack loads and the result is true.
    // Text 1 below shows which pack was read.
    EXPECT_TRUE(pack.ReadLangPack(GetParam()));
    EXPECT_EQ(pack.TrRes(1), "default one");
}

// The s suffix keeps the characters after the NUL; a plain literal would arrive as "nul", which is
// an acceptable name.
INSTANTIATE_TEST_SUITE_P(Table, RefusedNameTest,
                         ::testing::Values("../outside", "/etc/passwd", "sub/inner", "sub/../../outside", "a\\b", "..",
                                           ".", "", "name\nwith line", "tab\tname", "nul\0name"s, "\x7f"));

// The name with bytes above 0x7F guards the unsigned comparison, and "..dots" shows that leading
// dots alone are no reason to refuse.
TEST_F(LangPackTest, PlainNamesAreAccepted)
{
    for (const char* name : {"[US] English", "Suomi",
                             "Fran\xc3\xa7"
                             "ais",
                             "..dots", "x.lng"})
        EXPECT_TRUE(clsLangPack::IsPlainLanguageName(name)) << name;
}

TEST_F(LangPackTest, NoPackAtAllLeavesEmptyTextsAndTheWindowsAlone)
{
    clsLangPack pack;
    EXPECT_FALSE(pack.ReadLangPack("Klingon"));
    EXPECT_EQ(prompts(), std::vector<std::string>{"Cannot find default language pack: English"});
    const std::vector<std::string> texts = pack.LangPack();
    // The table is full-sized but empty, so the design texts checked below survive only because no
    // pack counts as loaded; otherwise text 1 would blank the button.
    EXPECT_EQ(texts, std::vector<std::string>(1001));
    EXPECT_EQ(pack.TrRes(1), "");

    QWidget form;
    auto* button = new QPushButton("design", &form);
    button->setToolTip("design tip");
    pel::common::SetTextNumber(button, 1);
    // The second argument selects the overload that also does the menus; its value is ignored.
    pack.SetLanguage(&form, true);
    EXPECT_EQ(button->text(), "design");
    EXPECT_EQ(button->toolTip(), "design tip");
}

TEST_F(LangPackTest, HandedOverTextsAreCopied)
{
    std::vector<std::string> texts = {"zero", "one", "two"};
    clsLangPack host, plugin(LangPackOwner::QuickSearch);
    plugin.LangPack(texts);
    // Changed after the hand-over, to show that the plugin does not refer to the caller's list.
    texts[1] = "changed";
    EXPECT_EQ(plugin.TrRes(1), "one");
    // Just past the end of a three-entry table, though well within the numbers a pack file may
    // use.
    EXPECT_EQ(plugin.TrRes(3), "");

    writePack("[US] English", kDefaultPack);
    ASSERT_TRUE(host.ReadLangPack("[US] English"));
    plugin.LangPack(host.LangPack());
    EXPECT_EQ(plugin.LangPack(), host.LangPack());
    EXPECT_EQ(plugin.TrRes(2), "default two");

    // The table keeps one empty entry instead of becoming empty.
    plugin.LangPack({});
    EXPECT_EQ(plugin.LangPack(), std::vector<std::string>{""});
}

// The pack that ships with the suite loads in every deliverable that reads packs.
TEST_F(LangPackTest, ShippedDefaultPackIsAcceptedEverywhere)
{
    const auto content = pel::platform::readWholeFile(PEL_SHIPPED_DEFAULT_PACK);
    ASSERT_TRUE(content) << content.message();
    writePack("[US] English", *content);
    // These owners ask for 130, 131 and 100, so the shipped pack has to be at least at 131.
    for (LangPackOwner owner : {LangPackOwner::MainProgram, LangPackOwner::HostsEditor, LangPackOwner::Launcher}) {
        clsLangPack pack(owner);
        EXPECT_TRUE(pack.ReadLangPack("[US] English"));
        EXPECT_EQ(pack.TrRes(110), "&File");
        // Makes sure the shipped pack has its own older-pack warning and does not depend on the
        // fallback.
        EXPECT_NE(pack.TrRes(145), "");
    }
    EXPECT_EQ(prompts(), std::vector<std::string>{});
}

} // namespace

// Site dumps exchanged with other programs of the format: values stored and read
// verbatim, Windows-1252 files, line ends of the memo, damaged dumps, and values
// that only look like markers. The dumps of other programs come from an
// independent writer (ForeignDump.h), not from the site manager's own.
#include "plugins/sitemanager/SiteDumpFormat.h"
#include "plugins/sitemanager/tests/ForeignDump.h"
#include "plugins/sitemanager/tests/SitemanFixture.h"

#include "common/crypto/clsCryptoAPI.h"
#include "platform/testdriver/SimDriver.h"

namespace pel::siteman::test {
namespace {

namespace fs = std::filesystem;
using com::byRef;
using com::Variant;

// A login address of 316 characters, as single sign-on services write them.
std::string longAddress()
{
    std::string url = "https://login.example/sso/authorize?client_id=shop&state=";
    url += std::string(316 - url.size() - 12, 'x');
    url += "&lang=de-DE#";
    return url;
}

class DumpExchangeTest : public SitemanFixture {
protected:
    DumpExchangeTest() { moduleState().setMasterPassword("none_set_pw"); }

    // The site info that the site manager reads from a dump file.
    SiteInfo infoOf(const std::string& path)
    {
        Variant p = path;
        return SiteInfo::fromText(siteMan->call("GetDumpInfo", byRef(p), true).toString());
    }
    // WriteHTML as the site editor calls it; the file's bytes, decrypted, or
    // nothing when the site was refused.
    std::optional<std::string> write(const SiteInfo& s)
    {
        const std::string path = (dumpFolder() / "written.pmc").string();
        fs::remove(path);
        if (!siteMan
                 ->call("WriteHTML", s[InfoField::PageURL], s[InfoField::PageTitle], s[InfoField::Date],
                        s[InfoField::Memo], s[InfoField::PageName], s[InfoField::Style], s[InfoField::User],
                        s[InfoField::Pass], s[InfoField::Alias], false, path, true)
                 .toBool())
            return std::nullopt;
        common::clsCryptoAPI crypto;
        return crypto.DeCryptText(dir.read("Dump/written.pmc"));
    }
    // The value of field n as a reader that knows only the format finds it.
    static std::string storedValue(const std::string& bytes, int n)
    {
        const std::string start = "@" + std::to_string(n) + "_peltag", end = "peltag_@" + std::to_string(n) + "\"";
        const std::size_t from = bytes.find(start) + start.size();
        return bytes.substr(from, bytes.find(end, from) - from);
    }

    // The info fields as a reader of the format that takes the first
    // occurrence of each start marker and of each end marker in the whole file
    // finds them; nothing when it finds the file damaged.
    static std::optional<SiteInfo> firstOccurrenceInfo(const std::string& bytes)
    {
        SiteInfo info;
        for (int n = 1; n <= 10; ++n) {
            const std::string start = "@" + std::to_string(n) + "_peltag";
            const std::size_t from = bytes.find(start), end = bytes.find("peltag_@" + std::to_string(n));
            if (from == std::string::npos || end == std::string::npos || end < from + start.size())
                return std::nullopt;
            info.fields[static_cast<std::size_t>(n - 1)] = bytes.substr(from + start.size(), end - from - start.size());
        }
        return info;
    }

    com::Ref<com::Dispatch> siteMan = newSiteMan();
};

TEST_F(DumpExchangeTest, ValuesOfOtherProgramsReadAsTheyAreStored)
{
    ForeignDump dump;
    dump.title = "Shop \"North\" sign-in";
    dump.url = longAddress();
    dump.memo = "R&amp;D, see &quot;terms&quot;";
    dump.user = "jdoe@8_";
    dump.pass = "a&b";
    dump.alias = "shop";
    const SiteInfo info = infoOf(dump.store(dir, "shop.pmc"));
    EXPECT_EQ(info[InfoField::PageTitle], dump.title);
    EXPECT_EQ(info[InfoField::PageURL], dump.url);
    EXPECT_EQ(info[InfoField::Memo], dump.memo);
    EXPECT_EQ(info[InfoField::User], dump.user);
    EXPECT_EQ(info[InfoField::Pass], dump.pass);
    EXPECT_EQ(info[InfoField::Alias], "shop");
    EXPECT_TRUE(boxTexts().empty());
}

TEST_F(DumpExchangeTest, ValuesAreWrittenAsTheyAre)
{
    SiteInfo s;
    s[InfoField::PageTitle] = "Shop \"North\" sign-in";
    s[InfoField::PageURL] = longAddress();
    s[InfoField::Memo] = "R&amp;D, see &quot;terms&quot; & \"more\"";
    s[InfoField::Pass] = "p\"w&";
    const std::optional<std::string> bytes = write(s);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(storedValue(*bytes, 1), s[InfoField::PageTitle]);
    EXPECT_EQ(storedValue(*bytes, 2), s[InfoField::PageURL]);
    EXPECT_EQ(storedValue(*bytes, 4), s[InfoField::Memo]);
    EXPECT_EQ(storedValue(*bytes, 8), s[InfoField::Pass]);
}

TEST_F(DumpExchangeTest, Windows1252DumpIsShownCheckedAndFilledInUnicode)
{
    ForeignDump dump;
    dump.title = "M\xFC"
                 "ller \x80 Konto";
    dump.url = "http://shop.example/login";
    dump.pass = "K\xE4se";
    dump.fields = {{"user", "<input name=\"user\" value=\"J\xFCrgen\">"},
                   {"note", "<textarea name=\"note\">Gr\xFC\xDF"
                            "e</textarea>"}};
    dump.store(dir, "shop.pmc");

    platform::sim::Driver driver;
    driver.addPage("http://shop.example/login",
                   "<html><body><form><input name=user><textarea name=note></textarea></form></body></html>");
    const platform::BrowserPtr browser = driver.openBrowser("http://shop.example/login");
    script.answerInputBox("K\xC3\xA4se");
    Variant url = "http://shop.example/login";
    siteMan->call("FillIE", byRef(url), Variant(static_cast<int32_t>(browser->hwnd())));

    EXPECT_TRUE(siteMan->get("PasswordStatus").toBool()) << "the site password typed as it reads";
    const auto fields = browser->document()->getElementsByTagName("INPUT");
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields[0]->value(), "J\xC3\xBCrgen");
    EXPECT_EQ(browser->document()->getElementsByTagName("TEXTAREA").at(0)->value(), "Gr\xC3\xBC\xC3\x9F"
                                                                                    "e");
    EXPECT_EQ(SiteInfo::fromText(siteMan->get("DumpInfo").toString())[InfoField::PageTitle],
              "M\xC3\xBCller \xE2\x82\xAC Konto");
}

// Read: a file that starts with the UTF-8 byte-order mark is UTF-8, every other
// one Windows-1252, whatever its bytes look like.
TEST_F(DumpExchangeTest, FileIsUtf8OnlyWhenItStartsWithTheByteOrderMark)
{
    struct Case {
        const char* what;
        std::string bom;   // written before the page's markup
        std::string title; // the bytes
        std::string read;  // UTF-8
    };
    const Case cases[] = {
        {"Windows-1252", "", "M\xFCller", "M\xC3\xBCller"},
        {"Windows-1252 that forms valid UTF-8", "", "Ma\xDF\x80", "Ma\xC3\x9F\xE2\x82\xAC"},
        {"Windows-1252 that forms valid UTF-8, too", "",
         "\xD6\xA7"
         "12",
         "\xC3\x96\xC2\xA7"
         "12"},
        {"UTF-8 with the mark", "\xEF\xBB\xBF", "\xD0\x96uk Ma\xC3\x9F\xE2\x82\xAC",
         "\xD0\x96uk Ma\xC3\x9F\xE2\x82\xAC"},
        {"UTF-8 of an earlier version, without the mark", "", "J\xC3\xBCrgen",
         "J\xC3\x83\xC2\xBC"
         "rgen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ForeignDump dump;
        dump.title = c.title;
        dump.url = "http://shop.example/login";
        const std::string path = (dumpFolder() / "shop.pmc").string();
        common::clsCryptoAPI crypto;
        dir.write("Dump/shop.pmc", crypto.CryptText(c.bom + dump.text()));
        EXPECT_EQ(infoOf(path)[InfoField::PageTitle], c.read);

        ASSERT_TRUE(siteMan->call("GetAllDumpsInfo").toBool()) << "listed";
        const std::vector<std::string> all = siteMan->get("AllDumps").toStringArray();
        ASSERT_EQ(all.size(), 2u);
        EXPECT_EQ(SiteInfo::fromText(all[1])[InfoField::PageTitle], c.read);
    }
    EXPECT_TRUE(boxTexts().empty());
}

// Write: Windows-1252 whenever every character fits, else UTF-8 that starts
// with the byte-order mark.
TEST_F(DumpExchangeTest, WriterUsesWindows1252WhereEveryCharacterFits)
{
    struct Case {
        const char* what;
        std::string title;  // UTF-8
        std::string stored; // the bytes between the markers
        bool utf8 = false;  // the file is UTF-8, with the mark
    };
    const Case cases[] = {
        {"umlauts", "J\xC3\xBCrgen \xE2\x82\xAC", "J\xFCrgen \x80"},
        {"ASCII", "plain", "plain"},
        {"Windows-1252 bytes that also form UTF-8", "Ma\xC3\x9F\xE2\x82\xAC", "Ma\xDF\x80"},
        {"Windows-1252 bytes that also form UTF-8, too", "\xC3\x83\xC2\xA4", "\xC3\xA4"},
        {"a character beyond Windows-1252: UTF-8", "\xD0\x96uk \xC3\xBC", "\xD0\x96uk \xC3\xBC", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SiteInfo s;
        s[InfoField::PageTitle] = c.title;
        s[InfoField::Memo] = c.title;
        const std::optional<std::string> bytes = write(s);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(storedValue(*bytes, 1), c.stored);
        EXPECT_EQ(bytes->starts_with("\xEF\xBB\xBF<html>"), c.utf8);
        EXPECT_EQ(bytes->starts_with("<html>"), !c.utf8);
        EXPECT_EQ(infoOf((dumpFolder() / "written.pmc").string())[InfoField::PageTitle], c.title);
    }
}

TEST_F(DumpExchangeTest, MemoIsStoredWithCrLfAndReadWithTheLineEndsOfTheFile)
{
    SiteInfo s;
    s[InfoField::Memo] = "one\ntwo\rthree\r\nfour";
    const std::optional<std::string> bytes = write(s);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(storedValue(*bytes, 4), "one\r\ntwo\r\nthree\r\nfour");
    EXPECT_TRUE(boxTexts().empty());

    ForeignDump dump;
    dump.memo = "unix\nline ends\n";
    EXPECT_EQ(infoOf(dump.store(dir, "lf.pmc"))[InfoField::Memo], dump.memo);
}

// A dump that would read differently from what was stored is listed as damaged,
// with a box that names its file, and never read another way.
TEST_F(DumpExchangeTest, DamagedDumpsAreNotListed)
{
    ForeignDump good;
    good.title = "Good";
    good.store(dir, "0good.pmc");

    ForeignDump nulMemo;
    nulMemo.memo = std::string("a\0b\0c", 5);
    nulMemo.pass = "thePass";
    ForeignDump oneInUser;
    oneInUser.user = "one\x01two";
    ForeignDump lostFirstEnd;
    lostFirstEnd.title = "T";
    lostFirstEnd.pass = "hunter2";
    lostFirstEnd.alias = "a";
    std::string lost = lostFirstEnd.text();
    lost.erase(lost.find("peltag_@1\""), 9);
    ForeignDump endBeforeStart;
    std::string swapped = endBeforeStart.text();
    swapped.insert(swapped.find("@2_peltag"), "peltag_@2");

    nulMemo.store(dir, "1nul.pmc");
    oneInUser.store(dir, "2one.pmc");
    common::clsCryptoAPI crypto;
    dir.write("Dump/3lost.pmc", crypto.CryptText(lost));
    dir.write("Dump/4swapped.pmc", crypto.CryptText(swapped));

    ASSERT_TRUE(siteMan->call("GetAllDumpsInfo").toBool());
    const std::vector<std::string> all = siteMan->get("AllDumps").toStringArray();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(SiteInfo::fromText(all[1])[InfoField::PageTitle], "Good");
    std::vector<std::string> expected;
    for (const char* name : {"1nul.pmc", "2one.pmc", "3lost.pmc", "4swapped.pmc"})
        expected.push_back("Error: GetDumpInfo, Cannot read the site file: " + (dumpFolder() / name).string());
    EXPECT_EQ(boxTexts(), expected);
}

// A value is kept only when a reader that takes the first occurrence of every
// marker in the file reads the site as stored; one that joins a neighbouring
// marker, or holds a marker of another field, is refused with a box that names
// its field. Values that only look like markers are kept.
TEST_F(DumpExchangeTest, ValuesThatOtherReadersWouldMisreadAreRefused)
{
    struct Case {
        InfoField field;
        std::string value;
        const char* refusedAs = nullptr; // the field the box names; nothing: kept
    };
    const char* const joins = " would join a marker of the site file, and other programs would read the site's values "
                              "differently; the site was not saved.";
    const Case cases[] = {
        {InfoField::Pass, "@8_peltag@8_peltag"},    {InfoField::Alias, "peltag_@1"},
        {InfoField::Memo, "a @5 b _peltag"},        {InfoField::User, "jdoe@example.org"},
        {InfoField::PageTitle, "@2_", "PageTitle"}, {InfoField::User, "jdoe@8_", "User"},
        {InfoField::Memo, "_@5 five", "Memo"},      {InfoField::PageTitle, "see @2_peltag here", "PageTitle"},
        {InfoField::Style, "x@9_peltag", "Style"},  {InfoField::Date, "d peltag_@8", "Date"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const std::size_t boxesBefore = boxTexts().size();
        const auto newBoxes = [&] {
            const std::vector<std::string> all = boxTexts();
            return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(boxesBefore), all.end());
        };
        SiteInfo s;
        s[InfoField::PageURL] = "http://a.example/";
        s[InfoField::User] = "jdoe";
        s[c.field] = c.value;
        const std::optional<std::string> bytes = write(s);
        if (c.refusedAs) {
            EXPECT_FALSE(bytes);
            EXPECT_EQ(newBoxes(),
                      std::vector<std::string>{"Error: WriteHTML, The value of " + std::string(c.refusedAs) + joins});
            continue;
        }
        ASSERT_TRUE(bytes);
        EXPECT_EQ(firstOccurrenceInfo(*bytes), s);
        EXPECT_EQ(infoOf((dumpFolder() / "written.pmc").string()), s);
        EXPECT_TRUE(newBoxes().empty());
    }
}

TEST_F(DumpExchangeTest, ValueHoldingItsOwnEndMarkerIsRefusedByName)
{
    SiteInfo s;
    s[InfoField::Memo] = "ends peltag_@4 early";
    EXPECT_FALSE(write(s));
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Error: WriteHTML, The value of Memo holds the text \"peltag_@4\", "
                                                   "which ends that value in a site file; the site was not saved."});
}

// A dump without an alias whose page holds the alias's start marker many times
// (allowed: the alias is optional, the page text is anything) is read in work
// that grows with its size, not with its square: the reader's searches go over
// each byte a few times at most.
TEST_F(DumpExchangeTest, ManyAliasStartMarkersAreReadInOnePass)
{
    ForeignDump dump;
    dump.title = "Markers";
    dump.url = "http://shop.example/login";
    dump.memo = "@10_peltag in the memo";
    dump.passwords = "pw";
    dump.withAlias = false;
    for (const int markers : {2000, 20000}) {
        SCOPED_TRACE(markers);
        std::string note = "<textarea name=\"note\">";
        for (int i = 0; i < markers; ++i)
            note += "@10_peltag peltag_@1 ";
        dump.fields = {{"note", note + "</textarea>"}};
        const std::string text = dump.text();

        std::size_t searched = 0;
        const std::optional<SiteInfo> info = SiteDumpFormat::readInfo(text, searched);
        ASSERT_TRUE(info);
        EXPECT_EQ((*info)[InfoField::PageTitle], "Markers");
        EXPECT_EQ((*info)[InfoField::Memo], "@10_peltag in the memo");
        EXPECT_EQ((*info)[InfoField::Passwords], "pw");
        EXPECT_EQ((*info)[InfoField::Alias], "");
        EXPECT_LE(searched, 3 * text.size()) << "bytes searched in a text of " << text.size();

        const std::string path = dump.store(dir, "markers.pmc");
        EXPECT_EQ(infoOf(path)[InfoField::PageTitle], "Markers") << "and the site manager lists it";
    }
}

} // namespace
} // namespace pel::siteman::test

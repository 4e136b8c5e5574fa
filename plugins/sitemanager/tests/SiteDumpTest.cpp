// Site dumps: the file format, encryption on disk, refusal of values the format
// cannot hold, and updates that never lose the stored site.
#include "plugins/sitemanager/DumpStore.h"
#include "plugins/sitemanager/SiteDumpFormat.h"
#include "plugins/sitemanager/tests/SitemanFixture.h"

#include "common/crypto/clsCryptoAPI.h"
#include "platform/testdriver/SimDriver.h"
#include "platform/ui/MessageBox.h"

#include <csignal>
#include <sys/resource.h>

namespace pel::siteman::test {
namespace {

namespace fs = std::filesystem;
using com::byRef;
using com::Variant;

std::vector<fs::path> dumpFiles(const fs::path& folder)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files.push_back(entry.path());
    return files;
}

// WriteHTML as the site editor calls it: encrypted, at `path` or as a new file.
bool writeSite(com::Dispatch& siteMan, const SiteInfo& s, const std::string& path = {})
{
    return siteMan
        .call("WriteHTML", s[InfoField::PageURL], s[InfoField::PageTitle], s[InfoField::Date], s[InfoField::Memo],
              s[InfoField::PageName], s[InfoField::Style], s[InfoField::User], s[InfoField::Pass], s[InfoField::Alias],
              false, path.empty() ? Variant() : Variant(path), true)
        .toBool();
}

SiteInfo sampleSite()
{
    SiteInfo s;
    s[InfoField::PageTitle] = "Mail \"Inbox\" & more";
    s[InfoField::PageURL] = "https://mail.example/login?a=1&b=2&quot;";
    s[InfoField::Date] = "17.12.2026 09:41:00";
    s[InfoField::Memo] = "first line\r\nsecond line with <b>markup</b> and &amp;";
    s[InfoField::PageName] = "Mail - Login";
    s[InfoField::Style] = "mail.example,login.asp";
    s[InfoField::User] = "jdoe@example.org";
    s[InfoField::Pass] = "site \"pw\"";
    s[InfoField::Alias] = "mail";
    return s;
}

class Counter : public com::DispatchObject {
public:
    Counter()
    {
        addMethod("SiteinfoUpdated", [this](com::CallArgs&) {
            ++count;
            return Variant();
        });
    }
    int count = 0;
};

class SiteDumpTest : public SitemanFixture {};

TEST_F(SiteDumpTest, AllTenFieldsRoundTripThroughAnEncryptedDump)
{
    platform::sim::Driver driver;
    driver.addPage("https://mail.example/login", "<html><body><form><input name=user value=jdoe>"
                                                 "<input type=password name=pw1 value='s3cr&quot;t'>"
                                                 "<input type=password name=pw2 value=two></form></body></html>");
    const platform::BrowserPtr browser = driver.openBrowser("https://mail.example/login");

    auto siteMan = newSiteMan();
    auto counter = com::makeRef<Counter>();
    siteMan->advise(counter);
    siteMan->call("GetElements_start", Variant(static_cast<int32_t>(browser->hwnd())));
    SiteInfo site = sampleSite();
    ASSERT_TRUE(writeSite(*siteMan, site));
    EXPECT_EQ(siteMan->get("NumberOfFieldsFound").toLong(), 3);
    EXPECT_EQ(counter->count, 1);

    const std::vector<fs::path> files = dumpFiles(dumpFolder());
    ASSERT_EQ(files.size(), 1u);
    const std::string name = files[0].filename().string();
    EXPECT_EQ(name.size(), 32u + 4u);
    EXPECT_EQ(name.find_first_not_of("0123456789ABCDEF"), 32u);
    EXPECT_EQ(fs::status(files[0]).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    const std::string onDisk = dir.read("Dump/" + name);
    EXPECT_EQ(onDisk.find("peltag"), std::string::npos) << "the dump is stored encrypted";

    Variant path = name;
    const std::string info = siteMan->call("GetDumpInfo", byRef(path)).toString();
    EXPECT_EQ(path.toString(), (dumpFolder() / name).string());
    site[InfoField::Passwords] = "s3cr\"t,two";
    EXPECT_EQ(SiteInfo::fromText(info), site);
    EXPECT_TRUE(boxTexts().empty());
}

TEST_F(SiteDumpTest, TextKeepsTheOriginalLayout)
{
    SiteInfo s;
    s[InfoField::PageTitle] = "T";
    s[InfoField::PageURL] = "http://a.example/";
    s[InfoField::Date] = "D";
    s[InfoField::Memo] = "M";
    s[InfoField::PageName] = "N";
    s[InfoField::Style] = "S";
    s[InfoField::User] = "U";
    s[InfoField::Pass] = "P";
    s[InfoField::Alias] = "A";
    const auto none = SiteDumpFormat::compose(s, {}, "No editable fields");
    ASSERT_TRUE(none) << none.message();
    const std::vector<std::string> lines = splitAt(none->text, '\n');
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0],
              "<html><head><title>Tavro Pelmora Ruzazavav, Sitedump</title><base "
              "href=\"www.tavro-pelmora.example/PEL\"></head><body bgcolor=\"#F7F4F5\"><p><font face=\"Verdana\" "
              "size=\"3\">T<br></font><font face=\"Verdana\" size=\"1\">http://a.example/<br>D</font></p><form "
              "method=\"POST\"><input type=\"hidden\" name=\"PageTitle\" value=\"@1_peltagTpeltag_@1\"> <input "
              "type=\"hidden\" name=\"PageURL\" value=\"@2_peltaghttp://a.example/peltag_@2\"> <input type=\"hidden\" "
              "name=\"Date\" value=\"@3_peltagDpeltag_@3\"><input type=\"hidden\" name=\"Memo\" "
              "value=\"@4_peltagMpeltag_@4\"> <input type=\"hidden\" name=\"PageName\" value=\"@5_peltagNpeltag_@5\"> "
              "<input type=\"hidden\" name=\"Style\" value=\"@6_peltagSpeltag_@6\"> <input type=\"hidden\" "
              "name=\"User\" value=\"@7_peltagUpeltag_@7\"> <input type=\"hidden\" name=\"Pass\" "
              "value=\"@8_peltagPpeltag_@8\"> <input type=\"hidden\" name=\"Alias\" value=\"@10_peltagApeltag_@10\"> "
              "<p>\r");
    EXPECT_EQ(lines[1], " <br>No editable fields.<br> \r");
    EXPECT_EQ(lines[2], "<input type=\"hidden\" name=\"Passwords\" value=\"@9_peltagpeltag_@9\">\r");
    EXPECT_EQ(lines[3], "<br><br></p></form> <p><br><br></p></body></html>\r");
    EXPECT_EQ(lines[4], "");

    // Captured fields: a name line and an outer-HTML line each; an empty password
    // value gets the field's value, and the values join the Passwords field.
    const std::vector<FieldRecord> fields = {
        {"<input type=\"password\" name=\"a\" value=\"\">", "a", "password", "x&y"},
        {"<input name=\"b\" value=\"1\">", "b", "text", "1"},
        {"<input type=\"password\" name=\"c\" value=\"\">", "c", "password", ""},
    };
    const auto two = SiteDumpFormat::compose(s, fields, "unused");
    ASSERT_TRUE(two) << two.message();
    EXPECT_EQ(two->fieldCount, 3);
    EXPECT_EQ(two->passwords, "x&y,");
    const std::vector<std::string> withFields = splitAt(two->text, '\n');
    EXPECT_EQ(withFields[1], "a<br>\r");
    EXPECT_EQ(withFields[2], "<input type=\"password\" name=\"a\" value=\"x&amp;y\"><br><br>\r");
    EXPECT_EQ(withFields[3], "b<br>\r");
    EXPECT_EQ(withFields[7], "<input type=\"hidden\" name=\"Passwords\" value=\"@9_peltagx&y,peltag_@9\">\r");
}

TEST_F(SiteDumpTest, ValuesTheFormatCannotHoldAreRefusedAndNothingIsWritten)
{
    struct Case {
        InfoField field;
        std::string value;
        std::string box; // how the box starts: the field it names, and why
    };
    const Case cases[] = {
        {InfoField::PageTitle, "see peltag_@1 here", "The value of PageTitle holds the text \"peltag_@1\""},
        {InfoField::Memo, "ends peltag_@4 early", "The value of Memo holds the text \"peltag_@4\""},
        {InfoField::Style, "x peltag_@6", "The value of Style holds the text \"peltag_@6\""},
        {InfoField::Alias, std::string("nul\0inside", 10), "The value of Alias holds a control character"},
        {InfoField::User, "one\x01two", "The value of User holds a control character"},
    };
    auto siteMan = newSiteMan();
    for (const Case& c : cases) {
        SiteInfo s = sampleSite();
        s[c.field] = c.value;
        EXPECT_FALSE(writeSite(*siteMan, s)) << c.value;
    }
    EXPECT_TRUE(dumpFiles(dumpFolder()).empty());
    const auto boxes = script.messageBoxes();
    ASSERT_EQ(boxes.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& box = boxes[i];
        EXPECT_EQ(box.title, "Fillbee!");
        EXPECT_TRUE(box.prompt.starts_with("Error: WriteHTML, " + cases[i].box)) << box.prompt;
    }
}

TEST_F(SiteDumpTest, MarkersDecideWhatReads)
{
    const std::string good = "@1_peltagT"
                             "peltag_@1@2_peltagUpeltag_@2@3_peltagpeltag_@3@4_peltagpeltag_@4"
                             "@5_peltagpeltag_@5@6_peltagpeltag_@6@7_peltagpeltag_@7@8_peltagpeltag_@8"
                             "@9_peltagpwpeltag_@9";
    struct Case {
        std::string text;
        bool readable;
        std::string alias;
    };
    const Case cases[] = {
        {good, true, ""},                                                      // no alias: an older dump
        {good + "@10_peltagshortpeltag_@10", true, "short"},                   // alias
        {good + "@10_peltagbroken", true, ""},                                 // alias without its end
        {"peltag_@1" + good, false, ""},                                       // end before start
        {std::string(good).replace(good.find("peltag_@4"), 9, ""), false, ""}, // end missing
    };
    for (const Case& c : cases) {
        const auto info = SiteDumpFormat::readInfo(c.text);
        ASSERT_EQ(info.has_value(), c.readable) << c.text;
        if (info) {
            EXPECT_EQ((*info)[InfoField::PageTitle], "T");
            EXPECT_EQ((*info)[InfoField::Passwords], "pw");
            EXPECT_EQ((*info)[InfoField::Alias], c.alias);
        }
    }

    // An unreadable dump on disk: a box, or "ERROR" when asked for no box.
    common::clsCryptoAPI crypto;
    dir.write("Dump/broken.pmc", crypto.CryptText(cases[4].text));
    auto siteMan = newSiteMan();
    Variant path = (dumpFolder() / "broken.pmc").string();
    EXPECT_EQ(siteMan->call("GetDumpInfo", byRef(path), true, true).toString(), "ERROR");
    EXPECT_TRUE(script.messageBoxes().empty());
    EXPECT_EQ(siteMan->call("GetDumpInfo", byRef(path), true).toString(), "");
    EXPECT_EQ(boxTexts(),
              std::vector<std::string>{"Error: GetDumpInfo, Cannot read the site file: " + path.toString()});
}

TEST_F(SiteDumpTest, SiteListHoldsTheReadableDumpsInOrder)
{
    auto siteMan = newSiteMan();
    EXPECT_FALSE(siteMan->call("GetAllDumpsInfo").toBool());

    SiteInfo a = sampleSite(), b = sampleSite();
    a[InfoField::PageTitle] = "A";
    b[InfoField::PageTitle] = "B";
    ASSERT_TRUE(writeSite(*siteMan, a, (dumpFolder() / "1.pmc").string()));
    ASSERT_TRUE(writeSite(*siteMan, b, (dumpFolder() / "2.pmc").string()));
    dir.write("Dump/3.pmc", "not a site file");
    dir.write("Dump/notes.txt", "other files are no sites");

    ASSERT_TRUE(siteMan->call("GetAllDumpsInfo").toBool());
    const std::vector<std::string> all = siteMan->get("AllDumps").toStringArray();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], "");
    EXPECT_EQ(all[1], a.text() + '\0' + (dumpFolder() / "1.pmc").string());
    EXPECT_EQ(SiteInfo::fromText(all[2])[InfoField::PageTitle], "B");
}

// A full disk in the middle of an update: the stored site stays as it was.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

TEST_F(SiteDumpTest, FailedUpdateLeavesTheStoredSiteAsItWas)
{
    auto siteMan = newSiteMan();
    const std::string path = (dumpFolder() / "site.pmc").string();
    const SiteInfo before = sampleSite();
    ASSERT_TRUE(writeSite(*siteMan, before, path));
    const std::string stored = dir.read("Dump/site.pmc");

    SiteInfo after = before;
    after[InfoField::Memo] = std::string(4000, 'm');
    {
        FileSizeLimit limit(stored.size() + 100);
        EXPECT_FALSE(writeSite(*siteMan, after, path));
    }
    EXPECT_EQ(dir.read("Dump/site.pmc"), stored);
    EXPECT_EQ(dumpFiles(dumpFolder()).size(), 1u) << "no temporary file is left behind";
    ASSERT_EQ(script.messageBoxes().size(), 1u);
    EXPECT_TRUE(script.messageBoxes()[0].prompt.starts_with("Error: MakeCryptedFile, Cannot write the encrypted"));

    Variant p = path;
    EXPECT_EQ(SiteInfo::fromText(siteMan->call("GetDumpInfo", byRef(p), true).toString())[InfoField::Memo],
              before[InfoField::Memo]);
}

TEST_F(SiteDumpTest, TemporaryDumpIsPlainForItsOwnerOnlyAndGoesAtTheNextStart)
{
    auto siteMan = newSiteMan();
    const SiteInfo s = sampleSite();
    ASSERT_TRUE(
        siteMan->call("WriteHTML", s[InfoField::PageURL], s[InfoField::PageTitle], "d", "m", "n", "", "", "", "", true)
            .toBool());
    const fs::path temp = dumpFolder() / "pel_temp.dmp";
    ASSERT_TRUE(fs::exists(temp));
    EXPECT_EQ(fs::status(temp).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_NE(dir.read("Dump/pel_temp.dmp").find("@1_peltag"), std::string::npos);

    DumpStore::removeTempDumps(); // what the first object of a process does
    EXPECT_FALSE(fs::exists(temp));
}

TEST_F(SiteDumpTest, DumpFolderIsFoundUnderAnyLetterCase)
{
    fs::remove(dumpFolder());
    fs::create_directory(dir / "dump");
    auto siteMan = newSiteMan();
    ASSERT_TRUE(writeSite(*siteMan, sampleSite()));
    EXPECT_EQ(dumpFiles(dir / "dump").size(), 1u);
    EXPECT_TRUE(siteMan->call("GetAllDumpsInfo").toBool());
    const Variant names = siteMan->call("FilesToArray", (dir / "Dump" / "*.PMC").string());
    EXPECT_EQ(names.toStringArray().size(), 2u);
}

} // namespace
} // namespace pel::siteman::test

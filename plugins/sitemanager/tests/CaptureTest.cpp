// Page field capture: which fields a page gives, in which order, with which values.
#include "plugins/sitemanager/FieldRecord.h"
#include "plugins/sitemanager/tests/LoginPages.h"
#include "plugins/sitemanager/tests/SitemanFixture.h"

namespace pel::siteman::test {
namespace {

using com::Variant;

class CaptureTest : public SitemanFixture {
protected:
    CaptureTest() { addLoginPages(driver); }

    // The records captured from the browser window, as the list's texts say.
    std::vector<FieldRecord> capture(const platform::BrowserPtr& browser)
    {
        siteMan->call("GetElements_start", Variant(static_cast<int32_t>(browser->hwnd())));
        std::vector<FieldRecord> records;
        const std::vector<std::string> texts = siteMan->get("Elements").toStringArray();
        EXPECT_EQ(texts.back(), "") << "the list ends with one empty slot";
        for (std::size_t i = 0; i + 1 < texts.size(); ++i)
            records.push_back(FieldRecord::fromText(texts[i]));
        return records;
    }

    platform::sim::Driver driver;
    com::Ref<com::Dispatch> siteMan = newSiteMan();
};

TEST_F(CaptureTest, EveryKindOfFieldOfAMalformedLoginPage)
{
    const auto browser = driver.openBrowser("http://mail.example/login.asp");
    const std::vector<FieldRecord> records = capture(browser);

    struct Expected {
        const char* name;
        const char* type;
        std::string value;
    };
    const Expected expected[] = {
        {"user", "text", ""},
        {"pass", "password", ""},
        {"remember", "checkbox", "yes"},
        {"mode", "radio", "False"},
        {"mode", "radio", "True"},
        {"domain", "select-one", "corp"},
        {"lang", "select-multiple",
         "en\x02True\x02"
         "de\x02"
         "False\x02"
         "fr\x02"
         "False"},
        {"note", "textarea", "Tom & Jerry <3"},
    };
    ASSERT_EQ(records.size(), std::size(expected));
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(records[i].name, expected[i].name);
        EXPECT_EQ(records[i].type, expected[i].type);
        EXPECT_EQ(records[i].value, expected[i].value);
        EXPECT_NE(records[i].outerHtml.find(std::string("name=\"") + expected[i].name), std::string::npos)
            << records[i].outerHtml;
    }

    // A short field is widened on the live page and in its record; a wide one stays.
    const platform::ElementPtr user = field(browser, "user");
    EXPECT_EQ(user->maxLength(), 15);
    EXPECT_EQ(user->size(), 10);
    EXPECT_NE(records[0].outerHtml.find("maxlength=\"15\""), std::string::npos) << records[0].outerHtml;
    EXPECT_NE(records[0].outerHtml.find("size=\"10\""), std::string::npos);
    EXPECT_EQ(field(browser, "pass")->maxLength(), 100);
    EXPECT_EQ(field(browser, "pass")->size(), 40);
}

// The newer single-line fields are captured as the text fields they are, and
// widened like them.
TEST_F(CaptureTest, EmailAndOtherNewerFieldsAreTextFields)
{
    driver.addPage(
        "http://shop.example/signin",
        "<form><input type=email name=a value=x maxlength=4><input type=TEL name=b><input type=search name=c>"
        "<input type=url name=d><input type=number name=e value=7 size=3><input type=date name=f>"
        "<input type=hidden name=g value=h><input type=submit name=h><input type=time name=i>"
        "<input type=Datetime-Local name=j><input type=month name=k><input type=week name=l>"
        "<input type=color name=m><input type=range name=n><input type=file name=o></form>");
    const auto browser = driver.openBrowser("http://shop.example/signin");
    std::vector<std::pair<std::string, std::string>> found;
    for (const FieldRecord& r : capture(browser))
        found.emplace_back(r.name, r.type);
    EXPECT_EQ(found, (std::vector<std::pair<std::string, std::string>>{{"a", "text"},
                                                                       {"b", "text"},
                                                                       {"c", "text"},
                                                                       {"d", "text"},
                                                                       {"e", "text"},
                                                                       {"f", "text"},
                                                                       {"i", "text"},
                                                                       {"j", "text"},
                                                                       {"k", "text"},
                                                                       {"l", "text"},
                                                                       {"m", "text"}}));
    EXPECT_EQ(field(browser, "a")->maxLength(), 15);
    EXPECT_EQ(field(browser, "e")->size(), 10);
}

TEST_F(CaptureTest, FramesComeFirstEachBeforeItsOwnFrames)
{
    const auto bank = driver.openBrowser("http://bank.example/");
    std::vector<std::string> names;
    for (const FieldRecord& r : capture(bank))
        names.push_back(r.name);
    EXPECT_EQ(names, (std::vector<std::string>{"q", "customer", "pin"}));

    const auto portal = driver.openBrowser("http://portal.example/start.html");
    names.clear();
    for (const FieldRecord& r : capture(portal))
        names.push_back(r.name);
    EXPECT_EQ(names, (std::vector<std::string>{"nick", "email", "user", "pass"}));
}

TEST_F(CaptureTest, LiveValuesAreCaptured)
{
    const auto browser = driver.openBrowser("http://mail.example/login.asp");
    field(browser, "user")->setValue("jdoe");
    field(browser, "note")->setValue("a \"quoted\" <note>");
    field(browser, "lang")->options()[2]->setSelected(true);
    field(browser, "mode")->setChecked(true);
    const std::vector<FieldRecord> records = capture(browser);
    EXPECT_EQ(records[0].value, "jdoe");
    EXPECT_NE(records[0].outerHtml.find("value=\"jdoe\""), std::string::npos);
    EXPECT_EQ(records[3].value, "True");
    EXPECT_EQ(records[4].value, "False");
    EXPECT_EQ(records[6].value, "en\x02True\x02"
                                "de\x02"
                                "False\x02"
                                "fr\x02"
                                "True");
    EXPECT_EQ(records[7].value, "a \"quoted\" <note>");
}

TEST_F(CaptureTest, NoBrowserGivesAnEmptyList)
{
    siteMan->call("GetElements_start", Variant(int32_t{4711}));
    EXPECT_EQ(siteMan->get("Elements").toStringArray(), std::vector<std::string>{""});
    EXPECT_TRUE(siteMan->call("GetIEByHwnd", Variant(int32_t{4711})).toObject() == nullptr);
}

TEST_F(CaptureTest, BrowserListShowsLoadedWindowsOnly)
{
    EXPECT_EQ(siteMan->call("GetAllIEs").toString(), "");
    driver.openBlankBrowser();
    driver.openFolderWindow("Documents");
    EXPECT_EQ(siteMan->call("GetAllIEs").toString(), "");

    const auto mail = driver.openBrowser("http://mail.example/login.asp");
    const auto bank = driver.openBrowser("http://bank.example/");
    const std::string expected = "http://mail.example/login.asp" + std::string(1, '\0') + "WebMail & More - Login"
                                 + '\0' + std::to_string(mail->hwnd()) + '\0' + "http://bank.example/" + '\0'
                                 + "Bank Online" + '\0' + std::to_string(bank->hwnd());
    EXPECT_EQ(siteMan->call("GetAllIEs").toString(), expected);

    Variant url, pageName;
    siteMan->call("GetUrlAndPageNameByHwnd", Variant(static_cast<int32_t>(bank->hwnd())), com::byRef(url),
                  com::byRef(pageName));
    EXPECT_EQ(url.toString(), "http://bank.example/");
    EXPECT_EQ(pageName.toString(), "Bank Online");
}

} // namespace
} // namespace pel::siteman::test

// Finding the stored site for an address and filling the page with it.
#include "plugins/sitemanager/DateMarker.h"
#include "plugins/sitemanager/SiteManWindows.h"
#include "plugins/sitemanager/SiteMatcher.h"
#include "plugins/sitemanager/tests/ForeignDump.h"
#include "plugins/sitemanager/tests/LoginPages.h"
#include "plugins/sitemanager/tests/SitemanFixture.h"

#include "platform/shell/ShellWindows.h"

#include <QTimer>

#include <ctime>

namespace pel::siteman::test {
namespace {

namespace fs = std::filesystem;
using com::byRef;
using com::Variant;
using platform::BrowserPtr;

Variant handleOf(const BrowserPtr& browser)
{
    return Variant(static_cast<int32_t>(browser->hwnd()));
}

// The choice window as a test answers it: the candidate at `pick` (or Cancel).
class ChoiceDouble : public SiteManWindows {
public:
    void showSiteList() override {}
    void minimizeSiteList() override {}
    void unloadSiteList() override {}
    void showAddNew() override {}
    void unloadAddNew() override {}
    std::string chooseSite(const std::string& candidates) override
    {
        shown = candidates;
        if (pick < 0)
            return {};
        return splitAt(splitAt(candidates, '\x01')[static_cast<std::size_t>(pick)], '\0')[2];
    }
    void setSurfAndFillBusy(bool busy) override { busyCalls.push_back(busy); }

    int pick = 0;
    std::string shown;
    std::vector<bool> busyCalls;
};

class FillTest : public SitemanFixture {
protected:
    FillTest()
    {
        addLoginPages(driver);
        moduleState().setMasterPassword("none_set_pw");
    }

    // Stores the page that the browser shows now, as the add-site wizard does.
    std::string storeSite(const BrowserPtr& browser, const std::string& title, const std::string& masks = {},
                          const std::string& sitePassword = {})
    {
        auto capturer = newSiteMan();
        capturer->call("GetElements_start", handleOf(browser));
        const std::string path = (dumpFolder() / (title + ".pmc")).string();
        EXPECT_TRUE(capturer
                        ->call("WriteHTML", browser->locationUrl(), title, "now", "", title, masks, "", sitePassword,
                               "", false, path, true)
                        .toBool());
        return path;
    }
    // The user reloads the page: its fields are as the site sends them.
    void reload(const BrowserPtr& browser) { driver.navigate(browser, browser->locationUrl()); }

    platform::sim::Driver driver;
    com::Ref<com::Dispatch> siteMan = newSiteMan();
};

TEST_F(FillTest, MasksTable)
{
    struct Case {
        std::string masks;
        std::string url;
        bool matches;
    };
    const Case cases[] = {
        {"shop.,login", "shop.example/x", true},
        {"shop.,login", "a.example/login.asp", true},
        {"shop.,login", "other.example/", false},
        {"zz,,yy", "http://q.test/", false},
        {" login", "a.example/login", false},
        {"LOGIN", "a.example/login", true},
        {"", "anything", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SiteMatcher::UrlMatchesMasks(c.masks, c.url), c.matches) << c.masks << " / " << c.url;
}

// Which shown pages a site matched on one origin may fill.
TEST_F(FillTest, FillOriginTable)
{
    struct Case {
        std::string matched; // the address the site was matched on
        std::string shown;
        bool mayFill;
    };
    const Case cases[] = {
        {"http://mail.example/login.asp", "https://mail.example/inbox.asp", true},
        {"http://mail.example:80/", "https://MAIL.example:443/", true},
        {"https://mail.example/login.asp", "https://mail.example/other", true},
        {"https://mail.example/login.asp", "http://mail.example/login.asp", false},
        {"http://mail.example:8080/", "https://mail.example/", false},
        {"http://mail.example/", "https://mail.example:8443/", false},
        {"http://mail.example/", "https://webmail.example/", false},
        {"http://mail.example/", "https://mail.example.evil.example/", false},
        // An address typed without a scheme is its http address.
        {"mail.example/login.asp", "http://mail.example/inbox.asp", true},
        {"MAIL.example/login.asp", "https://mail.example/login.asp", true},
        {"mail.example:8080/", "http://mail.example:8080/x", true},
        {"mail.example/", "http://evil.example/", false},
        {"localhost:8080/login", "http://localhost:8080/", true},
        {"localhost:8080/login", "http://localhost:8081/", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SiteMatcher::mayFill(SiteMatcher::originOf(c.matched), c.shown), c.mayFill)
            << c.matched << " / " << c.shown;
}

TEST_F(FillTest, EveryKindOfFieldIsFilledBackFromItsDump)
{
    const auto browser = driver.openBrowser("http://mail.example/login.asp");
    field(browser, "user")->setValue("jdoe");
    field(browser, "pass")->setValue("pa\"ss&word");
    field(browser, "domain")->setValue("mail");
    field(browser, "lang")->options()[0]->setSelected(false);
    field(browser, "lang")->options()[1]->setSelected(true);
    field(browser, "lang")->options()[2]->setSelected(true);
    field(browser, "remember")->setChecked(false);
    field(browser, "mode")->setChecked(true);
    field(browser, "note")->setValue("see you & <soon>");
    const std::string path = storeSite(browser, "Mail");
    reload(browser);
    ASSERT_EQ(field(browser, "user")->value(), "");

    Variant url = "HTTP://Mail.Example/Login.asp";
    siteMan->call("FillIE", byRef(url), handleOf(browser));
    EXPECT_EQ(url.toString(), "http://mail.example/login.asp");

    EXPECT_EQ(field(browser, "user")->value(), "jdoe");
    EXPECT_EQ(field(browser, "pass")->value(), "pa\"ss&word");
    EXPECT_EQ(field(browser, "domain")->value(), "mail");
    const auto options = field(browser, "lang")->options();
    EXPECT_FALSE(options[0]->selected());
    EXPECT_TRUE(options[1]->selected());
    EXPECT_TRUE(options[2]->selected());
    EXPECT_FALSE(field(browser, "remember")->checked());
    EXPECT_TRUE(field(browser, "mode")->checked());
    EXPECT_FALSE(field(browser, "mode", 1)->checked());
    EXPECT_EQ(field(browser, "note")->value(), "see you & <soon>");

    const std::string dumpInfo = siteMan->get("DumpInfo").toString();
    EXPECT_EQ(splitAt(dumpInfo, '\0').back(), path) << "one match: the site-list entry";
    EXPECT_TRUE(script.inputBoxes().empty()) << "no password is set";
}

// The newer single-line fields are text fields: captured, matched and filled.
TEST_F(FillTest, EmailAndOtherTextFieldsAreCapturedAndFilled)
{
    struct Case {
        const char* type;
        const char* value;
    };
    const Case cases[] = {
        {"email", "jdoe@mail.example"},
        {"tel", "+49 30 1234"},
        {"search", "shoes"},
        {"url", "https://jdoe.example/"},
        {"number", "42"},
        {"EMAIL", "upper@mail.example"},
        {"date", "2026-12-18"},
        {"time", "10:31"},
        {"datetime-local", "2026-12-18T10:31"},
        {"month", "2026-12"},
        {"week", "2026-W51"},
        {"color", "#ff8800"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const std::string page =
            std::string("<form><input type=") + c.type + " name=login><input type=password name=pw></form>";
        driver.addPage("http://shop.example/signin", page);
        const auto browser = driver.openBrowser("http://shop.example/signin");
        field(browser, "login")->setValue(c.value);
        field(browser, "pw")->setValue("s3cret");
        storeSite(browser, "Shop");
        reload(browser);
        ASSERT_EQ(field(browser, "login")->value(), "");

        Variant url = "http://shop.example/signin";
        EXPECT_TRUE(siteMan->call("FillIE", byRef(url), handleOf(browser)).toBool());
        EXPECT_EQ(field(browser, "login")->value(), c.value);
        EXPECT_EQ(field(browser, "pw")->value(), "s3cret");
        driver.close(browser);
    }
}

TEST_F(FillTest, PageWithFramesIsFilled)
{
    const auto bank = driver.openBrowser("http://bank.example/");
    field(bank, "customer")->setValue("12345678");
    field(bank, "pin")->setValue("0815");
    field(bank, "q")->setValue("rates");
    storeSite(bank, "Bank");
    reload(bank);
    ASSERT_EQ(field(bank, "pin")->value(), "");

    Variant url = "http://bank.example/";
    siteMan->call("FillIE", byRef(url), handleOf(bank));
    EXPECT_EQ(field(bank, "customer")->value(), "12345678");
    EXPECT_EQ(field(bank, "pin")->value(), "0815");
    EXPECT_EQ(field(bank, "q")->value(), "rates");
}

TEST_F(FillTest, FramesOfAnotherSiteAreNeverFilled)
{
    const auto portal = driver.openBrowser("http://portal.example/start.html");
    field(portal, "nick")->setValue("neo");
    field(portal, "email")->setValue("neo@example.org");
    field(portal, "user")->setValue("thomas");
    field(portal, "pass")->setValue("matrix");
    storeSite(portal, "Portal");
    reload(portal);

    Variant url = "http://portal.example/start.html";
    siteMan->call("FillIE", byRef(url), handleOf(portal));
    EXPECT_EQ(field(portal, "nick")->value(), "neo");
    EXPECT_EQ(field(portal, "email")->value(), "") << "the advertiser's frame gets nothing";
    EXPECT_EQ(field(portal, "user")->value(), "thomas");
    EXPECT_EQ(field(portal, "pass")->value(), "matrix");
}

// A page that frames its login form from its site's sign-in host: the frame is
// filled as stored. A frame of another site stays empty, and a box names the
// stored fields that were filled nowhere for that.
TEST_F(FillTest, FrameOfTheSignInHostIsFilledAndOtherSitesAreNamed)
{
    struct Case {
        const char* what;
        std::string top;
        std::string frame;
        bool filled;
    };
    const Case cases[] = {
        {"the sign-in host", "http://www.shop.example/", "http://login.shop.example/form.html", true},
        {"the sign-in host on https", "http://www.shop.example/", "https://login.shop.example/form.html", true},
        {"the same host", "https://shop.example/", "https://shop.example/form.html", true},
        {"under a public suffix", "http://www.shop.co.uk/", "http://login.shop.co.uk/form.html", true},
        {"https page, http frame", "https://www.shop.example/", "http://login.shop.example/form.html", false},
        {"another site", "http://www.shop.example/", "http://login.shopauth.example/form.html", false},
        {"another site under the same public suffix", "http://www.shop.co.uk/", "http://login.other.co.uk/form.html",
         false},
        {"numbers", "http://192.168.1.10/", "http://192.168.1.11/form.html", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dumpFolder());
        fs::create_directory(dumpFolder());
        driver.addPage(c.top, "<html><body><h1>Shop</h1><iframe name=signin src=\"" + c.frame
                                  + "\"></iframe><form><input name=q></form></body></html>");
        driver.addPage(c.frame, "<form><input name=user><input type=password name=pass></form>");
        const auto browser = driver.openBrowser(c.top);
        ASSERT_TRUE(field(browser, "user"));
        field(browser, "user")->setValue("jdoe");
        field(browser, "pass")->setValue("s3cret");
        field(browser, "q")->setValue("shoes");
        storeSite(browser, "Shop");
        reload(browser);
        ASSERT_EQ(field(browser, "user")->value(), "");

        platform::DialogScript local;
        Variant url = c.top;
        EXPECT_TRUE(siteMan->call("FillIE", byRef(url), handleOf(browser)).toBool());
        EXPECT_EQ(field(browser, "q")->value(), "shoes");
        EXPECT_EQ(field(browser, "user")->value(), c.filled ? "jdoe" : "");
        EXPECT_EQ(field(browser, "pass")->value(), c.filled ? "s3cret" : "");
        if (c.filled) {
            EXPECT_TRUE(local.messageBoxes().empty());
        } else {
            ASSERT_EQ(local.messageBoxes().size(), 1u);
            EXPECT_EQ(local.messageBoxes()[0].prompt,
                      "These stored fields were not filled: user, pass. The page has them only in a frame of another "
                      "site ("
                          + SiteMatcher::originOf(c.frame) + "), which gets no stored values.");
        }
        driver.close(browser);
    }
}

// Between the match and the fill the window may move on: within the site's
// origin (scheme, host and port) it is filled, elsewhere it gets nothing and a
// box, PasswordStatus and the result say why.
TEST_F(FillTest, PageIsFilledOnlyWhileItIsOfTheMatchedOrigin)
{
    struct Case {
        const char* what;
        std::string shown;
        bool filled;
    };
    const Case cases[] = {
        {"another page of the site", "http://mail.example/inbox.asp?login=1", true},
        {"the same page with the default port written", "http://MAIL.example:80/login.asp", true},
        {"the same host moved to https", "https://mail.example/login.asp", true},
        {"the same host on https, its default port written", "https://Mail.Example:443/login.asp", true},
        {"another site", "http://evil.example/", false},
        {"another site on https", "https://evil.example/login.asp", false},
        {"a host that only ends like it", "https://xmail.example/login.asp", false},
        {"the same host on https at another port", "https://mail.example:8443/login.asp", false},
        {"another port", "http://mail.example:8080/login.asp", false},
    };
    const auto browser = driver.openBrowser("http://mail.example/login.asp");
    field(browser, "user")->setValue("jdoe");
    storeSite(browser, "Mail", "", "site pw");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        driver.addPage(c.shown, "<form><input name=user><input type=password name=pass></form>");
        driver.navigate(browser, c.shown);
        platform::DialogScript local;
        local.answerInputBox("site pw");
        Variant url = "http://mail.example/login.asp"; // what the host saw a moment ago
        EXPECT_EQ(siteMan->call("FillIE", byRef(url), handleOf(browser)).toBool(), c.filled);
        EXPECT_EQ(field(browser, "user")->value(), c.filled ? "jdoe" : "");
        EXPECT_EQ(siteMan->get("DumpInfo").toString().empty(), !c.filled);
        EXPECT_EQ(siteMan->get("PasswordStatus").toBool(), c.filled) << "the password was given";
        if (c.filled) {
            EXPECT_TRUE(local.messageBoxes().empty());
        } else {
            ASSERT_EQ(local.messageBoxes().size(), 1u);
            EXPECT_EQ(local.messageBoxes()[0].title, "Fillbee!");
            EXPECT_EQ(local.messageBoxes()[0].prompt, "The page was not filled: the window shows " + c.shown
                                                          + ", which is not a page of http://mail.example:80.");
        }
    }
}

TEST_F(FillTest, StoredValuesGoToTheirFieldsInOrder)
{
    driver.addPage("http://shop.example/login",
                   "<form><input name=user value=a><input name=user value=b>"
                   "<input name=when value='%PMC_yyyy'><input name=when2 value='%pmc_yyyy'>"
                   "<input name=empty value=''><input type=checkbox name=agree></form>");
    const auto browser = driver.openBrowser("http://shop.example/login");
    storeSite(browser, "Shop");
    driver.addPage("http://shop.example/login",
                   "<form><input name=user value=x><input name=other value=keep><input name=user value=y>"
                   "<input name=user value=z><input name=when><input name=when2>"
                   "<input name=empty value=old><input type=checkbox name=agree checked></form>");
    reload(browser);

    Variant url = "http://shop.example/login";
    siteMan->call("FillIE", byRef(url), handleOf(browser));
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    const std::string year = std::to_string(t.tm_year + 1900);
    EXPECT_EQ(field(browser, "user", 0)->value(), "a");
    EXPECT_EQ(field(browser, "other")->value(), "keep");
    EXPECT_EQ(field(browser, "user", 1)->value(), "b");
    EXPECT_EQ(field(browser, "user", 2)->value(), "z");
    EXPECT_EQ(field(browser, "when")->value(), year);
    EXPECT_EQ(field(browser, "when2")->value(), year);
    EXPECT_EQ(field(browser, "empty")->value(), "old");
    EXPECT_FALSE(field(browser, "agree")->checked());
}

TEST_F(FillTest, DateMarkerPatterns)
{
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 11;
    local.tm_mday = 4; // a Friday
    local.tm_hour = 9;
    local.tm_min = 5;
    local.tm_sec = 7;
    local.tm_isdst = -1;
    const std::time_t at = std::mktime(&local);
    const std::pair<const char*, const char*> cases[] = {
        {"d", "4"},
        {"dd", "04"},
        {"ddd", "Fri"},
        {"dddd", "Friday"},
        {"DDDD", "Friday"},
        {"dddd, d. mmmm yyyy", "Friday, 4. December 2026"},
        {"ddd dd.mm.yy hh:mm:ss", "Fri 04.12.26 09:05:07"},
        {"mmm", "Dec"},
    };
    for (const auto& [pattern, expected] : cases)
        EXPECT_EQ(DateMarker::expand(std::string("%pmc_") + pattern, at), expected) << pattern;
}

// The half-day codes put the hours on a 12-hour clock.
TEST_F(FillTest, DateMarkerTwelveHourClock)
{
    const auto at = [](int hour, int minute) {
        std::tm local{};
        local.tm_year = 2026 - 1900;
        local.tm_mon = 11;
        local.tm_mday = 18;
        local.tm_hour = hour;
        local.tm_min = minute;
        local.tm_isdst = -1;
        return std::mktime(&local);
    };
    struct Case {
        int hour, minute;
        const char* pattern;
        const char* expected;
    };
    const Case cases[] = {
        {10, 31, "hh:nn AM/PM", "10:31 AM"}, {22, 31, "hh:nn AM/PM", "10:31 PM"},
        {13, 5, "h:nn am/pm", "1:05 pm"},    {9, 5, "h:nn am/pm", "9:05 am"},
        {0, 10, "hh:nn AM/PM", "12:10 AM"},  {12, 0, "hh:nn AM/PM", "12:00 PM"},
        {15, 45, "h:mm A/P", "3:45 P"},      {8, 45, "h:mm a/p", "8:45 a"},
        {23, 59, "hh:nn AMPM", "11:59 PM"},  {23, 59, "dd.mm.yyyy hh:nn", "18.12.2026 23:59"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateMarker::expand(std::string("%PMC_") + c.pattern, at(c.hour, c.minute)), c.expected)
            << c.pattern << " at " << c.hour << ":" << c.minute;
}

TEST_F(FillTest, AddressesAndMasksChooseTheSite)
{
    const auto mail = driver.openBrowser("http://mail.example/login.asp");
    field(mail, "user")->setValue("by-address");
    const std::string path = storeSite(mail, "Mail");

    struct Case {
        std::string url;
        bool found;
    };
    // Stored as captured: "http://mail.example/login.asp". Letter case does not
    // count, the rest of the address does.
    const Case cases[] = {
        {"HTTP://MAIL.EXAMPLE/LOGIN.ASP", true},
        {"http://mail.example/login.asp?x=1", false},
        {"http://mail.example/", false},
    };
    for (const Case& c : cases) {
        Variant url = c.url;
        EXPECT_EQ(!siteMan->call("FindSiteToBeFilled", byRef(url)).toString().empty(), false)
            << "the site list is read first";
        ASSERT_TRUE(siteMan->call("GetAllDumpsInfo").toBool());
        url = c.url;
        EXPECT_EQ(!siteMan->call("FindSiteToBeFilled", byRef(url)).toString().empty(), c.found) << c.url;
    }

    // A stored address with capitals and a slash matches the small-letter one
    // with the slash only; masks match anywhere in the address.
    fs::remove(path);
    auto writer = newSiteMan();
    ASSERT_TRUE(writer
                    ->call("WriteHTML", "HTTP://SHOP.EXAMPLE/", "Shop", "d", "", "", "login.,checkout", "", "", "",
                           false, (dumpFolder() / "shop.pmc").string(), true)
                    .toBool());
    ASSERT_TRUE(siteMan->call("GetAllDumpsInfo").toBool());
    for (const Case& c : std::vector<Case>{{"http://shop.example/", true},
                                           {"http://shop.example", false},
                                           {"https://a.example/login.asp", true},
                                           {"https://b.example/checkout/step1", true},
                                           {"https://b.example/cart", false}}) {
        Variant url = c.url;
        EXPECT_EQ(siteMan->call("FindSiteToBeFilled", byRef(url)).toString().find("@1_peltagShop") != std::string::npos,
                  c.found)
            << c.url;
    }
}

TEST_F(FillTest, OutcomesTellTheHostWhatHappened)
{
    const auto browser = driver.openBrowser("http://mail.example/login.asp");
    Variant url = "http://mail.example/login.asp";

    // No site stored at all.
    siteMan->call("FillIE", byRef(url), handleOf(browser));
    EXPECT_EQ(siteMan->get("DumpInfo").toString(), "");
    EXPECT_TRUE(siteMan->get("PasswordStatus").toBool());

    // One match, wrong site password.
    field(browser, "user")->setValue("jdoe");
    storeSite(browser, "Mail", "", "secret");
    reload(browser);
    auto other = newSiteMan();
    script.answerInputBox("guess");
    other->call("FillIE", byRef(url), handleOf(browser));
    EXPECT_EQ(other->get("DumpInfo").toString(), "");
    EXPECT_FALSE(other->get("PasswordStatus").toBool());
    EXPECT_EQ(field(browser, "user")->value(), "");

    // The right one fills.
    script.answerInputBox("secret");
    other->call("FillIE", byRef(url), handleOf(browser));
    EXPECT_EQ(field(browser, "user")->value(), "jdoe");
    EXPECT_TRUE(other->get("PasswordStatus").toBool());
}

TEST_F(FillTest, SeveralMatchingSitesAreChosenAmong)
{
    ChoiceDouble choice;
    moduleState().windows = &choice;
    const auto browser = driver.openBrowser("http://mail.example/login.asp");
    field(browser, "user")->setValue("first");
    const std::string first = storeSite(browser, "A-first");
    field(browser, "user")->setValue("second");
    const std::string second = storeSite(browser, "B-second", "", "pw2");
    reload(browser);

    choice.pick = -1; // Cancel: no password is asked, nothing is filled
    Variant url = "http://mail.example/login.asp";
    siteMan->call("FillIE", byRef(url), handleOf(browser));
    EXPECT_TRUE(script.inputBoxes().empty());
    EXPECT_EQ(field(browser, "user")->value(), "");
    EXPECT_EQ(splitAt(choice.shown, '\x01').size(), 3u);

    choice.pick = 1;
    script.answerInputBox("pw2");
    siteMan->call("FillIE", byRef(url), handleOf(browser));
    EXPECT_EQ(field(browser, "user")->value(), "second");
    const std::string info = siteMan->get("DumpInfo").toString();
    EXPECT_EQ(splitAt(info, '\0').size(), 10u) << "chosen among several: the site info without its path";
    EXPECT_EQ(SiteInfo::fromText(info)[InfoField::PageTitle], "B-second");
    (void)first;
    (void)second;
}

// "Surf and fill" of a site stored on http whose host sends the browser on
// while the page loads: on to https on the same host it is filled, on to
// another host it is not.
TEST_F(FillTest, SurfAndFillFollowsTheSameHostToHttpsOnly)
{
    struct Case {
        const char* what;
        std::string target;
        bool filled;
    };
    const Case cases[] = {
        {"the same host on https", "https://mail.example/login.asp", true},
        {"another host on https", "https://login.other.example/mail", false},
    };
    ChoiceDouble windows;
    moduleState().windows = &windows;
    const auto stored = driver.openBrowser("http://mail.example/login.asp");
    field(stored, "user")->setValue("jdoe");
    const std::string path = storeSite(stored, "Mail");
    driver.close(stored);
    clsSiteMan::setPageWaitTiming(
        {std::chrono::milliseconds(3000), std::chrono::milliseconds(100), std::chrono::milliseconds(5000)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        driver.addPage("http://mail.example/login.asp", platform::sim::WebPage{"<p>one moment</p>", 200, 400});
        driver.addPage(c.target, "<form><input name=user><input type=password name=pass></form>");
        platform::DialogScript local;
        QTimer::singleShot(50, [&] { driver.navigate(platform::shellWindows().items().back(), c.target); });
        EXPECT_EQ(siteMan->call("OpenAndFillIE", "http://mail.example/login.asp", path).toBool(), c.filled);

        const auto shown = platform::shellWindows().items().back();
        EXPECT_EQ(shown->document()->url(), c.target);
        EXPECT_EQ(field(shown, "user")->value(), c.filled ? "jdoe" : "");
        EXPECT_EQ(local.messageBoxes().size(), c.filled ? 0u : 1u);
        driver.close(shown);
    }
    clsSiteMan::setPageWaitTiming({});
}

// An address stored as the user typed it, without its scheme: "Surf and fill"
// opens its http address and fills it.
TEST_F(FillTest, SurfAndFillOpensAnAddressWithoutSchemeAsHttp)
{
    ChoiceDouble windows;
    moduleState().windows = &windows;
    driver.addPage("http://shop.example/login.html", "<form><input name=user><input type=password name=pw></form>");
    ForeignDump typed;
    typed.title = "Shop";
    typed.url = "shop.example/login.html";
    typed.fields = {{"user", "<input name=\"user\" value=\"jdoe\">"},
                    {"pw", "<input type=\"password\" name=\"pw\" value=\"s3cret\">"}};
    const std::string path = typed.store(dir, "typed.pmc");

    EXPECT_TRUE(siteMan->call("OpenAndFillIE", "shop.example/login.html", path).toBool());
    const auto windowsOpen = platform::shellWindows().items();
    ASSERT_EQ(windowsOpen.size(), 1u);
    EXPECT_EQ(windowsOpen[0]->document()->url(), "http://shop.example/login.html");
    EXPECT_EQ(field(windowsOpen[0], "user")->value(), "jdoe");
    EXPECT_EQ(field(windowsOpen[0], "pw")->value(), "s3cret");
    EXPECT_TRUE(script.messageBoxes().empty());
}

TEST_F(FillTest, OpenAndFillWaitsForThePageThenFills)
{
    ChoiceDouble windows;
    moduleState().windows = &windows;
    const auto browser = driver.openBrowser("http://bank.example/");
    field(browser, "customer")->setValue("42");
    const std::string path = storeSite(browser, "Bank");
    driver.close(browser);

    clsSiteMan::setPageWaitTiming(
        {std::chrono::milliseconds(3000), std::chrono::milliseconds(100), std::chrono::milliseconds(5000)});
    driver.addPage("http://bank.example/", platform::sim::WebPage{loginPage("bank_frames.html"), 200, 300});
    bool busyWhileWaiting = false;
    QTimer::singleShot(50, [&] { busyWhileWaiting = moduleState().busy; });
    siteMan->call("OpenAndFillIE", "http://bank.example/", path);
    EXPECT_TRUE(busyWhileWaiting);
    EXPECT_FALSE(moduleState().busy);
    EXPECT_EQ(windows.busyCalls, (std::vector<bool>{true, false}));

    const auto windowsOpen = platform::shellWindows().items();
    ASSERT_EQ(windowsOpen.size(), 1u);
    EXPECT_EQ(field(windowsOpen[0], "customer")->value(), "42");
    clsSiteMan::setPageWaitTiming({});
}

} // namespace
} // namespace pel::siteman::test

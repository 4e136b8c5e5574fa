// Capture and filling on a real page of the real browser: a login form inside
// a frame, stored and filled in again.
#include "plugins/sitemanager/tests/SitemanFixture.h"

#include "platform/browser/chromium/ChromiumBrowserEngine.h"
#include "platform/browser/chromium/tests/RealBrowser.h"
#include "platform/shell/ShellWindows.h"
#include "platform/testdriver/SimDriver.h"
#include "testing/LoopbackWebServer.h"

#include <QTest>

namespace pel::siteman::test {
namespace {

using com::byRef;
using com::Variant;
using platform::BrowserPtr;
using platform::ElementPtr;

using platform::chromium::test::WaitMs;

const char* BankPage = R"html(<html><head><title>Bank</title></head><body>
<h1>Bank</h1><iframe name="logon" src="/logon.html" width="400" height="200"></iframe>
</body></html>)html";

const char* LogonPage = R"html(<html><head><title>Logon</title></head><body>
<form><input name="customer"><input type="email" name="mail"><input type="password" name="pin">
<input type="date" name="born"><input type="time" name="at"><input type="color" name="shade"></form>
</body></html>)html";

class RealBrowserFill : public SitemanFixture {
protected:
    void SetUp() override
    {
        if (platform::chromium::test::requireChromium().empty())
            GTEST_SKIP() << platform::chromium::test::noChromiumReason();
        moduleState().setMasterPassword("none_set_pw");
        web.page("/bank.html", BankPage);
        web.page("/logon.html", LogonPage);
        web.page("/away.html", "<title>Away</title>");
        const std::string failed = platform::chromium::test::startRealBrowser(hub, page);
        ASSERT_EQ(failed, "");
    }
    void TearDown() override { platform::chromium::uninstallChromiumBrowser(); }
    // Loads a page other than the one shown, frames included.
    void load(const std::string& path) { ASSERT_TRUE(platform::chromium::test::loadAndWait(page, web.url(path))); }
    // A field of the page's first frame.
    ElementPtr frameField(const std::string& name)
    {
        const auto embedded = page->document()->embeddedObjects();
        if (embedded.empty() || !embedded[0].browser)
            return nullptr;
        for (const ElementPtr& e : embedded[0].browser->document()->getElementsByTagName("INPUT"))
            if (e->name() == name)
                return e;
        return nullptr;
    }
    Variant hwnd() const { return Variant(static_cast<int32_t>(page->hwnd())); }

    platform::sim::Driver driver; // a fresh desktop for the page windows
    pel::test::LoopbackWebServer web;
    std::shared_ptr<platform::chromium::ChromiumHub> hub;
    BrowserPtr page;
};

TEST_F(RealBrowserFill, LoginInAFrameIsCapturedAndFilledIn)
{
    load("/bank.html");
    ASSERT_TRUE(frameField("customer"));
    frameField("customer")->setValue("12345678");
    frameField("mail")->setValue("jdoe@bank.example");
    frameField("pin")->setValue("0815");
    frameField("born")->setValue("1990-05-17");
    frameField("at")->setValue("10:31");
    frameField("shade")->setValue("#ff8800");

    auto capturer = newSiteMan();
    capturer->call("GetElements_start", hwnd());
    const std::string path = (dumpFolder() / "Bank.pmc").string();
    ASSERT_TRUE(
        capturer->call("WriteHTML", page->locationUrl(), "Bank", "now", "", "Bank", "", "", "", "", false, path, true)
            .toBool());

    load("/away.html");
    load("/bank.html");
    ASSERT_EQ(frameField("pin")->value(), "") << "the page came back as the site sends it";

    auto filler = newSiteMan();
    Variant url = web.url("/bank.html");
    filler->call("FillIE", byRef(url), hwnd());
    EXPECT_EQ(frameField("customer")->value(), "12345678");
    EXPECT_EQ(frameField("mail")->value(), "jdoe@bank.example") << "an email field is a text field";
    EXPECT_EQ(frameField("pin")->value(), "0815");
    EXPECT_EQ(frameField("born")->value(), "1990-05-17") << "date, time and colour fields are text fields";
    EXPECT_EQ(frameField("at")->value(), "10:31");
    EXPECT_EQ(frameField("shade")->value(), "#ff8800");
}

// "Surf and fill" fills the page that loaded: a stored page that replaces
// itself with the login page of its site, and a stored address that the browser
// writes in its own form (with the slash after the host).
TEST_F(RealBrowserFill, SurfAndFillFillsThePageThatLoaded)
{
    web.page("/login.html", LogonPage);
    web.page("/", LogonPage);
    web.page("/old.html", "<html><head><title>Moved</title><script>location.replace('/login.html')</script>"
                          "</head><body>moved</body></html>");
    load("/login.html");
    auto capturer = newSiteMan();
    const auto fieldOf = [](const BrowserPtr& browser, const std::string& name) -> ElementPtr {
        for (const ElementPtr& e : browser->document()->getElementsByTagName("INPUT"))
            if (e->name() == name)
                return e;
        return nullptr;
    };
    fieldOf(page, "customer")->setValue("12345678");
    capturer->call("GetElements_start", hwnd());

    struct Case {
        const char* what;
        std::string stored; // the site's address
        std::string loads;  // what the new window shows
    };
    const Case cases[] = {
        {"the page replaces itself", web.url("/old.html"), web.url("/login.html")},
        {"the address without its slash", web.url(""), web.url("/")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = (dumpFolder() / "Login.pmc").string();
        ASSERT_TRUE(
            capturer->call("WriteHTML", c.stored, "Login", "now", "", "Login", "", "", "", "", false, path, true)
                .toBool());
        const std::size_t before = platform::shellWindows().count();
        auto filler = newSiteMan();
        EXPECT_TRUE(filler->call("OpenAndFillIE", c.stored, path).toBool());
        BrowserPtr opened;
        for (const BrowserPtr& w : platform::shellWindows().items())
            if (w != page && w->locationUrl() == c.loads)
                opened = w;
        ASSERT_TRUE(opened) << "windows: " << platform::shellWindows().count() << ", before " << before;
        ASSERT_TRUE(fieldOf(opened, "customer"));
        EXPECT_EQ(fieldOf(opened, "customer")->value(), "12345678");
        EXPECT_TRUE(script.messageBoxes().empty());
        opened->quit();
        QTest::qWaitFor([&] { return platform::shellWindows().count() == before; }, WaitMs);
    }
}

} // namespace
} // namespace pel::siteman::test

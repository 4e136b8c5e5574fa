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
<form><input name="customer"><input type="password" name="pin"></form></body></html>)html";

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
    frameField("pin")->setValue("0815");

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
    EXPECT_EQ(frameField("pin")->value(), "0815");
}

} // namespace
} // namespace pel::siteman::test

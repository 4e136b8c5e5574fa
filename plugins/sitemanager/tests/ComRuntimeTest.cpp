// The plug-in as its hosts use it: registered, created by class identifier and
// called late-bound by member name.
#include "plugins/sitemanager/MasterPassword.h"
#include "plugins/sitemanager/tests/LoginPages.h"
#include "plugins/sitemanager/tests/PasswordWindowScript.h"
#include "plugins/sitemanager/tests/SitemanFixture.h"

#include "platform/com/ComClasses.h"

namespace pel::siteman::test {
namespace {

namespace fs = std::filesystem;
using com::byRef;
using com::Variant;

// The plug-in's library copied into the test's program folder, so that its
// settings and site dumps are the test's.
class ComRuntimeTest : public SitemanFixture {
protected:
    ComRuntimeTest()
    {
        fs::copy_file(PEL_FILL_PLUGIN, dir / "libpelfill.so");
        com::registerServer(dir / "libpelfill.so");
    }
};

TEST_F(ComRuntimeTest, HostsCreateTheClassByIdentifierAndFillLateBound)
{
    std::string error;
    ASSERT_TRUE(MasterPassword::save("master", error)) << error;
    platform::sim::Driver driver;
    addLoginPages(driver);
    const auto browser = driver.openBrowser("http://mail.example/login.asp");
    field(browser, "user")->setValue("jdoe");
    field(browser, "pass")->setValue("secret");
    auto capturer = newSiteMan();
    capturer->call("GetElements_start", Variant(static_cast<int32_t>(browser->hwnd())));
    ASSERT_TRUE(capturer
                    ->call("WriteHTML", "http://mail.example/login.asp", "Mail", "now", "", "Mail", "", "", "", "mail",
                           false, Variant(), true)
                    .toBool());
    driver.navigate(browser, "http://mail.example/login.asp");

    // As the launcher does it: a new object, the language texts, the fill.
    const com::Ref<com::Dispatch> siteMan = com::createObject("Siteman.clssiteman");
    ASSERT_TRUE(siteMan);
    siteMan->call("setlangpack", Variant(common::g_LangPack().LangPack()));
    PasswordWindowScript passwords; // the plug-in shows its own prompt
    passwords.answer("master");
    Variant url = "HTTP://MAIL.EXAMPLE/LOGIN.ASP";
    siteMan->call("FillIE", byRef(url), Variant(static_cast<int32_t>(browser->hwnd())));
    EXPECT_EQ(url.toString(), "http://mail.example/login.asp");
    EXPECT_EQ(field(browser, "user")->value(), "jdoe");
    EXPECT_EQ(field(browser, "pass")->value(), "secret");
    EXPECT_NE(siteMan->get("DumpInfo").toString(), "");
    EXPECT_TRUE(siteMan->get("PasswordStatus").toBool());
    EXPECT_EQ(passwords.shown(), std::vector<std::string>{"frmPwd"});
    EXPECT_TRUE(script.messageBoxes().empty()) << "the master password was found in the settings";

    // The main program's alias list.
    ASSERT_TRUE(siteMan->call("GetAllDumpsInfo").toBool());
    const std::vector<std::string> all = siteMan->get("AllDumps").toStringArray();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(SiteInfo::fromText(all[1])[InfoField::Alias], "mail");
}

TEST_F(ComRuntimeTest, NewObjectStartsEmpty)
{
    const com::Ref<com::Dispatch> siteMan = com::createObject("SITEMAN.CLSSITEMAN");
    EXPECT_EQ(siteMan->get("DumpInfo").toString(), "");
    EXPECT_FALSE(siteMan->get("PasswordStatus").toBool());
    EXPECT_EQ(siteMan->get("Error").toString(), "");
    EXPECT_EQ(siteMan->get("Elements").toStringArray(), std::vector<std::string>{""});
    EXPECT_EQ(siteMan->get("VersionStr").toString(), "1.3.000");
    EXPECT_FALSE(siteMan->call("DeleteDump", (dir / "none.pmc").string()).toBool());
    EXPECT_FALSE(siteMan->call("GetElements_start", Variant(int32_t{0})).toBool());
    EXPECT_FALSE(siteMan->call("FillElements", Variant(int32_t{0})).toBool());
    EXPECT_FALSE(siteMan->call("MakeDecryptedTempDump", "a", "b").toBool());
    siteMan->call("Minimize");
    siteMan->call("unloadMainForm");
    EXPECT_EQ(siteMan->get("Error").toString(), "");
}

} // namespace
} // namespace pel::siteman::test

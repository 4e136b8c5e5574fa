// The add-site wizard: choosing a browser window, capturing its page, changing
// values in the captured page and saving the site.
#include "plugins/sitemanager/frmSitemanAddNew.h"
#include "plugins/sitemanager/tests/SiteWindowFixture.h"

#include "controls/FXPanel.h"
#include "controls/HoverControl.h"
#include "controls/ListBoxEx.h"
#include "platform/browser/pageview/PageView.h"
#include "testing/ModalDialogs.h"
#include "testing/WindowPicture.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

namespace pel::siteman::test {
namespace {

using com::Variant;

class AddSiteWizardTest : public SiteWindowFixture {
protected:
    AddSiteWizardTest() { moduleState().hostObject = host; }

    // Runs the wizard as the main program does, while `act` drives it.
    void runWizard(std::function<void(frmSitemanAddNew*)> act)
    {
        pel::test::onModal<frmSitemanAddNew>([act](frmSitemanAddNew* w) {
            act(w);
            if (w->isVisible())
                w->reject();
        });
        siteMan->call("ShowAddNew");
        siteMan->call("UnloadAddNewForm");
    }
    static QListWidget* browsers(frmSitemanAddNew* w) { return w->lstActiveBrowsers->mcListBox; }
    static QLineEdit* pageBox(frmSitemanAddNew* w, const std::string& name)
    {
        for (const platform::ElementPtr& e : w->WebBrowser1->object()->document()->getElementsByTagName("INPUT"))
            if (e->name() == name)
                return qobject_cast<QLineEdit*>(w->WebBrowser1->fieldWidget(*e));
        return nullptr;
    }
    std::vector<std::string> storedFiles() const
    {
        std::vector<std::string> names = dumpNames();
        std::erase_if(names, [](const std::string& n) { return !n.ends_with(".pmc"); });
        return names;
    }

    com::Ref<AliasHost> host = com::makeRef<AliasHost>();
    com::Ref<com::Dispatch> siteMan = newSiteMan();
};

TEST_F(AddSiteWizardTest, ListsTheOpenBrowsersAndNeedsANameAndOne)
{
    runWizard([&](frmSitemanAddNew* w) {
        EXPECT_TRUE(w->pnlNoOpenIE->isVisible());
        EXPECT_EQ(w->pnlNoOpenIE->caption(), "No open Internet Explorers detected. Please open IE and press Refresh.");
        EXPECT_FALSE(w->cmdNext->enabled());

        const auto browser = driver.openBrowser("http://mail.example/login.asp");
        w->cmdRefresh_Click();
        EXPECT_FALSE(w->pnlNoOpenIE->isVisible());
        ASSERT_EQ(browsers(w)->count(), 1);
        EXPECT_EQ(browsers(w)->item(0)->text().toStdString(),
                  "http://mail.example/login.asp - " + browser->document()->nameProp());

        struct Step {
            const char* name;
            std::function<void()> act;
            bool next;
        };
        const Step steps[] = {
            {"a browser without a name", [&] { browsers(w)->setCurrentRow(0); }, false},
            {"and a name", [&] { w->txtName->setText(QStringLiteral("Mail")); }, true},
            {"the name cleared", [&] { w->txtName->clear(); }, false},
            {"named again", [&] { w->txtName->setText(QStringLiteral("M")); }, true},
        };
        for (const Step& step : steps) {
            step.act();
            EXPECT_EQ(w->cmdNext->enabled(), step.next) << step.name;
        }
        EXPECT_FALSE(pel::test::saveWindowPicture(*w, "frmSitemanAddNew").empty());
        EXPECT_GE(w->lblAddi->height(), w->lblAddi->heightForWidth(w->lblAddi->width()))
            << "the label of the masks shows all its lines";

        // Back from page 1, the list is filled again and asks for a new choice.
        w->cmdNext_Click();
        EXPECT_EQ(w->page(), 1);
        w->cmdPrev_Click();
        EXPECT_EQ(w->page(), 0);
        EXPECT_FALSE(w->cmdNext->enabled());
        EXPECT_EQ(browsers(w)->currentRow(), -1);
    });
    EXPECT_EQ(host->calls, 0);
    EXPECT_TRUE(storedFiles().empty());
}

TEST_F(AddSiteWizardTest, SavesTheCapturedPageWithTheValuesChangedInTheWizard)
{
    const auto browser = driver.openBrowser("http://mail.example/login.asp");
    field(browser, "user")->setValue("jdoe");
    field(browser, "pass")->setValue("s3cret");
    runWizard([&](frmSitemanAddNew* w) {
        w->txtName->setText(QStringLiteral("Mail"));
        w->txtMemo->setPlainText(QStringLiteral("the work account"));
        w->txtExtMask->setText(QStringLiteral("mail.example/"));
        w->txtPassword->setText(QStringLiteral("pw"));
        EXPECT_EQ(w->txtPassword->echoMode(), QLineEdit::Password);
        ASSERT_TRUE(w->txtPassword->findChild<QAction*>(QStringLiteral("reveal")));
        w->txtAlias->setText(QStringLiteral("mymail"));
        browsers(w)->setCurrentRow(0);
        w->cmdNext_Click();

        ASSERT_EQ(w->page(), 1);
        EXPECT_TRUE(w->WebBrowser1->isVisible());
        ASSERT_TRUE(pageBox(w, "user"));
        EXPECT_EQ(pageBox(w, "user")->text(), "jdoe");
        EXPECT_EQ(pageBox(w, "pass")->echoMode(), QLineEdit::Password);
        // A change in the browser window is taken over by Refresh fields ...
        field(browser, "user")->setValue("jdoe2");
        w->cmdRefreshFields_Click();
        EXPECT_EQ(pageBox(w, "user")->text(), "jdoe2");
        // ... and one in the wizard's page is what Save stores.
        pageBox(w, "user")->setText(QStringLiteral("jane"));
        EXPECT_FALSE(pel::test::saveWindowPicture(*w, "frmSitemanAddNew-page1").empty());
        w->cmdNext_Click();

        ASSERT_EQ(w->page(), 2);
        EXPECT_EQ(w->lblSitename->text(), "Mail");
        EXPECT_EQ(w->lblURL->text(), "http://mail.example/login.asp");
        EXPECT_TRUE(w->cmdSave->enabled());
        EXPECT_FALSE(w->cmdNext->enabled());
        EXPECT_TRUE(storedFiles().empty()) << "nothing is written before Save";
        EXPECT_FALSE(std::filesystem::exists(dumpFolder() / "pel_temp.dmp")) << "the capture stays in memory";
        w->cmdSave_Click();
        EXPECT_FALSE(w->isVisible());
    });

    const std::vector<std::string> files = storedFiles();
    ASSERT_EQ(files.size(), 1u);
    const std::string path = (dumpFolder() / files[0]).string();
    const SiteInfo info = storedInfo(path);
    EXPECT_EQ(info[InfoField::PageTitle], "Mail");
    EXPECT_EQ(info[InfoField::PageURL], "http://mail.example/login.asp");
    EXPECT_EQ(info[InfoField::Memo], "the work account");
    EXPECT_EQ(info[InfoField::Style], "mail.example/");
    EXPECT_EQ(info[InfoField::Pass], "pw");
    EXPECT_EQ(info[InfoField::Alias], "mymail");
    EXPECT_EQ(info[InfoField::Passwords], "s3cret");
    EXPECT_EQ(info[InfoField::PageName], browser->document()->nameProp());
    EXPECT_EQ(host->calls, 1);

    // The stored site fills the page.
    field(browser, "user")->setValue("");
    passwords.answer("pw");
    Variant url = "http://mail.example/login.asp";
    siteMan->call("FillIE", com::byRef(url), Variant(static_cast<int32_t>(browser->hwnd())));
    EXPECT_EQ(field(browser, "user")->value(), "jane");
}

// The user signs in between the capture and Save: the site keeps the address
// of the page whose fields it stores, and fills that page again.
TEST_F(AddSiteWizardTest, SavesTheCapturedPagesAddressWhenTheWindowMovedOn)
{
    const auto browser = driver.openBrowser("http://mail.example/login.asp");
    const std::string loginName = browser->document()->nameProp();
    field(browser, "user")->setValue("jdoe");
    driver.addPage("http://mail.example/inbox.asp", "<html><head><title>Inbox</title></head><body>3 new</body></html>");
    runWizard([&](frmSitemanAddNew* w) {
        w->txtName->setText(QStringLiteral("Mail"));
        browsers(w)->setCurrentRow(0);
        w->cmdNext_Click();
        ASSERT_EQ(w->page(), 1);
        w->cmdNext_Click();
        ASSERT_EQ(w->page(), 2);
        driver.navigate(browser, "http://mail.example/inbox.asp");
        EXPECT_EQ(w->lblURL->text(), "http://mail.example/login.asp");
        w->cmdSave_Click();
        EXPECT_FALSE(w->isVisible());
    });

    const std::vector<std::string> files = storedFiles();
    ASSERT_EQ(files.size(), 1u);
    const SiteInfo info = storedInfo((dumpFolder() / files[0]).string());
    EXPECT_EQ(info[InfoField::PageURL], "http://mail.example/login.asp");
    EXPECT_EQ(info[InfoField::PageName], loginName);

    driver.navigate(browser, "http://mail.example/login.asp");
    Variant url = "http://mail.example/login.asp";
    siteMan->call("FillIE", com::byRef(url), Variant(static_cast<int32_t>(browser->hwnd())));
    EXPECT_EQ(field(browser, "user")->value(), "jdoe");
}

TEST_F(AddSiteWizardTest, AWindowClosedBeforeTheCaptureIsReportedAndNothingIsStored)
{
    const auto browser = driver.openBrowser("http://mail.example/login.asp");
    runWizard([&](frmSitemanAddNew* w) {
        w->txtName->setText(QStringLiteral("Mail"));
        browsers(w)->setCurrentRow(0);
        browser->quit();
        QCoreApplication::processEvents();
        w->cmdNext_Click();
        EXPECT_EQ(w->page(), 0);
        ASSERT_EQ(script.messageBoxes().size(), 1u);
        EXPECT_EQ(script.messageBoxes()[0].prompt.rfind("Error in the add-site wizard: ", 0), 0u)
            << script.messageBoxes()[0].prompt;
    });
    EXPECT_TRUE(storedFiles().empty());
}

} // namespace
} // namespace pel::siteman::test

// The site editor: viewing a stored site, editing it in place and as a copy.
#include "plugins/sitemanager/frmManMain.h"
#include "plugins/sitemanager/frmSitemanEdit.h"
#include "plugins/sitemanager/tests/ForeignDump.h"
#include "plugins/sitemanager/tests/SiteWindowFixture.h"

#include "controls/FXPanel.h"
#include "controls/HoverControl.h"
#include "controls/vbalGrid.h"
#include "platform/browser/pageview/PageView.h"
#include "testing/ModalDialogs.h"
#include "testing/WindowPicture.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace pel::siteman::test {
namespace {

using com::Variant;

class SiteEditorTest : public SiteWindowFixture {
protected:
    SiteEditorTest()
    {
        path = store("MAIL", {"Mail",
                              "http://mail.example/login.asp",
                              "pw",
                              "mymail",
                              "work mail",
                              {textField("user", "jdoe"),
                               {"<input type=\"password\" name=\"pass\" value=\"\">", "pass", "password", "s3cret"}}});
        siteMan->call("Show", Variant(com::Ref<com::Dispatch>(host)));
        list = SiteWindows::forThread().siteList();
        list->grdDumps->setSelectedRow(1);
    }
    // The page field `name` as the editor's page view shows it.
    static QLineEdit* pageBox(const frmSitemanEdit& w, const std::string& name)
    {
        for (const char* tag : {"INPUT"})
            for (const platform::ElementPtr& e : w.WebBrowser1->object()->document()->getElementsByTagName(tag))
                if (e->name() == name)
                    return qobject_cast<QLineEdit*>(w.WebBrowser1->fieldWidget(*e));
        return nullptr;
    }
    // The value stored for the page field `name` in a dump.
    static std::string storedValue(const std::string& dump, const std::string& name)
    {
        const platform::DocumentPtr page = platform::createDetachedDocument(SiteDumps::dumpData(dump));
        for (const platform::ElementPtr& e : page->getElementsByTagName("INPUT"))
            if (e->name() == name)
                return e->value();
        return "(none)";
    }

    com::Ref<AliasHost> host = com::makeRef<AliasHost>();
    com::Ref<com::Dispatch> siteMan = newSiteMan();
    std::string path;
    frmManMain* list = nullptr;
};

TEST_F(SiteEditorTest, ViewShowsTheSiteReadOnlyAfterItsPassword)
{
    passwords.answer("pw");
    bool shown = false;
    pel::test::onModal<frmSitemanEdit>([&](frmSitemanEdit* w) {
        shown = true;
        EXPECT_EQ(w->lblSiteList->text(), "View site info");
        EXPECT_EQ(w->pnlGenInfo->caption(), "Viewing site info (read only)");
        EXPECT_EQ(w->txtName->text(), "Mail");
        EXPECT_EQ(w->txtURL->text(), "http://mail.example/login.asp");
        EXPECT_EQ(w->txtAlias->text(), "mymail");
        EXPECT_EQ(w->txtMemo->toPlainText(), "work mail");
        EXPECT_EQ(w->txtPassword->echoMode(), QLineEdit::Password);
        for (QLineEdit* box : {w->txtName, w->txtAlias, w->txtExtMasks, w->txtPassword})
            EXPECT_TRUE(box->isReadOnly()) << box->objectName().toStdString();
        EXPECT_TRUE(w->txtMemo->isReadOnly());
        EXPECT_FALSE(w->cmdUpdate->isVisible() || w->cmdCopy->isVisible() || w->cmdPwd->isVisible());
        ASSERT_TRUE(pageBox(*w, "user"));
        EXPECT_EQ(pageBox(*w, "user")->text(), "jdoe");
        EXPECT_EQ(pageBox(*w, "pass")->text(), "s3cret");
        EXPECT_EQ(pageBox(*w, "pass")->echoMode(), QLineEdit::Password);
        EXPECT_FALSE(pel::test::saveWindowPicture(*w, "frmSitemanEdit").empty());
        EXPECT_GE(w->lblExtMasks->height(), w->lblExtMasks->heightForWidth(w->lblExtMasks->width()))
            << "the label of the masks shows all its lines";
        // Enter in the list window views; in the editor it changes nothing.
        w->reject();
    });
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(list->grdDumps, &enter);
    EXPECT_TRUE(shown);
    EXPECT_EQ(dumpNames(), std::vector<std::string>{"MAIL.pmc"}) << "no plain copy of the site is left";
    EXPECT_EQ(host->calls, 0);
}

TEST_F(SiteEditorTest, AWrongPasswordOpensNothing)
{
    passwords.answer("guess");
    list->cmdView_Click(); // returns: no editor is shown
    EXPECT_EQ(passwords.shown().size(), 1u);
    EXPECT_TRUE(script.messageBoxes().empty());
}

TEST_F(SiteEditorTest, UpdateStoresTheBoxesAndThePageInPlaceOrAsACopy)
{
    struct Case {
        const char* name;
        bool copy;
        const char* status;
    };
    const Case cases[] = {{"in place", false, "Site info updated."},
                          {"as a copy", true, "Site info saved as a new copy."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> before = dumpNames();
        const SiteInfo stored = storedInfo(path);
        passwords.answer("pw");
        list->grdDumps->setSelectedRow(1); // the site opened first
        pel::test::onModal<frmSitemanEdit>([&](frmSitemanEdit* w) {
            EXPECT_EQ(w->lblSiteList->text(), "Edit site info");
            w->txtName->setText(QString::fromStdString(std::string("Mail ") + c.name));
            w->txtExtMasks->setText(QStringLiteral("mail.example"));
            pageBox(*w, "user")->setText(QStringLiteral("jane \"J\""));
            if (c.copy) {
                w->cmdCopy_Click();
                EXPECT_TRUE(w->copyMode());
            }
            w->cmdUpdate_Click();
            EXPECT_EQ(w->pnlGenInfo->caption().toStdString(), c.status);
            EXPECT_FALSE(w->copyMode());
            w->reject();
        });
        list->cmdEdit_Click();

        const std::vector<std::string> after = dumpNames();
        std::string written = path;
        if (c.copy) {
            ASSERT_EQ(after.size(), before.size() + 1);
            EXPECT_EQ(storedInfo(path), stored) << "the opened site stays as it was";
            for (const std::string& name : after)
                if (std::find(before.begin(), before.end(), name) == before.end())
                    written = (dumpFolder() / name).string();
        } else {
            EXPECT_EQ(after, before) << "the site keeps its file";
        }
        const SiteInfo info = storedInfo(written);
        EXPECT_EQ(info[InfoField::PageTitle], std::string("Mail ") + c.name);
        EXPECT_EQ(info[InfoField::Style], "mail.example");
        EXPECT_EQ(info[InfoField::Pass], "pw");
        EXPECT_EQ(info[InfoField::Passwords], "s3cret");
        EXPECT_EQ(storedValue(written, "user"), "jane \"J\"");
        // The list shows what is stored now.
        EXPECT_EQ(list->grdDumps->rows(), static_cast<int>(after.size()));
    }
    EXPECT_EQ(host->calls, 2) << "the host reloads its aliases after each update";
}

TEST_F(SiteEditorTest, UpdateWithoutAHostObjectStillStores)
{
    moduleState().hostObject.reset();
    frmSitemanEdit w;
    passwords.answer("pw");
    pel::test::onModal<frmSitemanEdit>([](frmSitemanEdit* shown) {
        shown->txtAlias->setText(QStringLiteral("inbox"));
        shown->cmdUpdate_Click();
        shown->reject();
    });
    w.ShowEditForm(path, false);
    EXPECT_EQ(storedInfo(path)[InfoField::Alias], "inbox");
}

// The boxes' maximum lengths hold for typing only: values stored longer (by
// another program, or before) are shown and stored again whole.
TEST_F(SiteEditorTest, UpdateKeepsLongValuesWholeAndLimitsOnlyTyping)
{
    ForeignDump dump;
    dump.url = "https://login.example/sso/authorize?client_id=shop&state=" + std::string(259, 's');
    ASSERT_EQ(dump.url.size(), 316u);
    dump.title = std::string(130, 't');
    dump.style = std::string(620, 'm');
    dump.memo = std::string(1200, 'o');
    dump.pass = std::string(60, 'p');
    dump.alias = std::string(70, 'a');
    const std::string longPath = dump.store(dir, "LONG.pmc");
    passwords.answer(dump.pass);

    frmSitemanEdit w;
    pel::test::onModal<frmSitemanEdit>([&](frmSitemanEdit* shown) {
        EXPECT_EQ(shown->txtURL->text().size(), 316);
        shown->cmdUpdate_Click();
        // Typing: an empty memo takes 1000 characters, a name 100.
        shown->txtMemo->clear();
        shown->txtMemo->setFocus();
        QTest::keyClicks(shown->txtMemo, QString(1005, QLatin1Char('x')));
        EXPECT_EQ(shown->txtMemo->toPlainText().size(), 1000);
        shown->txtName->clear();
        QTest::keyClicks(shown->txtName, QString(105, QLatin1Char('y')));
        EXPECT_EQ(shown->txtName->text().size(), 100);
        shown->reject();
    });
    w.ShowEditForm(longPath, false);

    const SiteInfo info = storedInfo(longPath);
    EXPECT_EQ(info[InfoField::PageURL], dump.url);
    EXPECT_EQ(info[InfoField::PageTitle], dump.title);
    EXPECT_EQ(info[InfoField::Style], dump.style);
    EXPECT_EQ(info[InfoField::Memo], dump.memo);
    EXPECT_EQ(info[InfoField::Pass], dump.pass);
    EXPECT_EQ(info[InfoField::Alias], dump.alias);
}

} // namespace
} // namespace pel::siteman::test

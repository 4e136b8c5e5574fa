// The choice among several stored sites that match the page to be filled.
#include "plugins/sitemanager/frmFoundMultiple.h"
#include "plugins/sitemanager/tests/SiteWindowFixture.h"

#include "common/crypto/clsCryptoAPI.h"
#include "controls/HoverControl.h"
#include "controls/vbalGrid.h"
#include "testing/ModalDialogs.h"
#include "testing/WindowPicture.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTableView>

namespace pel::siteman::test {
namespace {

using com::byRef;
using com::Variant;

class ChoiceWindowTest : public SiteWindowFixture {
protected:
    ChoiceWindowTest()
    {
        first = store("A", {"Mail (home)", "http://mail.example/login.asp", "", "", "", {textField("user", "home")}});
        second = store("B", {"Mail (work)",
                             "http://mail.example/login.asp",
                             "",
                             "work",
                             "the office one",
                             {textField("user", "work")}});
        browser = driver.openBrowser("http://mail.example/login.asp");
    }
    // Fills the page through the class, as a host does, while `act` drives the
    // choice window.
    void fillWhile(std::function<void(frmFoundMultiple*)> act)
    {
        pel::test::onModal<frmFoundMultiple>(std::move(act));
        Variant url = "http://mail.example/login.asp";
        siteMan->call("FillIE", byRef(url), Variant(static_cast<int32_t>(browser->hwnd())));
    }
    static void press(QWidget* target, int key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    }

    std::string first, second;
    platform::BrowserPtr browser;
    com::Ref<com::Dispatch> siteMan = newSiteMan();
};

TEST_F(ChoiceWindowTest, ListsTheMatchingSitesAndEnterTakesTheFirst)
{
    std::vector<std::string> titles, paths;
    fillWhile([&](frmFoundMultiple* w) {
        EXPECT_EQ(w->windowTitle(), "Fillbee!");
        EXPECT_EQ(w->lblSiteList->text(), "Found multiple sites matching - please select one.");
        EXPECT_EQ(w->grdDumps->columnHeader(6), "Shortcut");
        EXPECT_FALSE(w->grdDumps->columnVisible(1));
        for (int row = 1; row <= w->grdDumps->rows(); ++row) {
            titles.push_back(utf8(w->grdDumps->cellText(row, 4)));
            paths.push_back(utf8(w->grdDumps->cellText(row, 1)));
        }
        EXPECT_EQ(w->grdDumps->cellIcon(2, 2), 2) << "the second site has a memo";
        EXPECT_EQ(w->grdDumps->selectedRow(), 1);
        EXPECT_TRUE(w->cmdOK->enabled());
        EXPECT_FALSE(pel::test::saveWindowPicture(*w, "frmFoundMultiple").empty());
        press(w->grdDumps->view(), Qt::Key_Return);
    });
    EXPECT_EQ(titles, (std::vector<std::string>{"Mail (home)", "Mail (work)"}));
    EXPECT_EQ(paths, (std::vector<std::string>{first, second}));
    EXPECT_EQ(field(browser, "user")->value(), "home");
    EXPECT_EQ(SiteInfo::fromText(siteMan->get("DumpInfo").toString())[InfoField::PageTitle], "Mail (home)");
}

TEST_F(ChoiceWindowTest, TheChosenRowDecidesAndEscapeCancels)
{
    struct Case {
        const char* name;
        std::function<void(frmFoundMultiple*)> act;
        std::string filled;
    };
    const Case cases[] = {
        {"second row and OK",
         [](frmFoundMultiple* w) {
             w->grdDumps->setSelectedRow(2);
             w->cmdOK_Click();
         },
         "work"},
        {"double click on the second row",
         [](frmFoundMultiple* w) {
             w->grdDumps->setSelectedRow(2);
             emit w->grdDumps->DblClick();
         },
         "work"},
        {"Escape", [](frmFoundMultiple* w) { press(w->grdDumps->view(), Qt::Key_Escape); }, ""},
        {"Cancel", [](frmFoundMultiple* w) { w->cmdCancel_Click(); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        field(browser, "user")->setValue("");
        fillWhile(c.act);
        EXPECT_EQ(field(browser, "user")->value(), c.filled);
    }
    EXPECT_TRUE(passwords.shown().empty()) << "no password is asked without a site password";
}

TEST_F(ChoiceWindowTest, ADumpThatCannotBeReadShowsItsBoxAndGetsNoRow)
{
    const std::string broken = (dumpFolder() / "C.pmc").string();
    common::clsCryptoAPI crypto;
    std::ofstream(broken, std::ios::binary) << crypto.CryptText("<html>no markers</html>");
    const auto candidate = [](const std::string& title, const std::string& path) {
        return title + '\0' + "http://mail.example/login.asp" + '\0' + path + '\x01';
    };
    int rows = -1;
    pel::test::onModal<frmFoundMultiple>([&](frmFoundMultiple* w) {
        rows = w->grdDumps->rows();
        w->cmdCancel_Click();
    });
    frmFoundMultiple w;
    EXPECT_EQ(w.ShowDialog(candidate("Broken", broken) + candidate("Mail (home)", first)), "");
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Error: GetDumpInfo, Cannot read the site file: " + broken});
}

} // namespace
} // namespace pel::siteman::test

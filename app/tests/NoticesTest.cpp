// The first-run window, the too-old notice and the version box against the
// engine and the registered plug-ins.
#include "app/MainUi.h"
#include "app/frmFirstTime.h"
#include "app/frmTooOld.h"
#include "app/tests/DialogFixture.h"
#include "controls/HoverControl.h"
#include "platform/com/ComClasses.h"
#include "platform/testdriver/DialogScript.h"
#include "platform/ui/MessageBox.h"
#include "testing/ModalDialogs.h"

#include <QAction>
#include <QApplication>
#include <QLabel>

using namespace pel;
using app::frmFirstTime;
using app::frmTooOld;
using app::test::DialogTest;
using app::test::pressKey;

namespace {

// Checks the windows that inform the user: the first-run window, the notice for a too old browser
// and the version box. SetUp gives the driver a page for each site the windows link to, and
// opened() then tells which of them were visited. The browser version and the plug-ins are set
// before start() or Form_Load. Some tests build a window directly, while others let the program
// show it and close it from a handler that onModal installs beforehand.
class NoticesTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        for (const char* page :
             {engine::clsMain::kHomeSite, engine::clsMain::kSupportSite, frmTooOld::kBrowserDownloadSite})
            driver.addPage(page, "<title>Page</title>");
    }
    // The addresses of the browser windows opened since the start.
    std::vector<std::string> opened()
    {
        // Pumping lets pending openings and navigations finish, so that the addresses read below
        // are the final ones.
        driver.pump();
        std::vector<std::string> out;
        for (const platform::BrowserPtr& b : driver.browserWindows())
            out.push_back(b->locationUrl());
        return out;
    }
};

} // namespace

TEST_F(NoticesTest, TheFirstRunWindowShowsTheVersionsAndOpensTheMakersPages)
{
    // The three numbers appear joined by dots, so {6, 0, 2900} must read 6.0.2900 in the label.
    driver.setBrowserVersion({6, 0, 2900});
    start();
    frmFirstTime d(frm, engine);
    EXPECT_EQ(d.lblIEVersion->text(), "6.0.2900");
    EXPECT_EQ(d.lblVersion->text().toStdString(), "T64 " + engine.VersionStr());
    emit d.cmdHelp->Click();
    // The link label must work from the keyboard too: with the focus on it, Space opens the home
    // site. Help was clicked first, so the support site comes first in the list.
    d.Label6->setFocus();
    pressKey(d.Label6, Qt::Key_Space);
    EXPECT_EQ(opened(), (std::vector<std::string>{engine::clsMain::kSupportSite, engine::clsMain::kHomeSite}));
}

TEST_F(NoticesTest, TheVersionBoxListsTheEngineAndEveryPluginInOrder)
{
    com::registerServer(PEL_FIND_PATH);
    com::registerServer(PEL_BROWSE_PATH);
    com::registerServer(PEL_FILL_PATH);
    start();
    frmFirstTime d(frm, engine);
    platform::DialogScript script;
    emit d.cmdVersionInfo->Click();
    ASSERT_EQ(script.messageBoxes().size(), 1u);
    const platform::ShownMessageBox box = script.messageBoxes()[0];
    EXPECT_EQ(box.title, "T148");
    EXPECT_EQ(box.icon, platform::vbExclamation);
    // The box is compared as one string, so the order of the lines and the line break after the
    // last one count as well.
    const std::string expected = "PMC: " + engine.VersionStr() + "\r\nScrubdeck: 2.0.000\r\nFindlet: 1.3.000\r\n"
                                 + "Fillbee!: 1.3.000\r\nPMCViewer: 1.3.000\r\nHosts editor: 1.0\r\n";
    EXPECT_EQ(box.prompt, expected);
}

TEST_F(NoticesTest, OneMissingPluginReplacesTheWholeVersionBox)
{
    com::registerServer(PEL_FIND_PATH);
    start(); // no site manager and no folder viewer registered
    frmFirstTime d(frm, engine);
    platform::DialogScript script;
    d.ShowVersionInfo();
    ASSERT_EQ(script.messageBoxes().size(), 1u);
    // The versions that could be read are not shown either: the box holds only T147, under the
    // program title and without an icon, where the full box has T148 and an exclamation mark.
    EXPECT_EQ(script.messageBoxes()[0].prompt, "T147");
    EXPECT_EQ(script.messageBoxes()[0].title, app::kProgramTitle);
    EXPECT_EQ(script.messageBoxes()[0].icon, 0);
}

TEST_F(NoticesTest, ATooOldBrowserEndsTheProgramAfterTheNoticeWhicheverWayItCloses)
{
    driver.setBrowserVersion({5, 0, 3313});
    const struct {
        const char* name;
        std::function<void(frmTooOld*)> close;
    } cases[] = {
        {"close button", [](frmTooOld* d) { emit d->cmdClose->Click(); }},
        {"close box", [](frmTooOld* d) { d->close(); }},
        {"Escape", [](frmTooOld* d) { pressKey(d, Qt::Key_Escape); }},
    };
    for (const auto& c : cases) {
        // Each way of closing gets its own engine and main window, because the first run leaves
        // its engine quitting and would decide the later results.
        engine::clsMain fresh(folder.path(), app::test::text);
        app::frmMain main(fresh);
        // The program's end is replaced by an empty function so that the test process goes on to
        // the next case.
        main.setProgramEnd([] {});
        std::string version;
        // Installed before Form_Load, which shows the notice modally. The version is copied while
        // the notice is open, since the window need not outlive its closing.
        test::onModal<frmTooOld>([&](frmTooOld* shown) {
            version = shown->lblVersion->text().toStdString();
            c.close(shown);
        });
        main.Form_Load();
        EXPECT_EQ(version, "5.0.3313") << c.name;
        EXPECT_TRUE(fresh.Quitting()) << c.name;
    }
}

TEST_F(NoticesTest, TheFirstStartShowsTheFirstRunWindowModalOnceAndQuickHelpAgain)
{
    // Counts only visible windows, because a closed one can stay among the top-level widgets until
    // its deletion is delivered.
    const auto firstRunWindows = [&] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += qobject_cast<frmFirstTime*>(w) && w->isVisible() ? 1 : 0;
        return n;
    };
    start();
    // The window is still open after start() has returned, so here it is modal without holding up
    // the caller.
    EXPECT_EQ(firstRunWindows(), 1);
    EXPECT_NE(qobject_cast<frmFirstTime*>(QApplication::activeModalWidget()), nullptr)
        << "the first-run window is modal";
    EXPECT_EQ(stored("FirstTime"), "False");
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<frmFirstTime*>(w))
            w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(firstRunWindows(), 0);

    // A second engine on the same folder finds the FirstTime value False that the first start
    // stored, and so opens no window.
    engine::clsMain again(folder.path(), app::test::text);
    app::frmMain second(again);
    second.Form_Load();
    EXPECT_EQ(firstRunWindows(), 0) << "only the first start shows it";

    bool shown = false;
    // The menu entry shows the window again whatever is stored. The handler closes it, and has to
    // be in place before trigger().
    test::onModal<frmFirstTime>([&](frmFirstTime* d) {
        shown = true;
        emit d->cmdClose->Click();
    });
    second.mnuHelpSite->trigger();
    EXPECT_TRUE(shown);
}

TEST_F(NoticesTest, TheTooOldNoticeLinksToTheBrowserDownload)
{
    start();
    frmTooOld d(frm, engine);
    // The click handler is called directly, so this checks where the link leads and not how the
    // mouse reaches it.
    d.Label4_Click();
    EXPECT_EQ(opened(), std::vector<std::string>{frmTooOld::kBrowserDownloadSite});
}

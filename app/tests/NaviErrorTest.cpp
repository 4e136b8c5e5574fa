// The navigation-error assistant over a browser on the simulated desktop: its
// place, the visited list and Surf, the Hosts command, switching it off, and a
// second error replacing the first assistant.
#include "app/MainUi.h"
#include "app/ToolLauncher.h"
#include "app/frmNaviError.h"
#include "app/tests/DialogFixture.h"
#include "common/settings/InstallSettings.h"
#include "controls/HoverControl.h"
#include "controls/ListBoxEx.h"
#include "platform/testdriver/DialogScript.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>

#include <fstream>

using namespace pel;
using app::frmNaviError;
using app::test::DialogTest;

namespace {

// Opens the navigation-error assistant over a browser window of the test driver and checks its
// place, its list and its buttons. SetUp stores the assistant as switched on, adds two reachable
// pages, starts the program and opens one browser at the first page. Tests then call ShowDialog
// through open(), or let a failing navigation make the engine do it. One assistant is current at a
// time, and it may delete itself, so tests that expect its end hold it in a QPointer. Program
// starts are recorded in started and not carried out.
class NaviErrorTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // Stored before start(), so that the program comes up with the assistant on; the tests
        // that switch it off compare against this value.
        ASSERT_TRUE(settings.write("NavigateAssistant", "True"));
        driver.addPage("http://one.example/", "<title>One</title>");
        driver.addPage("http://two.example/", "<title>Two</title>");
        start();
        browser = driver.openBrowser("http://one.example/");
        driver.pump();
        // The starter notes the program and its arguments and reports success, so the caller goes
        // on as after a real start.
        frm.tools().setProcessStarter(
            [this](const std::filesystem::path& program, const std::vector<std::string>& args) {
                started.emplace_back(program, args);
                return Result<void>{};
            });
    }
    void TearDown() override
    {
        // Many tests leave their assistant open. It is deleted here while frm and engine still
        // exist, and so that current() does not carry over into the next test.
        if (frmNaviError* open = frmNaviError::current())
            delete open;
    }
    // Takes the history oldest first, and uses an address with markup in it so that a label
    // treating it as rich text would be noticed.
    frmNaviError* open(const std::vector<std::string>& history)
    {
        return frmNaviError::ShowDialog(frm, engine, browser->hwnd(), "http://gone.example/<b>x</b>", "-2146697211",
                                        history);
    }

    platform::BrowserPtr browser;
    std::vector<std::pair<std::filesystem::path, std::vector<std::string>>> started;
};

std::vector<std::string> rows(const frmNaviError* d)
{
    // Collects the list from top to bottom, so comparisons with it check the order as well as the
    // contents.
    std::vector<std::string> out;
    for (int i = 0; i < d->lstTerminated->mcListBox->count(); ++i)
        out.push_back(d->lstTerminated->mcListBox->item(i)->text().toStdString());
    return out;
}

} // namespace

TEST_F(NaviErrorTest, OpensBelowTheBrowserWithTheAddressAndTheHistoryNewestFirst)
{
    frmNaviError* d = open({"http://old.example/", "", "http://two.example/"});
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    // The list reverses the history and drops the empty entry: old, empty, two becomes two, old.
    EXPECT_EQ(rows(d), (std::vector<std::string>{"http://two.example/", "http://old.example/"}));
    EXPECT_EQ(d->lblURL->text(), "http://gone.example/<b>x</b>");
    // With QLabel's default, automatic format, the <b> in the address could be taken as markup and
    // vanish from the text the user sees.
    EXPECT_EQ(d->lblURL->textFormat(), Qt::PlainText);
    const platform::Rect r = platform::desktop().windowRect(browser->hwnd());
    // The constant is divided by 15 to bring it to the pixels in which the window rectangle and
    // y() are given.
    EXPECT_EQ(d->y(), r.top + frmNaviError::kBelowBrowserTop / 15);
    // Both centres come from integer division, so an odd width loses half a pixel (301 / 2 is
    // 150). One pixel of difference is therefore allowed.
    EXPECT_NEAR(d->x() + d->width() / 2, r.left + r.width() / 2, 1);
    EXPECT_TRUE(platform::desktop().isTopmost(platform::desktop().handleOf(d)));
}

TEST_F(NaviErrorTest, NoAssistantOpensForABrowserWindowThatIsGone)
{
    // The handle is fetched while the window exists and used after it has closed, as happens when
    // a browser goes away before its error is handled.
    const platform::WindowHandle gone = browser->hwnd();
    driver.close(browser);
    EXPECT_EQ(frmNaviError::ShowDialog(frm, engine, gone, "http://x.example/", "", {"http://one.example/"}), nullptr);
    EXPECT_EQ(frmNaviError::current(), nullptr);
}

TEST_F(NaviErrorTest, ASecondErrorReplacesTheOpenAssistant)
{
    QPointer<frmNaviError> first = open({"http://one.example/"});
    frmNaviError* second = open({"http://two.example/"});
    // The test processes no deferred deletions between the two calls, so the first assistant must
    // already be destroyed when the second ShowDialog returns.
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(frmNaviError::current(), second);
    EXPECT_EQ(rows(second), std::vector<std::string>{"http://two.example/"});
}

TEST_F(NaviErrorTest, SurfOpensTheSelectedAddressInTheSameBrowserAndClearDoesNothing)
{
    frmNaviError* d = open({"http://two.example/"});
    emit d->cmdSurf->Click();
    driver.pump();
    // The browser began at this address, so finding it unchanged shows that Surf without a
    // selected row navigates nowhere.
    EXPECT_EQ(browser->locationUrl(), "http://one.example/") << "nothing selected";
    d->lstTerminated->mcListBox->setCurrentRow(0);
    // Clear must keep the selection as well as the row, because the Surf that follows relies on
    // row 0 still being current.
    emit d->cmdClear->Click();
    EXPECT_EQ(rows(d), std::vector<std::string>{"http://two.example/"});
    emit d->cmdSurf->Click();
    driver.pump();
    EXPECT_EQ(browser->locationUrl(), "http://two.example/");
    EXPECT_TRUE(d->isVisible()) << "the assistant stays open";
}

TEST_F(NaviErrorTest, SurfWithAnEmptyHistoryDoesNothing)
{
    frmNaviError* d = open({});
    EXPECT_EQ(d->lstTerminated->mcListBox->count(), 0);
    emit d->cmdSurf->Click();
    driver.pump();
    EXPECT_EQ(browser->locationUrl(), "http://one.example/");
}

TEST_F(NaviErrorTest, HostsStartsTheHostsEditorAndNeverSwitchesTheAssistantOff)
{
    // The script is never run, since the starter from SetUp only records the call.
    std::ofstream(folder.path() / app::ToolLauncher::kHostsEditorFile) << "#!/bin/sh\n";
    QPointer<frmNaviError> d = open({});
    // On Close this tick would switch the assistant off. Hosts also closes the window, but must
    // ignore the tick, so both the stored and the running setting stay on.
    d->chkDont->setChecked(true);
    emit d->cmdHosts->Click();
    // Deletions asked for with deleteLater wait for an event loop, and the test runs none of its
    // own. They are delivered here by hand so that the QPointer can turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].first.filename(), app::ToolLauncher::kHostsEditorFile);
    // The expected argument is built with the launcher's own function from the access code and the
    // current language, so the test does not fix its format.
    EXPECT_EQ(started[0].second, std::vector<std::string>{app::ToolLauncher::hostsEditorArgument(
                                     common::HostsAccessCode(), engine.Settings().Language)});
    EXPECT_TRUE(d.isNull());
    EXPECT_EQ(stored("NavigateAssistant"), "True");
    EXPECT_TRUE(engine.Settings().NavigateAssistant);
}

TEST_F(NaviErrorTest, CloseSwitchesTheAssistantOffOnlyWhenTicked)
{
    // The unticked pass has to come first: the ticked one stores False and nothing sets it back,
    // so in the other order the unticked pass would not find True.
    for (bool ticked : {false, true}) {
        QPointer<frmNaviError> d = open({});
        d->chkDont->setChecked(ticked);
        emit d->cmdClose->Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(d.isNull());
        EXPECT_EQ(stored("NavigateAssistant"), ticked ? "False" : "True");
        EXPECT_EQ(engine.Settings().NavigateAssistant, !ticked);
    }
}

TEST_F(NaviErrorTest, AClickOnTheAddressShowsItWhole)
{
    frmNaviError* d = open({});
    // Set up before the click, so that the message box it raises is recorded and can be counted.
    platform::DialogScript script;
    // A full click is a press and a release at the same point. The release names the left button
    // as its cause but no button as still held, as Qt reports it.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(d->lblURL, &press);
    QApplication::sendEvent(d->lblURL, &release);
    ASSERT_EQ(script.messageBoxes().size(), 1u);
    EXPECT_EQ(script.messageBoxes()[0].prompt, "http://gone.example/<b>x</b>");
    EXPECT_EQ(script.messageBoxes()[0].title, app::kProgramTitle);
}

// The engine opens the assistant itself when a watched browser cannot reach an
// address, with its texts, the address and the addresses visited before.
TEST_F(NaviErrorTest, ABrowserThatCannotReachAnAddressOpensTheAssistantOverIt)
{
    // A page that can be reached opens no assistant, but it joins the visited addresses and so
    // heads the list checked further down.
    driver.navigate(browser, "http://two.example/");
    EXPECT_EQ(frmNaviError::current(), nullptr);
    driver.navigate(browser, "http://nowhere.example/<i>");
    driver.pump();
    frmNaviError* d = frmNaviError::current();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->lblURL->text(), "http://nowhere.example/<i>");
    EXPECT_EQ(d->lblURL_Info->text(), "Unable to navigate to URL:");
    EXPECT_EQ(d->Label4->text(), "Requested resource is not found");
    // Newest first again, and the address that failed is not among the visited ones.
    EXPECT_EQ(rows(d), (std::vector<std::string>{"http://two.example/", "http://one.example/"}));
    const platform::Rect r = platform::desktop().windowRect(browser->hwnd());
    EXPECT_EQ(d->y(), r.top + frmNaviError::kBelowBrowserTop / 15) << "over the browser that failed";
}

// The main road on the simulated desktop: the real main window and engine, real
// browser windows with pages, real clicks through the mouse hook and real
// pop-ups, and what the engine makes of them.
#include "app/frmMain.h"
#include "controls/ButtonEx.h"
#include "controls/FXPanel.h"
#include "controls/ListBoxEx.h"
#include "controls/Seg.h"
#include "engine/clsMain.h"
#include "engine/clsWndUtils.h"
#include "engine/frmIEHost.h"
#include "engine/tests/SettingsFile.h"
#include "engine/tests/WasherDouble.h"
#include "platform/browser/BrowserWidget.h"
#include "platform/desktop/Desktop.h"
#include "platform/testdriver/SimDriver.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>

using namespace pel;
using platform::BrowserPtr;
using platform::sim::Driver;
using platform::sim::Keys;
using platform::sim::SoundRecord;

namespace {

const char* NewsPage = R"html(<html><head><title>News</title></head><body>
<div id="open" onclick="window.open('http://ads.example/wanted')"
     style="position:absolute;left:10px;top:10px;width:100px;height:20px">Open</div>
<div id="two" onclick="window.open('http://ads.example/a'); window.open('http://ads.example/b')"
     style="position:absolute;left:10px;top:40px;width:100px;height:20px">Two</div>
<div id="text" style="position:absolute;left:10px;top:70px;width:100px;height:20px">Text</div>
</body></html>)html";

std::string text(int n)
{
    return "T" + std::to_string(n);
}

class PopupRoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        driver.addPage("http://news.example/", NewsPage);
        driver.addPage("http://ads.example/wanted", "<title>Wanted</title>");
        driver.addPage("http://ads.example/a", "<title>A</title>");
        driver.addPage("http://ads.example/b", "<title>B</title>");
        driver.addPage("http://ads.example/pop", "<title>Pop</title>");
        registerWasherDouble();
    }

    void setting(const std::string& key, const std::string& value) { ASSERT_TRUE(settings.write(key, value)); }
    // The stored value, or "" where there is none.
    std::string stored(const std::string& key) const { return settings.read(key, ""); }

    void start()
    {
        // Not the first start: no modal first-run window takes the clicks.
        setting("FirstTime", "False");
        frm.setProgramEnd([this] { ++programEnds; });
        frm.Form_Load();
        driver.pump();
        ASSERT_TRUE(engine.EngineState());
        news = driver.openBrowser("http://news.example/");
        ASSERT_EQ(engine.moWndUtils()->IECollection().size(), 1u);
    }

    std::size_t windows() const { return driver.browserWindows().size(); }
    std::size_t tones() const
    {
        std::size_t n = 0;
        for (const SoundRecord& s : driver.sounds())
            n += s.kind == SoundRecord::Kind::Tone && s.frequency == 2000 && s.durationMs == 25;
        return n;
    }
    // Ends every hidden host as its timer would.
    void endHosts()
    {
        for (engine::frmIEHost* host : engine.PopupHosts())
            host->tmrDelete.start(1);
        driver.advance(20);
    }

    test::ScopedPlatformRoot machine; // a registry of its own for each test
    test::TempDir folder;
    engine::test::SettingsFile settings{folder.path()};
    Driver driver;
    engine::clsMain engine{folder.path(), text};
    app::frmMain frm{engine};
    BrowserPtr news;
    int programEnds = 0;
};

} // namespace

TEST_F(PopupRoadTest, AValidClickAdmitsOneWindowAndAWindowWithoutAClickIsCaptured)
{
    start();
    frm.setHeightTwips(6840); // diagnostic layout: every event is logged

    // A click in the page that opens a window: admitted, and wrapped in turn.
    driver.clickElement(news, "open");
    ASSERT_EQ(windows(), 2u);
    EXPECT_EQ(driver.browserWindows()[1]->locationUrl(), "http://ads.example/wanted");
    EXPECT_TRUE(engine.PreventWin());
    EXPECT_TRUE(engine.PopupHosts().empty());
    EXPECT_EQ(stored("PopupsKilled"), "");
    EXPECT_EQ(engine.moWndUtils()->IECollection().size(), 2u);

    // A window the page opens on its own: refused and captured by a hidden host.
    const BrowserPtr target = driver.pageOpensWindow(news, "http://ads.example/pop");
    EXPECT_EQ(windows(), 2u);
    ASSERT_EQ(engine.PopupHosts().size(), 1u);
    EXPECT_EQ(target, engine.PopupHosts()[0]->WebBrowser1->object());
    EXPECT_FALSE(engine.PopupHosts()[0]->isVisible());
    EXPECT_EQ(stored("PopupsKilled"), "1");
    EXPECT_EQ(frm.segMain->value(), "1");
    EXPECT_EQ(frm.msTerminated, std::string("http://ads.example/pop") + '\0');
    EXPECT_EQ(tones(), 1u);
    EXPECT_EQ(frm.iconResource(), 102);
    driver.advance(1100); // the flash lasts one icon-timer interval
    EXPECT_EQ(frm.iconResource(), 101);

    const std::string hwnd = std::to_string(news->hwnd());
    std::vector<std::string> lines;
    for (int i = 0; i < frm.lstQueue->mcListBox->count(); ++i)
        lines.push_back(frm.lstQueue->mcListBox->item(i)->text().toStdString());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "NEW_WIN_ENA, " + hwnd), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "NEW_WIN_DIS:Pr: True, Va:True, " + hwnd), lines.end());

    // The host ends with its pop-up.
    endHosts();
    EXPECT_TRUE(engine.PopupHosts().empty());
    EXPECT_FALSE(target->isAlive());
}

TEST_F(PopupRoadTest, AClickRecordsTheForegroundBrowser)
{
    start();
    driver.clickElement(news, "text");
    EXPECT_EQ(engine.ActiveURL(), "http://news.example/");
    EXPECT_EQ(engine.ActiveTitle(), "News");
    EXPECT_EQ(engine.ActiveHwnd(), news->hwnd());
    EXPECT_EQ(engine.moWndUtils()->LastClickedClass(), "Internet Explorer_Server");
    EXPECT_EQ(frm.pnlActiveTitle->caption(), "News"); // the document title replaces the window title
}

TEST_F(PopupRoadTest, OneClickAdmitsOnlyTheFirstOfTwoWindows)
{
    start();
    driver.clickElement(news, "two");
    ASSERT_EQ(windows(), 2u);
    EXPECT_EQ(driver.browserWindows()[1]->locationUrl(), "http://ads.example/a");
    ASSERT_EQ(engine.PopupHosts().size(), 1u);
    EXPECT_EQ(engine.PopupHosts()[0]->WebBrowser1->object()->locationUrl(), "");
    EXPECT_EQ(frm.msTerminated, std::string("http://ads.example/b") + '\0');
    EXPECT_EQ(stored("PopupsKilled"), "1");
}

TEST_F(PopupRoadTest, TheGracePeriodEndsWithTheReleaseInterval)
{
    setting("ReleaseInterval", "200");
    start();
    // A click that opens nothing starts the grace period; a window inside it passes.
    driver.clickElement(news, "text");
    EXPECT_FALSE(engine.PreventWin());
    EXPECT_NE(driver.pageOpensWindow(news, "http://ads.example/a"), nullptr);
    EXPECT_EQ(windows(), 2u);

    driver.clickElement(news, "text");
    driver.advance(300);
    EXPECT_TRUE(engine.PreventWin());
    driver.pageOpensWindow(news, "http://ads.example/b");
    EXPECT_EQ(windows(), 2u);
    EXPECT_EQ(stored("PopupsKilled"), "1");
}

TEST_F(PopupRoadTest, APressOnTheScrollBarIsNoValidClick)
{
    start();
    const platform::Rect view =
        platform::desktop().windowRect(platform::desktop().windowFromPoint(driver.pagePoint(news, 5, 5)));
    driver.click({view.right - 20, view.top + 100});
    EXPECT_FALSE(engine.moWndUtils()->MouseInValidRange());
    EXPECT_FALSE(engine.PreventWin()); // the grace period starts all the same
    driver.pageOpensWindow(news, "http://ads.example/pop");
    EXPECT_EQ(windows(), 1u);
    EXPECT_EQ(stored("PopupsKilled"), "1");

    driver.click({view.right - 40, view.top + 100});
    EXPECT_TRUE(engine.moWndUtils()->MouseInValidRange());
    driver.pageOpensWindow(news, "http://ads.example/pop");
    EXPECT_EQ(windows(), 2u);
}

TEST_F(PopupRoadTest, StrictModeRefusesEveryWindow)
{
    start();
    engine.EngineMode(false);
    driver.clickElement(news, "open");
    EXPECT_EQ(windows(), 1u);
    EXPECT_EQ(frm.msTerminated, std::string("http://ads.example/wanted") + '\0');
    EXPECT_EQ(stored("PopupsKilled"), "1");
}

TEST_F(PopupRoadTest, CtrlOrShiftAdmitsAWindowEvenInStrictMode)
{
    start();
    engine.EngineMode(false);
    driver.clickElement(news, "open", Keys{.control = true});
    EXPECT_EQ(windows(), 2u);
    driver.holdKey(platform::Key::Shift, true);
    driver.pageOpensWindow(news, "http://ads.example/pop");
    driver.holdKey(platform::Key::Shift, false);
    EXPECT_EQ(windows(), 3u);
    EXPECT_EQ(stored("PopupsKilled"), "");
    EXPECT_TRUE(engine.PopupHosts().empty());
}

TEST_F(PopupRoadTest, ABlankPopupIsCountedButNotListedNorSignalled)
{
    start();
    driver.pageOpensWindow(news, "about:blank");
    EXPECT_EQ(windows(), 1u);
    EXPECT_EQ(stored("PopupsKilled"), "1");
    EXPECT_EQ(frm.segMain->value(), "1");
    EXPECT_EQ(frm.msTerminated, "");
    EXPECT_EQ(tones(), 0u);
    EXPECT_EQ(frm.iconResource(), 101);
}

TEST_F(PopupRoadTest, WithoutLoggingARefusedWindowIsCancelledWithSoundAndFlash)
{
    setting("LogPopups", "False");
    start();
    EXPECT_EQ(driver.pageOpensWindow(news, "http://ads.example/pop"), nullptr);
    EXPECT_EQ(windows(), 1u);
    EXPECT_TRUE(engine.PopupHosts().empty());
    EXPECT_EQ(stored("PopupsKilled"), "1");
    EXPECT_EQ(frm.msTerminated, "");
    EXPECT_EQ(tones(), 1u);
    EXPECT_EQ(frm.iconResource(), 102);
}

TEST_F(PopupRoadTest, AHostWhosePopupNeverNavigatesStillEnds)
{
    start();
    // The refused window is handed to a host, but its page never loads.
    bool cancel = false;
    int32_t hwnd = news->hwnd();
    BrowserPtr newWindow;
    BrowserPtr opener = news;
    engine.moWndUtils()->IERelay()->NewWindow2(newWindow, cancel, hwnd, opener);
    ASSERT_EQ(engine.PopupHosts().size(), 1u);
    engine::frmIEHost* host = engine.PopupHosts()[0];
    EXPECT_TRUE(host->tmrDelete.isActive());
    EXPECT_EQ(host->tmrDelete.interval(), engine::frmIEHost::kDeleteIntervalMs);
    endHosts();
    EXPECT_TRUE(engine.PopupHosts().empty());
}

TEST_F(PopupRoadTest, TheEngineOffAdmitsEveryWindow)
{
    start();
    engine.EngineState(false);
    EXPECT_TRUE(engine.moWndUtils()->IECollection().empty());
    driver.pageOpensWindow(news, "http://ads.example/pop");
    EXPECT_EQ(windows(), 2u);
    EXPECT_EQ(stored("PopupsKilled"), "");
}

TEST_F(PopupRoadTest, QuitEndsTheProgramThroughTheQuitTimer)
{
    start();
    frm.mnuQuit_Click();
    EXPECT_TRUE(engine.Quitting());
    EXPECT_FALSE(frm.isEnabled());
    EXPECT_EQ(frm.pnlInfo->caption(), "T167");
    EXPECT_TRUE(engine.moWndUtils()->IECollection().empty());
    // Clicks no longer start a grace period.
    engine.PreventWin(true);
    driver.clickElement(news, "text");
    EXPECT_TRUE(engine.PreventWin());
    EXPECT_EQ(programEnds, 0);
    driver.advance(1600);
    EXPECT_EQ(programEnds, 1);
}

TEST_F(PopupRoadTest, AllowAndDisallowRulesForTheOpenersAddress)
{
    start();
    // A disallow rule refuses even a requested window.
    ASSERT_TRUE(engine.Rules().Assign({{3, "news.example"}}).ok());
    driver.clickElement(news, "open");
    EXPECT_EQ(windows(), 1u);
    EXPECT_EQ(stored("PopupsKilled"), "1");

    // An allow rule admits even in strict mode; rule texts are matched against
    // the lower-cased address, so capitals in a rule never match.
    engine.EngineMode(false);
    ASSERT_TRUE(engine.Rules().Assign({{0, "NEWS.example"}}).ok());
    driver.pageOpensWindow(news, "http://ads.example/a");
    EXPECT_EQ(windows(), 1u);
    ASSERT_TRUE(engine.Rules().Assign({{0, "news.example"}, {3, "news.example"}}).ok());
    driver.pageOpensWindow(news, "http://ads.example/b");
    EXPECT_EQ(windows(), 2u);
    EXPECT_TRUE(engine.AllowedSite());
    EXPECT_TRUE(engine.DisAllowedSite());
}

TEST_F(PopupRoadTest, AStoredCountThatIsNoNumberDoesNotStopTheRefusal)
{
    setting("PopupsKilled", "many");
    start();
    frm.setHeightTwips(6840);
    const BrowserPtr target = driver.pageOpensWindow(news, "http://ads.example/pop");
    EXPECT_EQ(windows(), 1u);
    ASSERT_EQ(engine.PopupHosts().size(), 1u);
    EXPECT_EQ(target, engine.PopupHosts()[0]->WebBrowser1->object());
    EXPECT_EQ(stored("PopupsKilled"), "1");
    EXPECT_EQ(frm.segMain->value(), "1");
    for (int i = 0; i < frm.lstQueue->mcListBox->count(); ++i)
        EXPECT_FALSE(frm.lstQueue->mcListBox->item(i)->text().startsWith("PEL-20 panic"));
}

TEST_F(PopupRoadTest, TheLoadedWindowIsTopmostWithAMinimizeBoxAndClosingOnlyHidesIt)
{
    start();
    const auto handle = static_cast<platform::WindowHandle>(frm.windowHandle());
    EXPECT_TRUE(platform::desktop().isTopmost(handle));
    EXPECT_NE(platform::desktop().styleBits(handle) & platform::style::MinimizeBox, 0u);
    EXPECT_TRUE(frm.windowFlags() & Qt::WindowMinimizeButtonHint);

    frm.show();
    frm.msDumpInfo = "record";
    EXPECT_FALSE(frm.close());
    EXPECT_FALSE(frm.isVisible());
    EXPECT_EQ(frm.msDumpInfo, "");
    driver.advance(1600);
    EXPECT_EQ(programEnds, 0);
}

TEST_F(PopupRoadTest, TheStartButtonSwitchesTheEngineAndShowsItsState)
{
    start();
    frm.showNormal();
    driver.pump();
    EXPECT_EQ(frm.cmdStart->value(), 0);
    EXPECT_EQ(frm.cmdStart->caption(), "T102");
    const QPoint centre = frm.cmdStart->mapToGlobal(frm.cmdStart->rect().center());
    driver.click({centre.x(), centre.y()});
    EXPECT_FALSE(engine.EngineState());
    EXPECT_EQ(frm.cmdStart->value(), 1);
    EXPECT_EQ(frm.cmdStart->caption(), "T101");
    EXPECT_EQ(frm.cmdStart->property("Tag").toString(), "101");
    EXPECT_FALSE(frm.mnuStart->isChecked());
    EXPECT_EQ(frm.pnlInfo->caption(), "T103");
    EXPECT_EQ(frm.iconResource(), 103);
}

TEST(MainWindowStart, WithoutTheWasherTheEngineIsOffAndOneForcedLineSaysWhy)
{
    test::ScopedPlatformRoot freshMachine; // no plug-in registered here
    test::TempDir folder;
    Driver driver;
    engine::clsMain engine{folder.path(), text};
    app::frmMain frm{engine};
    frm.Form_Load();
    EXPECT_FALSE(engine.EngineState());
    EXPECT_EQ(frm.pnlInfo->caption(), "T103");
    EXPECT_LT(frm.heightTwips(), 6000);
    ASSERT_EQ(frm.lstQueue->mcListBox->count(), 1);
    EXPECT_EQ(frm.lstQueue->mcListBox->item(0)->text(), "T100 ActiveX component can't create object");
    EXPECT_EQ(frm.cmdStart->caption(), "T101");
    EXPECT_EQ(frm.cmdStart->value(), 1);
}

TEST_F(PopupRoadTest, TheLayoutsFollowLogPopupsAndSwitchBackExactly)
{
    start();
    EXPECT_EQ(frm.heightTwips(), 4035); // LogPopups is on by default: tall
    EXPECT_TRUE(frm.pnlTerminated_host->isVisibleTo(&frm));
    const QRect tallInfo = frm.pnlInfo->geometry();
    engine.ShowHideTerminatedList(false);
    EXPECT_EQ(frm.heightTwips(), 2680);
    EXPECT_FALSE(frm.pnlTerminated_host->isVisibleTo(&frm));
    EXPECT_EQ(frm.pnlInfo->y(), 1660 / 15);
    engine.ShowHideTerminatedList(true);
    EXPECT_EQ(frm.heightTwips(), 4035);
    EXPECT_EQ(frm.pnlInfo->geometry(), tallInfo);
}

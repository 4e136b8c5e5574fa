// The engine's tray icon: created with the main window's icon, the mouse on it
// (click, double click, right click), the kill flash and the end, the icon
// pictures, and the window's short and tall layouts.
#include "EngineFixture.h"
#include "engine/EngineTray.h"
#include "engine/ProgramIcons.h"
#include "engine/TerminatedListLayout.h"
#include "platform/desktop/Desktop.h"
#include "platform/testdriver/SimDriver.h"
#include "platform/testdriver/TrayDriver.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

using namespace pel::engine;
using pel::platform::tray_button::Left;
using pel::platform::tray_button::Middle;
using pel::platform::tray_button::Right;

namespace {

class TrayTest : public test::EngineFixture {
protected:
    // Starts with the tray icon shown and the engine on.
    void startWithTray()
    {
        writeSetting("Tray", "False");
        registerWasherDouble();
        start();
        ASSERT_TRUE(engine.EngineState());
        ASSERT_NE(tray.shownIcon(), nullptr);
    }
    std::string trayImage() const { return tray.shownIcon() ? tray.shownIcon()->shownImage() : "<none>"; }

    pel::platform::sim::TrayDriver tray;
};

TEST_F(TrayTest, TheIconShowsTheWindowsIconAndTheTip)
{
    startWithTray();
    EXPECT_EQ(trayImage(), programIconFile(101));
    EXPECT_EQ(tray.shownIcon()->shownTip(), "Tavro Pelmora Ruzazavav v.1.3.0.0");
    EXPECT_EQ(tray.shownCount(), 1u);

    engine.EngineState(false);
    EXPECT_EQ(tray.shownCount(), 1u) << "the icon is renewed, not doubled";
    EXPECT_EQ(trayImage(), programIconFile(103));
}

TEST_F(TrayTest, WithTrayTrueThereIsNoIconAndTheWindowIconStillFlashes)
{
    registerWasherDouble();
    start();
    EXPECT_EQ(tray.shownCount(), 0u);
    engine.AnimateIcon(102);
    EXPECT_EQ(frm.icon, 102);
    EXPECT_EQ(frm.iconTimerStarts, 1);
}

TEST_F(TrayTest, AKillFlashesTheTrayIconUntilTheIconTimerPutsTheEngineIconBack)
{
    startWithTray();
    engine.AnimateIcon(102);
    EXPECT_EQ(trayImage(), programIconFile(102));
    EXPECT_EQ(frm.icon, 102);
    EXPECT_EQ(frm.iconTimerStarts, 1);
    engine.AnimateIcon(101); // the icon timer's tick
    EXPECT_EQ(trayImage(), programIconFile(101));
    EXPECT_EQ(frm.iconTimerStarts, 1) << "only 102 starts the timer";
}

TEST_F(TrayTest, LeftClicksHideAndShowTheWindow)
{
    startWithTray();
    ASSERT_TRUE(frm.visible);
    tray.click(Left);
    EXPECT_FALSE(frm.visible);
    EXPECT_TRUE(frm.dumpInfoCleared);
    frm.minimized = true;
    tray.click(Left);
    EXPECT_TRUE(frm.visible);
    EXPECT_TRUE(frm.normalState);
    EXPECT_FALSE(frm.minimized);
    tray.click(Middle);
    EXPECT_TRUE(frm.visible) << "the middle button does nothing";
}

TEST_F(TrayTest, ADoubleClickSwitchesTheEngineAndItsLastReleaseIsIgnored)
{
    struct Row {
        bool engineOn;
        bool windowVisible;
    };
    const Row rows[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    startWithTray();
    for (const Row& row : rows) {
        engine.EngineState(row.engineOn);
        engine.Hided(!row.windowVisible);
        // Press, release (shows or hides), double click (switches and hides), release (ignored).
        tray.doubleClick(Left);
        EXPECT_EQ(engine.EngineState(), !row.engineOn);
        EXPECT_FALSE(frm.visible) << "the window stays hidden after the last release";
        EXPECT_FALSE(engine.Tray().IgnoreNextUp()) << "the last release used the flag up";
        EXPECT_EQ(trayImage(), programIconFile(row.engineOn ? 103 : 101));
        tray.click(Left);
        EXPECT_TRUE(frm.visible) << "the next click counts again";
    }
}

// Switching the engine on wraps the open browsers, and its log lines let the
// event loop turn while the renewed icon's double click is still delivered.
TEST_F(TrayTest, AClickAfterADoubleClickThatWrappedBrowsersIsTaken)
{
    startWithTray();
    driver.openBrowser("about:blank");
    for (const bool engineOn : {false, true}) {
        engine.EngineState(engineOn);
        engine.Hided(true);
        tray.doubleClick(Left);
        ASSERT_EQ(engine.EngineState(), !engineOn);
        EXPECT_FALSE(frm.visible);
        tray.click(Left);
        EXPECT_TRUE(frm.visible) << "the click after the double click that switched the engine "
                                 << (engineOn ? "off" : "on") << " was lost";
    }
}

TEST_F(TrayTest, ARightClickOpensTheMenuTowardsTheMiddleOfTheScreen)
{
    struct Row {
        pel::platform::Point cursorPixels;
        int left;
        int top;
    };
    // The menu is 1800 x 2400 twips; 2000 twips is 133.3 pixels.
    const Row rows[] = {
        {{10, 20}, 150, 300},                      // top left: below and to the right
        {{1000, 700}, 15000 - 1800, 10500 - 2400}, // bottom right: above and to the left
        {{133, 134}, 1995, 2010 - 2400},           // each edge on its own
    };
    startWithTray();
    for (const Row& row : rows) {
        pel::platform::desktop().setCursorPosition(row.cursorPixels);
        tray.click(Right);
        EXPECT_TRUE(frm.trayMenuLoaded);
        ASSERT_TRUE(frm.trayMenuShownAt);
        EXPECT_EQ(*frm.trayMenuShownAt, std::make_pair(row.left, row.top))
            << row.cursorPixels.x << "," << row.cursorPixels.y;
    }
}

TEST_F(TrayTest, ALeftPressOutsideTheMenuClosesItAndOneOnACaptionOrInsideDoesNot)
{
    // Another program's window with a caption, over the lower right of the screen.
    pel::platform::sim::WindowSpec other;
    other.className = "Notepad";
    other.title = "notes";
    other.rect = {600, 500, 1000, 760};
    driver.createWindow(other);
    struct Row {
        const char* name;
        pel::platform::Point press; // pixels
        bool closes;
    };
    // The menu opens at (10, 20) pixels: 120 x 160 pixels, (10, 20) to (130, 180).
    const Row rows[] = {
        {"inside", {60, 100}, false},
        {"on the caption of another window", {800, 505}, false},
        {"in another window", {900, 700}, true},
        {"on the menu's left edge", {10, 100}, true}, // the test is strict
        {"just inside the edge", {11, 21}, false},
    };
    startWithTray();
    for (const Row& row : rows) {
        pel::platform::desktop().setCursorPosition({10, 20});
        tray.click(Right);
        ASSERT_TRUE(frm.trayMenuBounds()) << row.name;
        driver.click(row.press);
        EXPECT_EQ(!frm.trayMenuBounds(), row.closes) << row.name;
    }
}

TEST_F(TrayTest, WithoutTheMouseHookOnlyTheMenuItselfClosesIt)
{
    writeSetting("Tray", "False");
    registerWasherDouble();
    start("-nomouse");
    tray.click(Right);
    driver.click({900, 700});
    EXPECT_TRUE(frm.trayMenuBounds());
}

TEST_F(TrayTest, QuittingRemovesTheIcon)
{
    startWithTray();
    engine.QuitEngine();
    EXPECT_EQ(tray.shownCount(), 0u);
}

TEST_F(TrayTest, TheIconResourcesAreThreeDifferentPictures)
{
    std::vector<QImage> pictures;
    for (int n : {101, 102, 103}) {
        const QIcon icon = programIcon(n);
        ASSERT_FALSE(icon.isNull()) << n;
        const QImage image = icon.pixmap(32, 32).toImage();
        ASSERT_FALSE(image.isNull()) << n;
        for (const QImage& other : pictures)
            EXPECT_NE(image, other) << n;
        pictures.push_back(image);
    }
}

TEST_F(TrayTest, TheLayoutsSetTheirValuesInOrderAndSwitchingTwiceRestores)
{
    using V = LayoutValue;
    start();
    struct Row {
        bool tall;
        std::vector<std::pair<V, int>> steps;
    };
    const Row rows[] = {
        {false,
         {{V::cmdPanicTop, 1230},
          {V::pnlInfoTop, 1660},
          {V::pnlInfo2Top, 1660},
          {V::PnlMainHeight, 1520},
          {V::WindowHeight, 2680},
          {V::pnlActive_hostTop, 60}}},
        {true,
         {{V::cmdPanicTop, 1485},
          {V::pnlInfoTop, 2955},
          {V::pnlInfo2Top, 2955},
          {V::WindowHeight, 4035},
          {V::PnlMainHeight, 2820},
          {V::pnlActive_hostTop, 1395}}},
    };
    for (const Row& row : rows) {
        frm.layoutSteps.clear();
        engine.ShowHideTerminatedList(row.tall);
        EXPECT_EQ(frm.layoutSteps, row.steps) << (row.tall ? "tall" : "short");
    }
    const auto tall = frm.layout;
    engine.ShowHideTerminatedList(false);
    engine.ShowHideTerminatedList(true);
    EXPECT_EQ(frm.layout, tall);
}

} // namespace

// What a left press anywhere on the desktop does to the grace period and the
// valid-click state, through the installed mouse hook.
#include "engine/clsMain.h"
#include "engine/clsWndUtils.h"

#include "EngineFixture.h"
#include "platform/input/MouseHook.h"
#include "platform/testdriver/SimDriver.h"

#include <gtest/gtest.h>

using namespace pel::engine;
using pel::engine::test::FakeMainWindow;
using pel::engine::test::testText;
using pel::platform::Point;
using pel::platform::Rect;
using pel::platform::sim::WindowSpec;

namespace {

class ClickInspectionTest : public pel::engine::test::EngineFixture {
protected:
    pel::platform::WindowHandle window(const std::string& cls, Rect rect, pel::platform::WindowHandle parent = 0)
    {
        WindowSpec design;
        design.className = cls;
        design.title = cls;
        design.rect = rect;
        design.parent = parent;
        design.style = parent ? 0x40000000u : 0x10000000u; // child, or a top-level window without caption
        return driver.createWindow(design);
    }
};

} // namespace

TEST_F(ClickInspectionTest, ValidClicksByClassAndPlace)
{
    start();
    const Rect r{100, 100, 700, 500};
    struct Row {
        const char* cls;
        bool childOfView;
        int x;
        bool valid;
    };
    const Row rows[] = {
        {"Internet Explorer_Server", false, 700 - 40, true},
        {"Internet Explorer_Server", false, 700 - 30, true},  // the last valid column
        {"Internet Explorer_Server", false, 700 - 29, false}, // the scroll bar
        {"Internet Explorer_Server", false, 700 - 20, false},
        {"internet explorer_server", false, 300, true}, // lists ignore letter case
        {"#32768", false, 700 - 5, true},               // menus anywhere
        {"Edit", true, 700 - 5, true},                  // inside a page view: no range test
        {"Edit", false, 300, false},
    };
    for (const Row& row : rows) {
        driver.reset();
        pel::platform::WindowHandle parent = 0;
        if (row.childOfView)
            parent = window("Internet Explorer_Server", r);
        window(row.cls, r, parent);
        engine.PreventWin(true);
        driver.click(Point{row.x, 300});
        EXPECT_EQ(engine.moWndUtils()->MouseInValidRange(), row.valid) << row.cls << " at " << row.x;
        EXPECT_EQ(engine.moWndUtils()->LastClickedClass(), row.cls);
        EXPECT_FALSE(engine.PreventWin()) << "every press opens the grace period";
        EXPECT_EQ(frm.validColour, row.valid ? 0xFFFFFFu : 0u);
        EXPECT_EQ(frm.mouseColour, 0xFF0000u);
        EXPECT_TRUE(engine.WindowClicked());
    }
    EXPECT_EQ(frm.mouseHookInterval, 1500);
    EXPECT_EQ(frm.mouseHookRestarts, static_cast<int>(std::size(rows)));
}

TEST_F(ClickInspectionTest, ABlankAfterTheCommaTakesMenusOutOfTheList)
{
    start();
    engine.Settings().BrowserClass = "Internet Explorer_Server, #32768";
    window("#32768", {100, 100, 300, 300});
    driver.click(Point{150, 150});
    EXPECT_FALSE(engine.moWndUtils()->MouseInValidRange());
}

TEST_F(ClickInspectionTest, AReleaseDoesNotOpenTheGracePeriod)
{
    start();
    engine.PreventWin(true);
    engine.MouseHookProc(pel::platform::mouse_message::LeftButtonUp);
    EXPECT_TRUE(engine.PreventWin());
    EXPECT_EQ(frm.mouseHookRestarts, 0);
    EXPECT_FALSE(engine.WindowClicked());
}

TEST_F(ClickInspectionTest, AfterQuittingPressesChangeNothing)
{
    start();
    engine.QuitEngine();
    engine.PreventWin(true);
    engine.MouseHookProc(pel::platform::mouse_message::LeftButtonDown);
    EXPECT_TRUE(engine.PreventWin());
    EXPECT_EQ(frm.mouseHookRestarts, 0);
}

TEST_F(ClickInspectionTest, EnabledAndDisabledListsComeFromTheirSettings)
{
    start();
    engine.Settings().EnabledCls = "Button,Static";
    engine.Settings().DisabledCls = "Edit";
    const clsWndUtils& u = *engine.moWndUtils();
    EXPECT_TRUE(u.IsClassInList("static", "ENABLED"));
    EXPECT_FALSE(u.IsClassInList("Edit", "ENABLED"));
    EXPECT_TRUE(u.IsClassInList("Edit", "DISABLED"));
    EXPECT_FALSE(u.IsClassInList("Edit", "disabled")); // list names are exact
    EXPECT_TRUE(u.IsClassInList("Internet Explorer_Server"));
}

#include "platform/testdriver/SimDriver.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QWidget>

#include <memory>

namespace pel::platform::sim {
namespace {

class SimDesktopTest : public ::testing::Test {
protected:
    Driver driver;
    Desktop& d = desktop();

    WindowHandle window(const std::string& cls, const std::string& title, Rect rect, WindowHandle parent = 0)
    {
        WindowSpec spec;
        spec.className = cls;
        spec.title = title;
        spec.rect = rect;
        spec.parent = parent;
        return driver.createWindow(spec);
    }
};

TEST_F(SimDesktopTest, FindsWindowsByClassAndTitle)
{
    const WindowHandle a = window("Notepad", "notes.txt - Notepad", {0, 0, 300, 300});
    const WindowHandle b = window("Notepad", "todo.txt - Notepad", {0, 0, 300, 300});
    const WindowHandle edit = window("Edit", "", {10, 10, 290, 290}, b);

    EXPECT_EQ(d.findWindow(std::string("notepad"), std::string("notes.txt - Notepad")), a); // class without case
    EXPECT_EQ(d.findWindow(std::string("Notepad"), std::string("NOTES.TXT - Notepad")), 0); // title exactly
    // Newest on top: b first, then a after it.
    EXPECT_EQ(d.findWindow(std::string("Notepad"), std::nullopt), b);
    EXPECT_EQ(d.findWindow(0, b, std::string("Notepad"), std::nullopt), a);
    EXPECT_EQ(d.findWindow(0, a, std::string("Notepad"), std::nullopt), 0);
    EXPECT_EQ(d.findWindow(b, 0, std::string("Edit"), std::nullopt), edit);
    EXPECT_EQ(d.parent(edit), b);
    EXPECT_EQ(d.topLevelOf(edit), b);
    EXPECT_EQ(d.findWindow(std::string("Edit"), std::nullopt), 0); // not a top-level window
}

TEST_F(SimDesktopTest, WindowFromPointTakesTheDeepestVisibleWindowOfTheTopmostLayer)
{
    const WindowHandle low = window("Low", "low", {0, 0, 400, 400});
    const WindowHandle child = window("Child", "", {50, 50, 150, 150}, low);
    const WindowHandle grandChild = window("GrandChild", "", {60, 60, 100, 100}, child);
    const WindowHandle high = window("High", "high", {300, 300, 600, 600});

    struct Case {
        Point point;
        WindowHandle expected;
    };
    const Case cases[] = {
        {{70, 70}, grandChild}, {{120, 120}, child}, {{10, 10}, low}, {{350, 350}, high}, {{700, 700}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(d.windowFromPoint(c.point), c.expected) << c.point.x << "," << c.point.y;

    // The topmost layer wins over a window that came later.
    ASSERT_TRUE(d.setTopmost(low, true));
    window("Later", "later", {0, 0, 400, 400});
    EXPECT_EQ(d.windowFromPoint({10, 10}), low);
    EXPECT_EQ(d.topLevelWindows().front(), low);

    // Hidden and minimized windows are passed over.
    d.setVisible(child, false);
    EXPECT_EQ(d.windowFromPoint({70, 70}), low);
    WindowPlacement p = *d.placement(low);
    p.showCommand = ShowCommand::Minimized;
    d.setPlacement(low, p);
    EXPECT_EQ(d.className(d.windowFromPoint({10, 10})), "Later");
}

TEST_F(SimDesktopTest, PlacementKeepsTheNormalRectangleWhileMaximized)
{
    const WindowHandle w = window("App", "app", {10, 20, 310, 220});
    WindowPlacement p = *d.placement(w);
    EXPECT_EQ(p.showCommand, ShowCommand::Normal);
    EXPECT_EQ(p.normalPosition, (Rect{10, 20, 310, 220}));

    p.showCommand = ShowCommand::Maximized;
    p.normalPosition = Rect{50, 60, 450, 360};
    ASSERT_TRUE(d.setPlacement(w, p));
    EXPECT_EQ(d.windowRect(w), d.screenRect());
    EXPECT_EQ(d.placement(w)->normalPosition, (Rect{50, 60, 450, 360}));

    p.showCommand = ShowCommand::Normal;
    d.setPlacement(w, p);
    EXPECT_EQ(d.windowRect(w), (Rect{50, 60, 450, 360}));
}

TEST_F(SimDesktopTest, CloseCommandEndsAWindowUnlessItIgnoresIt)
{
    WindowSpec stubborn;
    stubborn.className = "Ad";
    stubborn.title = "Stubborn";
    stubborn.ignoresClose = true;
    const WindowHandle s = driver.createWindow(stubborn);
    const WindowHandle n = window("Ad", "Normal", {0, 0, 100, 100});
    const ProcessId process = d.owner(n).process;

    EXPECT_TRUE(d.sendCloseCommand(s));
    EXPECT_TRUE(d.isWindow(s));
    EXPECT_TRUE(d.sendCloseCommand(n));
    EXPECT_FALSE(d.isWindow(n));
    EXPECT_FALSE(d.processExists(process)); // its last window went
    EXPECT_FALSE(d.sendCloseCommand(n));
}

TEST_F(SimDesktopTest, TerminatingAProcessRemovesAllItsWindows)
{
    const ProcessId process = simDesktop().createProcess("viewer");
    WindowSpec spec;
    spec.className = "Viewer";
    spec.process = process;
    const WindowHandle a = driver.createWindow(spec);
    const WindowHandle b = driver.createWindow(spec);
    const WindowHandle other = window("Other", "other", {0, 0, 10, 10});

    EXPECT_EQ(d.owner(a).process, process);
    EXPECT_TRUE(d.terminateProcess(process, 0));
    EXPECT_FALSE(d.isWindow(a));
    EXPECT_FALSE(d.isWindow(b));
    EXPECT_TRUE(d.isWindow(other));
    EXPECT_FALSE(d.processExists(process));
    EXPECT_FALSE(d.terminateProcess(process, 0));
    // The program never ends itself this way.
    EXPECT_FALSE(d.terminateProcess(d.currentProcessId(), 0));
}

// Ending a process by its identity: only the process that was looked at, only
// one of the program's own user, never the program itself.
TEST_F(SimDesktopTest, AnIdentifiedProcessEndsOnlyWhileItIsStillTheSameOwnProcess)
{
    SimDesktop& sim = simDesktop();
    const ProcessId own = sim.createProcess("viewer");
    const ProcessId foreign = sim.createProcess("viewer", d.currentUser() + 1);
    const ProcessId reused = sim.createProcess("viewer");
    const std::optional<ProcessIdentity> ownId = d.processIdentity(own);
    const std::optional<ProcessIdentity> foreignId = d.processIdentity(foreign);
    const std::optional<ProcessIdentity> staleId = d.processIdentity(reused);
    ASSERT_TRUE(ownId && foreignId && staleId);
    EXPECT_EQ(ownId->user, d.currentUser());
    EXPECT_EQ(foreignId->user, d.currentUser() + 1);

    // The process ends and another one gets its id.
    ASSERT_TRUE(d.terminateProcess(*staleId, 0));
    EXPECT_FALSE(d.processIdentity(reused));
    sim.createProcessWithId(reused, "newcomer");
    ASSERT_TRUE(d.processIdentity(reused));
    EXPECT_NE(d.processIdentity(reused)->started, staleId->started);

    EXPECT_FALSE(d.terminateProcess(*staleId, 0));
    EXPECT_TRUE(d.processExists(reused));
    EXPECT_FALSE(d.terminateProcess(*foreignId, 0));
    EXPECT_TRUE(d.processExists(foreign));
    EXPECT_FALSE(d.terminateProcess(*d.processIdentity(d.currentProcessId()), 0));
    EXPECT_TRUE(d.terminateProcess(*ownId, 0));
    EXPECT_FALSE(d.processExists(own));
    EXPECT_FALSE(d.terminateProcess(ProcessIdentity{9999, 1, d.currentUser()}, 0));
}

class RefusingWidget : public QWidget {
    Q_OBJECT
public:
    int closeRequests = 0;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        ++closeRequests;
        event->ignore();
        hide();
    }
};

TEST_F(SimDesktopTest, TheProgramsOwnWindowsAreWindowsOfTheDesktop)
{
    auto widget = std::make_unique<RefusingWidget>();
    widget->setWindowTitle("Main window");
    widget->setGeometry(200, 200, 300, 200);
    widget->show();
    driver.pump(); // the window system activates it
    const WindowHandle h = d.handleOf(widget.get());
    ASSERT_NE(h, 0);

    EXPECT_EQ(d.className(h), "RefusingWidget");
    EXPECT_EQ(d.title(h), "Main window");
    EXPECT_EQ(d.findWindow(std::string("RefusingWidget"), std::string("Main window")), h);
    EXPECT_EQ(d.owner(h).process, d.currentProcessId());
    EXPECT_EQ(d.windowRect(h).left, widget->frameGeometry().left());
    EXPECT_TRUE(d.isVisible(h));

    // A browser window opened later covers it, until it is made topmost.
    auto browser = driver.openBrowser("about:blank");
    EXPECT_EQ(d.topLevelOf(d.windowFromPoint({250, 250})), browser->hwnd());
    ASSERT_TRUE(d.setTopmost(h, true));
    EXPECT_TRUE(widget->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(widget->isVisible());
    EXPECT_EQ(d.windowFromPoint({250, 250}), h);
    ASSERT_TRUE(d.setTopmost(h, false));
    EXPECT_FALSE(widget->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    // The minimize box follows the style bit.
    d.setStyleBits(h, d.styleBits(h) | style::MinimizeBox);
    EXPECT_TRUE(widget->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(d.styleBits(h) & style::MinimizeBox);

    // The close command reaches the widget, which decides.
    EXPECT_TRUE(d.sendCloseCommand(h));
    EXPECT_EQ(widget->closeRequests, 1);
    EXPECT_TRUE(d.isWindow(h));
    EXPECT_FALSE(d.isVisible(h));

    // A child widget with a handle is a child window and goes with its window.
    auto* child = new QWidget(widget.get());
    child->setGeometry(10, 10, 50, 50);
    child->show();
    const WindowHandle c = d.registerChildWidget(child, "Internet Explorer_Server");
    EXPECT_EQ(d.parent(c), h);
    EXPECT_EQ(d.childWindows(h), (std::vector<WindowHandle>{c}));
    EXPECT_EQ(d.widgetOf(c), child);

    widget.reset();
    EXPECT_FALSE(d.isWindow(h));
    EXPECT_FALSE(d.isWindow(c));
    QWidget next;
    EXPECT_EQ(d.widgetOf(d.handleOf(&next)), &next);
}

} // namespace
} // namespace pel::platform::sim

#include "SimDesktopTest.moc"

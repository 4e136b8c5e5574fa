// Real presses (XTest) on an X display reach the mouse hook once each, through
// the raw button events on the root window.
#include "X11Fixture.h"

#include "platform/input/MouseHook.h"
#include "platform/input/sim/SimInput.h"
#include "platform/input/x11/X11MouseButtons.h"

#include <QElapsedTimer>

#include <vector>

namespace pel::platform::x11::test {
namespace {

using pel::test::XTestClient;

class X11MouseButtonsTest : public X11Fixture {
protected:
    void SetUp() override
    {
        X11Fixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        hook_ = mouseHook().install([this](const MouseHookEvent& e) { heard.push_back(e); });
    }
    void TearDown() override
    {
        hook_.reset();
        X11Fixture::TearDown();
    }
    // Lets the events of the last press come, and the time a press waits for
    // a page's report go by.
    static void settle()
    {
        QElapsedTimer clock;
        clock.start();
        waitFor([&] { return clock.elapsed() > 2 * X11MouseButtons::PageReportDelay.count() + 100; });
    }
    int presses() const
    {
        int n = 0;
        for (const MouseHookEvent& e : heard)
            n += e.message == mouse_message::LeftButtonDown || e.message == mouse_message::NonClientLeftButtonDown;
        return n;
    }

    std::vector<MouseHookEvent> heard;

private:
    Subscription hook_;
};

TEST_F(X11MouseButtonsTest, APressOnAnotherProgramsWindowReachesTheHookWithThatWindow)
{
    const auto other = client({.title = "other", .className = "PelOther", .x = 400, .y = 300});
    const auto h = static_cast<WindowHandle>(other->window());
    ASSERT_TRUE(waitFor([&] { return x11().windowRect(h).width() > 0; }));
    const Rect r = x11().windowRect(h);
    const Point inside{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    click(inside);
    ASSERT_TRUE(waitFor([&] { return heard.size() >= 2; }));
    settle();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].message, mouse_message::LeftButtonDown);
    EXPECT_EQ(heard[0].point, inside);
    EXPECT_EQ(heard[0].window, h);
    EXPECT_EQ(heard[1].message, mouse_message::LeftButtonUp);

    heard.clear();
    click(Point{r.left + 40, r.top + 3});
    ASSERT_TRUE(waitFor([&] { return !heard.empty(); }));
    EXPECT_EQ(heard[0].message, mouse_message::NonClientLeftButtonDown) << "on the frame's caption";
    EXPECT_EQ(heard[0].window, h);
}

TEST_F(X11MouseButtonsTest, APressOnTheBareDesktopReachesTheHook)
{
    click(Point{1200, 980});
    ASSERT_TRUE(waitFor([&] { return presses() == 1; }));
    EXPECT_EQ(heard[0].window, 0);
    EXPECT_EQ(heard[0].point, (Point{1200, 980}));
}

// A browser page that shows on the display only says that a press fell in
// it: the press is the desktop's, at the pointer, and a press in the page's
// view; it reaches the hook at the report, once, however the two come.
TEST_F(X11MouseButtonsTest, APressThatAPageReportsIsTheDesktopsPressInThePagesView)
{
    const auto browser = client({.title = "page", .className = "PelBrowser", .x = 100, .y = 100});
    const auto h = static_cast<WindowHandle>(browser->window());
    ASSERT_TRUE(waitFor([&] { return x11().windowRect(h).width() > 0; }));
    const Rect r = x11().windowRect(h);
    sim::WindowSpec spec;
    spec.className = "Internet Explorer_Server";
    const WindowHandle page = sim::simDesktop().createWindow(spec);
    const Point inside{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    DesktopPresses* source = desktopPresses();
    ASSERT_NE(source, nullptr);

    // The report comes after the raw press, as a browser's does.
    moveTo(inside);
    click(inside);
    ASSERT_TRUE(waitFor([&] { return source->pressUnderWay().has_value(); }));
    EXPECT_EQ(*source->pressUnderWay(), inside);
    source->pageReported(page, true);
    EXPECT_EQ(presses(), 1) << "told at the report, without waiting";
    source->pageReported(page, false);
    settle();
    EXPECT_EQ(presses(), 1);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard[0].window, page) << "a press in the page's view";
    EXPECT_EQ(heard[0].point, inside) << "where the pointer is";
    EXPECT_EQ(x11().cursorPosition(), inside);

    // The report comes first.
    heard.clear();
    source->pageReported(page, true);
    click(inside);
    settle();
    EXPECT_EQ(presses(), 1);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard[0].window, page);

    // A later press that no page reports is the desktop's.
    heard.clear();
    click(inside);
    settle();
    EXPECT_EQ(presses(), 1);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard[0].window, h);
}

} // namespace
} // namespace pel::platform::x11::test

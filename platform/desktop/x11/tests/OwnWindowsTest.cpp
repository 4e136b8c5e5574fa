// The program's own Qt windows on a real X display with a window manager: made
// topmost or normal again through the window manager, with the same native
// window all along, so that their handles, the windows that are transient for
// them and the modal loops running in them stay valid.
//
// Qt runs on the display itself here (on the xcb platform, see main() below),
// not offscreen as in the other tests.
#include "platform/desktop/Desktop.h"
#include "platform/desktop/x11/DesktopStart.h"
#include "testing/DisplayEye.h"
#include "testing/EventLoopWait.h"
#include "testing/XvfbDisplay.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pel::platform::x11::test {
namespace {

const pel::test::XvfbDisplay* g_display = nullptr;

// The test's own look at the display, with what the window manager does with
// the program's windows.
class Eye : public pel::test::DisplayEye {
public:
    using DisplayEye::DisplayEye;

    // Whether the window manager holds the window in a frame of its own.
    bool framed(xcb_window_t window) const
    {
        auto* reply = xcb_query_tree_reply(connection(), xcb_query_tree(connection(), window), nullptr);
        const bool inFrame = reply && reply->parent != reply->root;
        std::free(reply);
        return inFrame;
    }
    bool above(xcb_window_t window) const { return holds(window, "_NET_WM_STATE", "_NET_WM_STATE_ABOVE"); }
};

class OwnWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!pel::test::requireXvfbDisplay(*g_display))
            GTEST_SKIP() << g_display->error();
        ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("xcb"));
        const Result<void> installed = installX11Desktop({g_display->name(), true});
        ASSERT_TRUE(installed.ok()) << installed.message();
        eye = std::make_unique<Eye>(g_display->name());
    }
    void TearDown() override { installDesktop(nullptr); }

    static bool waitFor(const std::function<bool()>& condition) { return pel::test::waitUntil(condition); }
    // Shows a top-level widget and waits until the window manager manages it.
    void showManaged(QWidget& widget)
    {
        widget.show();
        const auto id = static_cast<xcb_window_t>(widget.winId());
        ASSERT_TRUE(waitFor([&] { return !eye->property(id, "_NET_FRAME_EXTENTS").empty(); }))
            << "the window manager did not take the window";
    }

    std::unique_ptr<Eye> eye;
};

// As the main window goes through a dialog: normal while it is open, topmost
// again once it has closed.
TEST_F(OwnWindows, TheMainWindowIsTopmostAgainAfterADialogWithTheSameHandle)
{
    QWidget main;
    main.setGeometry(100, 100, 300, 200);
    showManaged(main);
    const WindowHandle h = desktop().handleOf(&main);
    ASSERT_TRUE(desktop().setTopmost(h, true));
    ASSERT_TRUE(waitFor([&] { return eye->above(static_cast<xcb_window_t>(h)); }));

    desktop().setTopmost(h, false);
    EXPECT_TRUE(waitFor([&] { return !eye->above(static_cast<xcb_window_t>(h)); }));
    QDialog dialog(&main);
    QTimer::singleShot(100, &dialog, [&] { dialog.accept(); });
    dialog.exec();
    desktop().setTopmost(h, true);

    EXPECT_EQ(desktop().handleOf(&main), h) << "the main window has another native window now";
    EXPECT_TRUE(eye->exists(static_cast<xcb_window_t>(h)));
    EXPECT_TRUE(waitFor([&] { return eye->above(static_cast<xcb_window_t>(h)); })) << "not topmost again";
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(desktop().isTopmost(h));
}

// The main window is made topmost while it loads, before it is first shown,
// and it is hidden to the tray and shown again: its window on the screen is
// the one its handle names, topmost each time.
TEST_F(OwnWindows, AWindowMadeTopmostBeforeItIsShownIsThatWindowOnTheScreenEachTime)
{
    QWidget main;
    main.setGeometry(100, 100, 300, 200);
    const WindowHandle h = desktop().handleOf(&main); // the native window is made here
    ASSERT_TRUE(desktop().setTopmost(h, true));
    for (int shown = 0; shown < 2; ++shown) {
        showManaged(main);
        EXPECT_TRUE(eye->exists(static_cast<xcb_window_t>(h))) << "showing " << shown << " made another window";
        EXPECT_TRUE(waitFor([&] { return eye->above(static_cast<xcb_window_t>(h)); }))
            << "showing " << shown
            << (eye->viewable(static_cast<xcb_window_t>(h)) ? ", on the screen" : ", not mapped");
        // Hidden to the tray, and shown again later: once the window manager
        // has let the window go.
        main.hide();
        EXPECT_TRUE(waitFor([&] { return !eye->framed(static_cast<xcb_window_t>(h)); })) << "hiding " << shown;
    }
    EXPECT_EQ(desktop().handleOf(&main), h);
}

// The rule dialog is made topmost while it runs modally (when its window
// option is chosen): it stays open, and its loop goes on until it closes.
TEST_F(OwnWindows, AModalDialogStaysOpenWhileItIsMadeTopmostAndNormal)
{
    QDialog dialog;
    dialog.setGeometry(200, 200, 300, 200);
    bool openThroughout = true;
    QTimer::singleShot(50, &dialog, [&] {
        const WindowHandle h = desktop().handleOf(&dialog);
        desktop().setTopmost(h, true);
        QTimer::singleShot(150, &dialog, [&, h] {
            openThroughout &= dialog.isVisible() && eye->above(static_cast<xcb_window_t>(h));
            desktop().setTopmost(h, false);
            QTimer::singleShot(150, &dialog, [&] {
                openThroughout &= dialog.isVisible();
                dialog.done(42);
            });
        });
    });
    EXPECT_EQ(dialog.exec(), 42) << "the dialog's loop ended before it was closed";
    EXPECT_TRUE(openThroughout);
}

// A window that waits on the main window (the first-run window) names it as
// the window it is transient for, after the main window was made topmost too.
TEST_F(OwnWindows, AWindowStaysTransientForTheLiveMainWindow)
{
    QWidget main;
    main.setGeometry(100, 100, 400, 300);
    showManaged(main);
    QDialog first(&main);
    first.setGeometry(150, 150, 200, 100);
    showManaged(first);
    desktop().setTopmost(desktop().handleOf(&main), true);
    QCoreApplication::processEvents();

    const auto transientFor = eye->property(static_cast<xcb_window_t>(first.winId()), "WM_TRANSIENT_FOR");
    ASSERT_EQ(transientFor.size(), 1u);
    EXPECT_EQ(transientFor[0], static_cast<std::uint32_t>(main.winId()));
    EXPECT_TRUE(eye->exists(transientFor[0])) << "transient for a window that is gone";
}

} // namespace
} // namespace pel::platform::x11::test

// Qt on the test's own display: the display starts before the application.
int main(int argc, char** argv)
{
    return pel::test::runTestsOnOwnDisplay(argc, argv, pel::platform::x11::test::g_display);
}

// The program's own Qt windows on a real X display with a window manager: made
// topmost or normal again through the window manager, with the same native
// window all along, so that their handles, the windows that are transient for
// them and the modal loops running in them stay valid.
//
// Qt runs on the display itself here (on the xcb platform, see main() below),
// not offscreen as in the other tests.
#include "platform/desktop/Desktop.h"
#include "platform/desktop/x11/DesktopStart.h"
#include "testing/EventLoopWait.h"
#include "testing/TestRun.h"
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

// The test's own look at the display, on a connection of its own.
class Eye {
public:
    explicit Eye(const std::string& display)
        : c_(xcb_connect(display.c_str(), nullptr))
    {
    }
    ~Eye() { xcb_disconnect(c_); }

    bool exists(xcb_window_t window) const
    {
        auto* reply = xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, window), nullptr);
        const bool found = reply != nullptr;
        std::free(reply);
        return found;
    }
    bool viewable(xcb_window_t window) const
    {
        auto* reply = xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, window), nullptr);
        const bool shown = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(reply);
        return shown;
    }
    // Whether the window manager holds the window in a frame of its own.
    bool framed(xcb_window_t window) const
    {
        auto* reply = xcb_query_tree_reply(c_, xcb_query_tree(c_, window), nullptr);
        const bool inFrame = reply && reply->parent != reply->root;
        std::free(reply);
        return inFrame;
    }
    xcb_atom_t atom(const char* name) const
    {
        auto* reply = xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, std::strlen(name), name), nullptr);
        const xcb_atom_t a = reply ? reply->atom : XCB_ATOM_NONE;
        std::free(reply);
        return a;
    }
    std::vector<std::uint32_t> property(xcb_window_t window, const char* name) const
    {
        const xcb_atom_t a = atom(name);
        auto* reply =
            xcb_get_property_reply(c_, xcb_get_property(c_, 0, window, a, XCB_GET_PROPERTY_TYPE_ANY, 0, 64), nullptr);
        std::vector<std::uint32_t> values;
        if (reply && reply->format == 32) {
            const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
            values.assign(v, v + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
        return values;
    }
    bool above(xcb_window_t window) const
    {
        const xcb_atom_t a = atom("_NET_WM_STATE_ABOVE");
        for (std::uint32_t s : property(window, "_NET_WM_STATE")) {
            if (s == a)
                return true;
        }
        return false;
    }

private:
    xcb_connection_t* c_;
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
// Listing the tests needs no display.
int main(int argc, char** argv)
{
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        listing |= std::strncmp(argv[i], "--gtest_list_tests", 18) == 0;
    std::unique_ptr<pel::test::XvfbDisplay> display;
    if (!listing) {
        display = std::make_unique<pel::test::XvfbDisplay>();
        pel::platform::x11::test::g_display = display.get();
    }
    if (display && display->started()) {
        setenv("DISPLAY", display->name().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    } else {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    return pel::test::runTestsOnFreshRoot(argc, argv);
}

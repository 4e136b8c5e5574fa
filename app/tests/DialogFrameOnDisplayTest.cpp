// The main program's fixed dialogs on a real X display with openbox: the
// window manager offers them no maximize box, and a dialog that it minimizes
// all the same (openbox shows its minimize button whatever the hints say)
// comes back at once, with the main window that openbox minimized with it.
//
// Qt runs on the display itself here (on the xcb platform, see main() below).
#include "app/MainUi.h"
#include "testing/DisplayEye.h"
#include "testing/EventLoopWait.h"
#include "testing/XvfbDisplay.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace pel::app::test {
namespace {

const pel::test::XvfbDisplay* g_display = nullptr;

// The test's own look at the display, and the request that the minimize
// button of the window manager's frame makes.
class Eye : public pel::test::DisplayEye {
public:
    using DisplayEye::DisplayEye;

    // On the screen: mapped by the window manager and not minimized.
    bool shown(xcb_window_t window) const
    {
        return viewable(window) && !holds(window, "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN");
    }
    // WM_CHANGE_STATE to IconicState, sent to the root (ICCCM).
    void minimize(xcb_window_t window) const
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection())).data;
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = atom("WM_CHANGE_STATE");
        message.data.data32[0] = 3;
        xcb_send_event(connection(), 0, screen->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(connection());
    }
};

// Tells whether its window was ever minimized.
class MinimizeSeen final : public QObject {
public:
    bool seen = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowStateChange)
            seen |= static_cast<QWidget*>(watched)->isMinimized();
        return false;
    }
};

class DialogFrameOnDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!pel::test::requireXvfbDisplay(*g_display))
            GTEST_SKIP() << g_display->error();
        ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("xcb"));
        eye = std::make_unique<Eye>(g_display->name());
    }

    static bool waitFor(const std::function<bool()>& condition) { return pel::test::waitUntil(condition, 10000); }
    void showManaged(QWidget& widget)
    {
        widget.show();
        const auto id = static_cast<xcb_window_t>(widget.winId());
        ASSERT_TRUE(waitFor([&] { return !eye->property(id, "_NET_WM_ALLOWED_ACTIONS").empty() && eye->shown(id); }))
            << "the window manager did not take the window";
    }

    std::unique_ptr<Eye> eye;
};

// As the rule list opens over the main window, modal.
TEST_F(DialogFrameOnDisplay, AFixedDialogCannotBeMaximizedAndComesBackWithTheMainWindowWhenMinimized)
{
    QWidget main;
    main.setGeometry(100, 100, 400, 300);
    showManaged(main);
    QDialog dialog(&main, kFixedDialogFlags);
    setUpDialog(&dialog, "frmAllowed", QStringLiteral("Rules"));
    dialog.setFixedSize(300, 150);
    dialog.setWindowModality(Qt::ApplicationModal);
    MinimizeSeen minimized;
    dialog.installEventFilter(&minimized);
    showManaged(dialog);
    const auto id = static_cast<xcb_window_t>(dialog.winId());
    EXPECT_FALSE(eye->holds(id, "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_MAXIMIZE_HORZ"));
    EXPECT_FALSE(eye->holds(id, "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_MAXIMIZE_VERT"));

    // As a user clicks the minimize button again when nothing happened: a
    // window manager that is slow to settle may pass over the first request.
    for (int attempt = 0; attempt < 10 && !minimized.seen; ++attempt) {
        eye->minimize(id);
        pel::test::waitUntil([&] { return minimized.seen; }, 2000);
    }
    ASSERT_TRUE(minimized.seen) << "the window manager did not minimize the dialog";
    EXPECT_TRUE(waitFor([&] { return eye->shown(id) && !dialog.isMinimized(); })) << "the dialog stayed minimized";
    EXPECT_TRUE(waitFor([&] { return eye->shown(static_cast<xcb_window_t>(main.winId())); }))
        << "the main window stayed hidden";
}

} // namespace
} // namespace pel::app::test

// Qt on the test's own display: the display starts before the application.
int main(int argc, char** argv)
{
    return pel::test::runTestsOnOwnDisplay(argc, argv, pel::app::test::g_display);
}

// pelmain as a process on a display of the test's own: a termination request
// ends it, also while a window of its start is open modally.
#include "testing/TempDir.h"
#include "testing/XvfbDisplay.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <xcb/xcb.h>

#include <cstdlib>
#include <string>

#include <sys/stat.h>

namespace {

// Whether a top-level window titled `title` is on the display (a message box
// is a child of the root, or of a window manager's frame there).
bool windowTitled(const std::string& display, const std::string& title)
{
    xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
    bool found = false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    auto* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
    std::vector<xcb_window_t> windows;
    if (tree) {
        const xcb_window_t* children = xcb_query_tree_children(tree);
        windows.assign(children, children + xcb_query_tree_children_length(tree));
        std::free(tree);
    }
    for (std::size_t i = 0; i < windows.size() && !found; ++i) {
        auto* sub = xcb_query_tree_reply(c, xcb_query_tree(c, windows[i]), nullptr);
        if (sub) {
            const xcb_window_t* children = xcb_query_tree_children(sub);
            windows.insert(windows.end(), children, children + xcb_query_tree_children_length(sub));
            std::free(sub);
        }
        auto* name = xcb_get_property_reply(
            c, xcb_get_property(c, 0, windows[i], XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 64), nullptr);
        if (name) {
            const auto* value = static_cast<const char*>(xcb_get_property_value(name));
            found = std::string(value, static_cast<std::size_t>(xcb_get_property_value_length(name))) == title;
            std::free(name);
        }
    }
    xcb_disconnect(c);
    return found;
}

// The site manager asks for a master password in a message box while the
// program starts (on its first start); a termination request then ends that
// box's loop, and the program must not go on into its own loop for ever.
TEST(ProgramEnd, ATerminationRequestDuringAStartMessageEndsTheProgram)
{
    const pel::test::XvfbDisplay display;
    if (!pel::test::requireXvfbDisplay(display))
        GTEST_SKIP() << display.error();
    pel::test::TempDir root;
    pel::test::TempDir runtime;
    ::chmod(root.path().c_str(), 0700);
    ::chmod(runtime.path().c_str(), 0700);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", QString::fromStdString(display.name()));
    env.insert("PEL_PLATFORM_ROOT", QString::fromStdString(root.path().string()));
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.path().string()));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString((root.path() / "config").string()));
    env.remove("PEL_BROWSER");

    QProcess registration;
    registration.setProcessEnvironment(env);
    registration.start(QStringLiteral(PEL_REGSVR_PROGRAM), {QStringLiteral("-s"), QStringLiteral(PEL_FILL_PATH)});
    ASSERT_TRUE(registration.waitForFinished(10000));
    ASSERT_EQ(registration.exitCode(), 0);

    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(PEL_MAIN_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    bool asked = false;
    for (int i = 0; i < 100 && !asked; ++i)
        asked = !program.waitForFinished(100) && windowTitled(display.name(), "pelmain");
    ASSERT_TRUE(asked) << "no message box came up at the start";

    program.terminate();
    const bool ended = program.waitForFinished(10000);
    if (!ended)
        program.kill();
    EXPECT_TRUE(ended) << "the program went on running after the termination request";
}

} // namespace

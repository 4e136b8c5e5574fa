// The one barrier of each program's event loop: an exception that leaves a
// command of any window ends that command, not the program. pelmain's loop runs
// its own windows and those of the plug-ins that it loads (the quick search, the
// folder viewer, the site manager, the memory releaser, and the launcher's calls),
// pelhosts' loop the hosts editor's window. This executable runs on the same
// application object as the programs.
#include "app/tests/DialogFixture.h"
#include "common/settings/InstallSettings.h"
#include "hostseditor/frmHosts.h"
#include "platform/com/ComClasses.h"
#include "platform/com/ComError.h"
#include "platform/com/Dispatch.h"
#include "platform/testdriver/DialogScript.h"
#include "platform/ui/GuardedApplication.h"
#include "testing/ModalDialogs.h"
#include "testing/TestRun.h"

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>

using namespace pel;

namespace {

// Throws `fail` when a mouse button is released over the object it watches: a
// click whose command fails.
class FailingClick : public QObject {
public:
    explicit FailingClick(std::function<void()> fail)
        : fail_(std::move(fail))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease)
            fail_();
        return false;
    }

private:
    std::function<void()> fail_;
};

// A click on `target` as the loop delivers it.
void click(QWidget* target)
{
    const QPointF at(5, 5);
    QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonPress, at, target->mapToGlobal(at),
                                                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonRelease, at, target->mapToGlobal(at),
                                                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    QCoreApplication::processEvents();
}

QWidget* shownWindow(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible())
            return w;
    return nullptr;
}

class CommandBarrier : public app::test::DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        for (const char* plugin : {PEL_FIND_PATH, PEL_BROWSE_PATH, PEL_FILL_PATH, PEL_MEM_PATH, PEL_START_PATH})
            com::registerServer(plugin);
    }
    std::vector<std::string> texts = std::vector<std::string>(1000);
};

} // namespace

TEST_F(CommandBarrier, ACommandThatThrowsLeavesEachProgramRunningWithAMessage)
{
    // Each case opens a window of its program and has `click` click it while the
    // window is up (a modal one runs its own loop inside the program's).
    using Click = std::function<void(QWidget*)>;
    hosts::frmHosts hostsWindow;
    const auto shown = [](QWidget& window, const Click& click) {
        window.show();
        click(&window);
    };
    const auto plugin = [](const char* classId, const char* window, const Click& click, auto... args) {
        com::callMember(com::createObject(classId), "Show", args...);
        click(shownWindow(window));
    };
    const std::string code = common::PluginAccessCode();
    struct Case {
        const char* program;
        std::function<void(const Click&)> run;
        std::function<void()> fail; // what the command throws
        std::string told;           // what the message box and the log line say
        bool staysOpen = true;      // false: the window closes itself at once by design
    } cases[] = {
        {"pelmain", [&](const Click& click) { shown(frm, click); },
         [] { throw std::runtime_error("a rule file that cannot be read"); }, "a rule file that cannot be read"},
        {"pelhosts", [&](const Click& click) { shown(hostsWindow, click); }, [] { throw std::bad_alloc(); },
         "there was not enough memory"},
        {"pelfind",
         [&](const Click& click) {
             plugin("pelFavSearch.clsFavSearch", "frmMainFavSearch", click, com::Variant(texts), com::Variant(code));
         },
         [] { throw com::ComError(com::errc::CannotCreateObject, {}, "Omnisee.clsOmnisee"); },
         "error 429, ActiveX component can't create object (Omnisee.clsOmnisee)"},
        {"pelbrowse1",
         [&](const Click& click) {
             plugin("Omnisee.clsOmnisee", "frmOmnisee", click, com::Variant(std::int16_t{32}), com::Variant(texts),
                    com::Variant(code));
         },
         [] { throw com::ComError(com::errc::FileNotFound); }, "error 53, File not found"},
        {"pelfill",
         [&](const Click& click) {
             com::Variant host;
             plugin("Siteman.clsSiteMan", "frmManMain", click, com::byRef(host));
         },
         [] { throw com::ComError(com::errc::TypeMismatch); }, "error 13, Type mismatch"},
        // The releaser's window is modal and closes itself a moment after it shows.
        {"pelmem",
         [&](const Click& click) {
             test::onModal<QDialog>([click](QDialog* dialog) { click(dialog); });
             com::callMember(com::createObject("Releaser.clsReleaser"), "Show");
         },
         [] { throw std::length_error("vector too long"); }, "vector too long", false},
        // The launcher has no window: its members run in commands of pelmain.
        {"pelstart", [&](const Click& click) { shown(frm, click); },
         [] { com::callMember(com::createObject("Launcher.clsLauncher"), "NoSuchMember"); },
         "Object doesn't support this property or method"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        platform::DialogScript script;
        std::string log;
        bool clicked = false;
        bool openAfter = false;
        c.run([&](QWidget* window) {
            ASSERT_NE(window, nullptr);
            FailingClick failing(c.fail);
            window->installEventFilter(&failing);
            ::testing::internal::CaptureStderr();
            click(window);
            log = ::testing::internal::GetCapturedStderr();
            window->removeEventFilter(&failing);
            clicked = true;
            openAfter = window->isVisible();
        });
        ASSERT_TRUE(clicked);

        // The user is told what failed, and so is the log.
        const std::vector<platform::ShownMessageBox> boxes = script.messageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].prompt.find(c.told), std::string::npos) << boxes[0].prompt;
        EXPECT_NE(boxes[0].prompt.find("failed"), std::string::npos) << boxes[0].prompt;
        EXPECT_NE(log.find(c.told), std::string::npos) << log;
        // The program goes on: the window stays, and the loop runs the next event.
        if (c.staysOpen) {
            EXPECT_TRUE(openAfter);
        }
        bool ran = false;
        QTimer::singleShot(0, &frm, [&] { ran = true; });
        QCoreApplication::processEvents();
        EXPECT_TRUE(ran);
        EXPECT_EQ(script.messageBoxes().size(), 1u);
    }
}

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return test::runTestsOnFreshRoot(argc, argv, [](int& count, char** args) -> std::unique_ptr<QApplication> {
        return std::make_unique<platform::GuardedApplication>(count, args);
    });
}

// modMain: the start of pelmain.
#include "app/InstanceChannel.h"
#include "app/UnguardedStart.h"
#include "app/WatchedBrowser.h"
#include "app/frmMain.h"
#include "common/langpack/clsLangPack.h"
#include "common/settings/AppPath.h"
#include "common/strings/CommandTail.h"
#include "engine/InstanceLock.h"
#include "engine/clsMain.h"
#include "platform/core/ProgramStart.h"
#include "platform/desktop/x11/DesktopStart.h"
#include "platform/process/linux/LinuxProcessControl.h"
#include "platform/ui/GuardedApplication.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A termination request (SIGTERM, SIGINT, SIGHUP: logout, Ctrl+C) ends the
// program in order, as the Quit command does; the handler only wakes the
// event loop.
int g_signalPipe[2] = {-1, -1};

void onTerminationSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(g_signalPipe[1], &byte, 1);
}

bool watchTerminationSignals()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0)
        return false;
    ::fcntl(g_signalPipe[1], F_SETFL, O_NONBLOCK);
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &action, nullptr);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (const pel::Result<void> started = pel::platform::startProgram(); !started) {
        std::cerr << "pelmain: " << started.message() << '\n';
        return 1;
    }
    // One copy per user: a second start asks the first to show its main window
    // and ends at once.
    const std::filesystem::path lockPath = pel::engine::InstanceLock::defaultPath();
    pel::engine::InstanceLock lock(lockPath);
    if (!lock.tryAcquire()) {
        if (lock.otherInstanceRuns()) {
            QCoreApplication asker(argc, argv);
            pel::app::InstanceChannel::requestShow(pel::engine::InstanceLock::channelPath(lockPath));
            return 0;
        }
    }

    // Termination requests are caught from here on: one that comes while the
    // program is still starting waits in the pipe and quits it in order once the
    // main window exists.
    const bool signalsWatched = watchTerminationSignals();

    // Its loop runs the windows of the plug-ins too: one barrier for all of them.
    pel::platform::GuardedApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    if (!lock.held())
        pel::app::warnUnguardedStart(lock.error(), std::cerr);
    const std::string args = pel::common::joinCommandTail(argc, argv);

    // Processes that the window operations end are the machine's own.
    pel::platform::installProcessControl(std::make_unique<pel::platform::LinuxProcessControl>());

    // The desktop: the X11 display's own windows and presses when the program
    // runs on one; a display that cannot be reached is said once.
    const std::string desktopNote = pel::platform::x11::chooseDesktopAtStart();
    if (!desktopNote.empty())
        std::cerr << "pelmain: " << desktopNote << std::endl;

    // The browser to watch: the real one when the installation asks for it. A
    // browser that cannot be started leaves the program running with none.
    pel::app::WatchedBrowser realBrowser;
    realBrowser.start(QGuiApplication::platformName() == QLatin1String("offscreen"), std::cerr);

    // The program's one language pack: the object that every part of the program
    // reaches through g_LangPack().
    pel::common::clsLangPack& g_LangPack = pel::common::g_LangPack();
    g_LangPack.SetOwner(pel::common::LangPackOwner::MainProgram);
    pel::engine::clsMain engine(pel::common::AppPath(), [&g_LangPack](int n) { return g_LangPack.TrRes(n); });
    pel::app::frmMain frm(engine, &g_LangPack);
    // The end may come before the event loop runs: a termination request while
    // a window of the start (a message, the first-run window) is open ends that
    // window's loop, and the program then never enters its own.
    bool ended = false;
    frm.setProgramEnd([&ended] {
        ended = true;
        QCoreApplication::exit(0);
    });
    if (signalsWatched) {
        auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &frm, [&frm, notifier] {
            char byte = 0;
            [[maybe_unused]] const auto got = ::read(g_signalPipe[0], &byte, 1);
            notifier->setEnabled(false);
            frm.mnuQuit_Click();
        });
    }
    pel::app::InstanceChannel channel;
    if (lock.held()) {
        channel.listen(pel::engine::InstanceLock::channelPath(lockPath), [&frm] {
            frm.setWindowState(frm.windowState() & ~Qt::WindowMinimized);
            frm.show();
            frm.raise();
            frm.activateWindow();
        });
    }
    frm.Form_Load(args);
    realBrowser.report(engine);
    if (!desktopNote.empty())
        engine.LogEvent("WARNING: " + desktopNote, std::nullopt, true);
    frm.show();
    // The start-up benchmark asks to be told when the window is on the screen.
    if (std::getenv("PEL_STARTUP_PROBE"))
        QTimer::singleShot(0, &frm, [] { std::cout << "shown" << std::endl; });
    const int code = ended ? 0 : app.exec();
    // The real browser ends with the program, while the event loop still exists.
    realBrowser.stop();
    return code;
}

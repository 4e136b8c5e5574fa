/*
 * Runs a private X server with a window manager on it, and waits for each to report that it is
 * ready. The server picks a free display number and writes it to a pipe; the window manager then
 * starts on that display and creates a mark file once it is managing the screen. A failed step
 * leaves its reason in error_ instead of throwing, so tests decide through requireXvfbDisplay what
 * a missing display means. Both processes are children of the test process and are stopped and
 * reaped by the destructor.
 */
#include "testing/XvfbDisplay.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pel::test {

namespace {

// Generous: a loaded machine is slow to start a display server.
constexpr auto StartLimit = std::chrono::seconds(60);

bool underCi()
{
    const char* ci = std::getenv("CI");
    return ci && std::strcmp(ci, "true") == 0;
}

// Looks in fixed folders, not in PATH, and returns an empty string when none has the program.
std::string findProgram(const char* name)
{
    for (const char* folder : {"/usr/bin/", "/bin/", "/usr/local/bin/"}) {
        std::string path = std::string(folder) + name;
        if (::access(path.c_str(), X_OK) == 0)
            return path;
    }
    return {};
}

// The environment of the test process with DISPLAY set to `display`.
std::vector<std::string> environmentWithDisplay(const std::string& display)
{
    std::vector<std::string> env;
    // Inherited DISPLAY entries are dropped, so the one added below is the only one the child can
    // find.
    for (char** entry = environ; *entry; ++entry) {
        if (std::strncmp(*entry, "DISPLAY=", 8) != 0)
            env.emplace_back(*entry);
    }
    env.push_back("DISPLAY=" + display);
    return env;
}

// Forks and runs `argv` with `env`; the child is ended when the test process
// ends. `keepFd` stays open in the child. -1 when the fork failed.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, int keepFd = -1)
{
    // Both arrays are built before the fork: in a process with several threads the child could
    // block on a heap lock that another thread held. They point into `argv` and `env`, which
    // outlive the call.
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& entry : env)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // Had the parent died before prctl took effect, no death signal would ever come; a changed
        // parent id reveals that case.
        if (::getppid() != parent)
            ::_exit(125);
        // Clears close-on-exec, so this one descriptor survives execve under the number already
        // given in the arguments.
        if (keepFd >= 0)
            ::fcntl(keepFd, F_SETFD, 0);
        // The display's own output would only clutter the test's.
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, STDIN_FILENO);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
        }
        ::execve(args[0], args.data(), envp.data());
        ::_exit(127);
    }
    return pid;
}

// Asks politely, polls for up to 100 times 20 ms, about 2 seconds, then kills. The id becomes -1
// once the process is reaped, so a second call does nothing.
void stop(pid_t& pid)
{
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}

// A true result has also reaped the process, so the caller must forget the id.
bool exited(pid_t pid)
{
    return ::waitpid(pid, nullptr, WNOHANG) == pid;
}

} // namespace

XvfbDisplay::XvfbDisplay(int width, int height)
{
    startServer(width, height);
    if (started())
        startWindowManager();
}

XvfbDisplay::~XvfbDisplay()
{
    // The window manager is a client of the server, so it ends first.
    stop(windowManager_);
    stop(server_);
    if (!readyFolder_.empty()) {
        std::error_code ignored; // a folder left in /tmp is harmless
        std::filesystem::remove_all(readyFolder_, ignored);
    }
}

void XvfbDisplay::startServer(int width, int height)
{
    const std::string program = findProgram("Xvfb");
    if (program.empty()) {
        error_ = "Xvfb is not installed (Debian package xvfb; scripts/install-deps.sh installs it)";
        return;
    }
    int numberPipe[2];
    if (::pipe2(numberPipe, O_CLOEXEC) != 0) {
        error_ = std::string("no pipe for Xvfb's display number: ") + std::strerror(errno);
        return;
    }
    // Width 1280 and height 800 give "1280x800x24", the last part being the colour depth.
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    server_ = spawn(
        {program, "-displayfd", std::to_string(numberPipe[1]), "-screen", "0", screen, "-nolisten", "tcp", "-noreset"},
        environmentWithDisplay(""), numberPipe[1]);
    ::close(numberPipe[1]);
    // Xvfb writes the number it took, and a line feed, once it accepts clients.
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + StartLimit;
    while (server_ > 0 && std::chrono::steady_clock::now() < deadline) {
        pollfd pfd{numberPipe[0], POLLIN, 0};
        // The short poll returns to the deadline check every 100 ms; an interrupted poll simply
        // tries again.
        if (::poll(&pfd, 1, 100) <= 0)
            continue;
        char c = 0;
        const ssize_t got = ::read(numberPipe[0], &c, 1);
        // The parent has closed its write end, so a server that exits early gives end of file here
        // and the wait ends at once.
        if (got <= 0 || c == '\n')
            break;
        number += c;
    }
    ::close(numberPipe[0]);
    if (number.empty()) {
        error_ = server_ > 0 ? "Xvfb did not start within " + std::to_string(StartLimit.count()) + " s"
                             : "Xvfb could not be started";
        stop(server_);
        return;
    }
    // The bytes "9", "9" and a line feed give the name ":99".
    name_ = ":" + number;
}

void XvfbDisplay::startWindowManager()
{
    const std::string program = findProgram("openbox");
    if (program.empty()) {
        error_ = "openbox is not installed (Debian package openbox; scripts/install-deps.sh installs it)";
        return;
    }
    char folder[] = "/tmp/pel-xvfb-XXXXXX";
    if (!::mkdtemp(folder)) {
        error_ = std::string("no folder for the window manager's start mark: ") + std::strerror(errno);
        return;
    }
    readyFolder_ = folder;
    const std::string mark = readyFolder_ + "/ready";
    // openbox runs the start-up command once it manages the screen.
    windowManager_ =
        spawn({program, "--sm-disable", "--startup", findProgram("touch") + " " + mark}, environmentWithDisplay(name_));
    const auto deadline = std::chrono::steady_clock::now() + StartLimit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (std::filesystem::exists(mark))
            return;
        // The mark is looked for first, so this branch means that the process was gone without
        // having created it. exited() has reaped it, and -1 keeps the destructor from signalling
        // that id.
        if (windowManager_ <= 0 || exited(windowManager_)) {
            windowManager_ = -1;
            error_ = "openbox ended at start on display " + name_;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // After a timeout the process keeps its id in windowManager_, so the destructor still stops
    // it.
    error_ = "openbox did not start within " + std::to_string(StartLimit.count()) + " s on display " + name_;
}

bool requireXvfbDisplay(const XvfbDisplay& display)
{
    if (display.started())
        return true;
    // Under CI a missing display counts as a test failure; elsewhere only the false result tells
    // the caller.
    if (underCi())
        ADD_FAILURE() << "the test display did not start, and CI needs it: " << display.error();
    return false;
}

} // namespace pel::test

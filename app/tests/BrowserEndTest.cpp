// pelmain as a process with the real browser: however the program ends, the
// browser that it started ends with it, its helper processes included.
#include "platform/browser/chromium/ChromiumProcess.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

// The state letter and parent of a process from /proc; 0 when it has gone.
struct ProcStat {
    // The zero defaults are what a caller gets for a process that cannot be read: no kernel state
    // letter is 0, and no process has pid 0 as its number.
    char state = 0;
    pid_t parent = 0;
};

ProcStat procStat(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line))
        return {};
    // The line reads like "812 (name) S 640 ...", and the name may itself hold spaces and
    // parentheses, so the fields are counted from the last ')'. Skipping two characters passes ")
    // " and leaves the state, then the parent.
    const auto close = line.rfind(')');
    if (close == std::string::npos)
        return {};
    std::istringstream rest(line.substr(close + 2));
    ProcStat s;
    rest >> s.state >> s.parent;
    return s;
}

// Every process below `root`, however deep.
std::set<pid_t> descendants(pid_t root)
{
    std::set<pid_t> found{root};
    // /proc lists processes in no order of ancestry, so passes repeat until one adds nothing. With
    // root 100, 200 below it and 300 below 200, a pass that meets 300 first adds only 200; the
    // next adds 300.
    bool grew = true;
    while (grew) {
        grew = false;
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
            const std::string name = entry.path().filename().string();
            if (name.find_first_not_of("0123456789") != std::string::npos)
                continue;
            const pid_t pid = std::stoi(name);
            if (!found.contains(pid) && found.contains(procStat(pid).parent)) {
                found.insert(pid);
                grew = true;
            }
        }
    }
    found.erase(root);
    return found;
}

// A zombie counts as gone: it has ended and only waits for its parent to collect its exit status.
bool gone(pid_t pid)
{
    const char state = procStat(pid).state;
    return state == 0 || state == 'Z';
}

std::string commandOf(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline");
    std::string command;
    // Arguments in cmdline are separated by NUL, so this reads the program's own name only. It
    // stays empty for a process that has gone.
    std::getline(in, command, '\0');
    return command;
}

struct Ending {
    const char* name;
    int signal; // sent to pelmain
};

class BrowserEnd : public ::testing::TestWithParam<Ending> {};

TEST_P(BrowserEnd, TheBrowserThatPelmainStartedEndsWithIt)
{
    if (pel::platform::chromium::findChromium().empty()) {
        const char* ci = std::getenv("CI");
        if (ci && std::string(ci) == "true")
            FAIL() << "the browser (Debian package chromium) is not installed, and CI needs it";
        GTEST_SKIP() << "the browser (Debian package chromium) is not installed";
    }
    pel::test::TempDir root;
    // The runtime directory must be open to its owner alone, hence mode 0700.
    pel::test::TempDir runtime;
    ::chmod(runtime.path().c_str(), 0700);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("PEL_PLATFORM_ROOT", QString::fromStdString(root.path().string()));
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.path().string()));
    env.insert("PEL_BROWSER", "chromium");
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(PEL_MAIN_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    const pid_t pelmain = static_cast<pid_t>(program.processId());

    // The browser is up once its renderer runs beside it.
    std::set<pid_t> browser;
    // Waits up to 30 seconds (600 steps of 50 ms). The set is built afresh at each step, so a
    // process that has already ended is not counted.
    for (int i = 0; i < 600 && browser.size() < 2; ++i) {
        QThread::msleep(50);
        browser.clear();
        for (pid_t pid : descendants(pelmain))
            if (commandOf(pid).find("chromium") != std::string::npos)
                browser.insert(pid);
    }
    ASSERT_GE(browser.size(), 2u) << "pelmain started no browser";

    ::kill(pelmain, GetParam().signal);
    ASSERT_TRUE(program.waitForFinished(30000));
    // The pids collected before the signal are checked, since orphans get a new parent and a new
    // search below pelmain would miss them.
    std::vector<pid_t> left;
    for (int i = 0; i < 300; ++i) {
        left.clear();
        for (pid_t pid : browser)
            if (!gone(pid))
                left.push_back(pid);
        if (left.empty())
            break;
        QThread::msleep(50);
    }
    EXPECT_TRUE(left.empty()) << left.size() << " of the browser's " << browser.size()
                              << " processes outlived pelmain, the first " << left.front() << ": "
                              << commandOf(left.front());
    // Survivors are killed so that a failed case leaves no browser behind for the next.
    for (pid_t pid : left)
        ::kill(pid, SIGKILL);
}

// SIGKILL cannot be caught, so in that case no cleanup code of pelmain runs. The names become the
// suffixes of the test names.
INSTANTIATE_TEST_SUITE_P(Endings, BrowserEnd,
                         ::testing::Values(Ending{"Terminated", SIGTERM}, Ending{"SessionLost", SIGHUP},
                                           Ending{"Killed", SIGKILL}),
                         [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

} // namespace

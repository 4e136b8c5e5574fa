/*
 * Starts the test client program on a given display and learns from its standard output which
 * windows it made. The constructor spawns the child with its output on a pipe, then reads window
 * ids line by line until "ready", the end of the output or the deadline. The destructor goes
 * through running(), which records in collected_ that the child has been waited for, so an id
 * already given back to the system is not signalled.
 */
#include "testing/xclient/XTestClient.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace pel::test {

namespace {

// Mapping takes the window manager a moment per window; generous, for a
// loaded machine.
constexpr auto StartLimit = std::chrono::seconds(30);
// Added to StartLimit for each window asked for: a count of 50 gives 30 s + 5 s = 35 s.
constexpr auto StartLimitPerWindow = std::chrono::milliseconds(100);

std::vector<std::string> arguments(const XTestClient::Spec& spec)
{
    std::vector<std::string> args{PEL_TEST_XCLIENT,
                                  "--title",
                                  spec.title,
                                  "--class",
                                  spec.className,
                                  "--geometry",
                                  std::to_string(spec.x) + "," + std::to_string(spec.y) + ","
                                      + std::to_string(spec.width) + "," + std::to_string(spec.height)};
    // With a count of 0 the option is left out, and the client opens one window with the plain
    // title.
    if (spec.count > 0) {
        args.push_back("--count");
        args.push_back(std::to_string(spec.count));
    }
    if (spec.ignoreClose)
        args.push_back("--ignore-close");
    if (spec.noMachine)
        args.push_back("--no-machine");
    return args;
}

} // namespace

XTestClient::XTestClient(const std::string& display, const Spec& spec)
{
    int pipeFds[2];
    // Close-on-exec keeps both pipe ends out of the child; the copy that dup2 puts on its standard
    // output lacks the flag and stays open.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        error_ = std::string("no pipe: ") + std::strerror(errno);
        return;
    }
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry) {
        // Drops the inherited DISPLAY, so the one added below is the only one the child finds.
        if (std::strncmp(*entry, "DISPLAY=", 8) != 0)
            env.emplace_back(*entry);
    }
    env.push_back("DISPLAY=" + display);
    const std::vector<std::string> args = arguments(spec);
    // These pointers borrow from args and env, which must stay unchanged until posix_spawn()
    // returns.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    const int spawned = ::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    output_ = pipeFds[0];
    // posix_spawn() returns the error number itself. Resetting pid_ keeps running() and the
    // destructor from acting on a process that was never started.
    if (spawned != 0) {
        pid_ = -1;
        error_ = std::string("cannot start the test client: ") + std::strerror(spawned);
        return;
    }
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + StartLimit + StartLimitPerWindow * spec.count;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd ready{output_, POLLIN, 0};
        // Waits 100 ms at most, so that the deadline is checked again even when the child stays
        // silent.
        if (::poll(&ready, 1, 100) <= 0)
            continue;
        char buffer[4096];
        const ssize_t got = ::read(output_, buffer, sizeof buffer);
        // A result of 0 means the child has closed its output; that shows only because the parent
        // closed its own write end above.
        if (got <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(got));
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
            const std::string line = text.substr(start, end - start);
            if (line == "ready")
                return;
            windows_.push_back(static_cast<std::uint32_t>(std::stoul(line)));
        }
        // Keeps an unfinished line for the next read: from "123\n45" the id 123 is taken and "45"
        // stays.
        text.erase(0, start);
    }
    error_ = "the test client did not map its windows in time";
}

XTestClient::~XTestClient()
{
    if (pid_ > 0 && running()) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (output_ >= 0)
        ::close(output_);
}

bool XTestClient::running()
{
    if (pid_ <= 0 || collected_)
        return false;
    // With WNOHANG the result is 0 while the child runs and its id once it has ended.
    collected_ = ::waitpid(pid_, nullptr, WNOHANG) == pid_;
    return !collected_;
}

} // namespace pel::test

#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace pel::test {

// A running pel_test_xclient on an X display: real top-level windows of
// another program, with a title and a class of the test's choice. The
// constructor returns once its windows are mapped (or with error() saying
// what failed: 10 s and a tenth of a second per window); the destructor ends it if it still runs.
class XTestClient {
public:
    struct Spec {
        std::string title;
        std::string className;
        int count = 0; // more than 0: that many windows, titled "<title> <n>"
        int x = 50, y = 50, width = 320, height = 200;
        bool ignoreClose = false;
        bool noMachine = false; // no WM_CLIENT_MACHINE, no _NET_WM_PID
    };

    XTestClient(const std::string& display, const Spec& spec);
    ~XTestClient();
    XTestClient(const XTestClient&) = delete;
    XTestClient& operator=(const XTestClient&) = delete;

    bool started() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    pid_t process() const { return pid_; }
    // Its windows, in the order it made them.
    const std::vector<std::uint32_t>& windows() const { return windows_; }
    std::uint32_t window() const { return windows_.empty() ? 0 : windows_.front(); }
    // Whether it still runs (collects it when it has ended).
    bool running();

private:
    pid_t pid_ = -1;
    bool collected_ = false;
    int output_ = -1;
    std::string error_;
    std::vector<std::uint32_t> windows_;
};

} // namespace pel::test

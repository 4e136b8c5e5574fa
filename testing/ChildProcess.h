#pragma once

#include <sys/types.h>

#include <optional>

namespace pel::test {

// A real child process running `sleep 60`, as `user` when one is given (only
// the superuser can give one; the child drops to it before the program runs).
// The constructor returns once the child runs the program; the destructor
// kills and collects a child that is still there.
class ChildProcess {
public:
    explicit ChildProcess(std::optional<uid_t> user = std::nullopt);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t id() const { return pid_; }
    // Whether the child has not ended yet. Does not collect it.
    bool running() const;
    // Waits for the child to end: the signal that ended it, 0 when it exited,
    // -1 when it cannot be waited for.
    int collect();

private:
    pid_t pid_ = -1;
    bool collected_ = false;
};

// A `sleep 60` of the test's user that the test process did not start, as far
// as the system can tell: an intermediate child starts it and ends at once, so
// that it is an orphan whose parent is the system's. The destructor kills it.
class OrphanProcess {
public:
    OrphanProcess();
    ~OrphanProcess();
    OrphanProcess(const OrphanProcess&) = delete;
    OrphanProcess& operator=(const OrphanProcess&) = delete;

    pid_t id() const { return pid_; }
    // Whether it still runs (an ended orphan is collected by the system).
    bool running() const;

private:
    pid_t pid_ = -1;
};

} // namespace pel::test

#pragma once

#include <filesystem>
#include <string>

namespace pel::engine {

// Keeps a second copy of the program from running for the same user. The lock
// is an exclusive advisory lock (flock) on a file of the user's own runtime
// folder; the kernel drops it when the process ends, however it ends, so no
// stale lock survives a crash. Nobody else can take the name from us: the file
// is opened without following links and must belong to the calling user.
class InstanceLock {
public:
    // The lock file of the program for this user: "$XDG_RUNTIME_DIR/pelmain-<tag>.lock"
    // where <tag> distinguishes platform roots (each root is its own machine),
    // or the platform root itself when there is no private runtime folder.
    static std::filesystem::path defaultPath();

    // The socket on which the program holding `lockPath` hears a second start.
    static std::filesystem::path channelPath(const std::filesystem::path& lockPath);

    explicit InstanceLock(std::filesystem::path path);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when this object now holds the lock; false when another process
    // holds it or the file cannot be used (see error()).
    bool tryAcquire();
    bool held() const { return fd_ >= 0; }
    // True when tryAcquire failed because another process holds the lock.
    bool otherInstanceRuns() const { return busy_; }
    const std::string& error() const { return error_; }

private:
    static constexpr int kForeignFile = -2;
    // The lock file opened (created when missing), or -1 with error() set, or
    // kForeignFile when a link or a file that is not ours is in its place.
    int openOwnLockFile();

    std::filesystem::path path_;
    int fd_ = -1;
    bool busy_ = false;
    std::string error_;
};

} // namespace pel::engine

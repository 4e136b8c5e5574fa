#pragma once

#include <QObject>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <fstream>

namespace pel::test {

// Measures how long the event loop of the calling (GUI) thread went without a
// turn, by the gaps between the ticks of a timer of `intervalMs`: the longest
// gap, and the longest that the thread held the loop itself, a gap less the
// time that the thread waited meanwhile for a processor while it could run
// (on a loaded machine other programs' work makes gaps of their own; the
// kernel's scheduler statistics tell that time, where it keeps them).
class LoopHoldMeter {
public:
    explicit LoopHoldMeter(int intervalMs)
        : intervalMs_(intervalMs)
    {
        timer_.setInterval(intervalMs);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    }
    void start()
    {
        longest_ = 0;
        held_ = 0;
        last_ = Clock::now();
        waited_ = runQueueWaitNs();
        timer_.start();
    }
    // Stops; the longest gap. A gap not yet ended by a tick counts too.
    double stop()
    {
        tick();
        timer_.stop();
        return longest_;
    }
    double longestMs() const { return longest_; }
    double heldMs() const { return held_; }

private:
    using Clock = std::chrono::steady_clock;

    static long long runQueueWaitNs()
    {
        std::ifstream stats("/proc/thread-self/schedstat");
        long long running = 0, waiting = 0;
        stats >> running >> waiting;
        return waiting;
    }
    void tick()
    {
        const auto now = Clock::now();
        const long long waited = runQueueWaitNs();
        const double gap = std::chrono::duration<double, std::milli>(now - last_).count() - intervalMs_;
        longest_ = std::max(longest_, gap);
        held_ = std::max(held_, gap - static_cast<double>(waited - waited_) / 1e6);
        last_ = now;
        waited_ = waited;
    }

    int intervalMs_;
    QTimer timer_;
    Clock::time_point last_ = Clock::now();
    long long waited_ = 0;
    double longest_ = 0;
    double held_ = 0;
};

} // namespace pel::test

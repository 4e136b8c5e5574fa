#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include <functional>

namespace pel::bench {

// Runs the event loop until `done` holds or `ms` have passed, sleeping only
// until the next event (no polling, so that a measured time holds no sleep of
// the measuring loop); whether it held.
inline bool waitFor(const std::function<bool()>& done, int ms = 30000)
{
    const QDeadlineTimer deadline(ms);
    QTimer wake; // wakes the loop once the time is up
    wake.setSingleShot(true);
    wake.start(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

} // namespace pel::bench

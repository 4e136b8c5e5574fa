#include "platform/desktop/sim/SimScheduler.h"

#include <QCoreApplication>
#include <QObject>
#include <QTimer>

namespace pel::platform::sim {
namespace {

struct SchedulerState {
    QObject* context = nullptr; // deleted with the application
    int pending = 0;
    unsigned epoch = 0;
};

SchedulerState& state()
{
    static SchedulerState s;
    if (!s.context && QCoreApplication::instance())
        s.context = new QObject(QCoreApplication::instance());
    return s;
}

void schedule(int delayMs, std::function<void()> task, bool counted)
{
    SchedulerState& s = state();
    if (!s.context)
        return; // no event loop: nothing can run later
    const unsigned epoch = s.epoch;
    if (counted)
        ++s.pending;
    QTimer::singleShot(delayMs, s.context, [task = std::move(task), epoch, counted] {
        SchedulerState& st = state();
        if (epoch != st.epoch)
            return; // dropped
        if (counted)
            --st.pending;
        task();
    });
}

} // namespace

void post(std::function<void()> task)
{
    schedule(0, std::move(task), true);
}

void postDelayed(int delayMs, std::function<void()> task)
{
    schedule(delayMs < 0 ? 0 : delayMs, std::move(task), false);
}

int pendingTasks()
{
    return state().pending;
}

void dropPendingTasks()
{
    SchedulerState& s = state();
    ++s.epoch;
    s.pending = 0;
}

} // namespace pel::platform::sim

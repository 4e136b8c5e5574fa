#pragma once

#include <functional>

// Work of the simulated desktop that runs later on the GUI thread's event loop
// (browser navigations, shell window list events, closing windows). Tests let it
// run with sim::Driver::pump() and advance().
namespace pel::platform::sim {

// Runs `task` on a coming turn of the event loop, in the order posted.
void post(std::function<void()> task);
// Runs `task` once `delayMs` milliseconds have passed.
void postDelayed(int delayMs, std::function<void()> task);
// Posted tasks that have not run yet (delayed ones not counted).
int pendingTasks();
// Drops every task not yet run.
void dropPendingTasks();

} // namespace pel::platform::sim

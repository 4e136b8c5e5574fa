#include "plugins/sitemanager/PageWait.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <thread>

namespace pel::siteman {

namespace {

using Clock = std::chrono::steady_clock;

void letMessagesRun()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

bool complete(const platform::Browser& browser)
{
    return browser.readyState() == platform::ReadyState::Complete;
}

} // namespace

void PageWait::waitForPage(const platform::Browser& browser, const PageWaitTiming& timing)
{
    const Clock::time_point begin = Clock::now();
    const auto overallLeft = [&] { return Clock::now() - begin < timing.overall; };
    for (;;) {
        const Clock::time_point start = Clock::now();
        while (!complete(browser)) {
            if (Clock::now() - start > timing.load || !overallLeft())
                return;
            letMessagesRun();
        }
        const Clock::time_point settleStart = Clock::now();
        bool dropped = false;
        while (!dropped && Clock::now() - settleStart <= timing.settle) {
            letMessagesRun();
            dropped = !complete(browser);
        }
        if (!dropped || !overallLeft())
            return;
    }
}

} // namespace pel::siteman

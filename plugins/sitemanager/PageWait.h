#pragma once

#include "platform/browser/Browser.h"

#include <chrono>

namespace pel::siteman {

// How long OpenAndFillIE waits for its page, on the monotonic clock.
struct PageWaitTiming {
    // Longest wait for the page to complete; after it the page is filled as it is.
    std::chrono::milliseconds load{40000};
    // How long a complete page must stay complete before it is filled; when it
    // starts loading again meanwhile, the wait begins anew.
    std::chrono::milliseconds settle{1000};
    // Cap on the whole wait, restarts included.
    std::chrono::milliseconds overall{90000};
};

// Waits, letting the thread's window messages run, until the browser's page has
// completed and stayed complete for the settle time, or until the timing's
// limits are reached.
class PageWait {
public:
    static void waitForPage(const platform::Browser& browser, const PageWaitTiming& timing);
};

} // namespace pel::siteman

// Which failures the engine lets pass quietly where it goes on regardless: a
// component's raised error and a browser that went away, and nothing else.
#include "engine/BrowserErrors.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using pel::engine::handleBrowserErrors;
using pel::engine::ignoreBrowserErrors;

TEST(BrowserErrors, TheExpectedFailuresEndTheBodyAndAreDescribed)
{
    struct Row {
        const char* what;
        std::function<void()> raise;
        const char* description;
    };
    const Row rows[] = {
        {"component error", [] { throw pel::com::ComError(pel::com::errc::ObjectNotSet); },
         "Object variable or With block variable not set"},
        {"browser gone", [] { throw pel::platform::BrowserDisconnected(); }, "The browser is no longer available."},
    };
    for (const Row& row : rows) {
        bool after = false;
        std::string seen;
        const bool ran = handleBrowserErrors(
            [&] {
                row.raise();
                after = true;
            },
            [&](const std::string& description) { seen = description; });
        EXPECT_FALSE(ran) << row.what;
        EXPECT_FALSE(after) << row.what;
        EXPECT_EQ(seen, row.description) << row.what;
        EXPECT_FALSE(ignoreBrowserErrors(row.raise)) << row.what;
    }
}

TEST(BrowserErrors, ABodyThatEndsIsNotReported)
{
    int runs = 0;
    bool reported = false;
    EXPECT_TRUE(handleBrowserErrors([&] { ++runs; }, [&](const std::string&) { reported = true; }));
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(reported);
}

TEST(BrowserErrors, AProgrammingErrorPassesOn)
{
    EXPECT_THROW(ignoreBrowserErrors([] { throw std::logic_error("broken invariant"); }), std::logic_error);
    EXPECT_THROW(ignoreBrowserErrors([] { throw std::out_of_range("index"); }), std::out_of_range);
    bool reported = false;
    EXPECT_THROW(handleBrowserErrors([] { throw std::invalid_argument("bad call"); },
                                     [&](const std::string&) { reported = true; }),
                 std::invalid_argument);
    EXPECT_FALSE(reported);
}

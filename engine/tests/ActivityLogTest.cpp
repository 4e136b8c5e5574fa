#include "engine/ActivityLog.h"

#include "FakeMainWindow.h"

#include <gtest/gtest.h>

using namespace pel::engine;
using pel::engine::test::FakeMainWindow;

TEST(ActivityLog, WritesOnlyForcedLinesBelowTheDiagnosticHeight)
{
    FakeMainWindow frm;
    frm.height = 4035;
    logEvent(&frm, "NEW_WIN_ENA", std::string("42"));
    EXPECT_TRUE(frm.queue.empty());
    logEvent(&frm, "T100 Cannot create object", std::nullopt, true);
    ASSERT_EQ(frm.queue.size(), 1u);
    EXPECT_EQ(frm.queue[0], "T100 Cannot create object");

    frm.height = 6000;
    logEvent(&frm, "NEW_WIN_ENA", std::string("42"));
    EXPECT_EQ(frm.queue.back(), "NEW_WIN_ENA, 42");
    EXPECT_EQ(frm.selectedLine, 1);
}

TEST(ActivityLog, LineShapes)
{
    FakeMainWindow frm;
    frm.height = 6840;
    logEvent(&frm, "READYSTATE 0: ", std::string("7"));
    logEvent(&frm, "", std::string("7")); // a value alone still makes a line
    logEvent(&frm, "");                   // nothing at all adds nothing
    logEvent(&frm, "Allowed site");
    const std::vector<std::string> expected = {"READYSTATE 0: , 7", ", 7", "Allowed site"};
    EXPECT_EQ(frm.queue, expected);
}

TEST(ActivityLog, ListIsEmptiedWhenItPassesAThousandLines)
{
    FakeMainWindow frm;
    frm.height = 6840;
    for (int i = 0; i < 1001; ++i)
        logEvent(&frm, "L" + std::to_string(i));
    EXPECT_EQ(frm.queue.size(), 1001u);
    logEvent(&frm, "next");
    ASSERT_EQ(frm.queue.size(), 1u);
    EXPECT_EQ(frm.queue[0], "next");
}

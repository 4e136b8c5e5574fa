#include "engine/ClassList.h"

#include <gtest/gtest.h>

using pel::engine::isClassInCommaList;

TEST(ClassList, MembershipRules)
{
    struct Row {
        const char* cls;
        const char* list;
        bool in;
    };
    const Row rows[] = {
        {"Internet Explorer_Server", "Internet Explorer_Server,#32768", true},
        {"#32768", "Internet Explorer_Server,#32768", true},
        {"internet explorer_server", "Internet Explorer_Server,#32768", true},
        {"  #32768  ", "Internet Explorer_Server,#32768", true}, // the class is trimmed
        {"#32768", "Internet Explorer_Server, #32768", false},   // the element is not
        {"Edit", "Internet Explorer_Server,#32768", false},
        {"", "", false}, // empty list matches nothing
        {"Edit", "", false},
        {"Internet", "Internet Explorer_Server", false}, // whole elements only
    };
    for (const Row& r : rows)
        EXPECT_EQ(isClassInCommaList(r.cls, r.list), r.in) << '"' << r.cls << "\" in \"" << r.list << '"';
}

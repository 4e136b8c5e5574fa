#include "platform/core/AsciiText.h"

#include <gtest/gtest.h>

#include <string_view>

using namespace pel::platform;

struct TrimCase {
    std::string_view text;
    std::string_view set;
    std::string_view expected;
};

// Each blank set removes its own blanks at both ends and nothing else.
TEST(AsciiText, TrimmedRemovesOnlyTheBlanksOfItsSet)
{
    const TrimCase cases[] = {
        {"  a b  ", kSpace, "a b"},
        {"\t a \t", kSpace, "\t a \t"}, // a tab is not a space
        {"\t a \t", kSpaceTab, "a"},
        {"\r\n a\t\n", kSpaceTab, "\r\n a\t\n"}, // line ends stay
        {"\r\n a\t\n", kWhitespace, "a"},
        {" \t\r\n", kWhitespace, ""},
        {"", kSpaceTab, ""},
        {"\xC2\xA0x\xC2\xA0", kWhitespace, "\xC2\xA0x\xC2\xA0"}, // UTF-8 bytes are not blanks
    };
    for (const TrimCase& c : cases)
        EXPECT_EQ(trimmed(c.text, c.set), c.expected) << "\"" << c.text << "\"";
}

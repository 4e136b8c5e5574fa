#include "platform/core/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace pel::platform {
namespace {

// UTF-8 is read a code point at a time; a byte that starts no valid sequence
// is U+FFFD on its own, so the bytes after it are read afresh.
TEST(Utf8Test, CodePointsAreReadOneAtATime)
{
    struct Case {
        std::string raw;
        char32_t code;
        std::size_t length;
    };
    const Case cases[] = {
        {"a", U'a', 1},
        {"\xC3\x89", U'\u00C9', 2},
        {"\xE2\x82\xAC", U'\u20AC', 3},
        {"\xF0\x9F\x98\x80", U'\U0001F600', 4},
        {"\xC3", 0xFFFD, 1},             // cut off
        {"\xC3m", 0xFFFD, 1},            // not followed by a continuation byte
        {"\xC0\x80", 0xFFFD, 1},         // overlong
        {"\xE0\x80\x80", 0xFFFD, 1},     // overlong
        {"\xED\xA0\x80", 0xFFFD, 1},     // a surrogate
        {"\xF4\x90\x80\x80", 0xFFFD, 1}, // past U+10FFFF
        {"\xBF", 0xFFFD, 1},             // a continuation byte alone
        {"\xE2\x82", 0xFFFD, 1},         // cut off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        std::size_t length = 0;
        EXPECT_EQ(readCodePoint(c.raw, 0, length), c.code);
        EXPECT_EQ(length, c.length);
    }
}

} // namespace
} // namespace pel::platform

// The Western European code page: every byte converts both ways, and a file's
// encoding is what its first bytes state, never a guess from the rest.
#include "common/strings/Windows1252.h"

#include <gtest/gtest.h>

#include <string>

namespace pel::common {
namespace {

TEST(Windows1252Test, EveryByteConvertsToTextAndBack)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string text = Windows1252::decode(all);
    EXPECT_TRUE(Windows1252::isUtf8(text));
    EXPECT_EQ(Windows1252::characterCount(text), 256u);
    EXPECT_EQ(Windows1252::encode(text), all);
    EXPECT_EQ(Windows1252::decode("\x80\xDF"), "\xE2\x82\xAC\xC3\x9F"); // Euro sign, sharp s
    EXPECT_EQ(Windows1252::encode("\xD0\x96"), std::nullopt);           // a Cyrillic letter
}

struct MarkedCase {
    const char* name;
    std::string bytes;
    std::string text;
};

class DecodeMarkedTest : public ::testing::TestWithParam<MarkedCase> {};

TEST_P(DecodeMarkedTest, TheMarkAloneMakesAFileUtf8)
{
    EXPECT_EQ(Windows1252::decodeMarked(GetParam().bytes), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DecodeMarkedTest,
    ::testing::Values(MarkedCase{"markedUtf8", "\xEF\xBB\xBFHinzuf\xC3\xBCgen", "Hinzuf\xC3\xBCgen"},
                      MarkedCase{"plainWindows1252", "Hinzuf\xFCgen", "Hinzuf\xC3\xBCgen"},
                      // Windows-1252 bytes that happen to form valid UTF-8 stay Windows-1252.
                      MarkedCase{"windows1252ThatLooksLikeUtf8", "Ma\xC3\x9F", "Ma\xC3\x83\xC5\xB8"},
                      MarkedCase{"markInTheMiddleIsText", "a\xEF\xBB\xBF", "a\xC3\xAF\xC2\xBB\xC2\xBF"},
                      MarkedCase{"empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace pel::common

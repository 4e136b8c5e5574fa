/*
 * Checks Result through two small functions that return a value or an Error by implicit
 * conversion, so both paths look as they do in callers. Success depends on which side is held, not
 * on the value itself.
 */
#include "platform/core/Result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>

using pel::Error;
using pel::Result;

namespace {

Result<std::string> halfOf(int n)
{
    // 3 gives the error "odd: 3" with code 7; 4 gives "xx", and 0 an empty text that still counts
    // as success.
    if (n % 2 != 0)
        return Error{"odd: " + std::to_string(n), 7};
    return std::string(static_cast<std::size_t>(n / 2), 'x');
}

Result<void> check(bool good)
{
    if (!good)
        return Error{"bad"};
    return {};
}

} // namespace

TEST(Result, HoldsEitherTheValueOrTheError)
{
    const auto good = halfOf(4);
    ASSERT_TRUE(good);
    EXPECT_EQ(*good, "xx");
    EXPECT_EQ(good->size(), 2u);
    EXPECT_EQ(good.message(), "") << "a success has no message";

    const auto bad = halfOf(3);
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.message(), "odd: 3");
    EXPECT_EQ(bad.error().code(), 7u);
}

TEST(Result, AnEmptyValueIsStillASuccess)
{
    const auto empty = halfOf(0);
    EXPECT_TRUE(empty.ok());
    EXPECT_EQ(empty.value(), "");
}

TEST(Result, VoidResultIsASuccessUnlessGivenAnError)
{
    EXPECT_TRUE(check(true));
    EXPECT_EQ(check(true).message(), "");
    const auto bad = check(false);
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.message(), "bad");
    EXPECT_EQ(bad.error().code(), 0u) << "no number unless the interface has numbers";
}

TEST(Result, ReadingTheWrongSideIsAProgrammingError)
{
    // The cast to void marks the result as unused on purpose; the throw comes before anything is
    // returned.
    EXPECT_THROW((void)halfOf(3).value(), std::bad_variant_access);
    EXPECT_THROW((void)halfOf(2).error(), std::bad_variant_access);
    EXPECT_THROW((void)check(true).error(), std::bad_variant_access);
}

TEST(Result, MovesAValueThatCannotBeCopied)
{
    Result<std::unique_ptr<int>> held(std::make_unique<int>(5));
    // std::move() lets value() give the pointer up; copying a unique_ptr would not compile.
    std::unique_ptr<int> taken = std::move(held).value();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(*taken, 5);
}

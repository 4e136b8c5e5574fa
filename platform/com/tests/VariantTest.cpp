#include "platform/com/Variant.h"
#include "platform/com/ComError.h"

#include "platform/com/tests/ErrorOf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using pel::com::ComError;
using pel::com::Variant;
using pel::com::VariantArray;
namespace errc = pel::com::errc;
using pel::com::test::errorOf;

namespace {

TEST(VariantTest, ConvertsToText)
{
    struct Case {
        Variant value;
        const char* text;
    };
    const Case cases[] = {
        {Variant(), ""},
        {Variant(true), "True"},
        {Variant(false), "False"},
        {Variant(int16_t(-5)), "-5"},
        {Variant(int32_t(2147483647)), "2147483647"},
        {Variant(2.5), "2.5"},
        {Variant(0.1), "0.1"},
        {Variant(1.0 / 3.0), "0.333333333333333"},
        {Variant(1e20), "1E+20"},
        {Variant(0.00001), "1E-05"},
        {Variant(-0.0), "0"},
        {Variant(1234567.0), "1234567"},
        {Variant::date(2026, 12, 17, 4, 5, 6), "2026-12-17 04:05:06"},
        {Variant::date(2026, 2, 1), "2026-02-01"},
        {Variant::date(1899, 12, 30, 12, 0, 0), "12:00:00"},
        {Variant::date(1800, 1, 1, 6, 0, 0), "1800-01-01 06:00:00"},
        {Variant("as is"), "as is"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value.toString(), c.text) << c.value.typeName();
}

TEST(VariantTest, ConvertsToWholeNumbers)
{
    struct Case {
        Variant value;
        int32_t expected;
    };
    const Case cases[] = {
        {Variant(), 0},
        {Variant(true), -1},
        {Variant(false), 0},
        {Variant("42"), 42},
        {Variant("  -7 "), -7},
        {Variant("+3"), 3},
        {Variant("2.5"), 2}, // halves go to the even neighbour
        {Variant("3.5"), 4},
        {Variant(-2.5), -2},
        {Variant(".5"), 0},
        {Variant("1E3"), 1000},
        {Variant("&HFF"), 255},
        {Variant("&HFFFF"), -1}, // four hexadecimal digits read as a 16-bit number
        {Variant("&H10000"), 65536},
        {Variant("&O17"), 15},
        {Variant(int16_t(-300)), -300},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value.toLong(), c.expected) << c.value.typeName() << " " << c.value.toString();
}

TEST(VariantTest, ConvertsToBoolean)
{
    struct Case {
        Variant value;
        bool expected;
    };
    const Case cases[] = {
        {Variant(), false},    {Variant("true"), true},     {Variant(" FALSE "), false}, {Variant("0"), false},
        {Variant("-1"), true}, {Variant(int32_t(2)), true}, {Variant(0.0), false},       {Variant(0.25), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value.toBool(), c.expected) << c.value.typeName() << " " << c.value.toString();
}

TEST(VariantTest, ReadsNumbersAndDatesFromText)
{
    EXPECT_DOUBLE_EQ(Variant("1.25").toDouble(), 1.25);
    EXPECT_DOUBLE_EQ(Variant("-1.5e-2").toDouble(), -0.015);
    EXPECT_EQ(Variant(Variant("2026-12-17 04:05:06").toDate()).toDouble(),
              Variant::date(2026, 12, 17, 4, 5, 6).toDate());
    EXPECT_EQ(Variant::date(Variant("08:30").toDate()).toString(), "08:30:00");
    // Round trip through text keeps the value of a double.
    const double v = 123.456;
    EXPECT_DOUBLE_EQ(Variant(Variant(v).toString()).toDouble(), v);
}

TEST(VariantTest, FailedConversionsRaiseTheirErrors)
{
    VariantArray arr({Variant(1)});
    struct Case {
        const char* what;
        std::function<void()> fn;
        int number;
    };
    const Case cases[] = {
        {"letters as number", [] { Variant("abc").toLong(); }, errc::TypeMismatch},
        {"empty text as number", [] { Variant("").toDouble(); }, errc::TypeMismatch},
        {"two points", [] { Variant("1.5.2").toDouble(); }, errc::TypeMismatch},
        {"inf is no number", [] { Variant("inf").toDouble(); }, errc::TypeMismatch},
        {"hex with junk", [] { Variant("&HFG").toLong(); }, errc::TypeMismatch},
        {"yes is no Boolean", [] { Variant("yes").toBool(); }, errc::TypeMismatch},
        {"array as text", [arr] { Variant(arr).toString(); }, errc::TypeMismatch},
        {"text as array", [] { Variant("x").toArray(); }, errc::TypeMismatch},
        {"number as object", [] { Variant(5).toObject(); }, errc::ObjectRequired},
        {"Null as text", [] { Variant::null().toString(); }, errc::InvalidUseOfNull},
        {"Null as number", [] { Variant::null().toLong(); }, errc::InvalidUseOfNull},
        {"Integer overflow", [] { Variant(int32_t(32768)).toInteger(); }, errc::Overflow},
        {"Integer underflow", [] { Variant("-32769").toInteger(); }, errc::Overflow},
        {"Long overflow", [] { Variant(3e9).toLong(); }, errc::Overflow},
        {"64-bit value", [] { Variant(int64_t(1) << 40); }, errc::Overflow},
        {"no such day", [] { Variant("2026-02-30").toDate(); }, errc::TypeMismatch},
        {"date from junk", [] { Variant("soon").toDate(); }, errc::TypeMismatch},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(c.fn), c.number) << c.what;
}

TEST(VariantTest, NumbersTooSmallForADoubleReadAsZeroAndTooLargeOnesAsNoNumber)
{
    EXPECT_EQ(Variant("2E-300000000").toDouble(), 0.0);
    EXPECT_EQ(Variant("-1e-400").toDouble(), 0.0);
    EXPECT_TRUE(Variant(" 1e-400 ").isNumeric());
    EXPECT_EQ(Variant("4.9e-324").toDouble(), 4.9e-324);
    EXPECT_FALSE(Variant("1e400").isNumeric());
    EXPECT_EQ(errorOf([] { Variant("1e400").toDouble(); }), errc::TypeMismatch);
}

TEST(VariantTest, DatesOutsideTheYears100To9999Overflow)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* what;
        std::function<void()> fn;
        int number;
    } cases[] = {
        {"serial 1e300", [] { Variant::date(1e300); }, errc::Overflow},
        {"serial -1e300", [] { Variant::date(-1e300); }, errc::Overflow},
        {"NaN", [] { Variant::date(std::nan("")); }, errc::Overflow},
        {"infinity", [inf] { Variant::date(inf); }, errc::Overflow},
        {"day after 9999-12-31", [] { Variant::date(2958466.0); }, errc::Overflow},
        {"day before 0100-01-01", [] { Variant::date(-657435.0); }, errc::Overflow},
        {"year 10000 from parts", [] { Variant::date(10000, 1, 1); }, errc::Overflow},
        {"year 99 from parts", [] { Variant::date(99, 12, 31); }, errc::Overflow},
        {"number 1e300 as date", [] { Variant(1e300).toDate(); }, errc::Overflow},
        {"text of the year 26", [] { Variant("0026-12-17 04:06").toDate(); }, errc::TypeMismatch},
        {"31 February", [] { Variant::date(2026, 2, 31); }, errc::InvalidProcedureCall},
        {"last second of 9999", [] { Variant::date(9999, 12, 31, 23, 59, 59); }, 0},
        {"first day of 100", [] { Variant::date(100, 1, 1); }, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(c.fn), c.number) << c.what;
    EXPECT_EQ(Variant::date(-657434.0).toString(), "0100-01-01");
    EXPECT_EQ(Variant::date(9999, 12, 31, 23, 59, 59).toString(), "9999-12-31 23:59:59");
}

TEST(VariantTest, ArrayBoundsNearTheLimitsOf32BitsNeverWrap)
{
    constexpr int32_t top = std::numeric_limits<int32_t>::max();
    constexpr int32_t bottom = std::numeric_limits<int32_t>::min();

    VariantArray last({Variant(1), Variant(2)}, top - 1);
    EXPECT_EQ(last.upperBound(), top);
    EXPECT_EQ(last.at(top).toLong(), 2);
    EXPECT_EQ(errorOf([&] { last.at(top - 2); }), errc::SubscriptOutOfRange);
    EXPECT_EQ(errorOf([&] { last.push_back(Variant(3)); }), errc::Overflow);
    EXPECT_EQ(last.size(), 2u);

    EXPECT_EQ(errorOf([&] { VariantArray({Variant(1), Variant(2)}, top); }), errc::Overflow);
    EXPECT_EQ(errorOf([&] { VariantArray({}, bottom); }), errc::Overflow);

    VariantArray first({Variant(1)}, bottom);
    EXPECT_EQ(first.upperBound(), bottom);
    EXPECT_EQ(first.at(bottom).toLong(), 1);
    EXPECT_EQ(errorOf([&] { first.at(top); }), errc::SubscriptOutOfRange);
    first.redim(bottom + 2);
    EXPECT_EQ(first.size(), 3u);
    EXPECT_EQ(first.upperBound(), bottom + 2);
}

TEST(VariantTest, ErrorsCarryNumberAndStandardDescription)
{
    try {
        Variant("abc").toLong();
        FAIL() << "no error raised";
    } catch (const ComError& e) {
        EXPECT_EQ(e.number(), 13);
        EXPECT_EQ(e.description(), "Type mismatch");
        EXPECT_NE(std::string(e.what()).find("abc"), std::string::npos);
    }
    EXPECT_EQ(ComError(errc::CannotCreateObject).description(), "ActiveX component can't create object");
    EXPECT_EQ(ComError(errc::ObjectErrorBase + 1, "Own failure").description(), "Own failure");
}

TEST(VariantTest, TellsNumericValues)
{
    EXPECT_TRUE(Variant().isNumeric());
    EXPECT_TRUE(Variant(" 12 ").isNumeric());
    EXPECT_TRUE(Variant(true).isNumeric());
    EXPECT_FALSE(Variant("12a").isNumeric());
    EXPECT_FALSE(Variant::null().isNumeric());
    EXPECT_FALSE(Variant::date(2020, 1, 1).isNumeric());
}

TEST(VariantTest, ArraysAreCopiedAsValues)
{
    Variant original(std::vector<std::string>{"a", "b"});
    Variant copy = original;
    copy.toArray().at(0) = "changed";
    copy.toArray().push_back(Variant(3));

    EXPECT_EQ(original.toStringArray(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(copy.toStringArray(), (std::vector<std::string>{"changed", "b", "3"}));
    EXPECT_FALSE(original == copy);
    EXPECT_TRUE(original == Variant(std::vector<std::string>{"a", "b"}));
}

TEST(VariantTest, ArraysKeepTheirBounds)
{
    VariantArray a({Variant("x"), Variant("y")}, 1);
    EXPECT_EQ(a.lowerBound(), 1);
    EXPECT_EQ(a.upperBound(), 2);
    EXPECT_EQ(a.at(2).toString(), "y");
    EXPECT_EQ(errorOf([&] { a.at(0); }), errc::SubscriptOutOfRange);
    EXPECT_EQ(errorOf([&] { a.at(3); }), errc::SubscriptOutOfRange);

    a.redim(4);
    EXPECT_EQ(a.at(1).toString(), "x");
    EXPECT_TRUE(a.at(4).isEmpty());
    a.redim(0);
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(a.upperBound(), 0);

    EXPECT_EQ(VariantArray().upperBound(), -1);
    EXPECT_TRUE(Variant().toStringArray().empty());
}

TEST(VariantTest, MovedFromVariantIsEmpty)
{
    Variant a(std::vector<std::string>{"a"});
    Variant b = std::move(a);
    EXPECT_TRUE(a.isEmpty()); // NOLINT(bugprone-use-after-move): the state is part of the contract
    EXPECT_TRUE(b.isArray());
}

TEST(VariantTest, OtherWholeNumbersBecomeLong)
{
    EXPECT_TRUE(Variant(size_t(7)) == Variant(int32_t(7)));
    EXPECT_TRUE(Variant(int64_t(-2147483648LL)) == Variant(int32_t(-2147483647 - 1)));
    EXPECT_EQ(Variant(uint16_t(65535)).type(), Variant::Type::Long);
}

TEST(VariantTest, EqualityNeedsTheSameType)
{
    EXPECT_TRUE(Variant(int32_t(1)) == Variant(int32_t(1)));
    EXPECT_FALSE(Variant(int32_t(1)) == Variant(int16_t(1)));
    EXPECT_FALSE(Variant("1") == Variant(int32_t(1)));
    EXPECT_TRUE(Variant::null() == Variant::null());
    EXPECT_FALSE(Variant::null() == Variant());
}

} // namespace

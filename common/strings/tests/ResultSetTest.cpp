#include "common/strings/clsResultSet.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using pel::common::clsResultSet;
using pel::common::Value;

namespace {

clsResultSet listOf(std::initializer_list<const char*> items)
{
    clsResultSet list;
    for (const char* s : items)
        list.AddItem(s);
    return list;
}

TEST(ResultSet, NewAndClearedListsAreEmpty)
{
    clsResultSet list;
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(list.Item(0).isEmpty());

    list = listOf({"a", "b"});
    EXPECT_EQ(list.Count(), 2);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(list.Item(0).isEmpty());
    list.AddItem(std::int32_t{7});
    EXPECT_EQ(list.Item(0), Value(std::int32_t{7}));
}

TEST(ResultSet, RemoveItemShiftsLaterItemsDown)
{
    clsResultSet list = listOf({"first", "second", "third"});
    EXPECT_TRUE(list.RemoveItem(1));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Item(0).toString(), "first");
    EXPECT_EQ(list.Item(1).toString(), "third");
    EXPECT_TRUE(list.Item(2).isEmpty());

    clsResultSet one = listOf({"only"});
    EXPECT_TRUE(one.RemoveItem(0));
    EXPECT_EQ(one.Count(), 0);
    EXPECT_TRUE(one.Item(0).isEmpty());
}

TEST(ResultSet, BadIndexesChangeNothing)
{
    for (int bad : {-1, 3, 4, 32767}) {
        SCOPED_TRACE(bad);
        clsResultSet list = listOf({"a", "b", "c"});
        EXPECT_FALSE(list.RemoveItem(bad));
        list.Item(bad, "x");
        EXPECT_TRUE(list.Item(bad).isEmpty());
        ASSERT_EQ(list.Count(), 3);
        EXPECT_EQ(list.Item(0).toString() + list.Item(1).toString() + list.Item(2).toString(), "abc");
    }
    clsResultSet empty;
    EXPECT_FALSE(empty.RemoveItem(0));
    EXPECT_EQ(empty.Count(), 0);
}

TEST(ResultSet, ItemWriteReplacesInPlace)
{
    clsResultSet list = listOf({"a", "b", "c"});
    list.Item(1, true);
    EXPECT_EQ(list.Item(1), Value(true));
    EXPECT_EQ(list.Count(), 3);
}

TEST(ResultSet, ObjectsAreKeptByReferenceOtherValuesByCopy)
{
    auto object = std::make_shared<std::string>("shared");
    std::string text = "copied";
    clsResultSet list;
    list.AddItem(Value::Object(object));
    list.AddItem(text);
    text += " later";
    *object += " later";

    const Value first = list.Item(0);
    const Value::Object* back = first.get<Value::Object>();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->get(), object.get());
    EXPECT_EQ(*std::static_pointer_cast<std::string>(*back), "shared later");
    EXPECT_EQ(list.Item(1).toString(), "copied");
}

TEST(ResultSet, CountStopsAtTheSixteenBitLimit)
{
    clsResultSet list;
    for (int i = 0; i < clsResultSet::kMaxCount; ++i)
        ASSERT_TRUE(list.AddItem(std::int32_t{i}));
    EXPECT_FALSE(list.AddItem("one too many"));
    EXPECT_EQ(list.Count(), clsResultSet::kMaxCount);
    EXPECT_EQ(list.Item(clsResultSet::kMaxCount - 1), Value(std::int32_t{clsResultSet::kMaxCount - 1}));
}

struct ConversionCase {
    Value value;
    std::string text;
    double number;
    bool isNumber;
};

class ValueConversionTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ValueConversionTest, ConvertsLikeTheRestOfTheSystem)
{
    const ConversionCase& c = GetParam();
    bool ok = !c.isNumber;
    EXPECT_EQ(c.value.toString(), c.text);
    EXPECT_EQ(c.value.toDouble(&ok), c.number);
    EXPECT_EQ(ok, c.isNumber);
}

INSTANTIATE_TEST_SUITE_P(Table, ValueConversionTest, ::testing::Values(
    ConversionCase{Value(), "", 0, false},
    ConversionCase{Value::null(), "", 0, false},
    ConversionCase{Value(true), "True", -1, true},
    ConversionCase{Value(false), "False", 0, true},
    ConversionCase{Value(std::int16_t{-5}), "-5", -5, true},
    ConversionCase{Value(std::int32_t{70000}), "70000", 70000, true},
    ConversionCase{Value(2.5), "2.5", 2.5, true},
    ConversionCase{Value(" 5 "), " 5 ", 5, true},
    ConversionCase{Value("3"), "3", 3, true},
    ConversionCase{Value("3x"), "3x", 0, false},
    ConversionCase{Value(""), "", 0, false}));

} // namespace

#include "common/strings/clsResultSet.h"

#include "platform/com/DispatchObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using pel::com::DispatchObject;
using pel::com::makeRef;
using pel::common::clsResultSet;
using pel::common::Variant;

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
    EXPECT_EQ(list.Item(0), Variant(std::int32_t{7}));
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
    EXPECT_EQ(list.Item(1), Variant(true));
    EXPECT_EQ(list.Count(), 3);
}

class Counter : public DispatchObject {
public:
    Counter()
    {
        addProperty("Count", [this] { return Variant(count); });
    }
    int32_t count = 0;
};

TEST(ResultSet, ObjectsAreKeptByReferenceOtherValuesByCopy)
{
    auto object = makeRef<Counter>();
    std::string text = "copied";
    clsResultSet list;
    list.AddItem(Variant(object.get()));
    list.AddItem(text);
    text += " later";
    object->count = 5;

    EXPECT_EQ(list.Item(0).toObject().get(), object.get());
    EXPECT_EQ(list.Item(0).toObject()->get("Count").toLong(), 5);
    EXPECT_EQ(list.Item(1).toString(), "copied");
}

TEST(ResultSet, CountStopsAtTheSixteenBitLimit)
{
    clsResultSet list;
    for (int i = 0; i < clsResultSet::kMaxCount; ++i)
        ASSERT_TRUE(list.AddItem(std::int32_t{i}));
    EXPECT_FALSE(list.AddItem("one too many"));
    EXPECT_EQ(list.Count(), clsResultSet::kMaxCount);
    EXPECT_EQ(list.Item(clsResultSet::kMaxCount - 1), Variant(std::int32_t{clsResultSet::kMaxCount - 1}));
}

} // namespace

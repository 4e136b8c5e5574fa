// A window's controls built from its design table: tree, names, places in
// pixels, text numbers and members.
#include "controls/ControlTable.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>

using pel::controls::into;
using pel::controls::kNoText;
using pel::controls::TwipsRect;

namespace {

enum class Kind { Frame, Label };

// One design row: a null parent puts the control on the client itself, while a name puts it inside
// the control built for that row, which here is an earlier one.
struct Row {
    const char* name;
    Kind kind;
    const char* parent;
    TwipsRect twips;
    int textNumber;
    pel::controls::ControlSlot slot;
};

QWidget* make(const Row& row, QWidget* parent)
{
    if (row.kind == Kind::Frame)
        return new QFrame(parent);
    return new QLabel(parent);
}

} // namespace

TEST(ControlTable, BuildsTheTreeWithNamesPlacesTextsAndMembers)
{
    QWidget client;
    QFrame* box = nullptr;
    QLabel* caption = nullptr;
    // Twips become pixels by dividing by 15, so {60, 90, 3000, 1500} gives 4, 6, 200, 100; for the
    // caption 29 / 15 gives 1 and 1514 / 15 gives 100.
    const Row rows[] = {
        {"fraBox", Kind::Frame, nullptr, {60, 90, 3000, 1500}, kNoText, into(box)},
        {"lblCaption", Kind::Label, "fraBox", {29, 0, 1514, 240}, 408, into(caption)}, // fractions of a pixel dropped
        {"lblSpare", Kind::Label, "fraBox", {0, 300, 150, 150}, 0, {}},
    };
    pel::controls::buildControlTable(&client, std::span<const Row>(rows), make);

    ASSERT_NE(box, nullptr);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(box->parentWidget(), &client);
    EXPECT_EQ(caption->parentWidget(), box);
    EXPECT_EQ(box->objectName(), "fraBox");
    EXPECT_EQ(box->geometry(), QRect(4, 6, 200, 100));
    EXPECT_EQ(caption->geometry(), QRect(1, 0, 100, 16));
    // kNoText leaves Tag unset, whereas text number 0 is a real value and must arrive as "0".
    EXPECT_FALSE(box->property("Tag").isValid());
    EXPECT_EQ(caption->property("Tag").toString(), "408");
    auto* spare = box->findChild<QLabel*>("lblSpare");
    ASSERT_NE(spare, nullptr);
    EXPECT_EQ(spare->property("Tag").toString(), "0");
}

TEST(ControlTable, AMemberOfAnotherTypeIsAProgrammingError)
{
    QWidget client;
    QLabel* wrong = nullptr;
    // The factory makes a QFrame for this row, which is not a QLabel, so storing it through the
    // slot has to throw.
    const Row rows[] = {{"fraBox", Kind::Frame, nullptr, {0, 0, 150, 150}, kNoText, into(wrong)}};
    EXPECT_THROW(pel::controls::buildControlTable(&client, std::span<const Row>(rows), make), std::logic_error);
}

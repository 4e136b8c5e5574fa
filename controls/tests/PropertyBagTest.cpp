#include "controls/PropertyBag.h"
#include "controls/Picture.h"

#include <gtest/gtest.h>

using namespace pel::controls;

TEST(PropertyBagTest, DefaultsAreNotStored)
{
    PropertyBag bag;
    bag.write(QStringLiteral("Caption"), QStringLiteral("x"), QString());
    bag.write(QStringLiteral("Color"), 0, 0);
    bag.write(QStringLiteral("Enabled"), false, true);
    EXPECT_EQ(bag.keys(), (QStringList{QStringLiteral("Caption"), QStringLiteral("Enabled")}));
    EXPECT_EQ(bag.read(QStringLiteral("color"), 5).toInt(), 5);
    EXPECT_EQ(bag.read(QStringLiteral("CAPTION")).toString(), QStringLiteral("x"));
    bag.write(QStringLiteral("caption"), QString(), QString()); // back to its default: dropped
    EXPECT_FALSE(bag.contains(QStringLiteral("Caption")));
}

TEST(PropertyBagTest, PicturesKeepNoneEmptyAndImageApart)
{
    QImage img(2, 2, QImage::Format_RGB32);
    img.fill(Qt::red);
    PropertyBag bag;
    bag.write(QStringLiteral("A"), QVariant::fromValue(Picture::empty()), QVariant());
    bag.write(QStringLiteral("B"), QVariant::fromValue(Picture(img)), QVariant());
    bag.write(QStringLiteral("C"), QVariant(), QVariant());
    EXPECT_TRUE(bag.read(QStringLiteral("A")).value<Picture>().isObject());
    EXPECT_FALSE(bag.read(QStringLiteral("A")).value<Picture>().hasImage());
    EXPECT_TRUE(bag.read(QStringLiteral("B")).value<Picture>().hasImage());
    EXPECT_FALSE(bag.read(QStringLiteral("C")).value<Picture>().isObject());
    EXPECT_FALSE(bag.contains(QStringLiteral("C")));
}

TEST(PictureTest, HimetricSizes)
{
    QImage img(81, 25, QImage::Format_RGB32);
    const Picture p(img);
    EXPECT_EQ(p.himetricWidth(), 2143);
    EXPECT_EQ(p.himetricHeight(), 661);
    EXPECT_EQ(Picture::himetricToPixels(2143), 81);
    EXPECT_FALSE(Picture().isObject());
    EXPECT_FALSE(Picture::fromFile(QStringLiteral("/nonexistent.bmp")).isObject());
}

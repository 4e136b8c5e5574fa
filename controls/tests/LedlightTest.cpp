#include "controls/Ledlight.h"
#include "controls/PropertyBag.h"
#include "controls/tests/ControlTesting.h"

#include <gtest/gtest.h>

using namespace pel::controls;
using namespace pel::controls::testing;

namespace {

// The dominant hue of the LED's centre: "unlit", "green", "yellow" or "red".
std::string shown(const Ledlight& led)
{
    const QColor c = led.surface().pixelColor(9, 10);
    if (c.red() > 150 && c.green() > 150 && c.blue() < 100)
        return "yellow";
    if (c.red() > 150 && c.green() < 80)
        return "red";
    if (c.green() > 150 && c.red() < 80)
        return "green";
    if (c.red() < 100 && c.green() < 100 && c.blue() < 100)
        return "unlit";
    return "? " + rgb(c);
}

} // namespace

TEST(LedlightTest, ColoursAndOutOfRangeValues)
{
    Ledlight led;
    EXPECT_EQ(shown(led), "unlit");
    EXPECT_EQ(rgbAt(led.surface(), 0, 0), "FFFFFF"); // white ground around the picture
    struct Case {
        int color;
        const char* shows;
    };
    const Case cases[] = {{1, "green"}, {2, "yellow"}, {3, "red"},   {4, "red"},
                          {-1, "red"},  {0, "unlit"},  {2, "yellow"}};
    for (const auto& c : cases) {
        led.setColor(c.color);
        EXPECT_EQ(led.color(), c.color);
        EXPECT_EQ(shown(led), c.shows) << c.color;
    }
}

TEST(LedlightTest, SizeSnapsBack)
{
    QWidget window;
    Ledlight* led = new Ledlight(&window);
    window.show();
    led->resize(100, 40);
    EXPECT_EQ(led->size(), QSize(18, 17)); // 270 x 255 twips
}

TEST(LedlightTest, PropertiesRoundTrip)
{
    Ledlight led;
    PropertyBag bag;
    led.writeProperties(bag);
    EXPECT_TRUE(bag.isEmpty());
    led.setColor(3);
    led.writeProperties(bag);
    Ledlight copy;
    copy.readProperties(bag);
    EXPECT_EQ(copy.color(), 3);
    EXPECT_EQ(shown(copy), "red");
    Ledlight none;
    none.readProperties(PropertyBag());
    EXPECT_EQ(shown(none), "unlit");
}

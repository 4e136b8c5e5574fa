#include "controls/Seg.h"
#include "controls/PropertyBag.h"
#include "controls/tests/ControlTesting.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace pel::controls;
using namespace pel::controls::testing;

namespace {

// Reads the digits back from the surface: each cell's seven segments, lit when they
// are brighter than the dim colour.
std::string decode(const QImage& s, int cells)
{
    static const std::pair<int, char> patterns[] = {
        {0b0111111, '0'}, {0b0000110, '1'}, {0b1011011, '2'}, {0b1001111, '3'}, {0b1100110, '4'}, {0b1101101, '5'},
        {0b1111101, '6'}, {0b0000111, '7'}, {0b1111111, '8'}, {0b1101111, '9'}, {0b1000000, '-'}, {0, ' '},
    };
    std::string out;
    for (int i = 1; i <= cells; ++i) {
        const int x = 7 * i;
        auto lit = [&](int px, int py) {
            const QColor c = s.pixelColor(px, py);
            return c.red() + c.green() + c.blue() > 200;
        };
        const int bits = (lit(x + 1, 0) << 0) | (lit(x + 5, 1) << 1) | (lit(x + 5, 6) << 2) | (lit(x + 1, 10) << 3)
                         | (lit(x, 6) << 4) | (lit(x, 1) << 5) | (lit(x + 1, 5) << 6);
        char ch = '?';
        for (const auto& [p, c] : patterns)
            if (p == bits)
                ch = c;
        out += ch;
    }
    return out;
}

bool blackColumns(const QImage& s, int from, int to)
{
    for (int x = from; x < to; ++x)
        for (int y = 0; y < s.height(); ++y)
            if (s.pixelColor(x, y) != QColor(Qt::black))
                return false;
    return true;
}

} // namespace

TEST(SegTest, DigitsForValues)
{
    struct Case {
        const char* value;
        const char* shown;
    };
    const Case cases[] = {
        {"---", "---"}, {"305", "305"}, {"-12", "-12"}, {"a 7", "007"}, {"9876543", "9876543"}, {"", "   "},
    };
    Seg seg;
    for (const auto& c : cases) {
        seg.setValue(QString::fromUtf8(c.value));
        const int cells = std::max<int>(3, static_cast<int>(std::strlen(c.value)));
        EXPECT_EQ(decode(seg.surface(), cells), c.shown) << c.value;
        EXPECT_TRUE(blackColumns(seg.surface(), 0, 7)) << c.value; // 7-pixel margin
    }
    seg.setValue(QString());
    EXPECT_TRUE(blackColumns(seg.surface(), 0, Seg::kSurfaceWidth));
}

TEST(SegTest, NewCounterShowsCyanDashes)
{
    Seg seg;
    EXPECT_EQ(seg.value(), QStringLiteral("---"));
    EXPECT_EQ(decode(seg.surface(), 3), "---");
    EXPECT_EQ(rgbAt(seg.surface(), 7 + 1, 5), "00FFFF"); // lit middle bar
    EXPECT_EQ(rgbAt(seg.surface(), 7 + 1, 0), "004040"); // dim top bar
    EXPECT_EQ(seg.surface().size(), QSize(110, 29));
}

TEST(SegTest, ColourRowsAndOutOfStripRows)
{
    Seg seg;
    seg.setValue(QStringLiteral("8"));
    seg.setColor(Seg::Red);
    EXPECT_EQ(decode(seg.surface(), 1), "8");
    EXPECT_EQ(rgbAt(seg.surface(), 8, 0), "FF2000");
    EXPECT_EQ(rgbAt(seg.surface(), 8, 11), "000000"); // the line below the strip stays black
    seg.setColor(5);                                  // a row outside the strip draws nothing
    EXPECT_TRUE(blackColumns(seg.surface(), 0, Seg::kSurfaceWidth));
    seg.setColor(Seg::Cyan); // writing the colour redraws the same value
    EXPECT_EQ(rgbAt(seg.surface(), 8, 0), "00FFFF");
}

TEST(SegTest, TipIsWriteOnly)
{
    Seg seg;
    EXPECT_TRUE(seg.setProperty("Tip", QStringLiteral("Pop-ups stopped")));
    EXPECT_EQ(seg.ground()->toolTip(), QStringLiteral("Pop-ups stopped"));
    EXPECT_EQ(seg.property("Tip").toString(), QString());
}

TEST(SegTest, PropertiesRoundTrip)
{
    Seg seg;
    PropertyBag bag;
    seg.writeProperties(bag);
    EXPECT_TRUE(bag.isEmpty());
    seg.setValue(QStringLiteral("42"));
    seg.setColor(1);
    seg.writeProperties(bag);
    EXPECT_EQ(bag.keys(), (QStringList{"Value", "Color"}));
    Seg copy;
    std::vector<QString> changed;
    QObject::connect(&copy, &Seg::propertyChanged, [&](const QString& k) { changed.push_back(k); });
    copy.readProperties(bag);
    EXPECT_EQ(copy.value(), QStringLiteral("42"));
    EXPECT_EQ(copy.color(), 1);
    EXPECT_EQ(decode(copy.surface(), 2), "42");
    EXPECT_EQ(changed, (std::vector<QString>{"Value", "Color"}));
}

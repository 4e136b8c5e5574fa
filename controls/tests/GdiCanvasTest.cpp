/*
 * Checks drawing and text rules that follow Windows GDI: colour values, font mapping, lines,
 * edges, the focus rectangle, access keys, blits, text layout and high-resolution images. The
 * canvas tests paint through a GdiCanvas into a small image and then read that image back, so no
 * window is involved. Rectangles made with fromEdges have their right and bottom just outside the
 * area: (0, 0, 10, 8) covers columns 0 to 9 and rows 0 to 7.
 */
#include "controls/GdiCanvas.h"
#include "controls/FontMap.h"
#include "controls/OleColor.h"
#include "controls/tests/ControlTesting.h"

#include <gtest/gtest.h>

using namespace pel::controls;
using pel::controls::testing::rgbAt;

namespace {

QImage blank(int w, int h, QColor c = Qt::white)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(c);
    return img;
}

} // namespace

TEST(OleColorTest, ResolvesPlainAndSystemColours)
{
    struct Case {
        std::uint32_t value;
        const char* rgb;
    };
    // A value with the top bit set names a system colour by its low part; an index that is not
    // known gives black rather than an error.
    const Case cases[] = {
        {0x00FF0000, "0000FF"}, // 0x00BBGGRR: blue
        {0x000000FF, "FF0000"}, // red
        {0x00DEDEBD, "BDDEDE"},
        {OleColor::ButtonFace, "D4D0C8"},
        {OleColor::GrayText, "808080"},
        {OleColor::ButtonText, "000000"},
        {OleColor::InactiveCaptionText, "D4D0C8"},
        {OleColor::ButtonHighlight, "FFFFFF"},
        {0x800000FF, "000000"}, // unknown system index
    };
    for (const auto& c : cases)
        EXPECT_EQ(pel::controls::testing::rgb(OleColor::toColor(c.value)), c.rgb) << std::hex << c.value;
    EXPECT_EQ(OleColor::fromColor(QColor(0x12, 0x34, 0x56)), 0x563412u);
    // As an int this value is negative, yet its bits must survive the trip; text that is no number
    // gives the fallback, in the next check 7.
    EXPECT_EQ(OleColor::fromVariant(QVariant(int(0x8000000F)), 0), 0x8000000Fu);
    EXPECT_EQ(OleColor::fromVariant(QVariant(QStringLiteral("x")), 7), 7u);
}

TEST(FontMapTest, LogicalHeightsAndFaces)
{
    EXPECT_EQ(FontMap::pointsToLogicalHeight(8), -10);
    EXPECT_EQ(FontMap::pointsToLogicalHeight(10), -12);
    EXPECT_EQ(FontMap::pointsToLogicalHeight(8.5), -10); // 8.5 rounds to 8 (halves to even)
    EXPECT_EQ(FontMap::pointsToLogicalHeight(9.5), -12); // 9.5 rounds to 10
    EXPECT_EQ(FontMap::screenFamily(QStringLiteral("MS Sans Serif")), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(FontMap::screenFamily(QStringLiteral("Verdana")), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(FontMap::screenFamily(QStringLiteral("Foo")), QStringLiteral("Foo"));
    // At 96 dots per inch 8.25 points are 8.25 * 96 / 72 = 11 pixels. This path differs from the
    // logical heights above, which round the points to a whole number first.
    const QFont screen = FontMap::toScreen(FontMap::designFont(QStringLiteral("Verdana"), 8.25));
    EXPECT_EQ(screen.pixelSize(), 11);
    EXPECT_EQ(FontMap::byHeight(QStringLiteral("MS Sans Serif"), -10).pixelSize(), 10);
    // Changes Qt's font substitution table for the whole process, so tests run later see it too;
    // lower case keeps the check free of how Qt stores the name.
    FontMap::installSubstitutions();
    EXPECT_EQ(QFont::substitute(QStringLiteral("Verdana")).toLower(), QStringLiteral("dejavu sans"));
}

TEST(GdiCanvasTest, LinesLeaveOutTheirEndPoint)
{
    QImage img = blank(8, 8);
    GdiCanvas c(img);
    c.moveTo(1, 1);
    c.lineTo(5, 1, Qt::black);
    // Starts where the last call ended, (5,1), because lineTo moves the current point even though
    // it leaves that pixel unpainted. The red line covers rows 1 to 3.
    c.lineTo(5, 4, Qt::red);
    EXPECT_EQ(rgbAt(img, 1, 1), "000000");
    EXPECT_EQ(rgbAt(img, 4, 1), "000000");
    EXPECT_EQ(rgbAt(img, 5, 1), "FF0000"); // the end of the first line is the start of the second
    EXPECT_EQ(rgbAt(img, 5, 3), "FF0000");
    EXPECT_EQ(rgbAt(img, 5, 4), "FFFFFF"); // never drawn
    EXPECT_EQ(rgbAt(img, 0, 1), "FFFFFF");
}

TEST(GdiCanvasTest, RaisedAndSunkenEdges)
{
    struct Case {
        unsigned edge;
        const char *outerTL, *outerBR, *innerTL, *innerBR;
    };
    const Case cases[] = {
        {GdiCanvas::EdgeRaised, "D4D0C8", "404040", "FFFFFF", "808080"},
        {GdiCanvas::EdgeSunken, "808080", "FFFFFF", "404040", "D4D0C8"},
    };
    for (const auto& k : cases) {
        QImage img = blank(10, 8, Qt::green);
        GdiCanvas c(img);
        QRect r = GdiCanvas::fromEdges(0, 0, 10, 8);
        // Two rings are drawn, an outer and an inner one, and Adjust shrinks r by one pixel per
        // ring on each side, which leaves (2, 2, 8, 6).
        c.drawEdge(r, k.edge, GdiCanvas::Rect | GdiCanvas::Adjust);
        EXPECT_EQ(rgbAt(img, 0, 0), k.outerTL);
        EXPECT_EQ(rgbAt(img, 0, 6), k.outerTL);
        EXPECT_EQ(rgbAt(img, 0, 7), k.outerBR); // bottom-left corner belongs to the bottom side
        EXPECT_EQ(rgbAt(img, 9, 0), k.outerBR); // top-right corner belongs to the right side
        EXPECT_EQ(rgbAt(img, 9, 7), k.outerBR);
        EXPECT_EQ(rgbAt(img, 1, 1), k.innerTL);
        EXPECT_EQ(rgbAt(img, 8, 6), k.innerBR);
        EXPECT_EQ(rgbAt(img, 2, 2), "00FF00");
        EXPECT_EQ(r, GdiCanvas::fromEdges(2, 2, 8, 6));
    }
}

TEST(GdiCanvasTest, MonoFrameAdjustsByOnePixel)
{
    QImage img = blank(6, 6);
    GdiCanvas c(img);
    QRect r = GdiCanvas::fromEdges(0, 0, 6, 6);
    // These flags name the outer ring alone, so Adjust moves each side by one pixel, not two.
    // Without Adjust, as in the second call, the rectangle is left as passed.
    c.drawEdge(r, GdiCanvas::RaisedOuter | GdiCanvas::SunkenOuter,
               GdiCanvas::Rect | GdiCanvas::Adjust | GdiCanvas::Mono);
    EXPECT_EQ(rgbAt(img, 0, 0), "000000");
    EXPECT_EQ(rgbAt(img, 5, 5), "000000");
    EXPECT_EQ(rgbAt(img, 1, 1), "FFFFFF");
    EXPECT_EQ(r, GdiCanvas::fromEdges(1, 1, 5, 5));
    QRect unchanged = GdiCanvas::fromEdges(0, 0, 6, 6);
    c.drawEdge(unchanged, GdiCanvas::EdgeRaised, GdiCanvas::Rect);
    EXPECT_EQ(unchanged, GdiCanvas::fromEdges(0, 0, 6, 6));
}

TEST(GdiCanvasTest, FocusRectInvertsEveryOtherPixel)
{
    QImage img = blank(10, 10);
    GdiCanvas c(img);
    // Of the border pixels checked, those with an even x + y are inverted: (2,2), (4,2) and (7,7),
    // but not (3,2). Inverting is its own undo, which is why a second call with the same rectangle
    // erases it.
    c.drawFocusRect(GdiCanvas::fromEdges(2, 2, 8, 8));
    EXPECT_EQ(rgbAt(img, 2, 2), "000000");
    EXPECT_EQ(rgbAt(img, 3, 2), "FFFFFF");
    EXPECT_EQ(rgbAt(img, 4, 2), "000000");
    EXPECT_EQ(rgbAt(img, 7, 7), "000000");
    EXPECT_EQ(rgbAt(img, 4, 4), "FFFFFF"); // inside untouched
    c.drawFocusRect(GdiCanvas::fromEdges(2, 2, 8, 8));
    EXPECT_EQ(rgbAt(img, 2, 2), "FFFFFF"); // drawing it again removes it
}

TEST(GdiCanvasTest, AccessKeyPrefixes)
{
    struct Case {
        const char* text;
        const char* shown;
        int underlined;
    };
    // The index counts in the stripped text: a&&b&c shows as a&bc with c at 3, not at 5 as in the
    // input. A lone & at the end is dropped, and -1 means no access key.
    const Case cases[] = {
        {"&File", "File", 0}, {"a&&b&c", "a&bc", 3}, {"Save &As", "Save As", 5},
        {"abc&", "abc", -1},  {"&&", "&", -1},       {"plain", "plain", -1},
    };
    for (const auto& k : cases) {
        int underlined = 99;
        EXPECT_EQ(GdiCanvas::stripPrefix(QString::fromUtf8(k.text), &underlined), QString::fromUtf8(k.shown)) << k.text;
        EXPECT_EQ(underlined, k.underlined) << k.text;
    }
}

TEST(GdiCanvasTest, TransparentBlitSkipsKeyColour)
{
    QImage icon(3, 2, QImage::Format_RGB32);
    icon.fill(QColor(0, 0, 255)); // key blue
    icon.setPixelColor(1, 0, Qt::red);
    icon.setPixelColor(2, 1, Qt::black);
    QImage img = blank(6, 6, Qt::green);
    GdiCanvas c(img);
    // Icon pixel (x, y) lands on (x + 2, y + 3): red (1,0) goes to (3,3), black (2,1) to (4,4),
    // and the key blue leaves the green as it was.
    c.transparentBlit(icon, QPoint(2, 3), QColor(0, 0, 255));
    EXPECT_EQ(rgbAt(img, 2, 3), "00FF00");
    EXPECT_EQ(rgbAt(img, 3, 3), "FF0000");
    EXPECT_EQ(rgbAt(img, 4, 4), "000000");
    EXPECT_EQ(rgbAt(img, 3, 4), "00FF00");

    QImage img2 = blank(6, 6, Qt::green);
    GdiCanvas c2(img2);
    c2.setClipRect(GdiCanvas::fromEdges(0, 0, 3, 6));
    c2.transparentBlit(icon, QPoint(2, 3), QColor(0, 0, 255));
    EXPECT_EQ(rgbAt(img2, 3, 3), "00FF00"); // clipped
}

TEST(GdiCanvasTest, SilhouetteKeysOnTopLeftPixel)
{
    QImage icon(3, 3, QImage::Format_RGB32);
    icon.fill(Qt::white);
    icon.setPixelColor(1, 1, Qt::red);
    icon.setPixelColor(2, 2, Qt::blue);
    QImage img = blank(5, 5, Qt::green);
    GdiCanvas c(img);
    // The colour at (0,0), white here, counts as transparent; red and blue alike become the given
    // black.
    c.paintSilhouette(icon, QPoint(1, 1), Qt::black);
    EXPECT_EQ(rgbAt(img, 1, 1), "00FF00");
    EXPECT_EQ(rgbAt(img, 2, 2), "000000");
    EXPECT_EQ(rgbAt(img, 3, 3), "000000");
    EXPECT_EQ(rgbAt(img, 3, 1), "00FF00");
}

TEST(GdiCanvasTest, TextLayout)
{
    const QFont font = FontMap::byHeight(QStringLiteral("MS Sans Serif"), -10);
    const QString text = QStringLiteral("Remove the selected entries now");
    const QStringList one = GdiCanvas::layoutLines(text, 60, font, GdiCanvas::WordEllipsis);
    ASSERT_EQ(one.size(), 1);
    EXPECT_TRUE(one[0].endsWith(QStringLiteral("...")));
    EXPECT_TRUE(text.startsWith(one[0].chopped(3))); // whole words from the start
    EXPECT_FALSE(one[0].chopped(3).endsWith(QLatin1Char(' ')));

    const QStringList wrapped = GdiCanvas::layoutLines(text, 60, font, GdiCanvas::WordBreak);
    EXPECT_GT(wrapped.size(), 1);
    // A break swallows the space it falls on, so joining the lines with spaces must give the text
    // back.
    EXPECT_EQ(wrapped.join(QLatin1Char(' ')), text);

    EXPECT_EQ(GdiCanvas::layoutLines(QStringLiteral("a\nb"), 500, font, 0).size(), 2);
    EXPECT_EQ(GdiCanvas::layoutLines(QStringLiteral("fits"), 500, font, GdiCanvas::WordEllipsis)[0],
              QStringLiteral("fits"));

    QImage img = blank(100, 50);
    GdiCanvas c(img);
    QRect r = GdiCanvas::fromEdges(0, 0, 60, 50);
    const int h = c.drawText(r, text, font, Qt::black, GdiCanvas::WordBreak | GdiCanvas::CalcRect);
    EXPECT_EQ(h, QFontMetrics(font).height() * static_cast<int>(wrapped.size()));
    EXPECT_EQ(rgbAt(img, 0, 0), "FFFFFF"); // measuring draws nothing
}

TEST(GdiCanvasRatio, PixelOperationsCoverTheDevicePixelsOfAPixel)
{
    // The image holds 20 x 16 device pixels, but the canvas counts in units of two: pixel (3,2) is
    // the block (6,4) to (7,5), and the fill two units wide ends at device column 3.
    QImage image(QSize(10, 8) * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::white);
    GdiCanvas canvas(image);
    canvas.setPixel(3, 2, Qt::red);
    for (QPoint device : {QPoint(6, 4), QPoint(7, 4), QPoint(6, 5), QPoint(7, 5)})
        EXPECT_EQ(image.pixelColor(device), QColor(Qt::red)) << device.x() << "," << device.y();
    EXPECT_EQ(image.pixelColor(8, 4), QColor(Qt::white));
    EXPECT_EQ(canvas.pixel(3, 2), QColor(Qt::red));
    canvas.setPixel(10, 0, Qt::red); // outside the 10 x 8 pixels: nothing
    EXPECT_EQ(canvas.pixel(9, 0), QColor(Qt::white));
    canvas.fillRect(QRect(0, 0, 2, 1), Qt::blue);
    EXPECT_EQ(image.pixelColor(3, 1), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(4, 0), QColor(Qt::white));
}

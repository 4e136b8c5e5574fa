/*
 * Drives an FXPanel on a shown window and checks its setters, gradient, border, caption label,
 * mouse events and stored properties. The fixture builds a fresh panel for each test, and colours
 * are read from the panel's own surface image, not from the screen. Plain colours go in as
 * 0x00BBGGRR and are compared as RRGGBB text, so 0x0000FF is expected back as FF0000. The band
 * tests make their settings while FastDraw is on and read pixels after it is turned off.
 */
#include "controls/FXPanel.h"
#include "controls/OleColor.h"
#include "controls/PropertyBag.h"
#include "controls/tests/ControlTesting.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace pel::controls;
using namespace pel::controls::testing;

namespace {

// A panel 200 x 100 pixels (3000 x 1500 twips) on a window.
struct PanelFixture : ::testing::Test {
    QWidget window;
    FXPanel* panel = new FXPanel(&window);
    PanelFixture()
    {
        window.resize(300, 200);
        panel->setGeometry(0, 0, 200, 100);
        // Without a shown window isVisible would be false for the caption label whatever the panel
        // did.
        window.show();
    }
    std::string at(int x, int y) const { return rgbAt(panel->surface(), x, y); }
};

} // namespace

TEST_F(PanelFixture, NewPanelDefaults)
{
    EXPECT_EQ(panel->backColor(), 0xC0C0C0u);
    EXPECT_EQ(panel->colorStep(), -1);
    EXPECT_EQ(panel->resolution(), 63);
    EXPECT_EQ(panel->borderStyle(), 1);
    EXPECT_EQ(panel->lightBorder(), 0xFFFFFFu);
    EXPECT_EQ(panel->darkBorder(), 0x808080u);
    EXPECT_EQ(panel->font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(panel->font().pointSizeF(), 10);
    EXPECT_EQ(at(100, 50), "C0C0C0");
    EXPECT_FALSE(panel->captionLabel()->isVisible());
}

TEST_F(PanelFixture, AmountsAreClamped)
{
    struct Case {
        void (FXPanel::*set)(int);
        int (FXPanel::*get)() const;
        int in;
        int out;
    };
    // Amounts stop at 0 and 256 and the step at -10 and 10. Resolution differs: -5 becomes 10 and
    // 300 becomes 255, but 0 is kept, because zero has a meaning of its own: no bands.
    const Case cases[] = {
        {&FXPanel::setRedAmount, &FXPanel::redAmount, 300, 256},
        {&FXPanel::setRedAmount, &FXPanel::redAmount, -1, 0},
        {&FXPanel::setGreenAmount, &FXPanel::greenAmount, 257, 256},
        {&FXPanel::setBlueAmount, &FXPanel::blueAmount, 128, 128},
        {&FXPanel::setColorStep, &FXPanel::colorStep, 20, 10},
        {&FXPanel::setColorStep, &FXPanel::colorStep, -20, -10},
        {&FXPanel::setResolution, &FXPanel::resolution, -5, 10},
        {&FXPanel::setResolution, &FXPanel::resolution, 300, 255},
        {&FXPanel::setResolution, &FXPanel::resolution, 0, 0},
    };
    FXPanel& p = *panel;
    for (const auto& c : cases) {
        (p.*c.set)(c.in);
        EXPECT_EQ((p.*c.get)(), c.out) << c.in;
    }
}

TEST_F(PanelFixture, GradientBandsTopToBottom)
{
    // 1500 twips in 10 bands: 150 twips (10 pixels) each; red 25 stepping by 10.
    panel->setFastDraw(true);
    panel->setResolution(10);
    panel->setRedAmount(25);
    panel->setGreenAmount(0);
    panel->setColorStep(10);
    panel->setTopToBottom(true);
    panel->setGradient(true);
    panel->setBorderStyle(0);
    panel->setFastDraw(false);
    EXPECT_EQ(at(50, 0), "190000");
    EXPECT_EQ(at(50, 9), "190000");
    // Each band subtracts the step: 25, 15, 5, and then -5, which is held at 0 for the rest of the
    // panel.
    EXPECT_EQ(at(50, 10), "0F0000");
    EXPECT_EQ(at(50, 25), "050000");
    EXPECT_EQ(at(50, 35), "000000");
    EXPECT_EQ(at(199, 99), "000000");
    EXPECT_EQ(panel->redAmount(), 25); // drawing works on copies
}

TEST_F(PanelFixture, GradientBandsClimbFromTheBottomAndSaturate)
{
    // Step -1 makes each band lighter; 200 reaches 255 at band 55 and stays there.
    panel->setFastDraw(true);
    panel->setGeometry(0, 0, 20, 200); // 3000 twips: 60 bands of 50 twips
    panel->setResolution(60);
    panel->setRedAmount(200);
    panel->setGreenAmount(200);
    panel->setBlueAmount(200);
    panel->setBorderStyle(0);
    panel->setGradient(true);
    panel->setFastDraw(false);
    // A band is 50 / 15 = 3.3 pixels high, so its edges can fall inside a row; sampling the middle
    // avoids them. Band 0 is read at 2975 / 15 = row 198, band 55 at 225 / 15 = row 15.
    auto bandColour = [&](int band) {
        // Band k covers twips 3000 - 50 (k + 1) to 3000 - 50 k.
        const int yTwips = 3000 - 50 * band - 25;
        return at(10, yTwips / 15);
    };
    EXPECT_EQ(bandColour(0), "C8C8C8");
    EXPECT_EQ(bandColour(10), "D2D2D2");
    EXPECT_EQ(bandColour(54), "FEFEFE");
    EXPECT_EQ(bandColour(55), "FFFFFF");
    EXPECT_EQ(bandColour(59), "FFFFFF");
}

TEST_F(PanelFixture, TallPanelGradientReachesTheTop)
{
    // 2400 pixels are 36000 twips, more than a 16-bit position holds: the bands
    // still climb from the bottom to the top.
    panel->setFastDraw(true);
    panel->setGeometry(0, 0, 10, 2400);
    panel->setResolution(10);
    panel->setRedAmount(100);
    panel->setColorStep(10);
    panel->setBorderStyle(0);
    panel->setGradient(true);
    panel->setFastDraw(false);
    // Bands of 3600 twips (240 pixels): band k covers 2400 - 240 (k + 1) to 2400 - 240 k.
    EXPECT_EQ(at(5, 2399), "640000"); // band 0 at the bottom: red 100
    // Band 4 covers rows 1200 to 1439, so this is its top row: 100 - 4 * 10 = 60, hex 3C.
    EXPECT_EQ(at(5, 1200), "3C0000"); // band 4: red 60
    EXPECT_EQ(at(5, 0), "0A0000");    // band 9 at the top: red 10
}

TEST_F(PanelFixture, ResolutionZeroOnlyClearsButKeepsBorder)
{
    panel->setBackColor(0x00FF00);
    // No band is drawn at resolution 0 although the gradient is on, so the plain background shows,
    // with the default white light border over it.
    panel->setResolution(0);
    panel->setGradient(true);
    EXPECT_EQ(at(100, 50), "00FF00"); // last background colour
    EXPECT_EQ(at(0, 50), "FFFFFF");
}

TEST_F(PanelFixture, BorderPixels)
{
    panel->setBackColor(0x0000FF);
    panel->setLightBorder(0x00FF00);
    panel->setDarkBorder(0xFF0000);
    struct Case {
        int x, y;
        const char* rgb;
    };
    // The border is one pixel wide: (1,1) and (198,98) already show the background. The light side
    // owns the bottom-left corner and the dark side the top-right one, so a change in drawing
    // order would show at (0,99) or (199,0).
    const Case cases[] = {
        {0, 50, "00FF00"},   {100, 0, "00FF00"}, {0, 0, "00FF00"},    {0, 99, "00FF00"}, {199, 50, "0000FF"},
        {100, 99, "0000FF"}, {199, 0, "0000FF"}, {199, 99, "0000FF"}, {1, 1, "FF0000"},  {198, 98, "FF0000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(at(c.x, c.y), c.rgb) << c.x << "," << c.y;
    panel->setBorderStyle(0);
    EXPECT_EQ(at(0, 50), "FF0000");
    EXPECT_EQ(at(199, 99), "FF0000");
}

TEST_F(PanelFixture, CaptionLabelFollowsCaptionEnabledAndFastDraw)
{
    QLabel* label = panel->captionLabel();
    EXPECT_EQ(label->geometry(), QRect(7, 2, 200 - 13, 100));
    panel->setForeColor(0x0000FF);
    panel->setAlignment(FXPanel::AlignCenter);
    panel->setCaption(QStringLiteral("Status"));
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->text(), QStringLiteral("Status"));
    EXPECT_TRUE(label->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(rgb(label->palette().color(QPalette::WindowText)), "FF0000");

    panel->setEnabled(false);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), OleColor::toColor(OleColor::InactiveCaptionText));
    EXPECT_FALSE(panel->isEnabled());

    panel->setCaption(QString());
    EXPECT_FALSE(label->isVisible());

    // While FastDraw is on, the new caption is stored but the label is left as it was; turning it
    // off brings the label up to date.
    panel->setFastDraw(true);
    panel->setCaption(QStringLiteral("Later"));
    EXPECT_EQ(panel->caption(), QStringLiteral("Later"));
    EXPECT_FALSE(label->isVisible());
    panel->setFastDraw(false);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->text(), QStringLiteral("Later"));
}

TEST_F(PanelFixture, ClicksFromSurfaceAndLabel)
{
    panel->setCaption(QStringLiteral("Title"));
    EventLog log;
    QObject::connect(panel, &FXPanel::Click, log.recorder("Click"));
    QObject::connect(panel, &FXPanel::DblClick, log.recorder("DblClick"));
    // Label and panel must behave alike, since the label covers much of the panel. The release
    // after the double click adds no second Click, and the right button raises neither event.
    for (QWidget* target : {static_cast<QWidget*>(panel), static_cast<QWidget*>(panel->captionLabel())}) {
        log.names.clear();
        click(target, QPoint(3, 3));
        doubleClick(target, QPoint(3, 3));
        release(target, QPoint(3, 3));
        press(target, QPoint(3, 3), Qt::RightButton);
        release(target, QPoint(3, 3), Qt::RightButton);
        EXPECT_EQ(log.joined(), "Click DblClick");
    }
    log.names.clear();
    // The events are sent straight to the widgets, so it is the disabled state that has to stop
    // Click on both.
    panel->setEnabled(false);
    click(panel, QPoint(3, 3));
    click(panel->captionLabel(), QPoint(3, 3));
    EXPECT_TRUE(log.names.empty());
    EXPECT_FALSE(panel->captionLabel()->isEnabled());
}

TEST_F(PanelFixture, LanguagePackPropertiesByName)
{
    panel->setProperty("Tag", QStringLiteral("12"));
    EXPECT_EQ(panel->tag().toString(), QStringLiteral("12"));
    // setProperty returns true for a declared property and false when it merely adds a dynamic
    // one, so these checks also catch a misspelt or dropped name. Tip lands on the label,
    // ToolTipText on the panel.
    EXPECT_TRUE(panel->setProperty("Caption", QStringLiteral("Hello")));
    EXPECT_TRUE(panel->setProperty("Tip", QStringLiteral("Tip text")));
    EXPECT_TRUE(panel->setProperty("ToolTipText", QStringLiteral("Panel tip")));
    EXPECT_EQ(panel->caption(), QStringLiteral("Hello"));
    EXPECT_EQ(panel->captionLabel()->toolTip(), QStringLiteral("Tip text"));
    EXPECT_EQ(panel->property("Tip").toString(), QStringLiteral("Tip text"));
    EXPECT_EQ(panel->toolTip(), QStringLiteral("Panel tip"));
}

TEST_F(PanelFixture, PropertiesRoundTrip)
{
    PropertyBag empty;
    panel->writeProperties(empty);
    // A new panel holds only defaults, but its font (10 points) differs from the
    // container's ambient font.
    EXPECT_EQ(empty.keys(), QStringList{"Font"});

    panel->setBackColor(0x8000000F);
    panel->setGradient(true);
    // Clamped to 256 by the setter, so the copy read from the bag holds 256, not 300.
    panel->setRedAmount(300);
    panel->setColorStep(4);
    panel->setCaption(QStringLiteral("Cap"));
    panel->setTip(QStringLiteral("T"));
    panel->setAlignment(FXPanel::AlignRight);
    panel->setTag(QStringLiteral("31"));
    PropertyBag bag;
    panel->writeProperties(bag);
    // Values still at their default are left out, such as Resolution; the copy below has 63 from
    // its own defaults.
    EXPECT_EQ(bag.keys(), (QStringList{"Color", "Caption", "Tag", "Gradient", "RedAmount", "ColorStep", "Alignment",
                                       "Font", "Tip"}));

    // A local child of the window: it is destroyed first and takes itself off the parent's child
    // list, so the window does not delete it again.
    FXPanel copy(&window);
    copy.resize(200, 100);
    copy.readProperties(bag);
    EXPECT_EQ(copy.backColor(), 0x8000000Fu);
    EXPECT_TRUE(copy.gradient());
    EXPECT_EQ(copy.redAmount(), 256);
    EXPECT_EQ(copy.colorStep(), 4);
    EXPECT_EQ(copy.caption(), QStringLiteral("Cap"));
    EXPECT_EQ(copy.captionLabel()->toolTip(), QStringLiteral("T"));
    EXPECT_EQ(copy.alignment(), int(FXPanel::AlignRight));
    EXPECT_EQ(copy.tag().toString(), QStringLiteral("31"));
    EXPECT_EQ(copy.resolution(), 63);

    PropertyBag clamped;
    // Loading applies the same limits as the setter: -3 becomes 10.
    clamped.set(QStringLiteral("Resolution"), -3);
    clamped.set(QStringLiteral("FastDraw"), true);
    clamped.set(QStringLiteral("Color"), 0x0000FF);
    FXPanel fast(&window);
    fast.resize(50, 20);
    fast.readProperties(clamped);
    EXPECT_EQ(fast.resolution(), 10);
    EXPECT_TRUE(fast.fastDraw());
    EXPECT_EQ(rgbAt(fast.surface(), 25, 10), "FF0000"); // painted once at the end
}

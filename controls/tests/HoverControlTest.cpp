/*
 * Sends mouse, key and leave events to HoverControl buttons and checks their frame, events,
 * keyboard rules, enabled state, text and stored properties. One fixture reads the frame look of a
 * single button from its surface; the other builds a window and an owned dialog with default and
 * cancel buttons. Signals go to an EventLog, which joins them into one text, so order and count
 * are checked together. Event and key cases run one after another on the same widgets, so a case
 * must leave no button pressed, disabled or hidden.
 */
#include "controls/HoverControl.h"
#include "controls/OleColor.h"
#include "controls/PropertyBag.h"
#include "controls/tests/ControlTesting.h"

#include <gtest/gtest.h>

#include <QLineEdit>

#include <functional>
#include <utility>

using namespace pel::controls;
using namespace pel::controls::testing;

namespace {

// An 80 x 25 pixel button with a green back colour and an empty caption, so that
// frame pixels are easy to tell from the content.
struct HoverFixture : ::testing::Test {
    QWidget window;
    HoverControl* button = new HoverControl(&window);
    EventLog log;
    HoverFixture()
    {
        window.resize(200, 100);
        button->setGeometry(10, 10, 80, 25);
        button->setBackColor(0x00FF00);
        button->setCaption(QString());
        window.show();
        QObject::connect(button, &HoverControl::Click, log.recorder("Click"));
        QObject::connect(button, &HoverControl::DblClick, log.recorder("DblClick"));
        QObject::connect(button, &HoverControl::MouseDown, log.recorder("MouseDown"));
        QObject::connect(button, &HoverControl::MouseUp, log.recorder("MouseUp"));
    }
    std::string at(int x, int y) const { return rgbAt(button->surface(), x, y); }
    // "none", "raised" or "sunken", from the frame pixels.
    std::string look() const
    {
        // (1,1) lies on the top-left side of the frame and (79,12) on the right side. Light then
        // dark means raised, dark then light sunken, and two green pixels mean no frame.
        const std::string tl = at(1, 1);
        const std::string br = at(79, 12);
        if (tl == "00FF00" && br == "00FF00")
            return "none";
        if (tl == "FFFFFF" && br == "808080")
            return "raised";
        if (tl == "808080" && br == "FFFFFF")
            return "sunken";
        return "?" + tl + "/" + br;
    }
};

} // namespace

TEST_F(HoverFixture, NewButtonDefaults)
{
    HoverControl fresh(&window);
    EXPECT_EQ(fresh.caption(), QStringLiteral("Hover Button"));
    EXPECT_TRUE(fresh.singleLine());
    EXPECT_FALSE(fresh.image().isObject());
    EXPECT_EQ(fresh.backColor(), 0x8000000Fu);
    EXPECT_EQ(fresh.foreColor(), 0x80000012u);
    EXPECT_EQ(fresh.font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(HoverControl::SelectStdFont(fresh.font()).pixelSize(), 10);
}

TEST_F(HoverFixture, FrameFollowsTheMouse)
{
    struct Step {
        const char* name;
        std::function<void()> act;
        const char* look;
    };
    // Order matters: each step starts from the state the last one left. Refresh keeps the sunken
    // frame while the button is held but drops a raised one, even though no leave event came. A
    // move with the left button already held does not raise the frame.
    const Step steps[] = {
        {"at rest", [] {}, "none"},
        {"move over", [&] { move(button, QPoint(20, 10)); }, "raised"},
        {"move inside", [&] { move(button, QPoint(30, 12)); }, "raised"},
        {"press", [&] { press(button, QPoint(30, 12)); }, "sunken"},
        {"repaint while held", [&] { button->Refresh(); }, "sunken"},
        {"release: click", [&] { release(button, QPoint(30, 12)); }, "raised"},
        {"leave",
         [&] {
             QEvent leave(QEvent::Leave);
             QApplication::sendEvent(button, &leave);
         },
         "none"},
        {"drag in with left held", [&] { move(button, QPoint(20, 10), Qt::LeftButton); }, "none"},
        {"move back", [&] { move(button, QPoint(20, 10)); }, "raised"},
        {"refresh", [&] { button->Refresh(); }, "none"},
    };
    for (const auto& s : steps) {
        s.act();
        EXPECT_EQ(look(), s.look) << s.name;
    }
    EXPECT_EQ(at(0, 0), "00FF00"); // the frame sits one pixel in at the top left
    EXPECT_EQ(log.joined(), "MouseDown MouseUp Click");
}

TEST_F(HoverFixture, PressedContentMovesByOnePixel)
{
    QImage icon(4, 4, QImage::Format_RGB32);
    icon.fill(Qt::red);
    button->setImage(Picture(icon));
    // No caption: the text height is one empty line at the bottom of the content.
    auto firstRed = [&] {
        // Scanning row by row finds the top-left corner of the solid red square. When there is no
        // red at all, (-1,-1) makes the checks below fail.
        for (int y = 0; y < 25; ++y)
            for (int x = 0; x < 80; ++x)
                if (at(x, y) == "FF0000")
                    return QPoint(x, y);
        return QPoint(-1, -1);
    };
    const QPoint rest = firstRed();
    press(button, QPoint(5, 5));
    EXPECT_EQ(firstRed(), rest + QPoint(1, 1));
    EXPECT_EQ(rest.x(), 37); // round((content right 78 - width 4) / 2)
}

TEST_F(HoverFixture, LargeImageStartsAtContentCorner)
{
    QImage big(100, 40, QImage::Format_RGB32);
    big.fill(Qt::blue);
    // Centring would put it at (78 - 100) / 2 = -11, so the start is held at the content corner
    // (2,2) and the rest is cut off from column 78 on.
    button->setImage(Picture(big));
    EXPECT_EQ(at(2, 2), "0000FF");
    EXPECT_EQ(at(1, 2), "00FF00"); // clipped to the content rectangle
    EXPECT_EQ(at(78, 2), "00FF00");
}

TEST_F(HoverFixture, EventSequences)
{
    struct Case {
        const char* name;
        std::function<void()> act;
        const char* events;
    };
    // With the mouse, Click needs a left press and a release inside the button. A double click
    // raises DblClick in place of the second MouseDown, and its release gives no second Click.
    // Space clicks without raising mouse events.
    const Case cases[] = {
        {"click", [&] { click(button, QPoint(5, 5)); }, "MouseDown MouseUp Click"},
        {"double click",
         [&] {
             click(button, QPoint(5, 5));
             doubleClick(button, QPoint(5, 5));
             release(button, QPoint(5, 5));
         },
         "MouseDown MouseUp Click DblClick MouseUp"},
        {"right button",
         [&] {
             press(button, QPoint(5, 5), Qt::RightButton);
             release(button, QPoint(5, 5), Qt::RightButton);
         },
         "MouseDown MouseUp"},
        {"release outside",
         [&] {
             press(button, QPoint(5, 5));
             // x = 150 is past the button's width of 80: the release still reports MouseUp and
             // ends the pressed state, but no Click follows.
             release(button, QPoint(150, 5));
         },
         "MouseDown MouseUp"},
        {"letter key",
         [&] {
             QKeyEvent k(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
             QApplication::sendEvent(button, &k);
         },
         ""},
        {"space pressed and released",
         [&] {
             QKeyEvent down(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
             QApplication::sendEvent(button, &down);
             // Space presses on key down and clicks on key up; were the key-up missing, the
             // pressed state would leak into the next case.
             EXPECT_TRUE(button->isPressed());
             QKeyEvent up(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
             QApplication::sendEvent(button, &up);
         },
         "Click"},
        {"enter: the window has no default button",
         [&] {
             QKeyEvent k(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
             QApplication::sendEvent(button, &k);
         },
         ""},
    };
    for (const auto& c : cases) {
        log.names.clear();
        c.act();
        EXPECT_EQ(log.joined(), c.events) << c.name;
        EXPECT_FALSE(button->isPressed()) << c.name;
    }
}

namespace {

// Sends the key press alone, with no release: enough for Enter and Escape, which act on the press.
// For Space the caller has to add the release.
void sendKey(QWidget* target, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, bool autoRepeat = false)
{
    QKeyEvent down(QEvent::KeyPress, key, mods, QString(), autoRepeat);
    QApplication::sendEvent(target, &down);
}

// A dialog of a text box and three buttons: OK (default), Cancel (cancel) and
// Block, each logging its name when clicked, with a dialog of its own on top.
struct KeyRuleWindow : ::testing::Test {
    QWidget window;
    QWidget* panel = new QWidget(&window); // the buttons sit on a panel, as in the designs
    QLineEdit* box = new QLineEdit(panel);
    HoverControl* ok = new HoverControl(panel);
    HoverControl* cancel = new HoverControl(panel);
    HoverControl* block = new HoverControl(panel);
    // A member with a parent: it is declared after window so that it is destroyed first and leaves
    // the window's child list; the other way round the window would try to delete it.
    QWidget owned{&window, Qt::Dialog};
    HoverControl* ownedOk = new HoverControl(&owned);
    EventLog log;

    KeyRuleWindow()
    {
        for (auto [b, name] : {std::pair{ok, "OK"}, {cancel, "Cancel"}, {block, "Block"}, {ownedOk, "owned OK"}})
            QObject::connect(b, &HoverControl::Click, log.recorder(name));
        ok->setDefault(true);
        cancel->setCancel(true);
        ownedOk->setDefault(true);
        window.show();
        owned.show();
    }
    std::string clicks()
    {
        std::string s = log.joined();
        log.names.clear();
        return s;
    }
};

} // namespace

TEST_F(KeyRuleWindow, SpaceClicksTheFocusedButtonEnterTheDefaultEscapeTheCancelButton)
{
    struct Case {
        const char* name;
        std::function<void()> act;
        const char* clicks;
    };
    // Enter goes to the default button even with Cancel or Block as target. The owned dialog uses
    // its own buttons: Escape there does not reach the Cancel of the window below.
    const Case cases[] = {
        {"Space on Block",
         [&] {
             sendKey(block, Qt::Key_Space);
             EXPECT_TRUE(block->isPressed());
             QKeyEvent up(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier);
             QApplication::sendEvent(block, &up);
         },
         "Block"},
        {"Enter on Block", [&] { sendKey(block, Qt::Key_Return); }, "OK"},
        {"keypad Enter on Block", [&] { sendKey(block, Qt::Key_Enter, Qt::KeypadModifier); }, "OK"},
        {"Enter on Cancel", [&] { sendKey(cancel, Qt::Key_Return); }, "OK"},
        {"Enter in the text box", [&] { sendKey(box, Qt::Key_Return); }, "OK"},
        {"held Enter clicks once",
         [&] {
             sendKey(box, Qt::Key_Return);
             // The last argument marks a repeat from a held key; without it this would count as a
             // second press.
             sendKey(box, Qt::Key_Return, Qt::NoModifier, true);
         },
         "OK"},
        {"Ctrl+Enter", [&] { sendKey(box, Qt::Key_Return, Qt::ControlModifier); }, ""},
        {"Escape on OK", [&] { sendKey(ok, Qt::Key_Escape); }, "Cancel"},
        {"Escape in the text box", [&] { sendKey(box, Qt::Key_Escape); }, "Cancel"},
        {"Enter in the owned dialog", [&] { sendKey(ownedOk, Qt::Key_Return); }, "owned OK"},
        {"Escape in the owned dialog, which has no cancel button", [&] { sendKey(ownedOk, Qt::Key_Escape); }, ""},
        {"Enter with OK disabled",
         [&] {
             ok->setEnabled(false);
             sendKey(block, Qt::Key_Return);
             ok->setEnabled(true);
         },
         ""},
        {"Enter with OK hidden",
         [&] {
             ok->hide();
             sendKey(block, Qt::Key_Return);
             ok->show();
         },
         ""},
    };
    for (const Case& c : cases) {
        c.act();
        EXPECT_EQ(clicks(), c.clicks) << c.name;
    }
}

TEST_F(KeyRuleWindow, AWindowHasOneDefaultButtonOrNone)
{
    block->setDefault(true);
    // Setting a new default takes the mark from the old one in the same window.
    EXPECT_FALSE(ok->isDefault());
    EXPECT_TRUE(ownedOk->isDefault()) << "the owned dialog keeps its own";
    sendKey(cancel, Qt::Key_Return);
    EXPECT_EQ(clicks(), "Block");

    // Clearing the mark does not hand it back to OK.
    block->setDefault(false);
    sendKey(cancel, Qt::Key_Return); // no default button: Enter does nothing
    sendKey(box, Qt::Key_Return);
    EXPECT_EQ(clicks(), "");

    // A button marked before it joins its window takes up the rule when shown.
    QWidget later;
    // Created without a parent, so there is no window yet for it to be the default of; setParent
    // also passes its ownership to later.
    auto* laterOk = new HoverControl;
    laterOk->setDefault(true);
    laterOk->setParent(&later);
    QObject::connect(laterOk, &HoverControl::Click, log.recorder("later OK"));
    later.show();
    sendKey(laterOk, Qt::Key_Return);
    EXPECT_EQ(clicks(), "later OK");
}

TEST_F(HoverFixture, DisablingKeepsTheEnabledTextColour)
{
    button->setForeColor(0x0000FF);
    // Saves the red text colour and shows white. If a second disable saved again, it would store
    // that white and the red would be lost on enabling.
    button->setEnabled(false);
    EXPECT_EQ(button->foreColor(), 0xFFFFFFu);
    button->setEnabled(false); // a second disable keeps the saved colour
    button->setEnabled(true);
    EXPECT_EQ(button->foreColor(), 0x0000FFu);

    HoverControl fresh(&window);
    fresh.setForeColor(0x00FF00);
    fresh.setEnabled(true); // never disabled: the saved colour is black
    EXPECT_EQ(fresh.foreColor(), 0u);

    // Disabling through the plain widget call takes the same road.
    button->QWidget::setEnabled(false);
    // The qualified call goes past HoverControl's own setEnabled, and the colour swap still has to
    // happen.
    EXPECT_FALSE(button->enabled());
    EXPECT_EQ(button->foreColor(), 0xFFFFFFu);
    button->QWidget::setEnabled(true);
    EXPECT_EQ(button->foreColor(), 0x0000FFu);
}

TEST_F(HoverFixture, TipReadsEmptyAndCaptionByName)
{
    // The write is accepted but the value reads back empty; the tip the widget holds is the one
    // set through ToolTipText.
    EXPECT_TRUE(button->setProperty("Tip", QStringLiteral("x")));
    EXPECT_EQ(button->property("Tip").toString(), QString());
    EXPECT_TRUE(button->setProperty("Caption", QStringLiteral("Search")));
    EXPECT_TRUE(button->setProperty("ToolTipText", QStringLiteral("Runs the search")));
    EXPECT_EQ(button->caption(), QStringLiteral("Search"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Runs the search"));
}

TEST_F(HoverFixture, CaptionIsDrawnInTheTextColour)
{
    button->setForeColor(0x0000FF);
    button->setCaption(QStringLiteral("WWW"));
    // Counts clearly red pixels: smoothed letter edges blend with the green background, so limits
    // are used in place of an exact colour.
    int red = 0;
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 80; ++x)
            if (button->surface().pixelColor(x, y).red() > 200 && button->surface().pixelColor(x, y).green() < 80)
                ++red;
    EXPECT_GT(red, 10);
}

TEST_F(HoverFixture, PropertiesRoundTrip)
{
    PropertyBag bag;
    HoverControl fresh(&window);
    // One bag serves both writes: a new button has nothing but defaults, so it adds no key that
    // could disturb the list checked below.
    fresh.writeProperties(bag);
    EXPECT_TRUE(bag.isEmpty());

    button->setCaption(QStringLiteral("Close"));
    button->setSingleLine(false);
    // Disabling turns the text colour white, which is why ForeColor is in the bag although this
    // test does not set it.
    button->setEnabled(false);
    button->writeProperties(bag);
    EXPECT_EQ(bag.keys(), (QStringList{"BackColor", "ForeColor", "Enabled", "SingleLine", "Caption"}));

    HoverControl copy(&window);
    copy.readProperties(bag);
    EXPECT_EQ(copy.caption(), QStringLiteral("Close"));
    EXPECT_FALSE(copy.singleLine());
    EXPECT_FALSE(copy.enabled());
    EXPECT_FALSE(copy.isEnabled());
    EXPECT_EQ(copy.foreColor(), 0xFFFFFFu);
    copy.setEnabled(true); // loaded disabled: nothing was saved, so black
    EXPECT_EQ(copy.foreColor(), 0u);
}

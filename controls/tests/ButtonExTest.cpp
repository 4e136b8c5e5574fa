/*
 * Drives a ButtonEx inside a shown window and checks it from outside, by the pixels of its
 * surface, the signals it sends, its size and mask, and its stored properties. The fixture builds
 * a new window, button and event log for each test, so nothing carries over between tests, though
 * table rows within a test may build on one another. Setters can repaint the button in a state of
 * their own, so pixel checks after a change usually follow an explicit Redraw. Draw states are 0
 * down, 1 up, 2 over and 3 disabled, while value is 0 when pressed and 1 when not. Colours passed
 * as numbers have red in the low byte; the expected pixel strings read red, green, blue.
 */
#include "controls/ButtonEx.h"
#include "controls/OleColor.h"
#include "controls/PropertyBag.h"
#include "controls/tests/ControlTesting.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace pel::controls;
using namespace pel::controls::testing;

namespace {

// Makes a one-colour test picture, with a frame one pixel wide if a border colour is given; the
// default QColor is invalid and means no frame. The format has no alpha, so any transparency must
// come from the button's key colour.
QImage solid(int w, int h, QColor fill, QColor border = QColor())
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(fill);
    if (border.isValid()) {
        for (int x = 0; x < w; ++x) {
            img.setPixelColor(x, 0, border);
            img.setPixelColor(x, h - 1, border);
        }
        for (int y = 0; y < h; ++y) {
            img.setPixelColor(0, y, border);
            img.setPixelColor(w - 1, y, border);
        }
    }
    return img;
}

// The same colour as the button's default TransparentColor 0x00FF0000, whose high byte is blue.
const QColor kKeyBlue(0, 0, 255);

// The button is a child of the window, which deletes it. The log collects signal names in the
// order they arrive, and joined() gives them separated by spaces.
struct ButtonFixture : ::testing::Test {
    QWidget window;
    ButtonEx* button = new ButtonEx(&window);
    EventLog log;
    // Signals are connected after the window is shown, so whatever showing it sets off stays out
    // of the log.
    ButtonFixture()
    {
        window.resize(300, 200);
        button->move(10, 10);
        window.show();
        // The braced list needs pairs of one type, so it holds only signals with the same
        // signature; those with other arguments are connected one by one below.
        for (auto [signal, name] :
             {std::pair{&ButtonEx::Click, "Click"}, std::pair{&ButtonEx::MouseEnter, "MouseEnter"},
              std::pair{&ButtonEx::MouseExit, "MouseExit"}})
            QObject::connect(button, signal, log.recorder(name));
        QObject::connect(button, &ButtonEx::MouseDown, log.recorder("MouseDown"));
        QObject::connect(button, &ButtonEx::MouseUp, log.recorder("MouseUp"));
        QObject::connect(button, &ButtonEx::MouseMove, log.recorder("MouseMove"));
    }
    // Reads the button's own drawing surface, not the screen, so neither the mask nor the window
    // behind it affects the result.
    std::string at(int x, int y) const { return rgbAt(button->surface(), x, y); }
    // Sends only the leave notice; the real pointer stays where it is.
    void leave()
    {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(button, &e);
    }
};

} // namespace

// Pins the defaults of a button made in code. Its picture is an object without an image, whereas a
// button loaded from a bag that lacks one has no object at all; the drawing treats the two
// differently.
TEST_F(ButtonFixture, NewButton)
{
    EXPECT_EQ(button->caption(), QStringLiteral("ButtonEx1"));
    EXPECT_EQ(button->appearance(), int(ButtonEx::Raised));
    EXPECT_EQ(button->value(), 1);
    EXPECT_EQ(button->size(), QSize(80, 24)); // 1200 x 360 twips
    EXPECT_EQ(button->drawState(), int(ButtonEx::StateUp));
    EXPECT_TRUE(button->picture().isObject());
    EXPECT_FALSE(button->picture().hasImage());
    EXPECT_EQ(button->transparentColor(), 0x00FF0000u);
    EXPECT_EQ(at(0, 0), "D4D0C8"); // raised: 3-D light outside
    EXPECT_EQ(at(1, 1), "FFFFFF"); // highlight inside
    // The last pixel of an 80 by 24 button is (79, 23), so these two lines check the dark outer
    // and inner edges opposite the light ones above.
    EXPECT_EQ(at(79, 23), "404040");
    EXPECT_EQ(at(78, 22), "808080");
}

// Checks three pixels per look: corner (0, 0), inner (1, 1) and far (79, 23). A raised edge is
// light at the top left and dark at the bottom right, and a pressed one the reverse. Where there
// is no edge, as on a flat button at rest or a disabled one, all three show the face.
TEST_F(ButtonFixture, LooksByAppearanceAndState)
{
    // A green face cannot be mistaken for the greys, black or white of the edges.
    button->setBackColor(0x00FF00);
    struct Case {
        int appearance;
        int state;
        bool focus;
        const char *corner, *inner, *far;
    };
    const Case cases[] = {
        {ButtonEx::Raised, ButtonEx::StateUp, false, "D4D0C8", "FFFFFF", "404040"},
        {ButtonEx::Raised, ButtonEx::StateDown, false, "808080", "404040", "FFFFFF"},
        {ButtonEx::Raised, ButtonEx::StateOver, false, "D4D0C8", "FFFFFF", "404040"},
        {ButtonEx::Flat, ButtonEx::StateUp, false, "00FF00", "00FF00", "00FF00"},
        {ButtonEx::Flat, ButtonEx::StateOver, false, "D4D0C8", "FFFFFF", "404040"},
        {ButtonEx::Flat, ButtonEx::StateDown, false, "808080", "404040", "FFFFFF"},
        {ButtonEx::Raised, ButtonEx::StateDisabled, false, "00FF00", "00FF00", "00FF00"},
        // With the focus: a black frame, then the usual edge one pixel in.
        {ButtonEx::Raised, ButtonEx::StateUp, true, "000000", "D4D0C8", "000000"},
        {ButtonEx::Raised, ButtonEx::StateDown, true, "000000", "808080", "000000"},
        {ButtonEx::Flat, ButtonEx::StateUp, true, "00FF00", "00FF00", "00FF00"},
    };
    for (const auto& c : cases) {
        button->setAppearance(c.appearance);
        button->setDisplayAsDefault(c.focus);
        // Redraw comes after both setters, so that the state under test is the last one painted.
        button->Redraw(c.state);
        EXPECT_EQ(at(0, 0), c.corner) << c.appearance << "/" << c.state << "/" << c.focus;
        EXPECT_EQ(at(1, 1), c.inner) << c.appearance << "/" << c.state << "/" << c.focus;
        EXPECT_EQ(at(79, 23), c.far) << c.appearance << "/" << c.state << "/" << c.focus;
        EXPECT_EQ(button->drawState(), c.state);
    }
    // Skinned without a SkinUp object at all: drawn like the flat look.
    button->setDisplayAsDefault(false);
    button->setSkinUp(Picture());
    button->setAppearance(ButtonEx::Skinned);
    button->Redraw(ButtonEx::StateUp);
    EXPECT_EQ(at(0, 0), "00FF00");
    button->Redraw(ButtonEx::StateOver);
    EXPECT_EQ(at(0, 0), "D4D0C8");

    // The focus frame of a focused raised button: every other pixel from (4, 4).
    button->setAppearance(ButtonEx::Raised);
    button->setDisplayAsDefault(true);
    // Without a caption no text can cover the pixels read below.
    button->setCaption(QString());
    button->Redraw(ButtonEx::StateUp);
    // The dots have the complement of the face colour, 00FF00 turned into FF00FF, and the pixels
    // between them keep the face.
    EXPECT_EQ(at(4, 4), "FF00FF");
    EXPECT_EQ(at(5, 4), "00FF00");
    EXPECT_EQ(at(6, 4), "FF00FF");
}

// Follows the icon's top-left point through size, state and offsets, then checks which of its
// pixels are left out by the key colour.
TEST_F(ButtonFixture, IconPlacement)
{
    QImage icon = solid(16, 16, Qt::red, kKeyBlue);
    button->setPictureDown(Picture()); // as a loaded button without one: the up icon serves
    button->setPicture(Picture(icon));
    EXPECT_EQ(button->iconPosition(), QPoint(6, 6)); // 24 \ 2 - 16 \ 2 = 4, raised to 6
    EXPECT_EQ(at(6, 6), "D4D0C8");                   // key colour left out: the face shows
    // With the icon at (6, 6), this is its pixel (1, 1), just inside the blue frame.
    EXPECT_EQ(at(7, 7), "FF0000");
    button->Redraw(ButtonEx::StateDown);
    // Pressing moves the icon by one pixel both ways. The offsets set next are added on top: 7 + 3
    // = 10 and 7 - 2 = 5.
    EXPECT_EQ(button->iconPosition(), QPoint(7, 7));
    EXPECT_EQ(at(8, 8), "FF0000");
    button->setPictureOffsetX(3);
    button->setPictureOffsetY(-2);
    EXPECT_EQ(button->iconPosition(), QPoint(10, 5));

    // With the fourth argument true the lower bound is 0 instead of 6. At height 40, y is 20 - 8 =
    // 12. At height 10 it is 5 - 8 = -3, raised to 0, and the pressed state then adds 1 to both
    // coordinates.
    EXPECT_EQ(ButtonEx::iconOrigin(80, 40, 16, true, ButtonEx::StateUp), QPoint(0, 12));
    EXPECT_EQ(ButtonEx::iconOrigin(80, 10, 16, true, ButtonEx::StateDown), QPoint(1, 1));

    // TransparentColor -1 keys on the icon's pixel (1, 1).
    QImage keyed = solid(16, 16, Qt::green);
    keyed.setPixelColor(1, 1, Qt::yellow);
    // A second yellow pixel away from (1, 1) shows that the colour is keyed out across the icon,
    // not just at the pixel it was read from.
    keyed.setPixelColor(3, 3, Qt::yellow);
    button->setPicture(Picture(keyed));
    button->setPictureOffsetX(0);
    button->setPictureOffsetY(0);
    button->setTransparentColor(ButtonEx::kKeyFromIcon);
    button->Redraw(ButtonEx::StateUp);
    // The icon is back at (6, 6), so this is its pixel (3, 3), yellow and left out; (10, 10) is
    // its pixel (4, 4), green and drawn.
    EXPECT_EQ(at(9, 9), "D4D0C8");
    EXPECT_EQ(at(10, 10), "00FF00");
}

// Works out the caption's origin for an 80 by 24 button and a text of 40 by 13. Without an icon
// (-1) it is (80 - 40) / 2 = 20 and (24 - 13) / 2 = 5. Pressing adds 1 to both, and k = -1 takes
// the 1 off x again. With an icon ending at 22, the free 80 - 22 - 40 = 18 is halved: 22 + 9 = 31.
TEST_F(ButtonFixture, CaptionOrigins)
{
    struct Case {
        int icon;
        int k;
        int state;
        QPoint at;
    };
    const Case cases[] = {
        {-1, 0, ButtonEx::StateUp, {20, 5}}, // drawn one lower: (20, 6)
        {-1, 0, ButtonEx::StateDown, {21, 6}},
        {-1, -1, ButtonEx::StateDown, {20, 6}}, // an empty Picture object while pressed
        {22, 0, ButtonEx::StateUp, {31, 5}},    // centred between icon and right edge
    };
    for (const auto& c : cases)
        EXPECT_EQ(ButtonEx::captionOrigin(80, 24, 40, 13, c.icon, c.k, c.state), c.at) << c.icon << "/" << c.state;

    // Compares two pressed buttons that differ only in Picture: the fixture's has an empty object,
    // this one has none. The empty object puts the caption one pixel further left and leaves its
    // height alone.
    ButtonEx none(&window);
    none.setPicture(Picture());
    none.setCaption(button->caption());
    button->Redraw(ButtonEx::StateDown);
    none.Redraw(ButtonEx::StateDown);
    EXPECT_EQ(button->captionPosition(), none.captionPosition() - QPoint(1, 0));
    EXPECT_EQ(button->captionPosition().y(), none.captionPosition().y());
}

// The steps run in order on one button, and each starts from the state the last one left, so a
// step cannot be moved or removed alone. Value stays 0 after the first press because a plain
// button does not set it back on release.
TEST_F(ButtonFixture, MouseSequences)
{
    struct Step {
        const char* name;
        std::function<void()> act;
        const char* events;
        int state;
        int value;
    };
    // The right button reports its events but changes neither look nor value. The first move after
    // entering only sends MouseEnter; the hot look, state 2, comes with the second. A held move
    // outside sends nothing, and a release there gives MouseUp without Click.
    const Step steps[] = {
        {"left press", [&] { press(button, QPoint(5, 5)); }, "MouseDown", 0, 0},
        {"left release", [&] { release(button, QPoint(5, 5)); }, "MouseUp Click", 1, 0},
        {"right press", [&] { press(button, QPoint(5, 5), Qt::RightButton); }, "MouseDown", 1, 0},
        {"right release", [&] { release(button, QPoint(5, 5), Qt::RightButton); }, "MouseUp", 1, 0},
        {"first move", [&] { move(button, QPoint(5, 5)); }, "MouseEnter MouseMove", 1, 0},
        {"second move", [&] { move(button, QPoint(6, 5)); }, "MouseMove", 2, 0},
        {"leave", [&] { leave(); }, "MouseExit", 1, 0},
        {"move in again", [&] { move(button, QPoint(6, 5)); }, "MouseEnter MouseMove", 1, 0},
        {"move with left held", [&] { move(button, QPoint(6, 6), Qt::LeftButton); }, "MouseMove", 0, 0},
        {"move outside while held", [&] { move(button, QPoint(200, 6), Qt::LeftButton); }, "", 0, 0},
        {"release outside", [&] { release(button, QPoint(200, 6)); }, "MouseUp", 1, 0},
        // The second press of a double click presses the button again, but a
        // double click is one Click.
        {"double click",
         [&] {
             click(button, QPoint(5, 5));
             doubleClick(button, QPoint(5, 5));
             release(button, QPoint(5, 5));
         },
         "MouseDown MouseUp Click MouseDown MouseUp", 1, 0},
    };
    for (const auto& s : steps) {
        // Emptied before the action, so the log holds only what this step sent.
        log.names.clear();
        s.act();
        EXPECT_EQ(log.joined(), s.events) << s.name;
        EXPECT_EQ(button->drawState(), s.state) << s.name;
        EXPECT_EQ(button->value(), s.value) << s.name;
    }
    int x = 0;
    // Connected after the table has run, so only the next press is recorded. Positions are
    // reported in twips: pixel 7 becomes 7 * 15 = 105.
    QObject::connect(button, &ButtonEx::MouseDown, [&](int, int, float px, float) { x = int(px); });
    press(button, QPoint(7, 2));
    EXPECT_EQ(x, 105); // twips
}

// KeyDown and KeyUp carry a key code and a modifier sum, KeyPress the character. The A key is thus
// 65 in both of its rows, while the character is 97 or 65. Modifiers show as 1 for Shift, 2 for
// Ctrl and 4 for Alt, and a key without text sends no KeyPress.
TEST_F(ButtonFixture, KeyEvents)
{
    std::vector<std::string> keys;
    QObject::connect(button, &ButtonEx::KeyDown, [&](int code, int shift) {
        keys.push_back("down " + std::to_string(code) + "/" + std::to_string(shift));
    });
    QObject::connect(button, &ButtonEx::KeyPress, [&](int ascii) { keys.push_back("press " + std::to_string(ascii)); });
    QObject::connect(button, &ButtonEx::KeyUp, [&](int code, int shift) {
        keys.push_back("up " + std::to_string(code) + "/" + std::to_string(shift));
    });
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* text;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {Qt::Key_A, Qt::NoModifier, "a", {"down 65/0", "press 97", "up 65/0"}},
        {Qt::Key_A, Qt::ShiftModifier, "A", {"down 65/1", "press 65", "up 65/1"}},
        {Qt::Key_Return, Qt::NoModifier, "\r", {"down 13/0", "press 13", "up 13/0"}},
        {Qt::Key_F1, Qt::ControlModifier, "", {"down 112/2", "up 112/2"}},
        {Qt::Key_Left, Qt::AltModifier, "", {"down 37/4", "up 37/4"}},
    };
    for (const auto& c : cases) {
        keys.clear();
        QKeyEvent down(QEvent::KeyPress, c.key, c.mods, QString::fromLatin1(c.text));
        QKeyEvent up(QEvent::KeyRelease, c.key, c.mods, QString::fromLatin1(c.text));
        // Sent straight to the button, so the test does not depend on which widget has the focus.
        QApplication::sendEvent(button, &down);
        QApplication::sendEvent(button, &up);
        EXPECT_EQ(keys, c.events) << c.key;
        // Enter works the focused button; other keys do not click.
        EXPECT_EQ(log.joined(), c.key == Qt::Key_Return ? "Click" : "");
        // Cleared after each row, or the Click of the Return key would still be in the log for the
        // next one.
        log.names.clear();
    }
}

// The real pointer is placed over the button first, since a poll that found it elsewhere would end
// the hot look early. Two moves are needed, as the first one only enters.
TEST_F(ButtonFixture, RealPointerLeavingEndsTheHotLook)
{
    // The pointer moved by the window system: the poll (or the leave notice that
    // comes first) finds it elsewhere.
    QCursor::setPos(button->mapToGlobal(QPoint(5, 5)));
    move(button, QPoint(6, 5));
    move(button, QPoint(7, 5));
    ASSERT_TRUE(button->Timer1.isActive());
    EXPECT_EQ(button->drawState(), int(ButtonEx::StateOver));
    QCursor::setPos(window.mapToGlobal(QPoint(250, 150)));
    // Runs the event loop until the poll timer stops, for at most five seconds. The target (250,
    // 150) is well outside the button, which covers 80 by 24 from (10, 10).
    EXPECT_TRUE(QTest::qWaitFor([&] { return !button->Timer1.isActive(); }, 5000));
    // Must be an ASSERT: front() and back() on an empty list are undefined.
    ASSERT_FALSE(log.names.empty());
    EXPECT_EQ(log.names.front(), "MouseEnter");
    EXPECT_EQ(log.names.back(), "MouseExit");
    // The leave notice and the poll can both find the pointer gone, but only one MouseExit may be
    // sent.
    EXPECT_EQ(std::count(log.names.begin(), log.names.end(), "MouseExit"), 1);
    EXPECT_EQ(button->drawState(), int(ButtonEx::StateUp));
}

// A skinned button starts no poll and sends no MouseExit. Since it never counts as left, the
// second and third moves bring no new MouseEnter.
TEST_F(ButtonFixture, SkinnedButtonEntersOnceAndNeverExits)
{
    button->setSkinUp(Picture(solid(40, 20, Qt::red)));
    button->setAppearance(ButtonEx::Skinned);
    for (int i = 0; i < 3; ++i) {
        move(button, QPoint(5 + i, 5));
        leave();
    }
    EXPECT_EQ(log.joined(), "MouseEnter MouseMove MouseMove MouseMove");
    EXPECT_FALSE(button->Timer1.isActive());
}

// A toggle changes its value on the press, not the release: the click latches it at 0, and the
// next press alone brings it back to 1.
TEST_F(ButtonFixture, ToggleLatches)
{
    button->setStyle(ButtonEx::ToggleButton);
    click(button, QPoint(5, 5));
    EXPECT_EQ(button->value(), 0);
    EXPECT_EQ(button->drawState(), int(ButtonEx::StateDown));
    press(button, QPoint(5, 5));
    EXPECT_EQ(button->value(), 1);
    EXPECT_EQ(button->drawState(), int(ButtonEx::StateUp));
    button->setValue(0);
    // While the value is 0 the latched look wins over the up, over and disabled states asked for
    // here.
    for (int state : {1, 2, 3})
        button->Redraw(state);
    EXPECT_EQ(button->drawState(), int(ButtonEx::StateDown));
}

// The first && in a caption is a literal ampersand, so "Fish && &Chips" gives C. Order matters in
// the table: a caption without any ampersand keeps the key of the row before, while a trailing &
// clears it.
TEST_F(ButtonFixture, AccessKeys)
{
    struct Case {
        const char* caption;
        QChar key;
    };
    const Case cases[] = {
        {"&Start", QLatin1Char('S')},      {"Fish && &Chips", QLatin1Char('C')},
        {"No key here", QLatin1Char('C')}, // keeps the previous key
        {"Ends with &", QChar()},          {"a&&b", QChar()},
    };
    for (const auto& c : cases) {
        button->setCaption(QString::fromUtf8(c.caption));
        EXPECT_EQ(button->accessKey(), c.key) << c.caption;
    }
    button->setCaption(QStringLiteral("&Go"));
    // Shortcuts work only in the active window, hence the wait. The key then goes to the window,
    // not the button, so a Click shows that the access key found its way.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    log.names.clear();
    QTest::keyClick(&window, Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(log.joined(), "Click");
}

// The icon is a red 8 by 8 square on blue. With the highlight on, the square is filled with the
// highlight colour when hot or pressed and with grey when disabled; at rest it keeps its own red.
TEST_F(ButtonFixture, HighlightPictureSilhouettes)
{
    QImage icon = solid(16, 16, kKeyBlue);
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x)
            icon.setPixelColor(x, y, Qt::red);
    button->setCaption(QString());
    // With the other picture objects gone, the up icon is the one drawn in every state below.
    button->setPictureDown(Picture());
    button->setPictureOver(Picture());
    button->setPictureDisabled(Picture());
    button->setPicture(Picture(icon));
    button->setHighlightColor(0x00FF00);
    button->setHighlightPicture(true);
    EXPECT_EQ(button->drawState(), int(ButtonEx::StateDisabled)); // writing it paints state 3
    struct Case {
        bool enabled;
        int state;
        const char* icon;
    };
    const Case cases[] = {
        {true, ButtonEx::StateUp, "FF0000"},
        {true, ButtonEx::StateOver, "00FF00"},
        {true, ButtonEx::StateDown, "00FF00"},
        {false, ButtonEx::StateUp, "808080"},
    };
    for (const auto& c : cases) {
        button->setEnabled(c.enabled);
        button->Redraw(c.state);
        // Read anew for each case because the pressed icon sits one pixel further on. (6, 6)
        // within the icon lies in the red square, which covers 4 to 11, and (1, 1) lies in the
        // ground.
        const QPoint p = button->iconPosition() + QPoint(6, 6);
        EXPECT_EQ(at(p.x(), p.y()), c.icon) << c.enabled << "/" << c.state;
        // Pixels of the icon's top-left colour are left alone in either form.
        const QPoint corner = button->iconPosition() + QPoint(1, 1);
        EXPECT_EQ(at(corner.x(), corner.y()), "D4D0C8") << c.enabled << "/" << c.state;
    }
}

// Gives each look a skin of its own colour, so the face pixel tells which skin was drawn. The over
// skin is left as the empty object a new button has.
TEST_F(ButtonFixture, SkinGivesFaceSizeAndShape)
{
    QImage up = solid(81, 25, Qt::red);
    up.setPixelColor(0, 0, kKeyBlue);
    up.setPixelColor(80, 24, kKeyBlue);
    button->setCaption(QString());
    button->setSkinUp(Picture(up));
    button->setSkinDown(Picture(solid(81, 25, Qt::green)));
    button->setSkinDisabled(Picture(solid(81, 25, Qt::gray)));
    button->setSkinFocus(Picture(solid(81, 25, Qt::yellow)));
    button->setAppearance(ButtonEx::Skinned);
    // Divided by 15 twips, these give 81.2 and 25.04, and dropping the fractions leaves the skin's
    // own size.
    EXPECT_EQ(button->size(), QSize(81, 25)); // 2143 x 661 HIMETRIC -> 1217.6 x 375.6 twips
    EXPECT_EQ(at(40, 12), "FF0000");
    // Key-coloured pixels are cut out of the button's shape, so (0, 0) and (80, 24) are outside it
    // while the red neighbour (1, 0) is inside.
    EXPECT_FALSE(button->mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(button->mask().contains(QPoint(1, 0)));
    EXPECT_FALSE(button->mask().contains(QPoint(80, 24)));

    struct Case {
        const char* name;
        bool enabled;
        bool focus;
        int state;
        const char* face;
        int drawn;
    };
    // The disabled row asks for StateUp and still draws 3, as the enabled flag decides. The
    // focused row uses the focus skin but remains state 1. A transparent pixel reads as 000000,
    // and Qt::gray is A0A0A4.
    const Case cases[] = {
        {"down", true, false, ButtonEx::StateDown, "00FF00", 0},
        {"over with an empty skin object", true, false, ButtonEx::StateOver, "000000", 2}, // transparent
        {"focused", true, true, ButtonEx::StateUp, "FFFF00", 1},
        {"disabled", false, false, ButtonEx::StateUp, "A0A0A4", 3},
    };
    for (const auto& c : cases) {
        button->setEnabled(c.enabled);
        button->setDisplayAsDefault(c.focus);
        button->Redraw(c.state);
        EXPECT_EQ(at(40, 12), c.face) << c.name;
        EXPECT_EQ(button->drawState(), c.drawn) << c.name;
    }
}

TEST_F(ButtonFixture, SkinOfAnotherSizeIsDrawnOnce)
{
    // Pressing resizes the button to the down skin; the resize must not paint the up
    // skin under the pressed look.
    button->setCaption(QString());
    button->setSkinUp(Picture(solid(40, 20, Qt::red)));
    button->setSkinDown(Picture(solid(50, 30, Qt::green)));
    button->setAppearance(ButtonEx::Skinned);
    int resizes = 0;
    // Connected once the button has its up skin, so only the resize caused by the press is
    // counted.
    QObject::connect(button, &ButtonEx::Resize, [&] { ++resizes; });
    press(button, QPoint(5, 5));
    EXPECT_EQ(button->size(), QSize(50, 30));
    // (45, 25) lies beyond the old 40 by 20 face and (10, 10) within it, so together they show the
    // down skin covering the whole new area.
    EXPECT_EQ(at(45, 25), "00FF00");
    EXPECT_EQ(at(10, 10), "00FF00");
    EXPECT_EQ(button->drawState(), int(ButtonEx::StateDown));
    EXPECT_EQ(resizes, 1);
}

TEST_F(ButtonFixture, EmptySkinObjectKeepsFaceTransparent)
{
    // Picture::empty() is an object without an image: it has no size to impose, so the button
    // stays 80 by 24, and its face stays transparent.
    button->setSkinUp(Picture::empty());
    button->setAppearance(ButtonEx::Skinned);
    EXPECT_EQ(button->size(), QSize(80, 24));
    EXPECT_EQ(button->surface().pixelColor(0, 0).alpha(), 0);
    int ink = 0;
    // Counts the pixels that are not fully transparent. The low bound of 10 shows that text is
    // there without depending on the font.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 80; ++x)
            ink += button->surface().pixelColor(x, y).alpha() > 0;
    EXPECT_GT(ink, 10); // the caption is still drawn
}

// Loads from a bag with three entries, so everything else takes its stored default. Unlike in a
// new button, absent pictures and skins become no object at all.
TEST_F(ButtonFixture, LoadedSkinnedButtonDefaults)
{
    PropertyBag bag;
    bag.set(QStringLiteral("Appearance"), 2);
    bag.set(QStringLiteral("SkinUp"), QVariant::fromValue(Picture(solid(30, 10, Qt::red))));
    bag.set(QStringLiteral("SkinDown"), QVariant::fromValue(Picture(solid(30, 10, Qt::green))));
    ButtonEx loaded(&window);
    loaded.readProperties(bag);
    EXPECT_EQ(loaded.transparentColor(), 0x00FF0000u);
    EXPECT_EQ(loaded.style(), 0);
    EXPECT_EQ(loaded.value(), 1);
    EXPECT_FALSE(loaded.skinOver().isObject());
    EXPECT_FALSE(loaded.picture().isObject());
    EXPECT_EQ(loaded.size(), QSize(30, 10));

    PropertyBag out;
    loaded.writeProperties(out);
    // Only values that differ from the loading defaults are written. The lists are compared in
    // order, so a change to the order of writing fails here too.
    EXPECT_EQ(out.keys(), (QStringList{"Appearance", "SkinDown", "SkinUp"}));

    button->setValue(0);
    button->setCaption(QStringLiteral("Start"));
    button->setStyle(ButtonEx::ToggleButton);
    button->setToolTipText(QStringLiteral("tip"));
    button->setEnabled(false);
    PropertyBag saved;
    // Empty picture objects are written as well, because leaving them out would load as no object
    // and change how the button draws.
    button->writeProperties(saved);
    EXPECT_EQ(saved.keys(), (QStringList{"Enabled", "Caption", "Picture", "PictureDisabled", "PictureDown",
                                         "PictureFocus", "PictureOver", "MouseIcon", "SkinDisabled", "SkinDown",
                                         "SkinFocus", "SkinOver", "SkinUp", "Style", "ToolTipText", "Value"}));
    ButtonEx copy(&window);
    // The copy is both disabled and latched. The stored Value 0 of a toggle decides its look, so
    // it is drawn down, not disabled.
    copy.readProperties(saved);
    EXPECT_EQ(copy.value(), 0);
    EXPECT_EQ(copy.drawState(), int(ButtonEx::StateDown)); // the look follows the stored Value
    EXPECT_FALSE(copy.enabled());
    EXPECT_EQ(copy.toolTip(), QStringLiteral("tip"));
}

TEST_F(ButtonFixture, LanguagePackAndPlainWidgetCalls)
{
    // setProperty returns true only for a declared property and false when it merely adds a
    // dynamic one, so this also checks the exact names.
    EXPECT_TRUE(button->setProperty("Caption", QStringLiteral("&Hide")));
    EXPECT_TRUE(button->setProperty("ToolTipText", QStringLiteral("Hides the window")));
    EXPECT_EQ(button->caption(), QStringLiteral("&Hide"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Hides the window"));
    // Calls the base class version directly, passing by the button's own setter; enabled() and the
    // look must follow all the same.
    button->QWidget::setEnabled(false);
    EXPECT_FALSE(button->enabled());
    button->QWidget::setEnabled(true);
    EXPECT_TRUE(button->enabled());
    EXPECT_EQ(button->drawState(), int(ButtonEx::StateUp));
}

// Space presses the button on key down and sends Click only on release, so the log is still empty
// in between.
TEST_F(ButtonFixture, SpaceWorksTheButtonAndAnAccessKeyReachesIt)
{
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(button, &down);
    EXPECT_EQ(button->drawState(), ButtonEx::StateDown);
    EXPECT_EQ(log.joined(), "");
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(button, &up);
    EXPECT_EQ(button->drawState(), ButtonEx::StateUp);
    EXPECT_EQ(log.joined(), "Click");

    button->setCaption(QStringLiteral("&Panic!"));
    EXPECT_EQ(button->accessKey(), QLatin1Char('P'));
}

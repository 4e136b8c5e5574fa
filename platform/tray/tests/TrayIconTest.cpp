// The notification area: what the simulated area shows and when, the mouse
// sequences its icons raise, and how Qt's activations become those sequences.
#include "platform/testdriver/TrayDriver.h"
#include "platform/tray/NotificationArea.h"
#include "platform/tray/qt/QtTrayIcon.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <vector>

using namespace pel::platform;
using Kind = TrayMouseEvent::Kind;

namespace {

// Every event an icon raises, in order.
struct Recorder {
    explicit Recorder(TrayIcon& icon)
        : subscription(icon.subscribe([this](const TrayMouseEvent& e) { events.push_back(e); }))
    {
    }
    std::vector<TrayMouseEvent> events;
    Subscription subscription;
};

TEST(TrayIconTest, TheAreaShowsImageAndTipOnlyFromAddAndModify)
{
    sim::TrayDriver tray;
    std::unique_ptr<TrayIcon> icon = notificationArea().createIcon();
    icon->setImage(":/a.svg");
    icon->setTip("tip");
    EXPECT_EQ(tray.shownCount(), 0u) << "a new icon is hidden";

    icon->add();
    ASSERT_EQ(tray.shownIcon(), icon.get()) << "offscreen, the simulated area holds the icon";
    icon->setImage(":/b.svg");
    EXPECT_EQ(tray.shownIcon()->shownImage(), ":/a.svg") << "a stored image waits for modify()";
    icon->modify();
    EXPECT_EQ(tray.shownIcon()->shownImage(), ":/b.svg");
    EXPECT_EQ(tray.shownIcon()->shownTip(), "tip");
    EXPECT_EQ(tray.shownIcon()->imageHistory(), (std::vector<std::string>{":/a.svg", ":/b.svg"}));

    icon->remove();
    EXPECT_EQ(tray.shownCount(), 0u);
    icon->modify();
    EXPECT_EQ(tray.shownCount(), 0u) << "modify() does not bring a removed icon back";
    icon->add();
    icon.reset();
    EXPECT_EQ(tray.shownCount(), 0u) << "destroying a shown icon removes it";
}

TEST(TrayIconTest, ClicksAndDoubleClicksRaiseTheUsersSequence)
{
    sim::TrayDriver tray;
    std::unique_ptr<TrayIcon> icon = notificationArea().createIcon();
    Recorder recorder(*icon);
    EXPECT_THROW(tray.click(tray_button::Left), std::logic_error) << "no icon to click";
    icon->add();

    tray.click(tray_button::Right);
    tray.doubleClick(tray_button::Left);
    tray.moveOver();
    const std::vector<TrayMouseEvent> expected{{Kind::Down, tray_button::Right},
                                               {Kind::Up, tray_button::Right},
                                               {Kind::Down, tray_button::Left},
                                               {Kind::Up, tray_button::Left},
                                               {Kind::DoubleClick, tray_button::Left},
                                               {Kind::Up, tray_button::Left},
                                               {Kind::Move, 0}};
    EXPECT_EQ(recorder.events, expected);

    recorder.subscription.reset();
    tray.click(tray_button::Left);
    EXPECT_EQ(recorder.events.size(), expected.size()) << "an ended subscription hears nothing";
}

TEST(TrayIconTest, QtActivationsBecomeThePressesAndReleasesTheyStandFor)
{
    struct Case {
        QSystemTrayIcon::ActivationReason reason;
        std::vector<TrayMouseEvent> events;
    };
    const Case cases[] = {
        {QSystemTrayIcon::Trigger, {{Kind::Down, tray_button::Left}, {Kind::Up, tray_button::Left}}},
        {QSystemTrayIcon::Context, {{Kind::Down, tray_button::Right}, {Kind::Up, tray_button::Right}}},
        {QSystemTrayIcon::MiddleClick, {{Kind::Down, tray_button::Middle}, {Kind::Up, tray_button::Middle}}},
        {QSystemTrayIcon::DoubleClick, {{Kind::DoubleClick, tray_button::Left}, {Kind::Up, tray_button::Left}}},
        {QSystemTrayIcon::Unknown, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qt::QtTrayIcon::eventsFor(c.reason), c.events) << "reason " << c.reason;
}

// The program answers a double click on its icon by making the icon anew: the
// icon goes while it delivers the double click, and the release that follows
// reaches nobody. The icon's memory is scribbled over once it is gone, as
// memory given back may read, so that a delivery that still reads it fails.
TEST(TrayIconTest, AListenerMayDestroyTheIconInTheMiddleOfADoubleClick)
{
    alignas(qt::QtTrayIcon) unsigned char storage[sizeof(qt::QtTrayIcon)];
    auto* icon = new (storage) qt::QtTrayIcon;
    std::vector<TrayMouseEvent> heard;
    Subscription subscription;
    subscription = icon->subscribe([&](const TrayMouseEvent& e) {
        heard.push_back(e);
        if (e.kind == Kind::DoubleClick) {
            subscription.reset(); // the icon's owner goes with it
            icon->~QtTrayIcon();
            std::memset(storage, 0xA5, sizeof storage);
        }
    });
    icon->activate(QSystemTrayIcon::DoubleClick);
    EXPECT_EQ(heard, (std::vector<TrayMouseEvent>{{Kind::DoubleClick, tray_button::Left}}));
}

} // namespace

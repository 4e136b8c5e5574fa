// The notification area: what the simulated area shows and when, the mouse
// sequences its icons raise, and how Qt's activations become those sequences.
#include "platform/testdriver/TrayDriver.h"
#include "platform/tray/NotificationArea.h"
#include "platform/tray/qt/QtTrayIcon.h"

#include "testing/TestRun.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

#include <cstdlib>
#include <cstring>
#include <memory>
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

// What this executable does when run with kEndProbe set: it ends, as a
// program does, while an icon that its owner retired waits on the event loop
// (a queued call keeps it), so that Qt's clean-up destroys it.
constexpr char kEndProbe[] = "PEL_TRAY_END_PROBE";

int endWithARetiredIcon(int argc, char** argv)
{
    QApplication app(argc, argv);
    auto icon = std::make_shared<qt::QtTrayIcon>();
    icon->add();
    icon->remove();
    QTimer::singleShot(0, [icon] {});
    icon.reset();
    return 0;
}

TEST(TrayIconTest, AProgramEndsWhileARetiredIconWaitsOnTheEventLoop)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kEndProbe, "1");
    program.setProcessEnvironment(environment);
    program.start(QCoreApplication::applicationFilePath(), {});
    ASSERT_TRUE(program.waitForStarted(30000));
    const bool ended = program.waitForFinished(60000);
    if (!ended)
        program.kill();
    EXPECT_TRUE(ended) << "the program hung at its end";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (std::getenv(kEndProbe))
        return endWithARetiredIcon(argc, argv);
    return pel::test::runTestsOnFreshRoot(argc, argv);
}

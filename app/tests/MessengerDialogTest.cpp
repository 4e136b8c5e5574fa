// The Messenger service dialog against a test service: the state line and the
// buttons for each state, Start and Stop, and its check box as the
// MessengerStop setting.
#include "app/frmMessenger.h"
#include "app/tests/DialogFixture.h"
#include "controls/FXPanel.h"
#include "controls/HoverControl.h"
#include "platform/testdriver/ServiceDriver.h"

#include <QCheckBox>

using namespace pel;
using app::frmMessenger;
using app::test::DialogTest;
using platform::ServiceState;

namespace {

// Runs the Messenger dialog against a service that the service driver simulates. Each test creates
// the service first, builds frmMessenger over the fixture's frm and engine, has it detect the
// state and then compares what the user would see. lookOf copies the state line and the three
// enabled flags into a Look, so that they are read at the same moment. Detection is started in two
// ways, by a click on cmdDetect or by a direct call of DetectState.
class MessengerDialogTest : public DialogTest {};

struct Look {
    std::string line;
    bool start;
    bool stop;
    bool detect;
};

Look lookOf(const frmMessenger& d)
{
    return {d.pnlInfo->caption().toStdString(), d.cmdStart->enabled(), d.cmdStop->enabled(), d.cmdDetect->enabled()};
}

} // namespace

TEST_F(MessengerDialogTest, EachStateShowsItsTextAndTheButtonsThatApply)
{
    // Paused offers the same buttons as Stopped, Start on and Stop off, so only the text (T164
    // against T162) tells the two apart.
    const struct {
        std::uint32_t state;
        Look look;
    } cases[] = {
        {static_cast<std::uint32_t>(ServiceState::Stopped), {"T162", true, false, true}},
        {static_cast<std::uint32_t>(ServiceState::Running), {"T163", false, true, true}},
        {static_cast<std::uint32_t>(ServiceState::Paused), {"T164", true, false, true}},
    };
    ASSERT_TRUE(platform::createService(frmMessenger::kService));
    frmMessenger d(frm, engine);
    for (const auto& c : cases) {
        ASSERT_TRUE(platform::setServiceState(frmMessenger::kService, c.state));
        // The same dialog passes through all the rows, so each detection must also undo the one
        // before: Stop, enabled for Running, has to be off again for Paused.
        emit d.cmdDetect->Click();
        const Look look = lookOf(d);
        EXPECT_EQ(look.line, c.look.line) << c.state;
        EXPECT_EQ(look.start, c.look.start) << c.state;
        EXPECT_EQ(look.stop, c.look.stop) << c.state;
        EXPECT_TRUE(look.detect) << c.state;
        // A disabled button shows white text.
        EXPECT_EQ(d.cmdStart->foreColor(), c.look.start ? 0x80000012u : 0xFFFFFFu) << c.state;
    }
}

TEST_F(MessengerDialogTest, AStateOutsideTheTableChangesNothing)
{
    ASSERT_TRUE(platform::createService(frmMessenger::kService, ServiceState::Running));
    frmMessenger d(frm, engine);
    d.DetectState();
    // With the service deleted the second detection finds no state of the table. The T163 and the
    // enabled Stop button of the first one must remain.
    ASSERT_TRUE(platform::deleteService(frmMessenger::kService));
    d.DetectState();
    EXPECT_EQ(lookOf(d).line, "T163");
    EXPECT_TRUE(d.cmdStop->enabled());
}

TEST_F(MessengerDialogTest, APendingStateIsWaitedForUntilItSettles)
{
    ASSERT_TRUE(platform::createService(frmMessenger::kService, ServiceState::Stopped));
    frmMessenger d(frm, engine);
    d.DetectState();
    // The look is checked right after the click without pumping events, so the click itself has to
    // last until the service has settled.
    emit d.cmdStart->Click(); // start pending, then running
    EXPECT_EQ(lookOf(d).line, "T163");
    emit d.cmdStop->Click();
    EXPECT_EQ(lookOf(d).line, "T162");
    EXPECT_TRUE(d.isEnabled());
}

TEST_F(MessengerDialogTest, AServiceThatHangsInAPendingStateLeavesTheLookAsItWas)
{
    ASSERT_TRUE(platform::createService(frmMessenger::kService, ServiceState::StartPending));
    frmMessenger d(frm, engine);
    // The service never leaves StartPending here, and a wait of zero milliseconds makes the
    // detection give up at once. Nothing was detected before, so the look stays as built: an empty
    // line, with Start and Detect disabled.
    d.setPendingWait(std::chrono::milliseconds(0));
    d.DetectState();
    EXPECT_EQ(lookOf(d).line, "");
    EXPECT_FALSE(d.cmdStart->enabled());
    EXPECT_FALSE(d.cmdDetect->enabled());
    EXPECT_TRUE(d.isEnabled());
}

TEST_F(MessengerDialogTest, TheCheckBoxShowsAndChangesTheAutomaticStop)
{
    ASSERT_TRUE(platform::createService(frmMessenger::kService, ServiceState::Running));
    ASSERT_TRUE(settings.write("MessengerStop", "True"));
    start();
    frmMessenger d(frm, engine);
    d.show();
    EXPECT_TRUE(d.chkAutoStop->isChecked());
    EXPECT_FALSE(lookOf(d).line.empty()) << "the first activation detects the state";
    // No button confirms the change: unticking alone must reach both the running settings and the
    // stored value.
    d.chkAutoStop->setChecked(false);
    EXPECT_FALSE(engine.Settings().MessengerStop);
    EXPECT_EQ(stored("MessengerStop"), "False");
}

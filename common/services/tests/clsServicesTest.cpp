#include "common/services/clsServices.h"
#include "platform/registry/Registry.h"
#include "platform/testdriver/ServiceDriver.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

using namespace pel::platform;
using pel::common::clsServices;

namespace {

class ServicesTest : public ::testing::Test {
protected:
    pel::test::ScopedPlatformRoot root_;
    clsServices svc_;
};

TEST_F(ServicesTest, EveryStateHasItsText)
{
    const struct {
        std::uint32_t state;
        const char* text;
    } cases[] = {
        {1, "Stopped"},
        {2, "Start Pending"},
        {3, "Stop Pending"},
        {4, "Running"},
        {5, "Coninue Pending"},
        {6, "Pause Pending"},
        {7, "Paused"},
        {0, ""},
        {8, ""},
    };
    ASSERT_TRUE(createService("Messenger"));
    for (const auto& c : cases) {
        ASSERT_TRUE(setServiceState("Messenger", c.state));
        EXPECT_EQ(svc_.ServiceStatus("", "Messenger"), c.text) << c.state;
    }
}

TEST_F(ServicesTest, StartAndStopReturnBeforeTheServiceHasChanged)
{
    ASSERT_TRUE(createService("Messenger", ServiceState::Stopped));
    svc_.ServiceStart("", "Messenger");
    EXPECT_EQ(svc_.ServiceStatus("", "Messenger"), "Start Pending");
    EXPECT_EQ(svc_.ServiceStatus("", "Messenger"), "Running");

    // A second object sees the same service: the state lives in the store.
    clsServices other;
    other.ServiceStop("", "messenger");
    EXPECT_EQ(svc_.ServiceStatus("", "Messenger"), "Stop Pending");
    EXPECT_EQ(svc_.ServiceStatus("", "Messenger"), "Stopped");

    svc_.ServiceStop("", "Messenger"); // already stopped: nothing happens
    EXPECT_EQ(svc_.ServiceStatus("", "Messenger"), "Stopped");

    ASSERT_TRUE(setServiceState("Messenger", 4));
    svc_.ServicePause("", "Messenger");
    EXPECT_EQ(svc_.ServiceStatus("", "Messenger"), "Pause Pending");
    EXPECT_EQ(svc_.ServiceStatus("", "Messenger"), "Paused");
}

TEST_F(ServicesTest, UnknownServiceOrMachineGivesTheEmptyText)
{
    ASSERT_TRUE(createService("Messenger", ServiceState::Running));
    EXPECT_EQ(svc_.ServiceStatus("", "NoSuchService"), "");
    EXPECT_EQ(svc_.ServiceStatus("far-away-host", "Messenger"), "");
    svc_.ServiceStart("", "NoSuchService");
    svc_.ServiceStop("far-away-host", "Messenger");
    EXPECT_EQ(svc_.ServiceStatus("", "NoSuchService"), "");
    EXPECT_EQ(svc_.ServiceStatus("", "Messenger"), "Running");
}

TEST_F(ServicesTest, AnUnreadableStateGivesError)
{
    ASSERT_TRUE(createService("Messenger", ServiceState::Running));
    ASSERT_EQ(registry().setValue(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Services\\Messenger", "State",
                                  RegValue::string("garbage")),
              RegResult::Ok);
    EXPECT_EQ(svc_.ServiceStatus("", "Messenger"), "Error");
}

} // namespace

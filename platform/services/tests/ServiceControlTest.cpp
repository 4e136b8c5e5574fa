#include "platform/services/ServiceControl.h"
#include "platform/registry/Registry.h"
#include "platform/registry/sqlite/SqliteRegistry.h"
#include "platform/testdriver/ServiceDriver.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <optional>
#include <vector>

using namespace pel::platform;

namespace {

using S = ServiceState;

class ServiceControlTest : public ::testing::Test {
protected:
    pel::test::ScopedPlatformRoot root_;
    ServiceControl& scm_ = serviceControl();

    std::optional<std::uint32_t> query(const std::string& name, const std::string& machine = {})
    {
        std::uint32_t state = 0;
        if (scm_.queryState(machine, name, state) != ServiceResult::Ok)
            return std::nullopt;
        return state;
    }
    static std::uint32_t n(S s) { return static_cast<std::uint32_t>(s); }
};

TEST_F(ServiceControlTest, RequestsPassThroughThePendingStateSeenOnce)
{
    const struct {
        const char* what;
        S initial;
        std::optional<ServiceControlCode> code; // none: start
        S pending;
        S settled;
    } cases[] = {
        {"start", S::Stopped, std::nullopt, S::StartPending, S::Running},
        {"stop running", S::Running, ServiceControlCode::Stop, S::StopPending, S::Stopped},
        {"stop paused", S::Paused, ServiceControlCode::Stop, S::StopPending, S::Stopped},
        {"pause", S::Running, ServiceControlCode::Pause, S::PausePending, S::Paused},
        {"continue", S::Paused, ServiceControlCode::Continue, S::ContinuePending, S::Running},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(createService("Messenger", c.initial));
        const ServiceResult r = c.code ? scm_.control("", "Messenger", *c.code) : scm_.start("", "Messenger");
        EXPECT_EQ(r, ServiceResult::Ok) << c.what;
        EXPECT_EQ(query("Messenger"), n(c.pending)) << c.what;
        EXPECT_EQ(query("Messenger"), n(c.settled)) << c.what;
        EXPECT_EQ(query("Messenger"), n(c.settled)) << c.what;
    }
}

TEST_F(ServiceControlTest, RefusedRequestsChangeNothing)
{
    const struct {
        const char* what;
        S state;
        std::optional<ServiceControlCode> code;
        ServiceResult expected;
    } cases[] = {
        {"start running", S::Running, std::nullopt, ServiceResult::AlreadyRunning},
        {"start while starting", S::StartPending, std::nullopt, ServiceResult::AlreadyRunning},
        {"stop stopped", S::Stopped, ServiceControlCode::Stop, ServiceResult::NotActive},
        {"pause stopped", S::Stopped, ServiceControlCode::Pause, ServiceResult::NotActive},
        {"stop while starting", S::StartPending, ServiceControlCode::Stop, ServiceResult::CannotAcceptControl},
        {"stop while stopping", S::StopPending, ServiceControlCode::Stop, ServiceResult::CannotAcceptControl},
        {"pause paused", S::Paused, ServiceControlCode::Pause, ServiceResult::Ok},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(createService("Svc", c.state));
        const ServiceResult r = c.code ? scm_.control("", "Svc", *c.code) : scm_.start("", "Svc");
        EXPECT_EQ(r, c.expected) << c.what;
        EXPECT_EQ(query("Svc"), n(c.state)) << c.what;
        EXPECT_EQ(query("Svc"), n(c.state)) << c.what << " (a set pending state hangs)";
    }
}

TEST_F(ServiceControlTest, UnknownServicesAndOtherMachinesAreRefused)
{
    ASSERT_TRUE(createService("Messenger", S::Running));
    // A key that a crafted name could reach, were names taken as paths.
    ASSERT_EQ(registry().createKey(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Services\\Messenger\\Sub"),
              RegResult::Ok);
    ASSERT_EQ(registry().setValue(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Services\\Messenger\\Sub", "State",
                                  RegValue::dword(4)),
              RegResult::Ok);
    char host[256] = {};
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);

    const struct {
        std::string machine;
        std::string name;
        ServiceResult expected;
    } cases[] = {
        {"", "Messenger", ServiceResult::Ok},
        {"", "MESSENGER", ServiceResult::Ok},
        {".", "Messenger", ServiceResult::Ok},
        {"\\\\localhost", "Messenger", ServiceResult::Ok},
        {host, "Messenger", ServiceResult::Ok},
        {"\\\\otherbox", "Messenger", ServiceResult::MachineUnavailable},
        {"", "NoSuchService", ServiceResult::ServiceDoesNotExist},
        {"", "", ServiceResult::InvalidName},
        {"", "Messenger\\Sub", ServiceResult::InvalidName},
        {"", "Messenger/Sub", ServiceResult::InvalidName},
    };
    for (const auto& c : cases) {
        std::uint32_t state = 0;
        EXPECT_EQ(scm_.open(c.machine, c.name), c.expected) << c.machine << " " << c.name;
        EXPECT_EQ(scm_.queryState(c.machine, c.name, state), c.expected) << c.machine << " " << c.name;
        if (c.expected != ServiceResult::Ok) {
            EXPECT_EQ(scm_.start(c.machine, c.name), c.expected);
            EXPECT_EQ(scm_.control(c.machine, c.name, ServiceControlCode::Stop), c.expected);
        }
    }
    EXPECT_EQ(query("Messenger"), n(S::Running));
    EXPECT_EQ(registry().openKey(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Services\\NoSuchService"),
              RegResult::NotFound);
}

TEST_F(ServiceControlTest, DriverSetsRawStatesSettlesAndDeletes)
{
    ASSERT_TRUE(createService("Svc", S::Stopped, "Some Service"));
    EXPECT_TRUE(setServiceState("Svc", 9));
    EXPECT_EQ(query("Svc"), 9u);

    EXPECT_EQ(scm_.start("", "Svc"), ServiceResult::AlreadyRunning);
    EXPECT_EQ(scm_.control("", "Svc", ServiceControlCode::Stop), ServiceResult::CannotAcceptControl);
    EXPECT_TRUE(setServiceState("Svc", n(S::Stopped)));
    ASSERT_EQ(scm_.start("", "Svc"), ServiceResult::Ok);
    EXPECT_TRUE(settleService("Svc"));
    EXPECT_EQ(query("Svc"), n(S::Running));

    // A record without a readable state cannot be queried.
    ASSERT_EQ(registry().deleteValue(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Services\\Svc", "State"),
              RegResult::Ok);
    std::uint32_t state = 0;
    EXPECT_EQ(scm_.queryState("", "Svc", state), ServiceResult::QueryFailed);
    EXPECT_EQ(scm_.start("", "Svc"), ServiceResult::QueryFailed);

    EXPECT_TRUE(deleteService("Svc"));
    EXPECT_EQ(scm_.open("", "Svc"), ServiceResult::ServiceDoesNotExist);
    for (bool ok : {setServiceState("Svc", 1), settleService("Svc"), deleteService("Svc"), createService("a\\b")})
        EXPECT_FALSE(ok);
}

TEST_F(ServiceControlTest, StatesPersistInTheRegistryStore)
{
    ASSERT_TRUE(createService("Messenger", S::Running));
    ASSERT_EQ(scm_.control("", "Messenger", ServiceControlCode::Stop), ServiceResult::Ok);
    // Another process sees the store, not this object: read it through a fresh connection.
    SqliteRegistry store;
    RegValue v;
    ASSERT_EQ(store.queryValue(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Services\\messenger", "State", v),
              RegResult::Ok);
    EXPECT_EQ(v.number(), n(S::StopPending));
}

} // namespace

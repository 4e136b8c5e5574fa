#pragma once

// Service control: query, start and stop the machine's services.
//
// The calls mirror the usual three steps: open the machine's service manager,
// open the service, act. `open()` answers the first two; the other calls open
// for themselves and give the same refusals. Start and stop are requests that
// return at once: the service passes through its pending state ("start
// pending", "stop pending", ...) and the caller sees the new state by querying
// again.
//
// The implementation is chosen at start: by default the stand-in of
// sim/RegistryServiceControl.h, which keeps services and their states in the
// registry store. Tests create services and set their states through
// the test driver (platform/testdriver/ServiceDriver.h).

#include <cstdint>
#include <memory>
#include <string>

namespace pel::platform {

// Service states (their usual numbers).
enum class ServiceState : std::uint32_t {
    Stopped = 1,
    StartPending = 2,
    StopPending = 3,
    Running = 4,
    ContinuePending = 5,
    PausePending = 6,
    Paused = 7,
};

// Controls that a running service accepts (their usual numbers).
enum class ServiceControlCode : std::uint32_t {
    Stop = 1,
    Pause = 2,
    Continue = 3,
};

// Results (their usual error numbers; Ok is 0).
enum class ServiceResult : long {
    Ok = 0,
    InvalidName = 123,     // empty, or holding "\" or "/"
    AlreadyRunning = 1056, // start of a service that is not stopped
    ServiceDoesNotExist = 1060,
    CannotAcceptControl = 1061, // a control in a pending state
    NotActive = 1062,           // a control to a stopped service
    QueryFailed = 1009,         // the service's record cannot be read
    MachineUnavailable = 1722,  // another machine than this one
};

class ServiceControl {
public:
    virtual ~ServiceControl() = default;

    // Ok when the machine's manager and the service can be opened. An empty
    // machine name, ".", "localhost" and this machine's host name (with or
    // without a leading "\\") mean this machine.
    virtual ServiceResult open(const std::string& machine, const std::string& service) = 0;
    // The state number as the service reports it (normally 1..7).
    virtual ServiceResult queryState(const std::string& machine, const std::string& service, std::uint32_t& state) = 0;
    virtual ServiceResult start(const std::string& machine, const std::string& service) = 0;
    virtual ServiceResult control(const std::string& machine, const std::string& service, ServiceControlCode code) = 0;
};

// The service control of this process (the stand-in by default) and its
// installer (see ServiceSlot.h for ownership).
ServiceControl& serviceControl();
std::unique_ptr<ServiceControl> installServiceControl(std::unique_ptr<ServiceControl> implementation);

} // namespace pel::platform

#pragma once

#include "platform/registry/Registry.h"
#include "platform/services/ServiceControl.h"

#include <optional>
#include <string>

namespace pel::platform::sim {

// The stand-in: services and their states live in the registry store (see
// platform/testdriver/ServiceDriver.h for the layout), so every process sees the
// same services. Access rights are not modelled: every caller may query, start
// and stop.
class RegistryServiceControl final : public ServiceControl {
public:
    ServiceResult open(const std::string& machine, const std::string& service) override;
    ServiceResult queryState(const std::string& machine, const std::string& service, std::uint32_t& state) override;
    ServiceResult start(const std::string& machine, const std::string& service) override;
    ServiceResult control(const std::string& machine, const std::string& service, ServiceControlCode code) override;

    // The layout, for the test driver. The key of a service under
    // HKEY_LOCAL_MACHINE, or nothing when `name` is not a valid service name.
    static std::optional<std::string> keyOf(const std::string& name);
    static constexpr const char* StateValue = "State";
    static constexpr const char* PendingValue = "PendingState";
    // Moves a pending state of the service at `key` on to the state it settles
    // into (Ok when none is pending).
    static RegResult settle(const std::string& key);
};

} // namespace pel::platform::sim

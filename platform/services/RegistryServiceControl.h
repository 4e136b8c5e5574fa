#pragma once

#include "platform/services/ServiceControl.h"

namespace pel::platform {

// The stand-in: services and their states live in the registry store (see
// ServiceDriver.h for the layout), so every process sees the same services.
// Access rights are not modelled: every caller may query, start and stop.
class RegistryServiceControl final : public ServiceControl {
public:
    ServiceResult open(const std::string& machine, const std::string& service) override;
    ServiceResult queryState(const std::string& machine, const std::string& service, std::uint32_t& state) override;
    ServiceResult start(const std::string& machine, const std::string& service) override;
    ServiceResult control(const std::string& machine, const std::string& service, ServiceControlCode code) override;
};

} // namespace pel::platform

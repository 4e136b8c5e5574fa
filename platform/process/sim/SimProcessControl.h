#pragma once

#include "platform/process/ProcessControl.h"

namespace pel::platform::sim {

// The processes of the simulated desktop (SimDesktop): ending one takes its
// windows away. No process of the machine is ever touched.
class SimProcessControl final : public ProcessControl {
public:
    std::uint32_t currentUser() const override;
    std::optional<ProcessIdentity> identify(ProcessId process) const override;
    Result<void> terminate(const ProcessIdentity& process, std::uint32_t exitCode) override;
};

} // namespace pel::platform::sim

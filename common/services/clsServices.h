#pragma once

#include <string>

namespace pel::common {

// Queries, starts and stops a service of this machine through the platform's
// service control (platform/services/ServiceControl.h). An empty ComputerName
// means this machine.
//
// Start, stop and pause are requests that return at once: they neither wait for
// the service nor report whether it accepted; query the state again to see it.
// Nothing is shown and nothing is raised.
class clsServices {
public:
    // "Stopped", "Start Pending", "Stop Pending", "Running", "Coninue Pending",
    // "Pause Pending" or "Paused"; the empty text when the machine or the service
    // cannot be opened or reports a state outside these; "Error" when the state
    // cannot be queried.
    std::string ServiceStatus(const std::string& ComputerName, const std::string& ServiceName);
    void ServiceStart(const std::string& ComputerName, const std::string& ServiceName);
    void ServiceStop(const std::string& ComputerName, const std::string& ServiceName);
    void ServicePause(const std::string& ComputerName, const std::string& ServiceName);
};

} // namespace pel::common

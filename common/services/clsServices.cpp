#include "common/services/clsServices.h"

#include "platform/services/ServiceControl.h"

#include <cstdint>
#include <exception>

namespace pel::common {

using platform::serviceControl;
using platform::ServiceControlCode;
using platform::ServiceResult;

namespace {
// The texts callers compare against, by state number 1 to 7. "Coninue Pending"
// is spelled as callers have always seen it.
constexpr const char* kStateTexts[] = {
    "Stopped", "Start Pending", "Stop Pending", "Running", "Coninue Pending", "Pause Pending", "Paused",
};
} // namespace

std::string clsServices::ServiceStatus(const std::string& ComputerName, const std::string& ServiceName)
{
    try {
        if (serviceControl().open(ComputerName, ServiceName) != ServiceResult::Ok)
            return {};
        std::uint32_t state = 0;
        if (serviceControl().queryState(ComputerName, ServiceName, state) != ServiceResult::Ok)
            return "Error";
        return state >= 1 && state <= 7 ? kStateTexts[state - 1] : "";
    } catch (const std::exception&) {
        return {};
    }
}

void clsServices::ServiceStart(const std::string& ComputerName, const std::string& ServiceName)
{
    try {
        serviceControl().start(ComputerName, ServiceName);
    } catch (const std::exception&) {
    }
}

void clsServices::ServiceStop(const std::string& ComputerName, const std::string& ServiceName)
{
    try {
        serviceControl().control(ComputerName, ServiceName, ServiceControlCode::Stop);
    } catch (const std::exception&) {
    }
}

void clsServices::ServicePause(const std::string& ComputerName, const std::string& ServiceName)
{
    try {
        serviceControl().control(ComputerName, ServiceName, ServiceControlCode::Pause);
    } catch (const std::exception&) {
    }
}

} // namespace pel::common

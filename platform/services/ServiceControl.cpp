#include "platform/services/ServiceControl.h"

#include "platform/services/RegistryServiceControl.h"

#include <mutex>

namespace pel::platform {

namespace {
std::mutex g_mutex;
std::unique_ptr<ServiceControl> g_control;
} // namespace

ServiceControl& serviceControl()
{
    std::lock_guard lock(g_mutex);
    if (!g_control)
        g_control = std::make_unique<RegistryServiceControl>();
    return *g_control;
}

void setServiceControl(std::unique_ptr<ServiceControl> replacement)
{
    std::lock_guard lock(g_mutex);
    g_control = std::move(replacement);
}

} // namespace pel::platform

#include "platform/browser/UrlCache.h"

#include "platform/browser/sim/SimUrlCache.h"
#include "platform/core/ServiceSlot.h"

namespace pel::platform {

UrlCache& urlCache()
{
    return serviceSlot<UrlCache, sim::SimUrlCache>().get();
}

std::unique_ptr<UrlCache> installUrlCache(std::unique_ptr<UrlCache> implementation)
{
    return serviceSlot<UrlCache, sim::SimUrlCache>().install(std::move(implementation));
}

namespace sim {

SimUrlCache& simUrlCache()
{
    return serviceSlot<UrlCache, SimUrlCache>().defaultImplementation("the simulated URL cache");
}

} // namespace sim
} // namespace pel::platform

#include "platform/browser/Browser.h"

#include "platform/browser/sim/SimBrowserEngine.h"
#include "platform/core/ServiceSlot.h"

namespace pel::platform {

BrowserEngine& browserEngine()
{
    return serviceSlot<BrowserEngine, sim::SimBrowserEngine>().get();
}

std::unique_ptr<BrowserEngine> installBrowserEngine(std::unique_ptr<BrowserEngine> implementation)
{
    return serviceSlot<BrowserEngine, sim::SimBrowserEngine>().install(std::move(implementation));
}

BrowserPtr createBrowserApplication()
{
    return browserEngine().createApplication();
}

BrowserVersion browserVersion()
{
    return browserEngine().version();
}

DocumentPtr createDetachedDocument(const std::string& html)
{
    return browserEngine().createDetachedDocument(html);
}

} // namespace pel::platform

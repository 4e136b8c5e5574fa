#include "platform/browser/sim/SimBrowserEngine.h"

#include "platform/browser/sim/SimBrowser.h"
#include "platform/browser/sim/SimDocument.h"
#include "platform/core/ServiceSlot.h"

namespace pel::platform::sim {

BrowserPtr SimBrowserEngine::createApplication()
{
    return SimBrowser::createWindow(0, false, false);
}

BrowserPtr SimBrowserEngine::createControl(QWidget* host)
{
    return SimBrowser::createControl(host);
}

DocumentPtr SimBrowserEngine::createDetachedDocument(const std::string& html)
{
    return SimDocument::create("about:blank", html, nullptr);
}

} // namespace pel::platform::sim

namespace pel::platform::sim {

SimBrowserEngine& simBrowserEngine()
{
    return serviceSlot<BrowserEngine, SimBrowserEngine>().defaultImplementation("the simulated browser engine");
}

} // namespace pel::platform::sim

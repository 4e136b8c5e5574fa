#include "platform/browser/sim/SimBrowserEngine.h"

#include "platform/browser/BrowserOptionKeys.h"
#include "platform/browser/sim/SimBrowser.h"
#include "platform/browser/sim/SimBrowserSettings.h"
#include "platform/browser/sim/SimDocument.h"
#include "platform/core/ServiceSlot.h"
#include "platform/registry/Registry.h"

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

std::string SimBrowserEngine::startPage()
{
    return readSimBrowserSettings().startPage;
}

Result<void> SimBrowserEngine::setStartPage(const std::string& url)
{
    // A fresh user has no browser key yet: it is made, so the page is kept.
    namespace keys = browser_options;
    Registry& reg = registry();
    if (reg.createKey(HKEY_CURRENT_USER, keys::kMainKey) != RegResult::Ok
        || reg.setValue(HKEY_CURRENT_USER, keys::kMainKey, keys::kStartPage, RegValue::string(url)) != RegResult::Ok)
        return Error{"the browser's start page cannot be written to the registry"};
    return {};
}

} // namespace pel::platform::sim

namespace pel::platform::sim {

SimBrowserEngine& simBrowserEngine()
{
    return serviceSlot<BrowserEngine, SimBrowserEngine>().defaultImplementation("the simulated browser engine");
}

} // namespace pel::platform::sim

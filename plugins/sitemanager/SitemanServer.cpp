// The plug-in library "pelfill": serves the site manager class, with its windows.
#include "plugins/sitemanager/ModuleState.h"
#include "plugins/sitemanager/SiteWindows.h"
#include "plugins/sitemanager/clsSiteMan.h"

#include "platform/com/ComServer.h"

namespace {
pel::siteman::SiteManWindows& threadWindows()
{
    return pel::siteman::SiteWindows::forThread();
}
[[maybe_unused]] const bool windowsProvided = (pel::siteman::setWindowsProvider(&threadWindows), true);
} // namespace

PEL_COM_SERVER(PEL_COM_CLASS("Siteman.clsSiteMan", pel::siteman::clsSiteMan))

// The plug-in library "pelfill": serves the site manager class.
#include "plugins/sitemanager/clsSiteMan.h"

#include "platform/com/ComServer.h"

PEL_COM_SERVER(PEL_COM_CLASS("Siteman.clsSiteMan", pel::siteman::clsSiteMan))

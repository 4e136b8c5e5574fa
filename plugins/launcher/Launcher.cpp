// The classes that the launcher library serves.
#include "platform/com/ComServer.h"
#include "plugins/launcher/clsLauncher.h"

PEL_COM_SERVER(PEL_COM_CLASS("Launcher.clsLauncher", pel::launcher::clsLauncher))

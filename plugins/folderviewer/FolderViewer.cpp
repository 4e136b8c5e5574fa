// The classes that the folder viewer library serves.
#include "platform/com/ComServer.h"
#include "plugins/folderviewer/clsOmnisee.h"

PEL_COM_SERVER(PEL_COM_CLASS("Omnisee.clsOmnisee", pel::folderviewer::clsOmnisee))

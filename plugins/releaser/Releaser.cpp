// The classes that the releaser library serves.
#include "platform/com/ComServer.h"
#include "plugins/releaser/clsReleaser.h"

PEL_COM_SERVER(PEL_COM_CLASS("Releaser.clsReleaser", pel::releaser::clsReleaser))

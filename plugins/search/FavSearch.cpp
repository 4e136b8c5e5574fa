// The classes that the quick search library serves.
#include "platform/com/ComServer.h"
#include "plugins/search/clsFavSearch.h"
#include "plugins/search/clsGetCacheList.h"

PEL_COM_SERVER(PEL_COM_CLASS("pelFavSearch.clsFavSearch", pel::search::clsFavSearch),
               PEL_COM_CLASS("pelFavSearch.clsGetCacheList", pel::search::clsGetCacheList))

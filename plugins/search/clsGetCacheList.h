#pragma once

#include "platform/com/DispatchObject.h"
#include "plugins/search/SearchRecord.h"

#include <string>

namespace pel::search {

// "pelFavSearch.clsGetCacheList": the addresses of the browser's URL cache that
// contain a text.
//
//   GetCacheURLList(sStr)  an array of cache records (from index 0, closed by one
//                          empty element) for the normal entries whose address
//                          contains sStr, letter case ignored, in the cache's
//                          order. Addresses that mention a cookie are never
//                          listed; a user name before "@" in the host part
//                          is left out of what is listed ("user@host/path"
//                          as "host/path", "http://user@host/" as
//                          "http://host/"), an "@" elsewhere stays.
class clsGetCacheList : public com::DispatchObject {
public:
    clsGetCacheList();

    ResultList GetCacheURLList(const std::string& sStr);
};

} // namespace pel::search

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
//                          listed; an address with a user name before "@" is
//                          listed from after the "@".
class clsGetCacheList : public com::DispatchObject {
public:
    clsGetCacheList();

    ResultList GetCacheURLList(const std::string& sStr);
};

} // namespace pel::search
